/*
 * Converts little-endian interleaved PCM of the five sample types into floats. It also keeps
 * recent AudioFrames in one process-wide store under integer handles. Both ShareAudioFrames and
 * SharedAudioFrames lock the store's mutex, so handles can be made on one thread and looked up on
 * another. Only the newest kKept entries stay in the store.
 */
#include "controls/player/AudioFrames.h"

#include <QtEndian>

#include <deque>
#include <mutex>
#include <utility>

namespace controls::player {

using platform::audio::SampleType;

AudioFrames AudioFrames::fromPcm(const uint8_t* data, int64_t frames, const platform::audio::PcmFormat& format) {
    AudioFrames out;
    out.rate = format.rate;
    out.channels = format.channels;
    const int64_t count = frames * format.channels;
    // A negative frame count gives an empty vector, and the loop below does not run.
    out.samples.resize(size_t(std::max<int64_t>(count, 0)));
    for (int64_t i = 0; i < count; ++i) {
        float v = 0;
        switch (format.type) {
        case SampleType::U8: v = (float(data[i]) - 128.0f) / 128.0f; break;
        case SampleType::S16: v = float(qFromLittleEndian<int16_t>(data + 2 * i)) / 32768.0f; break;
        case SampleType::S24: {
            const uint8_t* p = data + 3 * i;
            // The three bytes are placed in the top 24 bits and then shifted right by 8, which
            // carries the sign down. Example: bytes 00 00 80 give 0x80000000, shifting gives
            // -8388608, and dividing gives -1.0.
            const int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = float(s) / 8388608.0f;
            break;
        }
        case SampleType::S32: v = float(double(qFromLittleEndian<int32_t>(data + 4 * i)) / 2147483648.0); break;
        case SampleType::Float: v = qFromLittleEndian<float>(data + 4 * i); break;
        }
        out.samples[size_t(i)] = v;
    }
    return out;
}

namespace {

// Two graphs take a handle each ten times a second: a few dozen cover any caller that lags.
constexpr size_t kKept = 32;

struct Store {
    std::mutex mutex;
    int32_t last = 0;
    std::deque<std::pair<int32_t, std::shared_ptr<const AudioFrames>>> kept;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

int32_t ShareAudioFrames(AudioFrames frames) {
    auto shared = std::make_shared<const AudioFrames>(std::move(frames));
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // After INT32_MAX the counter wraps to 1, so a handle is never 0 or negative.
    s.last = s.last == INT32_MAX ? 1 : s.last + 1;
    s.kept.emplace_back(s.last, std::move(shared));
    // Dropping the oldest entry expires its handle. Callers that already hold its shared_ptr keep
    // their data.
    if (s.kept.size() > kKept) s.kept.pop_front();
    return s.last;
}

std::shared_ptr<const AudioFrames> SharedAudioFrames(int32_t handle) {
    if (handle == 0) return nullptr;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // This is a linear search over at most kKept entries.
    for (const auto& [h, frames] : s.kept)
        if (h == handle) return frames;
    return nullptr;
}

}  // namespace controls::player
