#include "controls/converter/ApeAdapter.h"

#include "controls/converter/ape/ApeEncoder.h"

#include <algorithm>

namespace converter {

ApeAdapter::ApeAdapter(int32_t level) : m_level(level) {}
ApeAdapter::~ApeAdapter() = default;

PcmFormat ApeAdapter::inputFormat(const PcmFormat& source) const {
    // Lossless: keep the source's rate and sample size (8, 16, or 24 bits carried in 32).
    SampleType type = SampleType::S16;
    if (source.type == SampleType::U8) type = SampleType::U8;
    else if (source.type == SampleType::S32) type = SampleType::S32;
    return {source.rate, std::clamp(source.channels, 1, 2), type};
}

bool ApeAdapter::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    m_format = format;
    m_tags = tags;
    m_encoder = std::make_unique<ape::Encoder>();
    const SampleType stored = format.type == SampleType::S32 ? SampleType::S24 : format.type;
    if (!m_encoder->open(path, PcmFormat{format.rate, format.channels, stored}, ape::compressionForLevel(m_level),
                         m_expectedFrames))
        return fail(m_encoder->errorString());
    return true;
}

bool ApeAdapter::write(const void* frames, int64_t frameCount) {
    const int64_t samples = frameCount * m_format.channels;
    if (m_format.type != SampleType::S32)
        return m_encoder->write(static_cast<const char*>(frames), samples * m_format.bytesPerSample()) ||
               fail(m_encoder->errorString());
    // 24-bit samples arrive in the top of 32-bit words; the file wants them packed in 3 bytes.
    m_packed.resize(size_t(samples) * 3);
    const auto* in = static_cast<const uint8_t*>(frames);
    char* out = m_packed.data();
    for (int64_t i = 0; i < samples; ++i, in += 4, out += 3) {
        out[0] = char(in[1]);
        out[1] = char(in[2]);
        out[2] = char(in[3]);
    }
    return m_encoder->write(m_packed.data(), int64_t(m_packed.size())) || fail(m_encoder->errorString());
}

bool ApeAdapter::finish() {
    const ape::Tags tags{m_tags.title, m_tags.artist, m_tags.album, m_tags.year, m_tags.comment, m_tags.track, m_tags.genre};
    return m_encoder->finish(tags) || fail(m_encoder->errorString());
}

}  // namespace converter
