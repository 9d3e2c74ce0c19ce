// How channels are mixed when a conversion changes their count.
#pragma once

#include <vector>

namespace platform::audio {

// The mix matrix (one row per output channel, one column per input channel) for the changes
// where the resampler's own choice loses level: mono to stereo copies the samples to both
// sides at the same level (its default puts a centre channel 3 dB down on each), stereo to mono
// takes the mean of the two. Empty for every other change: the resampler's matrix holds there.
inline std::vector<double> plainChannelMix(int inChannels, int outChannels) {
    if (inChannels == 1 && outChannels == 2) return {1.0, 1.0};
    if (inChannels == 2 && outChannels == 1) return {0.5, 0.5};
    return {};
}

}  // namespace platform::audio
