/*
 * Puts the APE encoder behind the AudioEncoder interface. The expected length from expectFrames is
 * handed to the encoder when open creates it. After that, write passes raw bytes and finish writes
 * the tags. Open must succeed before write or finish.
 */
#include "controls/converter/ApeAdapter.h"

#include "controls/converter/ape/ApeEncoder.h"

#include <algorithm>

namespace converter {

ApeAdapter::ApeAdapter(int32_t level) : m_level(level) {}
ApeAdapter::~ApeAdapter() = default;

PcmFormat ApeAdapter::inputFormat(const PcmFormat& source) const {
    // Lossless: keep the source's rate and sample size (8, 16, or the top 24 bits of deeper ones).
    SampleType type = SampleType::S16;
    if (source.type == SampleType::U8) type = SampleType::U8;
    else if (source.type == SampleType::S24 || source.type == SampleType::S32) type = SampleType::S24;
    // Example: a 96 kHz, 6-channel S32 source becomes 96 kHz, 2 channels, S24. A float source
    // becomes S16.
    return {source.rate, std::clamp(source.channels, 1, 2), type};
}

bool ApeAdapter::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    m_format = format;
    m_tags = tags;
    m_encoder = std::make_unique<ape::Encoder>();
    if (!m_encoder->open(path, format, ape::compressionForLevel(m_level),
                         m_expectedFrames))
        return fail(m_encoder->errorString());
    return true;
}

bool ApeAdapter::write(const void* frames, int64_t frameCount) {
    // The encoder takes bytes, so the frame count is scaled by the frame size fixed at open. On
    // failure the encoder's error text is kept.
    return m_encoder->write(static_cast<const char*>(frames), frameCount * m_format.frameBytes()) ||
           fail(m_encoder->errorString());
}

bool ApeAdapter::finish() {
    const ape::Tags tags{m_tags.title, m_tags.artist, m_tags.album, m_tags.year, m_tags.comment, m_tags.track, m_tags.genre};
    return m_encoder->finish(tags) || fail(m_encoder->errorString());
}

}  // namespace converter
