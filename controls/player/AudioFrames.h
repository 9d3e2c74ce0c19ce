// A short stretch of audio that the player hands to the graphs, passed by a Long handle as the
// controls pass it between them.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace controls::player {

struct AudioFrames {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, full scale ±1

    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }

    // `frames` frames of PCM in `format`, as floats.
    static AudioFrames fromPcm(const uint8_t* data, int64_t frames, const platform::audio::PcmFormat& format);
};

// Keeps `frames` under a new handle (never 0) and returns it. Only the newest handles stay
// valid, so that a caller who never takes the data costs nothing lasting.
int32_t ShareAudioFrames(AudioFrames frames);
// The frames behind a handle; null for 0 and for an unknown or expired handle.
std::shared_ptr<const AudioFrames> SharedAudioFrames(int32_t handle);

}  // namespace controls::player
