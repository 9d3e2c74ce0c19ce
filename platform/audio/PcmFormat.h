// The layout of interleaved PCM audio, shared by playback, capture, the speech engine and every
// encoder and decoder.
#pragma once

#include <cstdint>

namespace platform::audio {

// How one sample is stored. Integer samples are little-endian: 8-bit ones unsigned, the others
// signed; S24 is packed in 3 bytes. Float samples are 32-bit, full scale ±1.
enum class SampleType { U8, S16, S24, S32, Float };

struct PcmFormat {
    int rate = 0;
    int channels = 0;
    SampleType type = SampleType::S16;

    // The integer layout with `bits` bits per sample (8, 16, 24 or 32).
    static constexpr PcmFormat integer(int rate, int channels, int bits) {
        const SampleType t = bits <= 8 ? SampleType::U8 : bits <= 16 ? SampleType::S16 : bits <= 24 ? SampleType::S24 : SampleType::S32;
        return PcmFormat{rate, channels, t};
    }

    constexpr int bytesPerSample() const {
        switch (type) {
        case SampleType::U8: return 1;
        case SampleType::S16: return 2;
        case SampleType::S24: return 3;
        default: return 4;
        }
    }
    constexpr int bits() const { return bytesPerSample() * 8; }
    constexpr int frameBytes() const { return bytesPerSample() * channels; }
    constexpr int bytesPerSecond() const { return rate * frameBytes(); }
    bool operator==(const PcmFormat&) const = default;
};

}  // namespace platform::audio
