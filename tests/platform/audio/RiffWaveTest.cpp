// Reading a wave file's format and finding its samples.
#include "tests/common/QvTest.h"

#include "platform/audio/RiffWave.h"

#include <gtest/gtest.h>

#include <QBuffer>

using platform::audio::WaveFileFormat;

namespace {

// Builds one RIFF chunk: the four-byte id, the body size as little-endian 32 bits, the body, then
// one zero byte if the size is odd so the next chunk starts at an even offset. The size field
// counts the body only, not that pad. A 5-byte LIST body gives 8 + 5 + 1 = 14 bytes.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c(id, 4);
    platform::audio::appendLe32(c, uint32_t(body.size()));
    c += body;
    if (body.size() & 1) c += '\0';
    return c;
}

QByteArray riff(const QByteArray& chunks) {
    QByteArray r("RIFF");
    // The RIFF size counts "WAVE" plus every chunk, that is everything after the 8-byte header, so
    // the form header takes 12 bytes.
    platform::audio::appendLe32(r, uint32_t(4 + chunks.size()));
    return r + "WAVE" + chunks;
}

// 16-bit stereo at 44100 Hz, with `extra` bytes after the 16 of plain PCM.
QByteArray fmtBody(const QByteArray& extra = {}) {
    // The plain body is 16 bytes. With the two-byte cbSize extra used below it grows to 18, so its
    // fmt chunk takes 8 + 18 = 26 bytes.
    return QByteArray::fromHex("0100" "0200" "44ac0000" "10b10200" "0400" "1000") + extra;
}

bool read(const QByteArray& file, WaveFileFormat* f) {
    QBuffer b;
    b.setData(file);
    b.open(QIODevice::ReadOnly);
    const bool ok = platform::audio::readWaveFileFormat(b, f);
    if (ok) {
        // A successful read must leave the device at the first sample byte, so a caller can go on
        // reading samples without seeking.
        EXPECT_EQ(b.pos(), f->dataOffset) << "the reader is left at the samples";
    }
    return ok;
}

}  // namespace

TEST(RiffWave, ReadsWhatTheWriterWrites) {
    const QByteArray samples(10, 'x');
    WaveFileFormat f;
    ASSERT_TRUE(read(platform::audio::pcmWaveHeader(2, 44100, 16, 10) + samples, &f));
    EXPECT_EQ(f.format.wFormatTag, 1);
    EXPECT_EQ(f.format.nChannels, 2);
    EXPECT_EQ(f.format.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.format.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.format.nBlockAlign, 4);
    EXPECT_EQ(f.format.wBitsPerSample, 16);
    EXPECT_EQ(f.format.cbSize, 0);
    // 12 bytes of RIFF header, 8 + 16 of fmt chunk and 8 of data chunk header come before the
    // samples.
    EXPECT_EQ(f.dataOffset, 44);
    EXPECT_EQ(f.dataBytes, 10);
}

TEST(RiffWave, ChunksAroundTheFormatAndTheSamples) {
    WaveFileFormat f;
    // An odd-sized chunk before the format is padded; the format carries cbSize.
    ASSERT_TRUE(read(riff(chunk("LIST", QByteArray(5, 'l')) + chunk("fmt ", fmtBody(QByteArray::fromHex("0000"))) +
                          chunk("data", QByteArray(8, 's'))),
                     &f));
    EXPECT_EQ(f.format.nChannels, 2);
    // 12 of RIFF header, 14 of padded LIST, 26 of fmt and 8 of data header: the samples start at
    // byte 60.
    EXPECT_EQ(f.dataOffset, 12 + 14 + 26 + 8);
    EXPECT_EQ(f.dataBytes, 8);

    // A data chunk that announces more than the file holds: what is there.
    QByteArray cut = riff(chunk("fmt ", fmtBody()) + chunk("data", QByteArray(100, 's')));
    // The whole file is 12 + 24 + 8 + 100 = 144 bytes. Chopping 60 leaves 84, and only 84 - 44 =
    // 40 of those are sample bytes.
    cut.chop(60);
    ASSERT_TRUE(read(cut, &f));
    EXPECT_EQ(f.dataBytes, 40);
}

TEST(RiffWave, NotAWaveFile) {
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"another RIFF form", QByteArray("RIFF\x04\0\0\0AVI ", 12)},
        {"samples before the format", riff(chunk("data", "ab") + chunk("fmt ", fmtBody()))},
        {"no samples", riff(chunk("fmt ", fmtBody()))},
        {"format too short", riff(chunk("fmt ", fmtBody().left(14)) + chunk("data", "ab"))},
        {"chunk size past the end", riff(chunk("fmt ", fmtBody())).left(30)},
    };
    // For "chunk size past the end", the 36-byte file is cut to 30 bytes, so the fmt chunk
    // announces 16 bytes but holds 10.
    for (const auto& c : cases) {
        WaveFileFormat f;
        EXPECT_FALSE(read(c.file, &f)) << c.what;
    }
}
