// What each format's options do to the file, and sample-exact range cuts.
#include "tests/controls/converter/ConverterTestUtil.h"

#include "controls/converter/AcmCodecs.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace cvtest;

namespace {

// One decoded MPEG audio frame header, plus whether the frame's bytes contain a VBR tag.
struct Mp3Frame {
    bool crc;
    int mode;  // 0 stereo, 1 joint, 2 dual, 3 mono
    bool copyright, original;
    int kbps, rate;
    bool vbrTag;  // the frame carries a Xing or Info tag
};

// The frames of an MP3 file, after its ID3v2 tag, up to the ID3v1 tag.
QList<Mp3Frame> mp3Frames(const QString& path) {
    // If the file cannot be opened, the result is an empty list.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    const auto* u = reinterpret_cast<const uchar*>(b.constData());
    qsizetype pos = 0;
    // The ID3v2 size is four 7-bit bytes after a 10-byte header; for example, bytes 0,0,2,1 give
    // 10 + 257 = 267.
    if (b.startsWith("ID3")) pos = 10 + ((u[6] << 21) | (u[7] << 14) | (u[8] << 7) | u[9]);
    // These tables are indexed by the header's 4-bit bitrate index; index 0 and index 15 are
    // rejected below.
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    QList<Mp3Frame> frames;
    // Scanning stops at the first position without the 11-bit frame sync, such as an ID3v1 tag or
    // the end of the data.
    while (pos + 4 <= b.size() && u[pos] == 0xFF && (u[pos + 1] & 0xE0) == 0xE0) {
        const int version = (u[pos + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int brIndex = u[pos + 2] >> 4, srIndex = (u[pos + 2] >> 2) & 3, padding = (u[pos + 2] >> 1) & 1;
        if (brIndex == 0 || brIndex == 15 || srIndex == 3) break;
        static const int rates[] = {44100, 48000, 32000};
        // MPEG-1 rates are used as listed, MPEG-2 rates are halved and MPEG-2.5 rates are
        // quartered; for example, index 0 under MPEG-2 gives 22050.
        const int rate = rates[srIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        const int kbps = version == 3 ? mpeg1[brIndex] : mpeg2[brIndex];
        // Frame length in bytes; an MPEG-1 frame at 128 kbps and 44100 Hz is 144*128000/44100 =
        // 417 bytes, plus one if padded.
        const int length = (version == 3 ? 144 : 72) * kbps * 1000 / rate + padding;
        const QByteArray body = b.mid(pos, length);
        frames.append({(u[pos + 1] & 1) == 0, u[pos + 3] >> 6, bool(u[pos + 3] & 8), bool(u[pos + 3] & 4), kbps, rate,
                       body.contains("Xing") || body.contains("Info")});
        pos += length;
    }
    return frames;
}

// Each call uses a new converter and overwrites the same scratch file, so the frames have to be
// read before the next call.
QList<Mp3Frame> encodeMp3(const QString& src, const Mp3FormatParams& params) {
    cAudioConverter c;
    c.setDestFormat(3);
    c.SetMP3Options(params);
    const QString dest = qvtest::scratchDir() + QStringLiteral("/encoded.mp3");
    const Outcome o = convert(c, src, dest);
    EXPECT_EQ(o.last(), QStringLiteral("Done")) << o.text.toStdString();
    return mp3Frames(dest);
}

}  // namespace

TEST(ConverterMp3, HeaderBitsFollowTheOptions) {
    const QString src = tone(QStringLiteral("mp3bits.wav"), 1.0);
    struct Case {
        const char* label;
        int method, mode, rate, kbps;
        bool copyright, original, crc, tag;
        int expectMode;
    };
    // A mode of 5 is expected to show in the frame headers as joint stereo (1). A kbps of 0 marks
    // VBR and ABR cases, whose bitrate per frame is not fixed.
    const Case cases[] = {
        {"cbr stereo copyright", 0, 0, 44100, 128, true, false, false, false, 0},
        {"cbr joint original crc tag", 0, 1, 44100, 192, false, true, true, true, 1},
        {"cbr dual 32k", 0, 2, 32000, 96, true, true, false, false, 2},
        {"cbr mono 22k", 0, 3, 22050, 64, false, false, true, false, 3},
        {"cbr forced joint", 0, 5, 48000, 160, false, false, false, true, 1},
        {"vbr tag", 4, 1, 44100, 0, false, false, false, true, 1},
        {"vbr no tag", 4, 1, 44100, 0, true, false, false, false, 1},
        {"abr tag", 3, 0, 44100, 0, false, true, false, true, 0},
        {"abr no tag", 3, 0, 44100, 0, false, false, false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
        p.lVBRMethod = k.method;
        p.lMode = k.mode;
        p.lSampleRate = k.rate;
        if (k.kbps) p.lBitrate = k.kbps;
        // Applies only to the ABR cases; it leaves the constant-bitrate cases alone.
        p.lABRBitrate = 112;
        // These flags use -1 for on and 0 for off.
        p.bCopyright = k.copyright ? -1 : 0;
        p.bOriginal = k.original ? -1 : 0;
        p.bErrorProtection = k.crc ? -1 : 0;
        p.bWriteVBRTag = k.tag ? -1 : 0;
        const QList<Mp3Frame> frames = encodeMp3(src, p);
        ASSERT_GT(frames.size(), 10);
        // Only the first frame may carry the Xing or Info tag, so the header checks below start
        // from the second frame.
        EXPECT_EQ(frames[0].vbrTag, k.tag);
        int bitrates = 0;
        for (int i = 1; i < frames.size(); ++i) {
            const Mp3Frame& f = frames[i];
            EXPECT_EQ(f.crc, k.crc);
            EXPECT_EQ(f.mode, k.expectMode);
            EXPECT_EQ(f.copyright, k.copyright);
            EXPECT_EQ(f.original, k.original);
            EXPECT_EQ(f.rate, k.rate);
            if (k.kbps) {
                EXPECT_EQ(f.kbps, k.kbps);
            }
            // Sets one bit per kbps/8 value, for example 16 for 128 kbps and 20 for 160 kbps; bits
            // & (bits - 1) is nonzero only when at least two different values were seen.
            bitrates |= 1 << (f.kbps / 8 % 32);
        }
        if (k.method != 0) {
            EXPECT_NE(bitrates & (bitrates - 1), 0) << "a variable bitrate varies";
        }
    }
}

TEST(ConverterMp3, VbrLimitsAndForcedMinimumHold) {
    const QString src = tone(QStringLiteral("mp3vbr.wav"), 1.0);
    Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
    p.lVBRMethod = 4;
    p.lVBRQuality = 9;
    p.lVBRMinBitrate = 11;  // 128 kbps
    p.lVBRMaxBitrate = 13;  // 160 kbps
    p.bVBRForceMinBitrate = -1;
    const QList<Mp3Frame> frames = encodeMp3(src, p);
    ASSERT_GT(frames.size(), 10);
    // Every frame is checked, the first included, because the forced minimum and the maximum apply
    // to each frame.
    for (const Mp3Frame& f : frames) {
        EXPECT_GE(f.kbps, 128);
        EXPECT_LE(f.kbps, 160);
        EXPECT_EQ(f.rate, 44100) << "VBR quality 9 keeps the rate asked for";
    }
}

TEST(ConverterWma, KeepsTheBitrateAndTheStart) {
    const QString src = tone(QStringLiteral("wma.wav"), 10.0);
    cAudioConverter c;
    c.setDestFormat(4);
    c.SetWMAOptions(WmaFormatParams{0, 0});  // 128 kbps
    const QString dest = qvtest::scratchDir() + QStringLiteral("/out.wma");
    ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
    const Probe p = probe(dest);
    EXPECT_EQ(p.bitRate, 128000);
    // The data after the ASF header object. ASF's own framing costs about 3%; packets that
    // do not fit the codec's blocks would show here as 8% to 40% more.
    QFile f(dest);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(24);
    // An ASF header object begins with a 16-byte GUID followed by its 64-bit little-endian size.
    const qint64 headerSize = qFromLittleEndian<qint64>(head.constData() + 16);
    // Bits after the header, divided by the 10 s of audio; 160000 bytes would give exactly 128
    // kbps.
    const double kbps = (f.size() - headerSize) * 8.0 / 10.0 / 1000.0;
    EXPECT_NEAR(kbps, 128.0, 128.0 * 0.05);
    // The first block survives: the decoded tone starts where the source starts.
    const QByteArray a = decodePcm(src), b = decodePcm(dest);
    // At least one second of stereo has to decode so that the comparison window below stays inside
    // the data.
    ASSERT_GT(b.size(), 44100 * 4);
    double err = 0, energy = 0;
    const auto* x = reinterpret_cast<const int16_t*>(a.constData());
    const auto* y = reinterpret_cast<const int16_t*>(b.constData());
    // Samples are interleaved stereo, hence the factor of 2; the window skips the first 4096
    // frames and ends at one second, and the squared error has to stay under 5% of the source
    // energy.
    for (int i = 4096 * 2; i < 44100 * 2; ++i) {
        err += double(x[i] - y[i]) * (x[i] - y[i]);
        energy += double(x[i]) * x[i];
    }
    EXPECT_LT(err / energy, 0.05);
}

TEST(ConverterRange, WavAndOggCutsAreSampleExact) {
    const QString src = tone(QStringLiteral("range.wav"), 8.0, 44100, 2, {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    const QByteArray whole = decodePcm(src);
    for (int32_t format : {1, 5}) {
        SCOPED_TRACE(format);
        cAudioConverter c;
        c.setDestFormat(format);
        c.SetWAVOptions(WavFormatParams{44100, 2, 16});
        c.setSourceFile(src);
        c.setRangeStart(2);
        c.setRangeLength(3);
        const QString dest = qvtest::scratchDir() + (format == 1 ? QStringLiteral("/cut.wav") : QStringLiteral("/cut.ogg"));
        ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
        const QByteArray cut = decodePcm(dest);
        // Three seconds of 16-bit stereo is 3*44100*4 = 529200 bytes, whether the output is
        // lossless or lossy.
        EXPECT_EQ(cut.size(), 3 * 44100 * 4);
        if (format == 1) {
            // Only the wave output can match byte for byte, because the other output is lossy.
            EXPECT_TRUE(cut == whole.mid(2 * 44100 * 4, 3 * 44100 * 4));
        }
    }
    // A range running past the end stops at the end.
    cAudioConverter c;
    c.setSourceFile(src);
    // A 100-second range from 6 s into an 8 s source has to give only the last 2 s.
    c.setRangeStart(6);
    c.setRangeLength(100);
    const QString dest = qvtest::scratchDir() + QStringLiteral("/tail.wav");
    ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
    EXPECT_TRUE(decodePcm(dest) == whole.mid(6 * 44100 * 4));
    // A new source file converts whole again.
    c.setSourceFile(src);
    ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
    EXPECT_EQ(decodePcm(dest).size(), whole.size());
}

TEST(ConverterRange, Mp3SourceCutsWithinAFrame) {
    // Pink noise has no repeating period, unlike a sine, so the alignment search below has a
    // single clear best match.
    const QString src = fixtureDir() + QStringLiteral("/noise.mp3");
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                          QStringLiteral("anoisesrc=d=12:c=pink:r=44100:a=0.3"),
                                                          QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-c:a"),
                                                          QStringLiteral("libmp3lame"), src});
    ASSERT_EQ(r.exitCode, 0);
    const QByteArray wholeBytes = decodePcm(src);
    const auto* whole = reinterpret_cast<const int16_t*>(wholeBytes.constData());
    cAudioConverter c;
    c.SetWAVOptions(WavFormatParams{44100, 1, 16});
    c.setSourceFile(src);
    c.setRangeStart(7);
    c.setRangeLength(2);
    const QString dest = qvtest::scratchDir() + QStringLiteral("/cut.wav");
    ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
    const QByteArray cutBytes = decodePcm(dest);
    const auto* cut = reinterpret_cast<const int16_t*>(cutBytes.constData());
    // The length may be off by up to one MPEG-1 Layer III frame of 1152 samples.
    EXPECT_NEAR(cutBytes.size() / 2, 2 * 44100, 1152);
    // Find where the cut sits in the whole decode.
    const int n = 8192, start = 7 * 44100;
    int best = 0;
    double bestErr = -1;
    // Slides the cut's first 8192 samples across plus or minus one frame around 7 s, keeping the
    // offset with the smallest sum of absolute differences.
    for (int off = -1152; off <= 1152; ++off) {
        double err = 0;
        for (int i = 0; i < n; ++i) err += std::abs(double(whole[start + off + i]) - cut[i]);
        if (bestErr < 0 || err < bestErr) {
            bestErr = err;
            best = off;
        }
    }
    EXPECT_LE(std::abs(best), 1152);
    // Lossy decoding never matches exactly, so a mean absolute difference under 200 counts as
    // found.
    EXPECT_LT(bestErr / n, 200.0) << "the cut matches the source somewhere near the start";
}

// Block codecs fill their last block with silence: the wave's "fact" chunk holds the source's
// frame count, and the program reads back that many. Other readers still take the file.
TEST(ConverterAcm, BlockCodecsKeepTheSourcesFrameCount) {
    const struct {
        const char* tag;
        const char* codec;
        int rate, channels;
    } cases[] = {
        {"IMA ADPCM", "adpcm_ima_wav", 8000, 1},       {"IMA ADPCM", "adpcm_ima_wav", 8000, 2},
        {"IMA ADPCM", "adpcm_ima_wav", 22050, 1},      {"IMA ADPCM", "adpcm_ima_wav", 22050, 2},
        {"Microsoft ADPCM", "adpcm_ms", 8000, 1},      {"Microsoft ADPCM", "adpcm_ms", 8000, 2},
        {"Microsoft ADPCM", "adpcm_ms", 22050, 1},     {"Microsoft ADPCM", "adpcm_ms", 22050, 2},
        {"GSM 6.10", "gsm_ms", 8000, 1},               {"GSM 6.10", "gsm_ms", 22050, 1},
    };
    for (const auto& k : cases) {
        const QString what = QStringLiteral("%1 %2 Hz %3 ch").arg(QLatin1String(k.tag)).arg(k.rate).arg(k.channels);
        SCOPED_TRACE(what.toStdString());
        const converter::AcmTag* tag = converter::findAcmTag(QLatin1String(k.tag));
        ASSERT_NE(tag, nullptr);
        QString formatName;
        for (const converter::AcmFormat& f : tag->formats)
            if (f.sampleRate == k.rate && f.channels == k.channels) formatName = f.name;
        ASSERT_FALSE(formatName.isEmpty());
        const int64_t frames = int64_t(k.rate) * 3;
        const QString src = tone(QStringLiteral("acm-%1-%2.wav").arg(k.rate).arg(k.channels), 3.0, k.rate, k.channels);
        cAudioConverter c;
        c.setDestFormat(2);
        c.SetACMOptions(QLatin1String(k.tag), formatName);
        const QString dest = qvtest::scratchDir() + QStringLiteral("/acm.wav");
        ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
        const Probe p = probe(dest);
        EXPECT_EQ(p.codec, QLatin1String(k.codec));
        // durationTs has to equal the source's frame count, for example 24000 for 3 s at 8000 Hz,
        // not the padded count.
        EXPECT_EQ(p.durationTs, frames);
        EXPECT_DOUBLE_EQ(p.duration, 3.0);
        // The header's byte rate is the file's: three seconds of blocks.
        const double bitRate = QFileInfo(dest).size() * 8 / 3.0;
        EXPECT_NEAR(double(p.bitRate), bitRate, 0.08 * bitRate);
        // sox ignores "fact" and decodes the padded last block too.
        const int64_t padded = soxFrames(dest);
        EXPECT_GE(padded, frames);
        EXPECT_LT(padded, frames + 2048);

        // Read back by the program: its length, and a conversion to PCM.
        ASSERT_EQ(c.OpenFile(dest), 0);
        // Duration is in milliseconds, so the padding must not lengthen it past 3000.
        EXPECT_EQ(c.Duration(), 3000);
        // The file is closed before the same converter starts a new conversion from it.
        c.CloseFile();
        c.setDestFormat(1);
        c.SetWAVOptions(WavFormatParams{k.rate, int16_t(k.channels), 16});
        const QString back = qvtest::scratchDir() + QStringLiteral("/back.wav");
        ASSERT_EQ(convert(c, dest, back).last(), QStringLiteral("Done"));
        EXPECT_EQ(soxFrames(back), frames);
        EXPECT_EQ(probe(back).durationTs, frames);
        // Drops the padded tail from sox-free ffmpeg decoding: frames * 2 bytes * channels, for
        // example 24000 * 2 * 1 = 48000 bytes for 8000 Hz mono.
        EXPECT_TRUE(decodePcm(back) == decodePcm(dest).left(qsizetype(frames) * 2 * k.channels));
    }
}
