// Encodes a PCM WAV file to APE: the benchmark's command-line side.
// Usage: ape_encode LEVEL(0-4) INPUT.wav OUTPUT.ape
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

#include "controls/converter/ape/ApeEncoder.h"

// Converts a PCM WAV file into an APE file at the compression level given as the first argument.
// It checks the RIFF/WAVE header, then walks the chunks until the data chunk, taking the channels,
// rate and bits per sample from the fmt chunk on the way. It opens the encoder with a sample count
// derived from the data size, copies the data through a 1 MiB buffer, and calls finish last. The
// exit status is 2 for bad usage, 1 for any reported failure and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ape_encode LEVEL(0-4) INPUT.wav OUTPUT.ape\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[2]));
    // The 12-byte RIFF header must carry "WAVE" in bytes 8 to 11.
    if (!in.open(QIODevice::ReadOnly) || in.read(12).mid(8) != "WAVE") {
        std::fprintf(stderr, "not a WAV file: %s\n", argv[2]);
        return 1;
    }
    ape::PcmFormat format;
    qint64 dataBytes = -1;
    while (dataBytes < 0) {
        const QByteArray head = in.read(8);
        if (head.size() != 8) {
            std::fprintf(stderr, "no data chunk in %s\n", argv[2]);
            return 1;
        }
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        if (head.startsWith("fmt ")) {
            // Chunks are padded to an even length: a 17-byte chunk is read as 18 bytes.
            const QByteArray fmt = in.read(size + (size & 1));
            format.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            format.rate = int(qFromLittleEndian<quint32>(fmt.constData() + 4));
            format = ape::PcmFormat::integer(format.rate, format.channels, qFromLittleEndian<quint16>(fmt.constData() + 14));
        } else if (head.startsWith("data")) {
            dataBytes = size;
        } else {
            in.skip(size + (size & 1));
        }
    }

    ape::Encoder enc;
    // For example, 4,000,000 data bytes with 4-byte frames give 1,000,000 samples.
    const int64_t samples = dataBytes / format.frameBytes();
    if (!enc.open(QString::fromLocal8Bit(argv[3]), format, ape::compressionForLevel(std::atoi(argv[1])), samples)) {
        std::fprintf(stderr, "%s\n", qPrintable(enc.errorString()));
        return 1;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 left = dataBytes; left > 0;) {
        const qint64 got = in.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        // A short or failed read ends the copy, but finish still runs.
        if (got <= 0) break;
        if (!enc.write(buffer.constData(), got)) break;
        left -= got;
    }
    if (!enc.finish()) {
        std::fprintf(stderr, "%s\n", qPrintable(enc.errorString()));
        return 1;
    }
    return 0;
}
