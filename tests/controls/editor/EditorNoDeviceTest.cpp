// Without a sound device nothing plays: Play says so and no event follows.
#include "controls/editor/cAudioEditor.h"
#include "tests/controls/player/PlayerFixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(EditorPlaying, WithoutADevicePlayReturnsNonZero) {
    const QString path = playertest::writeWave(QStringLiteral("x.wav"), playertest::noise(8000, 16, 1), 1, 8000, 16);
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    QSignalSpy done(&e, &cAudioEditor::PlayDone);
    EXPECT_NE(e.Play(), 0);
    EXPECT_FALSE(e.IsPlaying());
    QTest::qWait(100);
    EXPECT_EQ(done.count(), 0);
    cAudioEditor empty;
    EXPECT_NE(empty.Play(), 0);  // nothing loaded
}
