// What the audio graph shows, apart from its widget: the amplitude of the frames it was given
// and their frequency spectrum (a real transform of libavutil over a Hann window).
#pragma once

#include "controls/player/AudioFrames.h"

#include <cstdint>
#include <utility>
#include <vector>

struct AVTXContext;

namespace controls::player {

class AudioGraphData {
public:
    // Frames the spectrum is taken over: the newest this many of the frames given.
    static constexpr int kSize = 2048;
    // The lowest frequency the spectrum's columns show.
    static constexpr double kLowestHz = 40.0;
    // The range of levels the spectrum's columns span, below full scale.
    static constexpr double kRangeDb = 72.0;

    AudioGraphData();
    ~AudioGraphData();
    AudioGraphData(const AudioGraphData&) = delete;
    AudioGraphData& operator=(const AudioGraphData&) = delete;

    void setFrames(const AudioFrames& frames);
    void clear();
    bool isEmpty() const { return m_frames.samples.empty(); }
    int rate() const { return m_frames.rate; }

    // The loudest sample of any channel, in percent of full scale (0 to 100).
    int32_t peakValue() const { return m_peak; }
    // The lowest and the highest sample of any channel in each of `columns` equal stretches
    // of the frames; none when there is no data.
    std::vector<std::pair<float, float>> amplitudeColumns(int columns) const;

    // Level of each frequency of the channels' mix: entry k is k * rate / kSize Hz, and a sine
    // at that frequency reads its amplitude (1 at full scale). kSize / 2 + 1 entries; none
    // when there is no data.
    const std::vector<float>& spectrum() const { return m_spectrum; }
    // The spectrum in `columns` bands spaced evenly on a logarithmic scale from kLowestHz to
    // half the rate: each the loudest level in its band, as a height from 0 (kRangeDb below
    // full scale or quieter) to 1 (full scale).
    std::vector<float> spectrumColumns(int columns) const;

private:
    AudioFrames m_frames;  // at most kSize of the newest frames
    int32_t m_peak = 0;
    std::vector<float> m_spectrum;
    std::vector<float> m_window;
    AVTXContext* m_tx = nullptr;
    void (*m_transform)(AVTXContext*, void*, void*, std::ptrdiff_t) = nullptr;
};

}  // namespace controls::player
