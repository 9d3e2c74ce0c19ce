// Every destination format, from several source formats, checked with ffprobe.
#include "tests/controls/converter/ConverterTestUtil.h"

#include <gtest/gtest.h>

using namespace cvtest;

namespace {

// One source file to generate: the name passed to tone() and extra arguments handed to it, with an
// empty list adding none.
struct Source {
    const char* name;
    QStringList args;
};

// Built once on first call. The index of each entry is the test parameter, and the
// ConverterFromSource suite below hard-codes Range(0, 6), so adding or removing a source means
// changing that count too.
const QList<Source>& sources() {
    static const QList<Source> s = {
        {"src.wav", {}},
        {"src.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")}},
        {"src.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
        {"src.flac", {}},
        {"src.wma", {QStringLiteral("-c:a"), QStringLiteral("wmav2")}},
        {"src_adpcm.wav", {QStringLiteral("-c:a"), QStringLiteral("adpcm_ms")}},
    };
    return s;
}

// One destination setup. format goes to setDestFormat, setup applies the format's options, and
// codec, rate and channels are what ffprobe must report for the written file.
struct Target {
    const char* label;
    int32_t format;
    const char* ext;
    const char* codec;
    int rate;
    int channels;
    double frameSeconds;  // duration tolerance: one codec frame
    std::function<void(cAudioConverter&)> setup;
};

// Each entry's index is the test parameter and its label becomes the test name, so labels must
// stay unique and hold only characters gtest accepts in names. frameSeconds spans from 0.001 for
// PCM up to a whole frame: for mp3 at 44100 that is 1152 / 44100 ≈ 0.0261 s.
const QList<Target>& targets() {
    static const QList<Target> t = {
        {"wav8mono", 1, "wav", "pcm_u8", 22050, 1, 0.001,
         [](cAudioConverter& c) { c.SetWAVOptions(WavFormatParams{22050, 1, 8}); }},
        {"wav16", 1, "wav", "pcm_s16le", 48000, 2, 0.001,
         [](cAudioConverter& c) { c.SetWAVOptions(WavFormatParams{48000, 2, 16}); }},
        {"acmIma", 2, "wav", "adpcm_ima_wav", 22050, 1, 2041.0 / 22050,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("IMA ADPCM"), QStringLiteral("22.050 kHz, 4 Bit, Mono")); }},
        {"acmMs", 2, "wav", "adpcm_ms", 44100, 2, 0.05,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("Microsoft ADPCM"), QStringLiteral("44.100 kHz, 4 Bit, Stereo")); }},
        {"acmAlaw", 2, "wav", "pcm_alaw", 8000, 1, 0.001,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("CCITT A-Law"), QStringLiteral("8.000 kHz, 8 Bit, Mono")); }},
        {"acmMulaw", 2, "wav", "pcm_mulaw", 11025, 2, 0.001,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("CCITT u-Law"), QStringLiteral("11.025 kHz, 8 Bit, Stereo")); }},
        {"acmGsm", 2, "wav", "gsm_ms", 8000, 1, 0.05,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("GSM 6.10"), QStringLiteral("8.000 kHz, Mono")); }},
        {"acmPcm", 2, "wav", "pcm_s16le", 16000, 1, 0.001,
         [](cAudioConverter& c) { c.SetACMOptions(QStringLiteral("PCM"), QStringLiteral("16.000 kHz, 16 Bit, Mono")); }},
        {"mp3", 3, "mp3", "mp3", 44100, 2, 1152.0 / 44100,
         [](cAudioConverter& c) {
             // Starts from the default MP3 settings, so the written-length tag is the only change
             // from them.
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             p.bWriteVBRTag = -1;  // the tag tells decoders the exact length
             c.SetMP3Options(p);
         }},
        {"mp3mono22", 3, "mp3", "mp3", 22050, 1, 1152.0 / 22050,
         [](cAudioConverter& c) {
             Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
             // The rate and mode set here match the row's expected 22050 Hz and single channel.
             p.lSampleRate = 22050;
             p.lMode = 3;
             p.lVBRMethod = 4;
             p.bWriteVBRTag = -1;
             c.SetMP3Options(p);
         }},
        {"wma2", 4, "wma", "wmav2", 44100, 2, 2048.0 / 44100,
         [](cAudioConverter& c) { c.SetWMAOptions(WmaFormatParams{0, 0}); }},
        {"wma1mono", 4, "wma", "wmav1", 22050, 1, 2048.0 / 22050,
         [](cAudioConverter& c) { c.SetWMAOptions(WmaFormatParams{1, 18}); }},
        {"oggQuality", 5, "ogg", "vorbis", 44100, 2, 0.001,
         [](cAudioConverter& c) { c.SetOGGOptions(OggFormatParams{0, 0, 60}); }},
        {"oggBitrate", 5, "ogg", "vorbis", 44100, 2, 0.001,
         [](cAudioConverter& c) { c.SetOGGOptions(OggFormatParams{2, 128, 0}); }},
        {"ape", 6, "ape", "ape", 44100, 2, 0.001, [](cAudioConverter& c) { c.SetAPEOptions(1); }},
        {"apeSlow", 6, "ape", "ape", 44100, 2, 0.001, [](cAudioConverter& c) { c.SetAPEOptions(4); }},
    };
    return t;
}

// The title holds non-ASCII characters to check that each tag format keeps them.
// RangeFromWavWithTags compares every value except the year, which it checks by prefix.
void setTags(cAudioConverter& c) {
    c.setTagTitle(QStringLiteral("Tëst Title ✓"));
    c.setTagArtist(QStringLiteral("Some Artist"));
    c.setTagAlbum(QStringLiteral("An Album"));
    c.setTagYear(QStringLiteral("2024"));
    c.setTagComment(QStringLiteral("a comment"));
    c.setTagGenre(QStringLiteral("Speech"));
    c.setTagTrack(QStringLiteral("7"));
}

}  // namespace

// Each target from a range of a WAV source, with tags. (Whole files go through the same
// path; the other tests convert them.)
class ConverterToTarget : public testing::TestWithParam<int> {};

// A 3.5 s tone with range start 1 and length 2 expects about 2.0 s of decoded audio. For acmIma
// the allowed error is 2041 / 22050 ≈ 0.0926 s plus 1e-6.
TEST_P(ConverterToTarget, RangeFromWavWithTags) {
    const QString src = tone(QStringLiteral("src.wav"), 3.5);
    {
        const Target& t = targets()[GetParam()];
        cAudioConverter c;
        setTags(c);
        // The destination format is chosen before the target's setup sets that format's options.
        c.setDestFormat(t.format);
        t.setup(c);
        // The label goes into the file name, so each target writes its own file, e.g.
        // out_mp3mono22.mp3.
        const QString dest = qvtest::scratchDir() + QStringLiteral("/out_%1.%2").arg(t.label, t.ext);
        c.setSourceFile(src);
        c.setRangeStart(1);
        c.setRangeLength(2);
        const Outcome o = convert(c, src, dest);
        ASSERT_EQ(o.last(), QStringLiteral("Done")) << o.text.toStdString();
        const Probe p = probe(dest, true);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.codec, QString::fromLatin1(t.codec));
        EXPECT_EQ(p.sampleRate, t.rate);
        EXPECT_EQ(p.channels, t.channels);
        // The tolerance is one codec frame, plus 1e-6 so an exact frame of difference still
        // passes.
        EXPECT_NEAR(p.decoded, 2.0, t.frameSeconds + 1e-6);
        EXPECT_EQ(p.tags.value(QStringLiteral("title")).toString(), QStringLiteral("Tëst Title ✓"));
        EXPECT_EQ(p.tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Some Artist"));
        EXPECT_EQ(p.tags.value(QStringLiteral("album")).toString(), QStringLiteral("An Album"));
        EXPECT_EQ(p.tags.value(QStringLiteral("comment")).toString(), QStringLiteral("a comment"));
        EXPECT_EQ(p.tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Speech"));
        // APEv2 names the year "Year"; the other formats' tags come out as "date".
        const QString year = p.tags.value(QStringLiteral("date")).toString() + p.tags.value(QStringLiteral("year")).toString();
        EXPECT_TRUE(year.startsWith(QLatin1String("2024"))) << year.toStdString();
        // The two lookups are concatenated, so exactly one of "track" and "tracknumber" may hold
        // "7". A format writing both would give "77" and fail.
        const QString track = p.tags.value(QStringLiteral("track")).toString() + p.tags.value(QStringLiteral("tracknumber")).toString();
        EXPECT_EQ(track, QStringLiteral("7"));
        // After a finished conversion, no file with ".part" in its name may remain in the scratch
        // directory.
        EXPECT_EQ(filesIn(qvtest::scratchDir()).filter(QStringLiteral(".part")), QStringList());
    }
}

// The range follows targets().size(), so new targets are picked up without edits here.
INSTANTIATE_TEST_SUITE_P(Targets, ConverterToTarget, testing::Range(0, int(targets().size())),
                         [](const testing::TestParamInfo<int>& info) { return std::string(targets()[info.param].label); });


// Every source into WAV and MP3.
class ConverterFromSource : public testing::TestWithParam<int> {};

TEST_P(ConverterFromSource, IntoWavAndMp3) {
    const Source& s = sources()[GetParam()];
    // A one-second 44100 Hz stereo tone in the source's format. The expected length is measured
    // from this file, so padding the source encoder added is part of the baseline.
    const QString src = tone(QStringLiteral("each_") + QString::fromLatin1(s.name), 1.0, 44100, 2, s.args);
    const double length = probe(src, true).decoded;
    cAudioConverter c;
    ASSERT_EQ(c.OpenFile(src), 0);
    EXPECT_EQ(c.SampleRate(), 44100);
    EXPECT_EQ(c.Channels(), 2);
    // The expectation of 1000 ± 60 treats Duration() as milliseconds for the one-second tone.
    EXPECT_NEAR(c.Duration(), 1000, 60);
    // The file is closed before the same converter is reused for the conversions below.
    c.CloseFile();
    // MP3 options are set on both passes, including the pass for format 1, where they are not the
    // chosen format.
    for (int32_t format : {1, 3}) {
        c.setDestFormat(format);
        Mp3FormatParams mp3 = converter::EncoderSettings::defaultMp3();
        mp3.bWriteVBRTag = -1;
        c.SetMP3Options(mp3);
        // The format number becomes the extension, e.g. "src.mp3.3".
        const QString dest = qvtest::scratchDir() + QStringLiteral("/%1.%2").arg(QString::fromLatin1(s.name)).arg(format);
        const Outcome o = convert(c, src, dest);
        ASSERT_EQ(o.last(), QStringLiteral("Done")) << o.text.toStdString();
        const Probe p = probe(dest, true);
        EXPECT_EQ(p.channels, 2);
        // Within a few ms: decoders of lossy sources trim their edges slightly differently.
        EXPECT_NEAR(p.decoded, length, 0.005);
    }
}

// The fixed 6 must match the entries in sources(). Dots become underscores because gtest parameter
// names allow only letters, digits and underscores: "src_adpcm.wav" gives "src_adpcm_wav".
INSTANTIATE_TEST_SUITE_P(Sources, ConverterFromSource, testing::Range(0, 6), [](const testing::TestParamInfo<int>& info) {
    return QString::fromLatin1(sources()[info.param].name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
});

// APE keeps every sample, 16-bit and 24-bit alike.
TEST(ConverterApe, IsLossless) {
    const QString wav = tone(QStringLiteral("lossless.wav"), 1.0);
    // A FLAC made from 32-bit samples. The read-back check below expects it reported as 24 bits
    // per sample.
    const QString flac24 = tone(QStringLiteral("lossless24.flac"), 1.0, 48000, 2, {QStringLiteral("-sample_fmt"), QStringLiteral("s32")});
    for (const QString& src : {wav, flac24}) {
        SCOPED_TRACE(src.toStdString());
        cAudioConverter c;
        c.setDestFormat(6);
        c.SetAPEOptions(2);
        // Both passes write the same path, so the second conversion replaces the first file.
        const QString dest = qvtest::scratchDir() + QStringLiteral("/lossless.ape");
        ASSERT_EQ(convert(c, src, dest).last(), QStringLiteral("Done"));
        // Decodes any file to signed 32-bit little-endian PCM on stdout, so 16- and 24-bit audio
        // compare in one common layout byte for byte.
        const auto pcm = [](const QString& path) {
            return qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                                          QStringLiteral("-f"), QStringLiteral("s32le"), QStringLiteral("-")})
                .out;
        };
        const QByteArray a = pcm(src), b = pcm(dest);
        // Guards against both decodes failing to empty output and then comparing equal.
        EXPECT_GT(a.size(), 0);
        EXPECT_TRUE(a == b);
        // And the control reads it back.
        ASSERT_EQ(c.OpenFile(dest), 0);
        EXPECT_EQ(c.BitsPerSample(), src == wav ? 16 : 24);
        EXPECT_NEAR(c.Duration(), 1000, 5);
    }
    // A separate conversion carrying only two tags, read back through another converter so the
    // values come from the file and not from the setters.
    cAudioConverter c;
    c.setDestFormat(6);
    c.setTagArtist(QStringLiteral("Lossless"));
    c.setTagYear(QStringLiteral("2001"));
    const QString dest = qvtest::scratchDir() + QStringLiteral("/tagged.ape");
    ASSERT_EQ(convert(c, wav, dest).last(), QStringLiteral("Done"));
    cAudioConverter reader;
    ASSERT_EQ(reader.ReadTags(dest), 0);
    EXPECT_EQ(reader.TagArtist(), QStringLiteral("Lossless"));
    EXPECT_EQ(reader.TagYear(), QStringLiteral("2001"));
}
