// APE through the lossless encoder of controls/converter/ape.
#pragma once

#include "controls/converter/AudioEncoder.h"

#include <memory>

namespace ape {
// Declared only, so this header need not include the encoder. That is why the destructor is
// defined out of line.
class Encoder;
}

namespace converter {

class ApeAdapter : public AudioEncoder {
public:
    explicit ApeAdapter(int32_t level);
    ~ApeAdapter() override;

    PcmFormat inputFormat(const PcmFormat& source) const override;
    void expectFrames(int64_t frames) override { m_expectedFrames = frames; }
    bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) override;
    bool write(const void* frames, int64_t frameCount) override;
    bool finish() override;

private:
    int32_t m_level;
    // -1 until expectFrames; it is read only in open, so it must be set first.
    int64_t m_expectedFrames = -1;
    PcmFormat m_format;
    AudioTags m_tags;
    std::unique_ptr<ape::Encoder> m_encoder;
};

}  // namespace converter
