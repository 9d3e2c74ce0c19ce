// The player on SDL's disk driver, which writes what the device plays to a file in real time
// (silence while idle or paused). Fixtures are generated and short.
#include "PlayerFixtures.h"

#include "controls/player/cPlayer.h"
#include "platform/audio/Playback.h"

#include <QSignalSpy>
#include <QTest>

using namespace playertest;

namespace {

QList<int32_t> reasons(const QSignalSpy& done) {
    QList<int32_t> out;
    for (const auto& args : done) out << args.at(0).value<int32_t>();
    return out;
}

struct WaveCase {
    const char* name;
    int bits, channels, rate;
    double seconds;
};

void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }

class PlaysWave : public testing::TestWithParam<WaveCase> {};

// After the silence the device plays before the file starts, the samples are the file's,
// whole and in order, then silence; PlayDone comes once, when the last sample is in the file.
TEST_P(PlaysWave, SamplesEqualTheFile) {
    const WaveCase& c = GetParam();
    const QByteArray data = noise(int64_t(c.seconds * c.rate) * c.channels, c.bits, 7);
    const QString path = writeWave(QStringLiteral("in.wav"), data, c.channels, c.rate, c.bits);
    // 24-bit samples reach the device as the top bytes of 32-bit ones.
    QByteArray expected = data;
    if (c.bits == 24) {
        expected.clear();
        for (int i = 0; i < data.size(); i += 3) expected.append('\0').append(data.mid(i, 3));
    }
    const int sampleBytes = c.bits == 24 ? 4 : c.bits / 8;
    const char silence = c.bits == 8 ? char(0x80) : 0;
    const QString out = captureDevice();

    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_NEAR(player.Length(), c.seconds, 0.001);
    EXPECT_EQ(player.SampleRate(), c.rate);
    EXPECT_EQ(player.Channels(), c.channels);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() > 0.1; }, 3000));
    ASSERT_TRUE(done.wait(int(c.seconds * 1000) + 3000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});
    EXPECT_FALSE(player.IsPlaying());

    const QByteArray played = qvtest::readFile(out);
    const int start = soundStart(played, sampleBytes, silence);
    ASSERT_GE(start, 0) << "nothing was played";
    EXPECT_TRUE(allSilence(played.left(start), silence));
    EXPECT_EQ(firstDifference(played.mid(start, expected.size()), expected), -1);
    EXPECT_TRUE(allSilence(played.mid(start + expected.size()), silence));
    QTest::qWait(200);
    EXPECT_EQ(done.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, PlaysWave,
                         testing::Values(WaveCase{"Stereo16at44100", 16, 2, 44100, 0.7},
                                         WaveCase{"Mono8at22050", 8, 1, 22050, 0.5},
                                         WaveCase{"Mono24at48000", 24, 1, 48000, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

QByteArray ffmpeg(const QStringList& args) {
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error")} + args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

QString makeMp3(const QString& name, int rate, int channels, const QString& bitrate) {
    const QString path = scratch(name);
    ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=523:sample_rate=%1:duration=0.8").arg(rate), QStringLiteral("-ac"),
            QString::number(channels), QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), bitrate,
            path});
    return path;
}

// An MP3 plays exactly as FFmpeg's own tool decodes it, as 32-bit floats.
TEST(PreviewPlayer, Mp3PlaysAsFfmpegDecodesIt) {
    const QString path = makeMp3(QStringLiteral("tone.mp3"), 44100, 2, QStringLiteral("128k"));
    const QByteArray expected = ffmpeg({QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-")});
    ASSERT_GT(expected.size(), 44100 * 8 / 2);
    const QString out = captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.PlayFile(path, 0), 0);
    ASSERT_TRUE(done.wait(4000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});
    const QByteArray played = qvtest::readFile(out);
    const int start = soundStart(played, 4) - soundStart(expected, 4);
    ASSERT_GE(start, 0);
    EXPECT_TRUE(allSilence(played.left(start)));
    EXPECT_EQ(firstDifference(played.mid(start, expected.size()), expected), -1);
    EXPECT_TRUE(allSilence(played.mid(start + expected.size())));
}

// Seek(1) goes on from frame 44,100: the device plays the start of the file, perhaps a moment
// of silence, then exactly the file from one second on.
TEST(PreviewPlayer, SeekGoesOnFromTheWholeSecond) {
    const int rate = 44100;
    const QByteArray data = noise(int64_t(rate * 1.5), 16, 3);
    const QString path = writeWave(QStringLiteral("seek.wav"), data, 1, rate, 16);
    const QString out = captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 0.1; }, 3000));
    player.Seek(1);
    EXPECT_NEAR(player.Position(), 1.0, 0.01);
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});

    const QByteArray played = qvtest::readFile(out);
    const QByteArray fromOne = data.mid(rate * 2);
    const int jump = int(played.indexOf(fromOne.left(2000)));
    ASSERT_GT(jump, 0) << "the file from one second on was not played";
    EXPECT_EQ(firstDifference(played.mid(jump, fromOne.size()), fromOne), -1);
    EXPECT_TRUE(allSilence(played.mid(jump + fromOne.size())));
    // Before the jump: the file's beginning, less than a second of it, between silences.
    const QByteArray before = withoutSilence(played.left(jump), 2);
    EXPECT_GT(before.size(), rate * 2 / 20);
    EXPECT_LT(before.size(), rate * 2);
    EXPECT_EQ(firstDifference(before, data.left(before.size())), -1);
}

// A pause plays silence; on resuming, the samples go on with none lost or repeated, and the
// position holds meanwhile at what the device has played.
TEST(PreviewPlayer, PauseHoldsTheSample) {
    const int rate = 22050;
    const QByteArray data = noise(int64_t(rate * 1.0), 16, 5);
    const QString path = writeWave(QStringLiteral("pause.wav"), data, 1, rate, 16);
    const QString out = captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    player.Pause();  // nothing plays: nothing happens
    EXPECT_FALSE(player.IsPaused());
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 0.3; }, 3000));
    player.Pause();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_TRUE(player.IsPlaying());
    QTest::qWait(100);
    const double held = player.Position();
    QTest::qWait(400);
    EXPECT_EQ(player.Position(), held);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(done.count(), 0);
    player.Resume();
    EXPECT_FALSE(player.IsPaused());
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});

    const QByteArray played = qvtest::readFile(out);
    const int start = soundStart(played, 2);
    ASSERT_GE(start, 0);
    EXPECT_EQ(firstDifference(withoutSilence(played, 2), data), -1) << "samples lost or repeated";
    // The silence of the pause, inside the sound, where the position stood.
    const QByteArray sound = played.mid(start);
    const int gap = int(sound.indexOf(QByteArray(2 * rate / 4, '\0')));
    ASSERT_GT(gap, 0) << "no pause in the sound";
    const int pausedAt = gap / 2;  // frames played before the pause
    EXPECT_LT(pausedAt, data.size() / 2);
    EXPECT_LE(held * rate, pausedAt);
    EXPECT_GE(held * rate, pausedAt - 3000) << "the position lags the device by no more than its buffer";
}

// Stop ends playback at once; PlayDone(kStopped) arrives once, after Stop has returned.
// A PlayDone of a Stop still queued when the next file starts is dropped.
TEST(PreviewPlayer, StopRaisesPlayDoneAfterItReturns) {
    const int rate = 22050;
    const QByteArray data = noise(rate * 2, 16, 9);
    const QString path = writeWave(QStringLiteral("stop.wav"), data, 1, rate, 16);
    const QString out = captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    QSignalSpy error(&player, &cPlayer::PlayError);
    player.Stop();  // nothing plays: no event
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 0.2; }, 3000));
    player.Pause();
    player.Stop();
    EXPECT_EQ(done.count(), 0) << "raised from inside Stop";
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.AudioData(), 0);
    // The device is closed: what it played is a beginning of the file.
    const QByteArray played = withoutSilence(qvtest::readFile(out), 2);
    EXPECT_GT(played.size(), rate / 10);
    EXPECT_LT(played.size(), data.size());
    EXPECT_EQ(firstDifference(played, data.left(played.size())), -1);
    ASSERT_TRUE(done.wait(1000));
    QTest::qWait(300);
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kStopped});

    // Stopped and started again before the event loop ran: only the second Stop reports.
    done.clear();
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    player.Stop();
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    EXPECT_EQ(player.PlayFile(path, -1), cPlayer::kErrPlaying);
    QTest::qWait(100);
    EXPECT_EQ(done.count(), 0);
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    QTest::qWait(300);
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kStopped});
    EXPECT_EQ(error.count(), 0);
}

// A device that stops playing (here the disk driver's file cannot grow) ends playback:
// PlayError says why, then PlayDone(kFailed), and the player is at rest.
TEST(PreviewPlayer, LostDeviceRaisesPlayErrorThenPlayDone) {
    const QByteArray data = noise(44100 * 2, 16, 13);
    const QString path = writeWave(QStringLiteral("lost.wav"), data, 1, 44100, 16);
    captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    QSignalSpy error(&player, &cPlayer::PlayError);
    QList<int> order;
    QObject::connect(&player, &cPlayer::PlayError, [&] { order << 1; });
    QObject::connect(&player, &cPlayer::PlayDone, [&] { order << 2; });
    {
        qvtest::FileSizeLimit limit(40000);
        ASSERT_EQ(player.PlayFile(path, -1), 0);
        ASSERT_TRUE(done.wait(3000));
    }
    EXPECT_EQ(order, (QList<int>{1, 2}));
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).value<int32_t>(), cPlayer::kErrDevice);
    EXPECT_FALSE(error.at(0).at(1).toString().isEmpty());
    EXPECT_EQ(error.at(0).at(2).toString(), path);
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kFailed});
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_LT(player.Position(), 0.5);
}

// A file that cannot play gives a result other than 0 and no event.
TEST(PreviewPlayer, FilesThatCannotPlay) {
    captureDevice();
    const QString text = scratch(QStringLiteral("notes.mp3"));
    ASSERT_TRUE(qvtest::writeFile(text, QByteArray("These are notes, not audio.\r\n").repeated(40)));
    const QString empty = scratch(QStringLiteral("empty.wav"));
    ASSERT_TRUE(qvtest::writeFile(empty, QByteArray()));
    const QString noSamples = writeWave(QStringLiteral("nosamples.wav"), QByteArray(), 2, 44100, 16);
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    QSignalSpy error(&player, &cPlayer::PlayError);
    const std::pair<QString, const char*> files[] = {
        {scratch(QStringLiteral("missing.mp3")), "missing"},
        {text, "text named .mp3"},
        {empty, "empty"},
        {noSamples, "wave without samples"},
        {qvtest::scratchDir(), "folder"},
        {QString(), "no name"},
    };
    for (const auto& [path, what] : files) {
        SCOPED_TRACE(what);
        EXPECT_NE(player.PlayFile(path, -1), 0);
        EXPECT_FALSE(player.IsPlaying());
    }
    QTest::qWait(300);
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(error.count(), 0);
}

// DeInit stops without PlayDone and drops what is queued; the player then works again.
TEST(PreviewPlayer, DeInitAndPlayAgain) {
    const QByteArray data = noise(22050 / 2, 16, 11);
    const QString path = writeWave(QStringLiteral("again.wav"), data, 1, 22050, 16);
    captureDevice();
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    player.Stop();  // its PlayDone is still queued
    ASSERT_EQ(player.PlayFile(path, -1), 0);
    player.DeInit();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Length(), 0);
    QTest::qWait(300);
    EXPECT_EQ(done.count(), 0);

    // The number 5 names no device: the default one plays.
    const QString out = captureDevice(QStringLiteral("again.raw"));
    ASSERT_EQ(platform::audio::playbackDevices().size(), 1);
    ASSERT_EQ(player.PlayFile(path, 5), 0);
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});
    EXPECT_EQ(firstDifference(withoutSilence(qvtest::readFile(out), 2), data), -1);

    // Destroyed while it plays: the worker ends with it.
    auto doomed = std::make_unique<cPlayer>();
    ASSERT_EQ(doomed->PlayFile(path, -1), 0);
    doomed.reset();
}

struct Probe {
    double duration = 0;
    int rate = 0, channels = 0, kbits = 0;
};

Probe ffprobe(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
                                QStringLiteral("-show_entries"), QStringLiteral("stream=sample_rate,channels,bit_rate:format=duration"),
                                QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Probe p;
    for (const QByteArray& line : r.out.split('\n')) {
        const QByteArray value = line.mid(line.indexOf('=') + 1);
        if (line.startsWith("sample_rate=")) p.rate = value.toInt();
        if (line.startsWith("channels=")) p.channels = value.toInt();
        if (line.startsWith("bit_rate=")) p.kbits = int(std::lround(value.toDouble() / 1000));
        if (line.startsWith("duration=")) p.duration = value.toDouble();
    }
    return p;
}

// Length, SampleRate, Bitrate and Channels as ffprobe reads them; opening a file for them
// leaves what plays alone.
TEST(PreviewPlayer, InformationMatchesFfprobe) {
    const QString wav = writeWave(QStringLiteral("info.wav"), noise(44100 * 3 / 2 * 2, 16, 1), 2, 44100, 16);
    const QString mp3 = makeMp3(QStringLiteral("info.mp3"), 22050, 1, QStringLiteral("64k"));
    const QByteArray playing = noise(22050 * 7 / 10, 16, 2);
    const QString other = writeWave(QStringLiteral("playing.wav"), playing, 1, 22050, 16);
    const QString out = captureDevice();

    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.PlayFile(other, -1), 0);
    for (const QString& path : {wav, mp3}) {
        SCOPED_TRACE(path.toStdString());
        const Probe p = ffprobe(path);
        ASSERT_GT(p.rate, 0);
        ASSERT_EQ(player.OpenFile(path), 0);
        EXPECT_NEAR(player.Length(), p.duration, 0.0015);
        EXPECT_EQ(player.SampleRate(), p.rate);
        EXPECT_EQ(player.Channels(), p.channels);
        EXPECT_EQ(player.Bitrate(), p.kbits);
        EXPECT_TRUE(player.IsPlaying());
    }
    EXPECT_EQ(player.Bitrate(), 64);
    EXPECT_EQ(player.OpenFile(scratch(QStringLiteral("missing.wav"))), cPlayer::kErrFileOpen);
    EXPECT_EQ(player.Length(), 0);
    EXPECT_EQ(player.SampleRate(), 0);
    EXPECT_EQ(player.Channels(), 0);
    EXPECT_EQ(player.Bitrate(), 0);
    ASSERT_TRUE(done.wait(3000));
    EXPECT_EQ(reasons(done), QList<int32_t>{cPlayer::kEndOfFile});
    EXPECT_EQ(firstDifference(withoutSilence(qvtest::readFile(out), 2), playing), -1);
}

TEST(PreviewPlayer, FormatTime) {
    cPlayer player;
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {61, "0:01:01"}, {3599, "0:59:59"}, {3600, "1:00:00"}, {36061, "10:01:01"}, {-3, "0:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(player.FormatTime(seconds), QString::fromLatin1(text)) << seconds;
}

}  // namespace
