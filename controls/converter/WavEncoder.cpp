/*
 * Writes uncompressed PCM to a WAV file. open writes a header with a zero data size, and write
 * appends raw frames and counts their bytes. finish pads the data to an even length and rewrites
 * the header in place with the real count. The tags' LIST INFO chunk is built once in open and
 * kept, so both header writes carry the same chunk.
 */
#include "controls/converter/WavEncoder.h"

#include "platform/audio/RiffWave.h"

#include <QFile>
#include <cerrno>
#include <cstring>

namespace converter {

QByteArray riffInfoChunk(const AudioTags& tags) {
    const std::pair<const char*, const QString*> items[] = {
        {"INAM", &tags.title},   {"IART", &tags.artist}, {"IPRD", &tags.album}, {"ICRD", &tags.year},
        {"ICMT", &tags.comment}, {"IGNR", &tags.genre},  {"IPRT", &tags.track},
    };
    QByteArray body("INFO");
    for (const auto& [id, text] : items) {
        if (text->isEmpty()) continue;
        QByteArray value = text->toUtf8();
        // Each value is UTF-8 with a terminating NUL counted in its size. An odd size gets one
        // uncounted pad byte, so "Ab" takes 3 counted bytes plus 1 pad.
        value.append('\0');
        body.append(id, 4);
        platform::audio::appendLe32(body, quint32(value.size()));
        body.append(value);
        if (value.size() & 1) body.append('\0');
    }
    // Only the INFO marker is left when every tag was empty, and then no chunk is written at all.
    if (body.size() == 4) return {};
    QByteArray chunk("LIST");
    platform::audio::appendLe32(chunk, quint32(body.size()));
    return chunk + body;
}

WavEncoder::WavEncoder(const WavFormatParams& params) : m_params(params) {}

WavEncoder::~WavEncoder() {
    if (m_file) std::fclose(m_file);
}

QString WavEncoder::checkParams(const WavFormatParams& p) {
    if (p.lSampleRate < 1000 || p.lSampleRate > 384000)
        return QStringLiteral("the WAV sample rate %1 Hz is out of range (1000 to 384000).").arg(p.lSampleRate);
    if (p.iChannels != 1 && p.iChannels != 2)
        return QStringLiteral("the WAV channel count %1 is out of range (1 or 2).").arg(p.iChannels);
    if (p.iBits != 8 && p.iBits != 16)
        return QStringLiteral("the WAV sample size of %1 bits is not supported (8 or 16).").arg(p.iBits);
    return {};
}

// The source is ignored: the record fixes rate, channels and sample type. 8 bits means unsigned U8
// and 16 bits means signed S16.
PcmFormat WavEncoder::inputFormat(const PcmFormat&) const {
    return {m_params.lSampleRate, m_params.iChannels, m_params.iBits == 8 ? SampleType::U8 : SampleType::S16};
}

bool WavEncoder::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    m_format = format;
    m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!m_file) return fail(QStringLiteral("the file cannot be created (%1).").arg(systemErrorText()));
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    m_chunks = riffInfoChunk(tags);
    const QByteArray h = header(0);
    if (std::fwrite(h.constData(), 1, size_t(h.size()), m_file) != size_t(h.size()))
        return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    return true;
}

QByteArray WavEncoder::header(uint64_t dataBytes) const {
    return platform::audio::pcmWaveHeader(m_format.channels, m_format.rate, m_format.bytesPerSample() * 8, dataBytes,
                                          m_chunks);
}

bool WavEncoder::write(const void* frames, int64_t frameCount) {
    // frames must hold frameCount frames in the format given to open.
    const size_t bytes = size_t(frameCount) * size_t(m_format.frameBytes());
    if (std::fwrite(frames, 1, bytes, m_file) != bytes)
        return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    m_dataBytes += bytes;
    return true;
}

bool WavEncoder::finish() {
    bool ok = true;
    // A pad byte keeps the data chunk even; it is not added to the counted size.
    if (m_dataBytes & 1) ok = std::fputc(0, m_file) != EOF;
    const QByteArray h = header(m_dataBytes);
    ok = ok && std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(h.constData(), 1, size_t(h.size()), m_file) == size_t(h.size());
    // Closes even after a failed write, and clears m_file so the destructor does not close it
    // twice.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!ok || !closed) return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    return true;
}

}  // namespace converter
