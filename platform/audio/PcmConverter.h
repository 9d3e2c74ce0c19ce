// Converts a stream of interleaved PCM from one layout to another (rate, channels, sample
// type), block by block: the speech engine's output and a CD's audio go to the encoders and
// devices through it.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <vector>

struct SwrContext;

namespace platform::audio {

class PcmConverter {
public:
    PcmConverter(const PcmFormat& input, const PcmFormat& output);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    bool isValid() const { return m_passThrough || m_swr != nullptr; }
    // Converts `frames` input frames; the result stays valid until the next call.
    const std::vector<uint8_t>& convert(const void* frames, int count);
    // What the resampler still holds at the end of the input.
    const std::vector<uint8_t>& flush();

private:
    const std::vector<uint8_t>& run(const uint8_t* in, int frames);

    PcmFormat m_input;
    PcmFormat m_output;
    bool m_passThrough = false;
    SwrContext* m_swr = nullptr;
    std::vector<uint8_t> m_buffer;
};

}  // namespace platform::audio
