// The decoder as a player, an analyser or a joiner reads it: block by block, seeking anywhere,
// in the layout asked for.
#include "controls/converter/AudioDecoder.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using converter::AudioDecoder;
using converter::PcmFormat;
using converter::SampleType;
using namespace cvtest;

namespace {

// Everything read() gives from the current position, in bytes; counts the blocks.
QByteArray readAll(AudioDecoder& dec, int* blocks = nullptr) {
    QByteArray all;
    AudioDecoder::Block b;
    while (dec.read(b) && b.frames > 0) {
        all.append(reinterpret_cast<const char*>(b.data), qsizetype(b.frames * dec.outputFormat().frameBytes()));
        if (blocks) ++*blocks;
    }
    EXPECT_TRUE(dec.errorText().isEmpty()) << dec.errorText().toStdString();
    return all;
}

struct Source {
    const char* name;
    QStringList args;
    bool lossless;
};
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

class DecoderSources : public ::testing::TestWithParam<Source> {};

// Read in blocks, the whole file matches FFmpeg's own decoding where the codec is lossless, and
// a seek to any frame (also backwards, after reaching the end) gives exactly that part of it.
TEST_P(DecoderSources, BlocksAndSeeksMatchTheWholeDecoding) {
    const Source& s = GetParam();
    const QString file = tone(QString::fromLatin1(s.name), 3.0, 44100, 2, s.args);
    AudioDecoder dec;
    ASSERT_TRUE(dec.open(file)) << dec.errorText().toStdString();
    EXPECT_EQ(dec.sourceFormat().rate, 44100);
    EXPECT_EQ(dec.sourceFormat().channels, 2);
    EXPECT_NEAR(double(dec.totalFrames()), 3.0 * 44100, 44100 * 0.06);
    EXPECT_GT(dec.bitRate(), 0);
    ASSERT_TRUE(dec.setOutputFormat({44100, 2, SampleType::S16}));
    int blocks = 0;
    const QByteArray whole = readAll(dec, &blocks);
    EXPECT_GT(blocks, 10) << "a block is a codec frame's worth, not the whole file";
    EXPECT_EQ(dec.framesRead(), whole.size() / 4);
    if (s.lossless) {
        EXPECT_TRUE(whole == decodePcm(file)) << "lossless audio decodes bit for bit";
    }

    const int64_t total = whole.size() / 4;
    struct Cut {
        int64_t start, count;
    };
    for (const Cut c : {Cut{80000, 20000}, Cut{1000, 4410}, Cut{0, 100}, Cut{total - 5000, -1}, Cut{44101, 44100}}) {
        ASSERT_TRUE(dec.seek(c.start, c.count));
        const QByteArray part = readAll(dec);
        const QByteArray want = whole.mid(qsizetype(c.start * 4), c.count < 0 ? -1 : qsizetype(c.count * 4));
        EXPECT_EQ(part.size(), want.size()) << s.name << " from " << c.start;
        EXPECT_TRUE(part == want) << s.name << " from " << c.start << " for " << c.count;
        EXPECT_EQ(dec.framesRead(), want.size() / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DecoderSources,
                         ::testing::Values(Source{"dec.wav", {}, true}, Source{"dec.flac", {}, true},
                                           Source{"dec.mp3", {QStringLiteral("-b:a"), QStringLiteral("128k")}, false},
                                           Source{"dec.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}, false}),
                         [](const auto& info) { return QString::fromLatin1(info.param.name).section(u'.', 1).toStdString(); });

// Every layout asked for comes out as such: rate, channels and sample type, 24 bits packed.
TEST(Decoder, DeliversTheLayoutAskedFor) {
    const QString file = tone(QStringLiteral("dec24.flac"), 1.0, 48000, 2,
                              {QStringLiteral("-sample_fmt"), QStringLiteral("s32"), QStringLiteral("-bits_per_raw_sample"),
                               QStringLiteral("24")});
    AudioDecoder dec;
    ASSERT_TRUE(dec.open(file)) << dec.errorText().toStdString();
    EXPECT_EQ(dec.bitsPerSample(), 24);

    ASSERT_TRUE(dec.setOutputFormat({48000, 2, SampleType::S24}));
    const QByteArray packed = readAll(dec);
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                                          QStringLiteral("-f"), QStringLiteral("s24le"), QStringLiteral("-")});
    EXPECT_TRUE(packed == r.out) << "24-bit samples packed in 3 bytes, unchanged";

    struct Want {
        PcmFormat format;
        int64_t frames;
    };
    for (const Want& w : {Want{{22050, 1, SampleType::U8}, 22050}, Want{{44100, 2, SampleType::Float}, 44100},
                          Want{{8000, 2, SampleType::S32}, 8000}}) {
        ASSERT_TRUE(dec.setOutputFormat(w.format));
        ASSERT_TRUE(dec.seek(0));
        const QByteArray pcm = readAll(dec);
        EXPECT_NEAR(double(pcm.size() / w.format.frameBytes()), double(w.frames), w.frames * 0.002) << w.format.rate;
    }
    EXPECT_FALSE(dec.setOutputFormat({0, 2, SampleType::S16}));
    EXPECT_FALSE(dec.errorText().isEmpty());
}

}  // namespace

// A list row reads only the headers; it must show what an opened file gives: the same length and
// tags, and the same refusals, also where a name and the bytes disagree.
TEST(Decoder, FactsFromTheHeadersMatchAnOpenedFile) {
    const QStringList tags{QStringLiteral("-metadata"), QStringLiteral("title=Song"), QStringLiteral("-metadata"),
                           QStringLiteral("artist=Singer"), QStringLiteral("-metadata"), QStringLiteral("track=4")};
    const auto with = [&](QStringList extra) { return tags + extra; };
    QStringList files{
        tone(QStringLiteral("facts.wav"), 1.3, 44100, 2, with({QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")})),
        tone(QStringLiteral("facts-u8.wav"), 0.77, 8000, 1, {QStringLiteral("-c:a"), QStringLiteral("pcm_u8")}),
        tone(QStringLiteral("facts-6ch.wav"), 0.5, 48000, 1,
             {QStringLiteral("-ac"), QStringLiteral("6"), QStringLiteral("-c:a"), QStringLiteral("pcm_s24le")}),
        tone(QStringLiteral("facts.mp3"), 1.7, 44100, 2, with({QStringLiteral("-c:a"), QStringLiteral("libmp3lame")})),
        tone(QStringLiteral("facts-cbr.mp3"), 2.2, 22050, 1,
             with({QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-write_xing"), QStringLiteral("0")})),
        tone(QStringLiteral("facts.ogg"), 0.9, 44100, 2, with({QStringLiteral("-c:a"), QStringLiteral("libvorbis")})),
    };
    // The names that lie about the bytes, a text file and an ID3 tag with no audio after it.
    const QString dir = fixtureDir();
    ASSERT_TRUE(QFile::copy(files[0], dir + QStringLiteral("/wave-named.mp3")));
    ASSERT_TRUE(QFile::copy(files[3], dir + QStringLiteral("/mp3-named.wav")));
    ASSERT_TRUE(qvtest::writeFile(dir + QStringLiteral("/text.mp3"), "not audio at all\n"));
    ASSERT_TRUE(qvtest::writeFile(dir + QStringLiteral("/tag-only.mp3"), qvtest::readFile(files[3]).left(60)));
    // And what is no audio file at all: the refusals read the same.
    ASSERT_TRUE(qvtest::writeFile(dir + QStringLiteral("/empty.mp3"), QByteArray()));
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("folder.wav")));
    files << dir + QStringLiteral("/wave-named.mp3") << dir + QStringLiteral("/mp3-named.wav")
          << dir + QStringLiteral("/text.mp3") << dir + QStringLiteral("/tag-only.mp3")
          << dir + QStringLiteral("/empty.mp3") << dir + QStringLiteral("/folder.wav")
          << dir + QStringLiteral("/missing.mp3");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        AudioDecoder dec;
        const bool opened = dec.open(file);
        converter::AudioFacts facts;
        QString why;
        ASSERT_EQ(converter::readAudioFacts(file, facts, &why), opened);
        if (!opened) {
            EXPECT_EQ(why, dec.errorText());
            continue;
        }
        EXPECT_EQ(facts.bytes, QFileInfo(file).size());
        EXPECT_GT(facts.durationMs, 0);
        EXPECT_EQ(facts.durationMs, dec.durationMs());
        const converter::AudioTags t = dec.tags();
        EXPECT_EQ(facts.tags.title, t.title);
        EXPECT_EQ(facts.tags.artist, t.artist);
        EXPECT_EQ(facts.tags.track, t.track);
        EXPECT_EQ(facts.tags.album, t.album);
    }
}
