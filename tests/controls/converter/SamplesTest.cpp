// What reaches the encoders: channels mixed at the level they had, and samples that are finite
// and within full scale whatever the source holds.
#include "tests/controls/converter/ConverterTestUtil.h"

#include "platform/audio/RiffWave.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace cvtest;
using platform::audio::appendLe16;
using platform::audio::appendLe32;

namespace {

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.5;  // -6.02 dBFS

struct Target {
    const char* label;
    int32_t format;
    const char* ext;
    std::function<void(cAudioConverter&, int channels)> setup;
};

// Every encoder, each asked for `channels` channels.
const QList<Target>& targets() {
    static const QList<Target> t = {
        {"wav", 1, "wav", [](cAudioConverter& c, int ch) { c.SetWAVOptions(WavFormatParams{kRate, int16_t(ch), 16}); }},
        {"acmPcm", 2, "wav",
         [](cAudioConverter& c, int ch) {
             c.SetACMOptions(QStringLiteral("PCM"), QStringLiteral("44.100 kHz, 16 Bit, %1").arg(ch == 1 ? "Mono" : "Stereo"));
         }},
        {"acmAdpcm", 2, "wav",
         [](cAudioConverter& c, int ch) {
             c.SetACMOptions(QStringLiteral("Microsoft ADPCM"),
                             QStringLiteral("44.100 kHz, 4 Bit, %1").arg(ch == 1 ? "Mono" : "Stereo"));
         }},
        {"mp3", 3, "mp3",
         [](cAudioConverter& c, int ch) {
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             p.lBitrate = 320;  // lower rates change a tone's level by a few tenths of a decibel
             p.lMode = ch == 1 ? 3 : 1;  // mono, joint stereo
             c.SetMP3Options(p);
         }},
        {"wma2", 4, "wma", [](cAudioConverter& c, int ch) { c.SetWMAOptions(WmaFormatParams{0, ch == 1 ? 12 : 1}); }},
        {"ogg", 5, "ogg", [](cAudioConverter& c, int) { c.SetOGGOptions(OggFormatParams{0, 0, 90}); }},
        {"ape", 6, "ape", [](cAudioConverter& c, int) { c.SetAPEOptions(1); }},
    };
    return t;
}

// Decodes files to 16-bit PCM at their own rate in one run of ffmpeg (a run per file costs
// more than the conversions).
QList<QByteArray> decodeAll(const QStringList& files) {
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    for (const QString& f : files) args << QStringLiteral("-i") << f;
    QStringList raws;
    for (qsizetype i = 0; i < files.size(); ++i) {
        raws << qvtest::scratchDir() + QStringLiteral("/decoded%1.raw").arg(i);
        args << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i) << QStringLiteral("-f") << QStringLiteral("s16le") << raws.last();
    }
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QList<QByteArray> out;
    for (const QString& raw : raws) {
        out << qvtest::readFile(raw);
        QFile::remove(raw);
    }
    return out;
}

// Peak of each channel of 16-bit PCM, in dBFS.
std::vector<double> channelPeaks(const QByteArray& pcm, int channels) {
    std::vector<int> peak(size_t(channels), 0);
    const auto* s = reinterpret_cast<const int16_t*>(pcm.constData());
    for (qsizetype i = 0; i < pcm.size() / 2; ++i) {
        int& p = peak[size_t(i % channels)];
        p = std::max(p, std::abs(int(qFromLittleEndian(s[i]))));
    }
    std::vector<double> db;
    for (int p : peak) db.push_back(20 * std::log10(std::max(p, 1) / 32768.0));
    return db;
}

const double kSourceDb = 20 * std::log10(kAmplitude);

QString convertTo(const Target& t, int channels, const QString& source, const QString& name) {
    cAudioConverter c;
    c.setDestFormat(t.format);
    t.setup(c, channels);
    const QString dest = qvtest::scratchDir() + QStringLiteral("/%1.%2").arg(name, t.ext);
    const Outcome o = convert(c, source, dest);
    EXPECT_EQ(o.last(), QStringLiteral("Done")) << t.label << ": " << o.text.toStdString();
    return dest;
}

// A speech item is mono: made stereo, both sides carry it at its own level (not 3 dB down).
// Made mono, a stereo source is the mean of its two sides.
TEST(ConverterChannels, MonoToStereoKeepsTheLevelAndStereoToMonoIsTheMean) {
    const QString mono = tone(QStringLiteral("mono.wav"), 0.5, kRate, 1, {QStringLiteral("-af"), QStringLiteral("volume=4")});
    const QString both = fixtureDir() + QStringLiteral("/both.wav");
    const QString left = fixtureDir() + QStringLiteral("/left.wav");
    qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), mono,
                                           QStringLiteral("-af"), QStringLiteral("pan=stereo|c0=c0|c1=c0"), both,
                                           QStringLiteral("-af"), QStringLiteral("pan=stereo|c0=c0"), left});
    struct Made {
        QString label;
        QString file;
        int channels;
        double peakDb;
    };
    QList<Made> made;
    for (const Target& t : targets()) {
        if (QByteArray(t.label) == "ogg" || QByteArray(t.label) == "ape") continue;  // these keep the source's channels
        const QString l = QString::fromLatin1(t.label);
        made.append({l + " stereo from mono", convertTo(t, 2, mono, QStringLiteral("stereo_") + l), 2, kSourceDb});
        made.append({l + " mono from equal sides", convertTo(t, 1, both, QStringLiteral("same_") + l), 1, kSourceDb});
        made.append({l + " mono from one side", convertTo(t, 1, left, QStringLiteral("half_") + l), 1, kSourceDb - 6.02});
    }
    QStringList files{mono};
    for (const Made& m : made) files << m.file;
    const QList<QByteArray> pcm = decodeAll(files);
    ASSERT_EQ(pcm.size(), files.size());
    ASSERT_NEAR(channelPeaks(pcm[0], 1)[0], kSourceDb, 0.01);
    for (qsizetype i = 0; i < made.size(); ++i)
        for (double peak : channelPeaks(pcm[i + 1], made[i].channels))
            EXPECT_NEAR(peak, made[i].peakDb, 0.1) << made[i].label.toStdString();
}

// --- Sources whose samples no encoder may see as they are ---

QByteArray waveFile(uint16_t tag, int channels, int containerBits, const QByteArray& data, int validBits = 0,
                    uint16_t subTag = 1) {
    QByteArray fmt;
    appendLe16(fmt, tag);
    appendLe16(fmt, uint16_t(channels));
    appendLe32(fmt, kRate);
    appendLe32(fmt, uint32_t(kRate * channels * containerBits / 8));
    appendLe16(fmt, uint16_t(channels * containerBits / 8));
    appendLe16(fmt, uint16_t(containerBits));
    if (tag == platform::audio::kWaveFormatExtensible) {
        appendLe16(fmt, 22);
        appendLe16(fmt, uint16_t(validBits));
        appendLe32(fmt, channels == 2 ? 3 : 4);
        appendLe16(fmt, subTag);
        fmt.append(QByteArray::fromHex("000000001000800000aa00389b71"));
    }
    QByteArray out("RIFF");
    appendLe32(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    out.append("WAVEfmt ");
    appendLe32(out, uint32_t(fmt.size()));
    out.append(fmt);
    out.append("data");
    appendLe32(out, uint32_t(data.size()));
    return out + data;
}

constexpr int kBadFrames = kRate / 4;

// A quarter of a second of a tone at kAmplitude, stereo, each value passed through `put`.
template <class Put>
QByteArray toneSamples(Put put) {
    QByteArray data;
    for (int i = 0; i < kBadFrames; ++i) {
        const double v = kAmplitude * std::sin(2 * M_PI * 440 * i / kRate);
        put(data, i, v);
        put(data, i, v);
    }
    return data;
}

struct BadSource {
    const char* label;
    QByteArray bytes;
    bool spikes;  // single samples past full scale among the tone
};

const QList<BadSource>& badSources() {
    static const QList<BadSource> s = [] {
        const auto putFloat = [](QByteArray& d, int i, double v) {
            // Not a number, infinities and values far past full scale, among the tone.
            float x = float(v);
            if (i % 1000 == 10) x = std::nanf("");
            if (i % 1000 == 20) x = INFINITY;
            if (i % 1000 == 30) x = -INFINITY;
            if (i % 1000 == 40) x = 4e30f;
            char b[4];
            qToLittleEndian(x, b);
            d.append(b, 4);
        };
        const auto putDouble = [](QByteArray& d, int i, double v) {
            if (i % 500 == 7) v = std::nan("");
            char b[8];
            qToLittleEndian(v, b);
            d.append(b, 8);
        };
        const auto put24in32 = [](QByteArray& d, int, double v) {
            appendLe32(d, uint32_t(int32_t(std::lround(v * 8388607)) * 256));
        };
        const auto put20in24 = [](QByteArray& d, int, double v) {
            const uint32_t x = uint32_t(int32_t(std::lround(v * 524287)) * 16);
            d.append(char(x & 0xFF)).append(char((x >> 8) & 0xFF)).append(char((x >> 16) & 0xFF));
        };
        const auto putPadded = [](QByteArray& d, int, double v) {
            // Bits below the valid ones that the writer left set.
            appendLe32(d, uint32_t(int32_t(std::lround(v * 8388607)) * 256) | 0xFF);
        };
        const uint16_t ext = platform::audio::kWaveFormatExtensible;
        return QList<BadSource>{
            {"float", waveFile(3, 2, 32, toneSamples(putFloat)), true},
            {"floatExtensible", waveFile(ext, 2, 32, toneSamples(putFloat), 32, 3), true},
            {"double", waveFile(3, 2, 64, toneSamples(putDouble)), false},
            {"24in32", waveFile(ext, 2, 32, toneSamples(put24in32), 24), false},
            {"20in24", waveFile(ext, 2, 24, toneSamples(put20in24), 20), false},
            {"24in32padded", waveFile(ext, 2, 32, toneSamples(putPadded), 24), false},
        };
    }();
    return s;
}

// Each such source into each format: the conversion ends in Done, the file decodes to the
// tone at its level (up to full scale where the source went past it), and nothing is left
// beside it.
TEST(ConverterBadSamples, EveryFormatGetsFiniteSamplesWithinFullScale) {
    struct Made {
        std::string label;
        QString file;
        bool spikes, lossy;
    };
    std::vector<Made> made;
    for (const BadSource& s : badSources()) {
        const QString source = fixtureDir() + QStringLiteral("/bad_%1.wav").arg(s.label);
        ASSERT_TRUE(qvtest::writeFile(source, s.bytes));
        for (const Target& t : targets()) {
            const std::string label = std::string(s.label) + " into " + t.label;
            SCOPED_TRACE(label);
            const QString dest = convertTo(t, 2, source, QStringLiteral("%1_%2").arg(s.label, t.label));
            const QByteArray l(t.label);
            made.push_back({label, dest, s.spikes, !(l == "wav" || l == "acmPcm" || l == "ape")});
            EXPECT_EQ(filesIn(qvtest::scratchDir()).filter(QStringLiteral(".part")), QStringList());
        }
    }
    QStringList files;
    for (const Made& m : made) files << m.file;
    const QList<QByteArray> pcm = decodeAll(files);
    ASSERT_EQ(pcm.size(), files.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].label);
        EXPECT_NEAR(double(pcm[qsizetype(i)].size()) / (4.0 * kRate), double(kBadFrames) / kRate, 0.05);
        for (double peak : channelPeaks(pcm[qsizetype(i)], 2)) {
            EXPECT_LE(peak, 0.0);
            if (made[i].spikes) {
                // Encoders smooth a lone sample at full scale each their own way.
                EXPECT_GT(peak, kSourceDb - 0.5);
            } else {
                // Lossy coding rings at the gaps a NaN leaves.
                EXPECT_NEAR(peak, kSourceDb, made[i].lossy ? 0.5 : 0.1);
            }
        }
    }
}

// The decoder reports what a WAVE_FORMAT_EXTENSIBLE file's header says of its samples.
TEST(ConverterBadSamples, ValidBitsAreTheSampleSize) {
    for (const BadSource& s : badSources()) {
        const QString source = fixtureDir() + QStringLiteral("/bits_%1.wav").arg(s.label);
        ASSERT_TRUE(qvtest::writeFile(source, s.bytes));
        cAudioConverter c;
        ASSERT_EQ(c.OpenFile(source), 0) << s.label;
        const QByteArray label(s.label);
        const int bits = label == "24in32" || label == "24in32padded" ? 24 : label == "20in24" ? 20 : -1;
        if (bits > 0) {
            EXPECT_EQ(c.BitsPerSample(), bits) << s.label;
        }
        EXPECT_NEAR(c.Duration(), 250, 1) << s.label;
        c.CloseFile();
    }
}

}  // namespace
