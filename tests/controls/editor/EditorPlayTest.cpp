// Playing through SDL's disk driver, which writes what the device plays to a file in real time
// (silence while idle or paused).
#include "controls/editor/cAudioEditor.h"
#include "tests/controls/player/PlayerFixtures.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace playertest;

// The device output, with its silence stripped, must equal the source from frame 5000 for rate / 2
// frames. That is 11025 frames, or 22050 bytes at 2 bytes per 16-bit mono frame, which is why the
// expected bytes are data.mid(10000, rate). A second Play while playing must be refused, and
// exactly one PlayDone and no Aborted must follow.
TEST(EditorPlaying, TheSamplesPlayedAreTheSelectionAndPlayDoneComes) {
    const int rate = 22050;
    const QByteArray data = noise(rate * 2, 16, 41);
    const QString path = writeWave(QStringLiteral("sel.wav"), data, 1, rate, 16);
    const QString out = captureDevice();
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    QSignalSpy done(&e, &cAudioEditor::PlayDone);
    QSignalSpy aborted(&e, &cAudioEditor::Aborted);
    e.setSelection(5000, 5000 + rate / 2);
    ASSERT_EQ(e.Play(), 0);
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_NE(e.Play(), 0);  // playing already
    // The playhead is first waited past the selection's start so that the upper bound checked next
    // means something. After PlayDone it reads -1, meaning there is no playhead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.playheadFrame() > 5000; }, 3000));
    EXPECT_LE(e.playheadFrame(), 5000 + rate / 2);
    ASSERT_TRUE(done.wait(4000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(aborted.count(), 0);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_EQ(e.playheadFrame(), -1);
    const QByteArray played = qvtest::readFile(out);
    // A result of -1 from firstDifference means no byte differs. Idle silence before and after the
    // sound is removed first, because the capture is written in real time.
    EXPECT_EQ(firstDifference(withoutSilence(played, 2), data.mid(5000 * 2, rate)), -1) << "not the selection";
}

// The test pauses about 0.3 s in (6615 frames at 22050 Hz) and requires the playhead to hold still
// for 400 ms with no PlayDone. After Resume, the capture without its silence must hold the whole
// 1.5 s exactly once.
TEST(EditorPlaying, PauseThenResumeGoesOnWhereItStoppedAndNothingSelectedPlaysTheWhole) {
    const int rate = 22050;
    const QByteArray data = noise(rate * 3 / 2, 16, 42);
    const QString path = writeWave(QStringLiteral("whole.wav"), data, 1, rate, 16);
    const QString out = captureDevice();
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    QSignalSpy done(&e, &cAudioEditor::PlayDone);
    ASSERT_EQ(e.Play(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.playheadFrame() >= rate * 3 / 10; }, 3000));
    e.Pause();
    EXPECT_TRUE(e.IsPaused());
    QTest::qWait(100);
    const int64_t held = e.playheadFrame();
    QTest::qWait(400);
    EXPECT_EQ(e.playheadFrame(), held);
    EXPECT_EQ(done.count(), 0);
    e.Resume();
    EXPECT_FALSE(e.IsPaused());
    ASSERT_TRUE(done.wait(4000));
    const QByteArray played = qvtest::readFile(out);
    EXPECT_EQ(firstDifference(withoutSilence(played, 2), data), -1) << "samples lost or repeated";
    const QByteArray sound = played.mid(soundStart(played, 2));
    // 2 * rate / 4 zero bytes is a quarter second of 16-bit mono. Finding it at an index above 0
    // of the sound means the pause shows as a gap inside the sound, not only before it.
    EXPECT_GT(sound.indexOf(QByteArray(2 * rate / 4, '\0')), 0) << "no pause in the sound";
}

// Stop and Abort must raise their events later, from the event loop, not inside the call. A
// repeated Abort must add nothing, and an Abort while idle must raise no event.
TEST(EditorPlaying, StopGivesPlayDoneAndAbortGivesAborted) {
    const int rate = 22050;
    const QString path = writeWave(QStringLiteral("long.wav"), noise(rate * 4, 16, 43), 1, rate, 16);
    captureDevice();
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    QStringList events;
    QObject::connect(&e, &cAudioEditor::PlayDone, [&] { events << QStringLiteral("PlayDone"); });
    QObject::connect(&e, &cAudioEditor::Aborted, [&] { events << QStringLiteral("Aborted"); });
    ASSERT_EQ(e.Play(), 0);
    e.Stop();
    EXPECT_TRUE(events.isEmpty()) << "raised from inside Stop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 3000));
    ASSERT_EQ(e.Play(), 0);
    e.Abort();
    e.Abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 3000));
    // The short wait lets a second Aborted from the repeated Abort arrive, so the exact two-entry
    // list below would catch it.
    QTest::qWait(50);
    EXPECT_EQ(events, (QStringList{"PlayDone", "Aborted"}));
    e.Abort();  // nothing runs: no event
    QTest::qWait(50);
    EXPECT_EQ(events.size(), 2);
    EXPECT_FALSE(e.IsPlaying());
}
