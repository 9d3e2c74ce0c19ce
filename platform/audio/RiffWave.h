// The header of a PCM RIFF wave file, shared by every writer of plain wave files.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <cstdint>

namespace platform::audio {

// Little-endian fields, as RIFF files and the other PC audio formats store them.
inline void appendLe16(QByteArray& out, uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    out.append(c, 2);
}
inline void appendLe32(QByteArray& out, uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    out.append(c, 4);
}

// "RIFF" ... "WAVE", the "fmt " chunk of a PCM format, then `chunks` (whole RIFF chunks such
// as LIST INFO), then the "data" chunk's header for `dataBytes` of samples. Sizes past what
// 32 bits hold are written as all ones, the usual mark for "unknown".
inline QByteArray pcmWaveHeader(int channels, int rate, int bits, uint64_t dataBytes, const QByteArray& chunks = {}) {
    const auto put32 = [](QByteArray& b, uint64_t v) { appendLe32(b, v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v)); };
    const int frameBytes = channels * ((bits + 7) / 8);
    QByteArray h("RIFF");
    // A data chunk of odd size is followed by a pad byte.
    put32(h, 4 + (8 + 16) + uint64_t(chunks.size()) + 8 + dataBytes + (dataBytes & 1));
    h.append("WAVEfmt ", 8);
    put32(h, 16);
    appendLe16(h, 1);  // PCM
    appendLe16(h, uint16_t(channels));
    put32(h, uint32_t(rate));
    put32(h, uint32_t(rate) * uint32_t(frameBytes));
    appendLe16(h, uint16_t(frameBytes));
    appendLe16(h, uint16_t(bits));
    h.append(chunks);
    h.append("data", 4);
    put32(h, dataBytes);
    return h;
}

// The fields of a wave file's "fmt " chunk: the platform's description of a wave format.
struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;  // 1: PCM
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;  // 0 when the chunk has no such field
};

constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// A wave file's format, and where its samples lie.
struct WaveFileFormat {
    WAVEFORMATEX format;
    // Of a WAVE_FORMAT_EXTENSIBLE format: the bits of each sample container that hold the
    // sample (the top ones), and the format tag its sub-format stands for (1 PCM, 3 IEEE float).
    uint16_t validBitsPerSample = 0;
    uint16_t subFormatTag = 0;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;      // what the file really holds: a size past its end is cut to fit
    quint32 dataChunkSize = 0;  // what the data chunk's header states
};

// Reads the RIFF chunks of `in` from its start up to the "data" chunk; false when it is not
// a wave file with a format and a data chunk.
bool readWaveFileFormat(QIODevice& in, WaveFileFormat* format);

}  // namespace platform::audio
