// APE files written by the encoder are checked by independent readers: FFmpeg decodes them with
// its frame CRC checks on, and, where installed, the Java reference verifies their MD5.
#include "controls/converter/ape/ApeEncoder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <sys/stat.h>

#include "tests/common/QvTest.h"

namespace {

constexpr int kRate = 44100;

// Any depth other than 8 or 16 yields s24le. 8-bit is unsigned, matching FFmpeg's u8.
QString pcmFormatName(int bits) {
    return bits == 8 ? QStringLiteral("u8") : bits == 16 ? QStringLiteral("s16le") : QStringLiteral("s24le");
}

// Raw interleaved PCM made by FFmpeg from a lavfi source.
QByteArray makePcm(const QString& source, int channels, int bits, int64_t samples) {
    // Every call reuses this path, so each call replaces the previous raw file.
    const QString out = qvtest::scratchDir() + "/source.raw";
    // Asks for 64 samples more than needed and truncates afterwards, so rounding in -t cannot
    // leave the data short. For example, 100000 samples become "2.269025" seconds.
    const auto r = qvtest::run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-ac",
                                          QString::number(channels), "-ar", QString::number(kRate), "-t",
                                          QString::number(double(samples + 64) / kRate, 'f', 6), "-f", pcmFormatName(bits),
                                          out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray pcm = f.readAll();
    // Keeps exactly samples × channels × bytes per sample, e.g. 100000 × 2 × 2 = 400000 bytes for
    // 16-bit stereo.
    pcm.truncate(samples * channels * (bits / 8));
    EXPECT_EQ(pcm.size(), samples * channels * (bits / 8)) << source.toStdString();
    return pcm;
}

// Feeds the encoder in uneven pieces, so samples and frames straddle write calls.
bool encode(const QString& path, const QByteArray& pcm, const ape::PcmFormat& format, int compression,
            int64_t expected = -1, const ape::Tags& tags = {}) {
    ape::Encoder enc;
    if (!enc.open(path, format, compression, expected)) {
        ADD_FAILURE() << enc.errorString().toStdString();
        return false;
    }
    // Piece sizes run 1, 8, 57, 400, 2801, 19608, 6215 and onwards, always between 1 and 65521, so
    // the loop ends. The last piece is cut to what remains.
    for (qsizetype at = 0, step = 1; at < pcm.size(); at += step, step = step * 7 % 65521 + 1) {
        // A failed write returns false without its own failure message. Callers wrap encode in
        // ASSERT_TRUE, which reports it.
        if (!enc.write(pcm.constData() + at, std::min<qsizetype>(step, pcm.size() - at))) return false;
    }
    if (!enc.finish(tags)) {
        ADD_FAILURE() << enc.errorString().toStdString();
        return false;
    }
    return true;
}

struct Decoded {
    QByteArray pcm;
    QByteArray errors;
};

// With crccheck+explode, FFmpeg verifies frame CRCs and stops at the first error. errors gathers
// stderr plus a note of a nonzero exit, so an empty value means a clean, silent run.
Decoded decodeWithFfmpeg(const QString& path, int bits) {
    const QString out = qvtest::scratchDir() + "/decoded.raw";
    const auto r = qvtest::run("ffmpeg", {"-v", "error", "-y", "-err_detect", "crccheck+explode", "-i", path, "-f",
                                          pcmFormatName(bits), out});
    QFile f(out);
    Decoded d;
    d.errors = r.err;
    if (r.exitCode != 0) d.errors += "exit code " + QByteArray::number(r.exitCode);
    if (f.open(QIODevice::ReadOnly)) d.pcm = f.readAll();
    return d;
}

// Gives an empty string when the jar or a java executable is missing. Callers skip the Java checks
// on that empty result.
QString jmacJar() {
    const QString jar = QStringLiteral("/usr/share/java/jmac.jar");
    return QFileInfo::exists(jar) && !QStandardPaths::findExecutable("java").isEmpty() ? jar : QString();
}

// Empty when the Java reference accepts the file's checksum.
QByteArray jmacVerify(const QString& path) {
    const auto r = qvtest::run("java", {"-jar", jmacJar(), "v", path});
    const QByteArray all = r.out + r.err;
    // Any output containing "Exception" counts as a failure even when java exits with 0.
    return r.exitCode == 0 && !all.contains("Exception") ? QByteArray() : all;
}

// Reads the 16-bit little-endian value at byte offset 52 of the header. Gives 0 when the file
// cannot be opened or is shorter than 56 bytes.
quint16 headerCompression(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(56);
    return head.size() == 56 ? qFromLittleEndian<quint16>(head.constData() + 52) : 0;
}

struct Case {
    const char* name;
    const char* source;
    int channels;
    int bits;
    int compression;
    int64_t samples;
};

const Case kCases[] = {
    {"silence", "anullsrc=r=44100:cl=stereo", 2, 16, ape::kFast, 90000},
    {"sine_fast", "sine=frequency=440:sample_rate=44100", 2, 16, ape::kFast, 100000},
    {"sine_normal", "sine=frequency=440:sample_rate=44100", 2, 16, ape::kNormal, 100000},
    {"sine_high", "sine=frequency=440:sample_rate=44100", 2, 16, ape::kHigh, 100000},
    {"sine_extra_high", "sine=frequency=440:sample_rate=44100", 2, 16, ape::kExtraHigh, 100000},
    {"sine_insane", "sine=frequency=440:sample_rate=44100", 2, 16, ape::kInsane, 100000},
    {"noise_fast", "anoisesrc=a=1:c=white:seed=3:r=44100", 1, 16, ape::kFast, 80000},
    {"noise_insane", "anoisesrc=a=1:c=white:seed=3:r=44100", 1, 16, ape::kInsane, 80000},
    {"pink_mono_high", "anoisesrc=a=0.5:c=pink:seed=5:r=44100", 1, 16, ape::kHigh, 60000},
    {"pink_8bit", "anoisesrc=a=0.5:c=pink:seed=5:r=44100", 2, 8, ape::kHigh, 60000},
    {"pink_24bit", "anoisesrc=a=0.5:c=pink:seed=5:r=44100", 2, 24, ape::kFast, 60000},
    {"frame_and_one", "sine=frequency=1000:sample_rate=44100", 2, 16, ape::kFast, 73729},
};

// gtest uses this to print a Case by its name in failure messages instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ApeRoundTrip : public testing::TestWithParam<Case> {};

// Passes only when FFmpeg reports nothing, returns the input byte for byte, and the header carries
// the requested compression.
TEST_P(ApeRoundTrip, FfmpegDecodesExactlyTheInputWithCrcChecks) {
    const Case& c = GetParam();
    const QByteArray pcm = makePcm(c.source, c.channels, c.bits, c.samples);
    const QString ape = qvtest::scratchDir() + "/out.ape";
    ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, c.channels, c.bits), c.compression));
    const Decoded d = decodeWithFfmpeg(ape, c.bits);
    EXPECT_TRUE(d.errors.isEmpty()) << d.errors.toStdString();
    EXPECT_EQ(d.pcm.size(), pcm.size());
    EXPECT_TRUE(d.pcm == pcm) << "decoded audio differs";
    EXPECT_EQ(headerCompression(ape), c.compression);
}

INSTANTIATE_TEST_SUITE_P(Sources, ApeRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ApeEncoder, ShortFilesOfOneToHundredSamples) {
    const QByteArray noise = makePcm("anoisesrc=a=0.8:seed=9:r=44100", 2, 16, 100);
    for (int samples : {1, 2, 3, 31, 100}) {
        for (int compression : {int(ape::kFast), int(ape::kExtraHigh)}) {
            // Stereo 16-bit is 4 bytes per sample frame, so 31 samples take the first 124 bytes of
            // the noise.
            const QByteArray pcm = noise.left(samples * 4);
            const QString ape = qvtest::scratchDir() + QString("/short%1_%2.ape").arg(samples).arg(compression);
            ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, 2, 16), compression));
            const Decoded d = decodeWithFfmpeg(ape, 16);
            EXPECT_TRUE(d.errors.isEmpty()) << samples << ": " << d.errors.toStdString();
            EXPECT_TRUE(d.pcm == pcm) << samples << " samples at " << compression;
        }
    }
}

// The seek table is sized from the expected length; a wrong guess must still give a sound file.
TEST(ApeEncoder, ExpectedLengthGuessesDoNotMatter) {
    const QByteArray pcm = makePcm("sine=frequency=300:sample_rate=44100", 2, 16, 250000);  // 4 frames
    // Guesses range from none (-1) through far too small, exact and too large up to 2^50, and
    // every one must decode to the same audio.
    for (int64_t expected : {int64_t(-1), int64_t(1), int64_t(250000), int64_t(10000000), int64_t(1) << 50}) {
        const QString ape = qvtest::scratchDir() + QString("/guess%1.ape").arg(expected);
        ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, 2, 16), ape::kFast, expected));
        const Decoded d = decodeWithFfmpeg(ape, 16);
        EXPECT_TRUE(d.errors.isEmpty()) << expected << ": " << d.errors.toStdString();
        EXPECT_TRUE(d.pcm == pcm) << "expected " << expected;
        if (!jmacJar().isEmpty()) {
            EXPECT_EQ(jmacVerify(ape), QByteArray()) << "expected " << expected;
        }
    }
}

TEST(ApeEncoder, JavaReferenceVerifiesTheChecksum) {
    if (jmacJar().isEmpty()) GTEST_SKIP() << "the Java reference is not installed";
    // The reference cannot open files under 128 bytes: the silence is long enough to pass that.
    const Case cases[] = {
        {"silence", "anullsrc=r=44100:cl=mono", 1, 16, ape::kFast, 600000},
        {"noise", "anoisesrc=a=1:c=white:seed=4:r=44100", 2, 16, ape::kNormal, 80000},
        {"sine", "sine=frequency=440:sample_rate=44100", 2, 8, ape::kInsane, 80000},
    };
    for (const Case& v : cases) {
        const QByteArray pcm = makePcm(v.source, v.channels, v.bits, v.samples);
        const QString ape = qvtest::scratchDir() + "/verify.ape";
        ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, v.channels, v.bits), v.compression));
        EXPECT_EQ(jmacVerify(ape), QByteArray()) << v.source;

        // A flipped bit in the audio must be caught, or the check proves nothing.
        QFile f(ape);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Flips bit 0x10 of the middle byte. The second seek is needed because the read moved the
        // position one byte past it.
        const qint64 at = f.size() / 2;
        f.seek(at);
        const char b = f.read(1).at(0) ^ 0x10;
        f.seek(at);
        f.write(&b, 1);
        f.close();
        // The reference must now report something, or the earlier clean result shows nothing.
        EXPECT_NE(jmacVerify(ape), QByteArray()) << v.source;
    }
}

TEST(ApeEncoder, WritesTheSevenTagsAsApeV2) {
    const QByteArray pcm = makePcm("sine=frequency=440:sample_rate=44100", 2, 16, 20000);
    const QString ape = qvtest::scratchDir() + "/tagged.ape";
    ape::Tags tags;
    tags.title = QString::fromUtf8("Grüße");
    tags.artist = "The Artist";
    tags.album = "An Album";
    tags.year = "2024";
    tags.comment = "Made here";
    tags.track = "7";
    tags.genre = "Speech";
    ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, 2, 16), ape::kNormal, -1, tags));

    // With -of flat, FFprobe prints lines such as format.tags.Title="…", and the loop below
    // matches each whole line, key case included.
    const auto r = qvtest::run("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "flat", ape});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    for (const auto& [key, value] : {std::pair<QString, QString>{"Title", tags.title}, {"Artist", tags.artist},
                                     {"Album", tags.album}, {"Year", tags.year}, {"Comment", tags.comment},
                                     {"Track", tags.track}, {"Genre", tags.genre}})
        EXPECT_TRUE(out.contains(QString("format.tags.%1=\"%2\"").arg(key, value))) << out.toStdString();
    // Writing tags must leave the decoded audio unchanged.
    EXPECT_TRUE(decodeWithFfmpeg(ape, 16).pcm == pcm);

    // No texts, no tag: the file ends with the audio.
    const QString bare = qvtest::scratchDir() + "/bare.ape";
    ASSERT_TRUE(encode(bare, pcm, ape::PcmFormat::integer(kRate, 2, 16), ape::kNormal));
    QFile f(bare);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // APETAGEX marks an APEv2 tag, so without texts it must appear nowhere in the file.
    EXPECT_FALSE(f.readAll().contains("APETAGEX"));
}

TEST(ApeEncoder, LevelListPositionsMapToCompressionLevels) {
    // Positions 0 to 4 map to 1000 to 5000 in steps of 1000. Out-of-range positions clamp to the
    // nearest end: -3 gives 1000 and 17 gives 5000.
    EXPECT_EQ(ape::compressionForLevel(0), 1000);
    EXPECT_EQ(ape::compressionForLevel(1), 2000);
    EXPECT_EQ(ape::compressionForLevel(2), 3000);
    EXPECT_EQ(ape::compressionForLevel(3), 4000);
    EXPECT_EQ(ape::compressionForLevel(4), 5000);
    EXPECT_EQ(ape::compressionForLevel(-3), 1000);
    EXPECT_EQ(ape::compressionForLevel(17), 5000);
}

// 24-bit audio is written at Fast whatever was asked for (see the encoder).
TEST(ApeEncoder, TwentyFourBitFilesAreWrittenAtFast) {
    const QByteArray pcm = makePcm("anoisesrc=a=1:c=white:seed=11:r=44100", 2, 24, 50000);
    const QString ape = qvtest::scratchDir() + "/deep.ape";
    ASSERT_TRUE(encode(ape, pcm, ape::PcmFormat::integer(kRate, 2, 24), ape::kInsane));
    // kInsane was requested, yet the header must say kFast, and the audio must still decode
    // exactly.
    EXPECT_EQ(headerCompression(ape), ape::kFast);
    EXPECT_TRUE(decodeWithFfmpeg(ape, 24).pcm == pcm);
}

TEST(ApeEncoder, RefusesWhatItCannotWriteAndCleansUp) {
    ape::Encoder enc;
    // Six channels, float samples and a missing folder are each refused, and so is a write with no
    // file open.
    EXPECT_FALSE(enc.open(qvtest::scratchDir() + "/x.ape", ape::PcmFormat::integer(kRate, 6, 16), ape::kFast));
    EXPECT_FALSE(enc.errorString().isEmpty());
    EXPECT_FALSE(enc.open(qvtest::scratchDir() + "/x.ape", {kRate, 2, ape::SampleType::Float}, ape::kFast));
    EXPECT_FALSE(enc.open(qvtest::scratchDir() + "/no/such/folder/x.ape", ape::PcmFormat::integer(kRate, 2, 16), ape::kFast));
    EXPECT_FALSE(enc.write("abcd", 4));
    const QString fifo = qvtest::scratchDir() + "/pipe.ape";
    // A named pipe at the target path: open must refuse it and leave the pipe where it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(enc.open(fifo, ape::PcmFormat::integer(kRate, 2, 16), ape::kFast));
    EXPECT_FALSE(enc.errorString().isEmpty()) << "a pipe is not a file to replace";
    EXPECT_TRUE(QFileInfo(fifo).exists()) << "the pipe is left in place";

    const QString path = qvtest::scratchDir() + "/aborted.ape";
    {
        ape::Encoder e;
        ASSERT_TRUE(e.open(path, ape::PcmFormat::integer(kRate, 2, 16), ape::kFast));
        // 400000 bytes of 0x11 are 100000 stereo 16-bit sample frames.
        const QByteArray pcm(400000, '\x11');
        ASSERT_TRUE(e.write(pcm.constData(), pcm.size()));
        EXPECT_FALSE(QFile::exists(path)) << "written beside, put in place only when finished";
        // Two files: the pipe and the temporary file being written beside the final path.
        EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        e.abort();
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        // Opened and never finished or aborted, so destroying the encoder must remove its
        // temporary file.
        ape::Encoder e;  // never finished: dropped with the encoder
        ASSERT_TRUE(e.open(path, ape::PcmFormat::integer(kRate, 1, 16), ape::kFast));
    }
    EXPECT_FALSE(QFile::exists(path));
    // Only the pipe may remain, which shows that both temporary files were removed. This expects
    // the scratch directory to hold nothing else made earlier in the test.
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"pipe.ape"});
}

}  // namespace
