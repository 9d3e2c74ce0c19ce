// Converts the engine's 16-bit mono audio to the chosen rate, channels and sample size.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <vector>

struct SwrContext;

namespace platform::speech {

class PcmConverter {
public:
    PcmConverter(int inputRate, const audio::PcmFormat& output);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    bool isValid() const { return m_passThrough || m_swr != nullptr; }
    // Converts `frames` input samples; the result stays valid until the next call.
    const std::vector<uint8_t>& convert(const int16_t* samples, int frames);
    // What the resampler still holds at the end of the input.
    const std::vector<uint8_t>& flush();

private:
    const std::vector<uint8_t>& run(const uint8_t* in, int frames);

    int m_inputRate;
    audio::PcmFormat m_output;
    bool m_passThrough = false;
    SwrContext* m_swr = nullptr;
    std::vector<uint8_t> m_buffer;
};

}  // namespace platform::speech
