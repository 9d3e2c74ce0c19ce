// The wave recorder and player on SDL's disk driver: capture reads a known raw file in real
// time (silence after its end), playback writes what it plays to another.
#include "tests/common/QvTest.h"

#include "controls/recorder/cWave.h"
#include "tests/controls/recorder/MeterWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

using recordertest::waitForSilenceAfterSound;

// Every file a test makes goes under the scratch folder, so the filesIn checks can show that a run
// left no other file there, such as a temporary one.
QString scratch(const char* name) { return QDir(qvtest::scratchDir()).filePath(QString::fromLatin1(name)); }

// Builds an integer PCM format whose derived fields agree with each other: 16-bit stereo gives a
// block of 2*2 = 4 bytes and 4*44100 = 176400 bytes a second, the values the Stereo16at44100 row
// expects. Tests that need a bad format edit a field after calling this.
WAVEFORMATEX pcmFormat(int bits, int channels, int rate) {
    WAVEFORMATEX f;
    f.wFormatTag = 1;
    f.nChannels = uint16_t(channels);
    f.nSamplesPerSec = uint32_t(rate);
    f.nBlockAlign = uint16_t(bits / 8 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
    f.wBitsPerSample = uint16_t(bits);
    return f;
}

// Interleaved PCM of a 440 Hz tone at `amplitude` of full scale, starting at its peak.
QByteArray tone(const WAVEFORMATEX& f, double seconds, double amplitude) {
    QByteArray out;
    // The frame count is truncated: 0.2 s at 44100 Hz gives 8820 frames, and 1.1 s at 8000 Hz
    // gives 8800.
    const int frames = int(seconds * f.nSamplesPerSec);
    for (int i = 0; i < frames; ++i) {
        // A cosine starts at its peak, so the first frame already holds the full amplitude and the
        // meter sees it at once.
        const double v = amplitude * std::cos(2 * M_PI * 440.0 * i / f.nSamplesPerSec);
        for (int c = 0; c < f.nChannels; ++c) {
            if (f.wBitsPerSample == 8) {
                // 8-bit samples are unsigned and centred on 128: full scale swings from 1 to 255,
                // and silence is 0x80, the byte the tests strip or expect after the input.
                out.append(char(uint8_t(std::lround(128 + 127 * v))));
            } else {
                char le[2];
                // 16-bit samples are signed and little-endian; every channel of a frame gets the
                // same value.
                qToLittleEndian(int16_t(std::lround(32767 * v)), le);
                out.append(le, 2);
            }
        }
    }
    return out;
}

// Feeds `input` to the capture device of the next recording.
void feedCapture(const QByteArray& input) {
    // The raw bytes go to a file, and SDL's disk driver is pointed at it through
    // SDL_DISKAUDIOFILEIN. Call this before RecordStart, since the capture device reads from that
    // file.
    const QString in = scratch("capture-in.raw");
    ASSERT_TRUE(qvtest::writeFile(in, input));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
}

// Reads fields at fixed offsets of the 44-byte header that the recorder writes: 4 is the RIFF
// size, 20 the format tag, 22 the channels, 24 the rate, 28 the bytes a second, 32 the block, 34
// the bits and 40 the data size.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Runs the soxi tool on a file. A nonzero exit fails the test and shows soxi's stderr; the trimmed
// output drops the trailing newline so it compares directly.
QByteArray soxi(const QString& option, const QString& file) {
    const auto r = qvtest::run(QStringLiteral("soxi"), {option, file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// Each MeterLevel emission carries its level as an int16_t in its first argument; this collects
// them in order.
QList<int> levelsOf(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy) out << args.at(0).value<int16_t>();
    return out;
}

// Hidden files are listed too, and the list is sorted by name, so a leftover dot-file would break
// the exact list comparisons.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

struct RecordCase {
    const char* name;
    int bits, channels, rate;
    // The header's channels, rate, bytes a second, block, bits; soxi's encoding.
    quint32 avgBytes;
    quint16 block;
    const char* encoding;
};

// Makes gtest print a case by its name rather than by its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordFormat : public testing::TestWithParam<RecordCase> {};

// The file holds exactly the format asked, and its samples are the input, then silence.
TEST_P(RecordFormat, HeaderSamplesAndMeter) {
    const RecordCase& c = GetParam();
    const WAVEFORMATEX f = pcmFormat(c.bits, c.channels, c.rate);
    // Full scale, then half: the meter reads the scale; then the driver's silence reads 0.
    const QByteArray input = tone(f, 0.2, 1.0) + tone(f, 0.2, 0.5);
    feedCapture(input);
    const QString dest = scratch("take.wav");

    cWave wave;
    wave.setMeterEnabled(true);
    QSignalSpy levels(&wave, &cWave::MeterLevel);
    QSignalSpy done(&wave, &cWave::DoneRecord);
    // -1 is the one negative device index RecordStart accepts; any other negative index gives
    // kErrNoDevice.
    ASSERT_EQ(wave.RecordStart(-1, dest, f, 1600), 0);
    EXPECT_FALSE(QFile::exists(dest)) << "the destination appears only when the recording stops";
    // Stopping only once the meter has read sound and then silence is what makes the recorded data
    // longer than the input, with silence after it.
    ASSERT_TRUE(waitForSilenceAfterSound(levels)) << levels.count() << " levels";
    ASSERT_EQ(wave.RecordStop(), 0);
    EXPECT_EQ(done.count(), 0) << "DoneRecord is queued, not raised inside RecordStop";
    // The wait runs the event loop, which is what delivers the queued DoneRecord.
    ASSERT_TRUE(done.wait(2000));
    // Only the capture input and the finished take may exist after the stop.
    EXPECT_EQ(filesIn(qvtest::scratchDir()), (QStringList{QStringLiteral("capture-in.raw"), QStringLiteral("take.wav")}));

    const QByteArray file = qvtest::readFile(dest);
    ASSERT_GE(file.size(), 44);
    EXPECT_EQ(file.left(4), "RIFF");
    EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(file, 20), 1);
    EXPECT_EQ(le16(file, 22), c.channels);
    EXPECT_EQ(le32(file, 24), quint32(c.rate));
    EXPECT_EQ(le32(file, 28), c.avgBytes);
    EXPECT_EQ(le16(file, 32), c.block);
    EXPECT_EQ(le16(file, 34), c.bits);
    EXPECT_EQ(file.mid(36, 4), "data");
    const quint32 dataBytes = le32(file, 40);
    // The RIFF size counts every byte after its own 8-byte header.
    EXPECT_EQ(le32(file, 4), file.size() - 8);
    // An odd data length is followed by one pad byte. For example, 3201 data bytes give a 44 +
    // 3201 + 1 = 3246-byte file.
    ASSERT_EQ(qint64(dataBytes) + 44 + (dataBytes & 1), file.size());

    EXPECT_EQ(soxi(QStringLiteral("-t"), dest), "wav");
    EXPECT_EQ(soxi(QStringLiteral("-r"), dest), QByteArray::number(c.rate));
    EXPECT_EQ(soxi(QStringLiteral("-c"), dest), QByteArray::number(c.channels));
    EXPECT_EQ(soxi(QStringLiteral("-b"), dest), QByteArray::number(c.bits));
    EXPECT_EQ(soxi(QStringLiteral("-e"), dest), c.encoding);

    const QByteArray data = file.mid(44, int(dataBytes));
    ASSERT_GT(data.size(), input.size());
    EXPECT_TRUE(data.startsWith(input)) << "the samples are the input";
    // Silence is 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    const char silence = c.bits == 8 ? char(0x80) : 0;
    EXPECT_EQ(data.mid(input.size()), QByteArray(data.size() - input.size(), silence));

    const QList<int> seen = levelsOf(levels);
    // The peak of every level seen must fall within 118..120: a full-scale tone reads at most 120
    // and at least 118.
    EXPECT_GE(*std::max_element(seen.begin(), seen.end()), 118) << "a full-scale tone meters near 120";
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 120);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int l) { return l >= 56 && l <= 64; }))
        << "a half-scale tone meters near 60";
    // The last level comes from the driver's silence after the input ended.
    EXPECT_EQ(seen.last(), 0) << "silence meters 0";

    // The recording plays back through the device as it was recorded.
    WaveFileInfo info;
    ASSERT_EQ(wave.GetFileInfo(dest, info), 0);
    EXPECT_EQ(info.nChannels, c.channels);
    EXPECT_EQ(info.nSamplesPerSec, quint32(c.rate));
    EXPECT_EQ(info.wBitsPerSample, c.bits);
    // The take is 0.4 s of input plus a little silence; an expected 0 here and 1 for a 1.1 s file
    // means the length is counted in whole seconds.
    EXPECT_EQ(info.SecondsLength, 0);
    const QString out = scratch("played.raw");
    // The disk driver writes what it plays to this file, so set it before PlayStart opens the
    // device.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    QSignalSpy played(&wave, &cWave::DonePlay);
    ASSERT_EQ(wave.PlayStart(dest, 0, 8000), 0);
    ASSERT_TRUE(played.wait(4000));
    // The device plays silence around the file, so the recorded data only has to appear whole
    // somewhere in the output.
    EXPECT_GE(qvtest::readFile(out).indexOf(data), 0);
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Formats, RecordFormat,
                         testing::Values(RecordCase{"Stereo16at44100", 16, 2, 44100, 176400, 4, "Signed Integer PCM"},
                                         RecordCase{"Mono8at8000", 8, 1, 8000, 8000, 1, "Unsigned Integer PCM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the window while it records (it stops playing, stops recording and releases the
// control), or dropping the control outright, keeps what was recorded as a whole wave file.
TEST(Recorder, ExitInMidRecordingLeavesAValidWave) {
    // true runs the unload sequence of calls; false only destroys the control, so the destructor
    // alone must finish the file.
    for (const bool unloadOrder : {true, false}) {
        SCOPED_TRACE(unloadOrder ? "unload order" : "control destroyed");
        const WAVEFORMATEX f = pcmFormat(16, 1, 22050);
        feedCapture(tone(f, 2.0, 0.8));
        const QString dest = scratch(unloadOrder ? "exit1.wav" : "exit2.wav");
        // An older file already sits at the destination; a whole wave file must replace it.
        ASSERT_TRUE(qvtest::writeFile(dest, "an older take"));
        auto wave = std::make_unique<cWave>();
        wave->setMeterEnabled(true);
        QSignalSpy levels(wave.get(), &cWave::MeterLevel);
        ASSERT_EQ(wave->RecordStart(-1, dest, f, 1600), 0);
        // One meter level means capture is under way before the exit.
        ASSERT_TRUE(levels.wait(3000));
        if (unloadOrder) {
            wave->PlayStop();
            EXPECT_EQ(wave->RecordStop(), 0);
            wave->DeInit();
        }
        wave.reset();

        const QByteArray file = qvtest::readFile(dest);
        ASSERT_GT(file.size(), 44);
        // 16-bit mono data always has an even length, so no pad byte is expected.
        EXPECT_EQ(qint64(le32(file, 40)) + 44, file.size());
        EXPECT_EQ(soxi(QStringLiteral("-r"), dest), "22050");
        // soxi's sample count for 16-bit mono is the data bytes halved.
        EXPECT_EQ(soxi(QStringLiteral("-s"), dest), QByteArray::number((file.size() - 44) / 2));
        // 0.01 s at 22050 Hz is 220 frames, or 440 bytes: the file must open with the input's
        // first samples.
        EXPECT_TRUE(file.mid(44).startsWith(tone(f, 0.01, 0.8)));
    }
    EXPECT_EQ(filesIn(qvtest::scratchDir()),
              (QStringList{QStringLiteral("capture-in.raw"), QStringLiteral("exit1.wav"), QStringLiteral("exit2.wav")}));
}

// A start that fails says why and leaves the old destination and its folder as they were.
TEST(Recorder, FailedStartLeavesTheOldFile) {
    // The input is never recorded, because every start below fails.
    feedCapture(QByteArray(1000, 0));
    const QString dest = scratch("old.wav");
    const QByteArray old("the old recording");
    ASSERT_TRUE(qvtest::writeFile(dest, old));
    // The 24-bit format is internally consistent (6-byte block, 264600 bytes a second) and is
    // still refused.
    WAVEFORMATEX twentyFour = pcmFormat(16, 2, 44100);
    twentyFour.wBitsPerSample = 24;
    twentyFour.nBlockAlign = 6;
    twentyFour.nAvgBytesPerSec = 6 * 44100;
    WAVEFORMATEX badBlock = pcmFormat(16, 2, 44100);
    // A 16-bit stereo block should be 4 bytes; 2 is inconsistent.
    badBlock.nBlockAlign = 2;
    WAVEFORMATEX notPcm = pcmFormat(16, 2, 44100);
    // Only tag 1 counts as PCM.
    notPcm.wFormatTag = 3;
    struct Case {
        const char* what;
        int32_t device;
        QString path;
        WAVEFORMATEX format;
        int32_t error;
    };
    const Case cases[] = {
        {"no such device", 7, dest, pcmFormat(16, 2, 44100), cWave::kErrNoDevice},
        {"negative device other than -1", -2, dest, pcmFormat(16, 2, 44100), cWave::kErrNoDevice},
        {"24 bits", -1, dest, twentyFour, cWave::kErrBadFormat},
        {"block size not the format's", -1, dest, badBlock, cWave::kErrBadFormat},
        {"not PCM", -1, dest, notPcm, cWave::kErrBadFormat},
        {"rate not offered", -1, dest, pcmFormat(16, 2, 48000), cWave::kErrBadFormat},
        {"folder missing", -1, scratch("missing/take.wav"), pcmFormat(8, 1, 8000), cWave::kErrFileCreate},
        {"destination is a folder", -1, qvtest::scratchDir(), pcmFormat(8, 1, 8000), cWave::kErrFileCreate},
        {"no destination", -1, QString(), pcmFormat(8, 1, 8000), cWave::kErrFileCreate},
    };
    cWave wave;
    QSignalSpy done(&wave, &cWave::DoneRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every failed start must leave the control idle, which the kErrNotRecording answer from
        // RecordStop shows.
        EXPECT_EQ(wave.RecordStart(c.device, c.path, c.format, 1600), c.error);
        EXPECT_FALSE(wave.ErrorText(c.error).isEmpty());
        EXPECT_EQ(wave.RecordStop(), cWave::kErrNotRecording);
    }
    EXPECT_EQ(qvtest::readFile(dest), old);
    EXPECT_EQ(filesIn(qvtest::scratchDir()), (QStringList{QStringLiteral("capture-in.raw"), QStringLiteral("old.wav")}));
    // DoneRecord is queued, so the events must be processed before a zero count proves it never
    // fired.
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
}

// A recording whose file cannot grow past a limit ends by itself when a write fails, or at the
// stop when the last part does not fit: DoneRecord, then RecordWriteFailed with the system's
// reason. What reached the file replaces the old one as a whole wave file.
TEST(Recorder, CutShortRecordingKeepsWhatWasWritten) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        bool stop;
    };
    const Case cases[] = {
        {"a write fails while recording", pcmFormat(16, 2, 44100), false},
        {"the last part does not fit at the stop", pcmFormat(8, 1, 8000), true},
    };
    // 4001 bytes leaves room for the header and 3957 data bytes, an odd number, so the recorder
    // must round down to whole frames.
    constexpr int kLimit = 4001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray input = tone(c.format, 3.0, 0.5);
        feedCapture(input);
        const QString dest = scratch("old.wav");
        ASSERT_TRUE(qvtest::writeFile(dest, "the old recording"));
        cWave wave;
        QSignalSpy done(&wave, &cWave::DoneRecord);
        QSignalSpy failed(&wave, &cWave::RecordWriteFailed);
        int doneBefore = -1;
        // This records how many DoneRecord signals had arrived when RecordWriteFailed fired; a
        // value of 1 proves DoneRecord came first.
        QObject::connect(&wave, &cWave::RecordWriteFailed, [&] { doneBefore = done.count(); });
        {
            // The limit lasts only for this block, which covers the start, the stop and the wait
            // for the failure.
            qvtest::FileSizeLimit limit(kLimit);
            // Device 0 is the disk driver's only capture device.
            ASSERT_EQ(wave.RecordStart(0, dest, c.format, 1600), 0);
            if (c.stop) {
                // Twice the limit is captured, and all of it still waits to be written.
                QTest::qWait(1000);
                EXPECT_EQ(wave.RecordStop(), cWave::kErrCutShort);
            }
            ASSERT_TRUE(failed.wait(4000));
        }
        EXPECT_EQ(doneBefore, 1);
        // The failure names the destination and the system's text for the error that the file-size
        // limit causes.
        EXPECT_EQ(failed.first(), (QVariantList{dest, QStringLiteral("File too large"), true}));
        EXPECT_EQ(wave.RecordStop(), cWave::kErrNotRecording);
        const QByteArray file = qvtest::readFile(dest);
        // (4001 - 44) / 4 * 4 = 3956. That is a multiple of the 4-byte stereo frame and of the
        // 1-byte mono frame, and it is even, so no pad byte is needed and the 4000-byte file fits
        // under the limit.
        const int kept = (kLimit - 44) / 4 * 4;  // whole frames, an even count
        ASSERT_EQ(file.size(), 44 + kept);
        EXPECT_EQ(le32(file, 4), quint32(file.size() - 8));
        EXPECT_EQ(le32(file, 40), quint32(kept));
        EXPECT_EQ(file.mid(44), input.left(kept));
        EXPECT_EQ(filesIn(qvtest::scratchDir()), (QStringList{QStringLiteral("capture-in.raw"), QStringLiteral("old.wav")}));
    }
}

// The meter is off by default; one recording runs at a time.
TEST(Recorder, PauseAndOneRecordingAtATime) {
    const WAVEFORMATEX f = pcmFormat(8, 1, 11025);
    feedCapture(tone(f, 0.3, 0.5));
    const QString dest = scratch("take.wav");
    cWave wave;
    QSignalSpy levels(&wave, &cWave::MeterLevel);
    EXPECT_FALSE(wave.IsRecordPaused());
    ASSERT_EQ(wave.RecordStart(-1, dest, f, 1600), 0);
    QTest::qWait(200);
    // After 200 ms of recording with the meter never enabled, no level has been sent.
    EXPECT_EQ(levels.count(), 0) << "the meter is off until it is switched on";
    // A second start while recording is refused and creates nothing: second.wav must not exist
    // afterwards.
    EXPECT_EQ(wave.RecordStart(-1, scratch("second.wav"), f, 1600), cWave::kErrRecording);
    wave.RecordPause();
    EXPECT_TRUE(wave.IsRecordPaused());
    wave.RecordResume();
    EXPECT_FALSE(wave.IsRecordPaused());
    EXPECT_EQ(wave.RecordStop(), 0);
    // Stopping also clears the paused state.
    EXPECT_FALSE(wave.IsRecordPaused());
    EXPECT_EQ(soxi(QStringLiteral("-r"), dest), "11025");
    EXPECT_FALSE(QFile::exists(scratch("second.wav")));
}

// Kind 2 lists the capture devices; the disk driver has one.
TEST(Recorder, CaptureDevices) {
    cWave wave;
    ASSERT_EQ(wave.DeviceCount(cWave::kCaptureDevices), 1);
    WaveDeviceInfo info;
    // Starting at -1 proves that GetDeviceCaps wrote the 0.
    info.Channels = -1;
    ASSERT_EQ(wave.GetDeviceCaps(0, info, cWave::kCaptureDevices), 0);
    EXPECT_FALSE(info.Name.isEmpty());
    EXPECT_EQ(info.Channels, 0) << "the disk driver reports no channel count";
    EXPECT_EQ(wave.GetDeviceCaps(1, info, cWave::kCaptureDevices), cWave::kErrNoDevice);
    EXPECT_EQ(wave.GetDeviceCaps(-1, info, cWave::kCaptureDevices), cWave::kErrNoDevice);
    // Only the capture kind is listed: kind 1 counts no devices, and asking for its caps gives
    // kErrDeviceKind.
    EXPECT_EQ(wave.DeviceCount(1), 0);
    EXPECT_EQ(wave.GetDeviceCaps(0, info, 1), cWave::kErrDeviceKind);
}

// A wave file of `seconds` of 8-bit mono at 8000 Hz, its samples in `data`.
QString writeWave(const char* name, double seconds, QByteArray* data) {
    const WAVEFORMATEX f = pcmFormat(8, 1, 8000);
    *data = tone(f, seconds, 0.7);
    // The header from pcmWaveHeader followed by the tone makes a file of 44 + 8800 bytes for 1.1
    // s.
    const QByteArray file = platform::audio::pcmWaveHeader(1, 8000, 8, quint64(data->size())) + *data;
    const QString path = scratch(name);
    EXPECT_TRUE(qvtest::writeFile(path, file));
    return path;
}

TEST(Player, PlaysTheFileThroughTheDevice) {
    QByteArray data;
    const QString path = writeWave("play.wav", 1.1, &data);
    const QString out = scratch("played.raw");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));

    cWave wave;
    WaveFileInfo info;
    ASSERT_EQ(wave.GetFileInfo(path, info), 0);
    EXPECT_EQ(info.wFormatTag, 1);
    EXPECT_EQ(info.nChannels, 1);
    EXPECT_EQ(info.nSamplesPerSec, 8000u);
    EXPECT_EQ(info.nAvgBytesPerSec, 8000u);
    EXPECT_EQ(info.nBlockAlign, 1);
    EXPECT_EQ(info.wBitsPerSample, 8);
    // FileName holds only the name; FilePath holds the absolute folder.
    EXPECT_EQ(info.FileName, QStringLiteral("play.wav"));
    EXPECT_EQ(info.FilePath, QDir(qvtest::scratchDir()).absolutePath());
    // 1.1 s reports as 1 whole second.
    EXPECT_EQ(info.SecondsLength, 1);

    QSignalSpy done(&wave, &cWave::DonePlay);
    EXPECT_FALSE(wave.IsPlaying());
    // The position in the capture list names the playback device there, else the default.
    ASSERT_EQ(wave.PlayStart(path, 5, 8000), 0);
    EXPECT_TRUE(wave.IsPlaying());
    // A second PlayStart while playing is refused with kErrPlaying.
    EXPECT_EQ(wave.PlayStart(path, 0, 8000), cWave::kErrPlaying);

    // PlayPosition reads 100 at the end of the file, so 20 is about a fifth of the way through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wave.PlayPosition() >= 20; }, 3000));
    wave.PlayPause();
    QTest::qWait(150);  // the device takes what it was handed before the pause
    const int paused = wave.PlayPosition();
    EXPECT_LT(paused, 100);
    QTest::qWait(250);
    EXPECT_EQ(wave.PlayPosition(), paused) << "a paused file does not move on";
    EXPECT_TRUE(wave.IsPlaying());
    wave.PlayResume();

    ASSERT_TRUE(done.wait(4000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(wave.IsPlaying());
    // Once DonePlay has fired, the position rests at 100 until PlayStop resets it to 0.
    EXPECT_EQ(wave.PlayPosition(), 100);
    EXPECT_EQ(wave.PlayPositionText(), 1);
    EXPECT_EQ(wave.PlayStop(), 0);
    EXPECT_EQ(wave.PlayPosition(), 0);

    // The device got the samples whole, between the silence it plays while idle or paused.
    const QByteArray played = qvtest::readFile(out);
    QByteArray sound = played;
    // Removing every 0x80 byte, both the idle silence and any 0x80 samples inside the tone, from
    // both sides leaves the tone's other bytes, which must match in order.
    sound.replace(char(0x80), QByteArray());
    QByteArray expected = data;
    expected.replace(char(0x80), QByteArray());
    EXPECT_EQ(sound, expected);
    // The first 400 bytes locate where the file's samples begin; everything before them must be
    // the idle byte 0x80.
    const int start = played.indexOf(data.left(400));
    ASSERT_GE(start, 0);
    EXPECT_EQ(QByteArray(played.constData(), start), QByteArray(start, char(0x80)));
}

TEST(Player, StopEndsPlayingWithoutDonePlay) {
    QByteArray data;
    const QString path = writeWave("play.wav", 1.0, &data);
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(scratch("played.raw")));
    cWave wave;
    QSignalSpy done(&wave, &cWave::DonePlay);
    ASSERT_EQ(wave.PlayStart(path, -1, 8000), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wave.PlayPosition() > 0; }, 3000));
    EXPECT_EQ(wave.PlayStop(), 0);
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_EQ(wave.PlayPosition(), 0);
    EXPECT_EQ(wave.PlayPositionText(), 0);
    // DonePlay must not arrive, even after 300 ms, once the playback has been stopped.
    EXPECT_FALSE(done.wait(300));
    // Playing again starts from the beginning.
    ASSERT_EQ(wave.PlayStart(path, -1, 8000), 0);
    // A fresh start begins below 20, not where the stopped playback was.
    EXPECT_LT(wave.PlayPosition(), 20);
    // DeInit also ends the playback.
    wave.DeInit();
    EXPECT_FALSE(wave.IsPlaying());
}

TEST(Player, FilesThatCannotPlay) {
    cWave wave;
    WaveFileInfo info;
    const QString missing = scratch("missing.wav");
    EXPECT_EQ(wave.GetFileInfo(missing, info), cWave::kErrFileOpen);
    EXPECT_EQ(wave.PlayStart(missing, 0, 8000), cWave::kErrFileOpen);
    const QString text = scratch("notes.wav");
    ASSERT_TRUE(qvtest::writeFile(text, QByteArray(200, 'x')));
    // 200 bytes of text are not a wave file, so both the info and the play calls give
    // kErrNotPcmWave.
    EXPECT_EQ(wave.GetFileInfo(text, info), cWave::kErrNotPcmWave);
    EXPECT_EQ(wave.PlayStart(text, 0, 8000), cWave::kErrNotPcmWave);
    // A float wave file has a format and a length, but does not play.
    QByteArray data;
    const QString path = writeWave("float.wav", 0.1, &data);
    QByteArray bytes = qvtest::readFile(path);
    // Byte 20 is the low byte of the format tag; setting it to 3 marks the file as not PCM while
    // its header stays readable.
    bytes[20] = 3;
    ASSERT_TRUE(qvtest::writeFile(path, bytes));
    ASSERT_EQ(wave.GetFileInfo(path, info), 0);
    EXPECT_EQ(info.wFormatTag, 3);
    EXPECT_EQ(wave.PlayStart(path, 0, 8000), cWave::kErrNotPcmWave);
    EXPECT_FALSE(wave.IsPlaying());
}

TEST(Wave, SecondsToText) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00:00"},    {30, "0:00:30"},     {61, "0:01:01"},    {3599, "0:59:59"},
        {3600, "1:00:00"}, {36061, "10:01:01"}, {-5, "0:00:00"},
    };
    // The text is h:mm:ss with unpadded hours: 36061 s is 10 h 1 min 1 s, giving "10:01:01", and
    // negative values clamp to zero.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(cWave::SecondsToText(seconds), QString::fromLatin1(text)) << seconds;
}

// Every code has its own text; a failure's text also says what the system reported.
TEST(Wave, ErrorTexts) {
    cWave wave;
    QStringList texts;
    // The codes from kErrNoDevice to kErrCutShort form an unbroken range, and each has a non-empty
    // text that no other code shares.
    for (int32_t code = cWave::kErrNoDevice; code <= cWave::kErrCutShort; ++code) {
        const QString t = wave.ErrorText(code);
        EXPECT_FALSE(t.isEmpty()) << code;
        EXPECT_FALSE(texts.contains(t)) << code;
        texts << t;
    }
    // A code outside the range still gets a text that names the number.
    EXPECT_EQ(wave.ErrorText(99), QStringLiteral("Unknown error 99."));
    const int32_t r = wave.RecordStart(-1, scratch("missing/take.wav"), pcmFormat(8, 1, 8000), 1600);
    ASSERT_EQ(r, cWave::kErrFileCreate);
    // The kErrFileCreate text carries, in parentheses, the system's reason from the last failed
    // create: here the missing folder.
    EXPECT_TRUE(wave.ErrorText(r).startsWith(QStringLiteral("The wave file could not be created. (")));
    EXPECT_TRUE(wave.ErrorText(r).contains(QStringLiteral("No such file or directory")));
}

}  // namespace
