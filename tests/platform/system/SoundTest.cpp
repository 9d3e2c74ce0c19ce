// The asynchronous sound call on SDL's disk driver: what it plays comes out in the disk file.
#include "platform/audio/RiffWave.h"
#include "platform/system/Sound.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <cmath>

using namespace platform::system;

namespace {

// 16-bit mono samples of a tone, with a ramp so that no run of them repeats.
QByteArray tone(int rate, double seconds) {
    QByteArray pcm;
    // The sample count is rate times seconds: 22050 × 0.5 gives 11025 samples, 22050 bytes.
    const int n = int(rate * seconds);
    for (int i = 0; i < n; ++i) {
        // The sine peaks at 8000 and the ramp adds at most 976, so samples stay well inside int16.
        const auto s = int16_t(8000 * std::sin(i * 0.07) + (i % 977));
        platform::audio::appendLe16(pcm, uint16_t(s));
    }
    return pcm;
}

QString writeWave(const QString& name, const QByteArray& pcm, int rate) {
    const QString path = qvtest::scratchDir() + u'/' + name;
    // The header describes 1 channel at the given rate with 16-bit samples and pcm.size() bytes of
    // data.
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(1, rate, 16, uint64_t(pcm.size())) + pcm));
    return path;
}

class Sound : public testing::Test {
protected:
    void SetUp() override {
        m_played = qvtest::scratchDir() + QStringLiteral("/played.raw");
        // The disk driver writes what it plays to this path, so it must be set before any sound
        // starts.
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_played));
        // Beeps are counted, so a test can check whether it fell back to the beep.
        setBeepHandler([this] { ++m_beeps; });
    }
    void TearDown() override {
        // Any sound still playing is stopped and the handler removed, so later tests start silent
        // and the counter is not called after the fixture is gone.
        StopSound();
        setBeepHandler({});
    }
    QString m_played;
    int m_beeps = 0;
};

}  // namespace

TEST_F(Sound, TheSamplesComeOutWhileTheCallerGoesOn) {
    const QByteArray pcm = tone(22050, 0.5);
    const QString file = writeWave(QStringLiteral("tone.wav"), pcm, 22050);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(PlaySoundAsync(file));
    // The tone lasts 500 ms, so returning within 250 ms shows the call did not wait for it.
    EXPECT_LT(clock.elapsed(), 250) << "the call waits for the sound";
    EXPECT_TRUE(SoundPlaying());
    ASSERT_TRUE(QTest::qWaitFor([] { return !SoundPlaying(); }, 5000));
    // The played file only has to contain the samples, so extra bytes before or after them are
    // allowed.
    EXPECT_TRUE(qvtest::readFile(m_played).contains(pcm));
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(Sound, StoppingEndsTheSoundAtOnce) {
    const QString file = writeWave(QStringLiteral("long.wav"), tone(22050, 2.5), 22050);
    ASSERT_TRUE(PlaySoundAsync(file));
    QTest::qWait(300);
    // The empty name is the call that stops it.
    EXPECT_TRUE(PlaySoundAsync(QString()));
    EXPECT_FALSE(SoundPlaying());
    const qint64 size = QFileInfo(m_played).size();
    // The 2.5 s tone is 110250 bytes; stopped after about 300 ms, less than one second's 44100
    // bytes may have been written.
    EXPECT_LT(size, 22050 * 2);
    QTest::qWait(300);
    // The size is unchanged 300 ms later, so nothing more was played after the stop.
    EXPECT_EQ(QFileInfo(m_played).size(), size);
}

TEST_F(Sound, WhatCannotBePlayedGivesTheBeep) {
    const QString notWave = qvtest::scratchDir() + QStringLiteral("/song.mp3");
    // The file starts with an ID3 tag, not a RIFF wave header, so it cannot be played.
    ASSERT_TRUE(qvtest::writeFile(notWave, QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10)));
    for (const QString& file : {qvtest::scratchDir() + QStringLiteral("/missing.wav"), notWave}) {
        EXPECT_FALSE(PlaySoundAsync(file));
        EXPECT_FALSE(SoundPlaying());
    }
    // One beep for each of the two files.
    EXPECT_EQ(m_beeps, 2);
}
