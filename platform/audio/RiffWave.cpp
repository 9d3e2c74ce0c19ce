/*
 * Walks a wave file's RIFF chunks from the start. After checking the 12-byte RIFF/WAVE header it
 * reads each chunk's 8-byte id and size, decodes a "fmt " chunk into the result, and at the first
 * "data" chunk records where the samples lie and leaves the device positioned on them. Other
 * chunks are stepped over; running out of file before a data chunk gives false.
 */
#include "platform/audio/RiffWave.h"

#include <algorithm>

namespace platform::audio {

bool readWaveFileFormat(QIODevice& in, WaveFileFormat* format) {
    if (!in.seek(0)) return false;
    const QByteArray riff = in.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return false;
    const qint64 fileSize = in.size();
    WaveFileFormat f;
    bool haveFormat = false;
    qint64 pos = 12;
    // A chunk is read only when its whole 8-byte header fits in the file.
    while (pos + 8 <= fileSize) {
        if (!in.seek(pos)) return false;
        const QByteArray head = in.read(8);
        if (head.size() != 8) return false;
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        const qint64 body = pos + 8;
        if (head.startsWith("fmt ")) {
            if (size < 16) return false;
            // Reads 40, 18 or 16 bytes by the stated size; any further bytes of a larger chunk are
            // passed over by the step to the next chunk.
            const QByteArray b = in.read(size >= 40 ? 40 : size >= 18 ? 18 : 16);
            if (b.size() < 16) return false;
            WAVEFORMATEX& w = f.format;
            w.wFormatTag = qFromLittleEndian<quint16>(b.constData());
            w.nChannels = qFromLittleEndian<quint16>(b.constData() + 2);
            w.nSamplesPerSec = qFromLittleEndian<quint32>(b.constData() + 4);
            w.nAvgBytesPerSec = qFromLittleEndian<quint32>(b.constData() + 8);
            w.nBlockAlign = qFromLittleEndian<quint16>(b.constData() + 12);
            w.wBitsPerSample = qFromLittleEndian<quint16>(b.constData() + 14);
            w.cbSize = b.size() >= 18 ? qFromLittleEndian<quint16>(b.constData() + 16) : 0;
            // The sub-format is a GUID whose first field is the format tag it stands for.
            static const char kGuidTail[12] = {0x00, 0x00, 0x10, 0x00, char(0x80), 0x00,
                                               0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
            // The extension fields are read only when all 40 bytes arrived and cbSize covers them;
            // subFormatTag is set only when bytes 28 to 39 match the table and bytes 26 to 27 are
            // zero, otherwise it stays 0.
            if (w.wFormatTag == kWaveFormatExtensible && b.size() == 40 && w.cbSize >= 22) {
                f.validBitsPerSample = qFromLittleEndian<quint16>(b.constData() + 18);
                if (std::equal(kGuidTail, kGuidTail + 12, b.constData() + 28) &&
                    qFromLittleEndian<quint16>(b.constData() + 26) == 0)
                    f.subFormatTag = qFromLittleEndian<quint16>(b.constData() + 24);
            }
            haveFormat = true;
        } else if (head.startsWith("data")) {
            // A data chunk ahead of any format chunk fails the file.
            if (!haveFormat) return false;
            f.dataOffset = body;
            // A header stating 1000000 bytes at body offset 44 of a 10044-byte file gives 10000.
            f.dataBytes = std::min<qint64>(size, fileSize - body);
            f.dataChunkSize = size;
            *format = f;
            // The result is already stored; the return value only says whether the device reached
            // the samples.
            return in.seek(body);
        }
        // Odd sizes carry a pad byte: a 7-byte chunk at 36 puts the next header at 36 + 8 + 7 + 1
        // = 52.
        pos = body + qint64(size) + (size & 1);
    }
    return false;
}

}  // namespace platform::audio
