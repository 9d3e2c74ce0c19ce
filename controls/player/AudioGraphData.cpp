/*
 * Builds a Hann window and a libavutil real-to-complex transform once for each object. setFrames
 * replaces all held state: the newest kSize frames, their peak, and the magnitude spectrum of
 * their channel mix. amplitudeColumns and spectrumColumns only read that state. If the transform
 * cannot be set up, the peak and amplitude still work but the spectrum stays empty.
 */
#include "controls/player/AudioGraphData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

extern "C" {
#include <libavutil/tx.h>
}

namespace controls::player {

AudioGraphData::AudioGraphData() {
    m_window.resize(kSize);
    for (int n = 0; n < kSize; ++n)
        m_window[size_t(n)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kSize));
    const float scale = 1.0f;
    av_tx_fn fn = nullptr;
    // On failure m_transform stays null, and setFrames then skips the spectrum.
    if (av_tx_init(&m_tx, &fn, AV_TX_FLOAT_RDFT, 0, kSize, &scale, AV_TX_UNALIGNED) == 0) m_transform = fn;
}

AudioGraphData::~AudioGraphData() { av_tx_uninit(&m_tx); }

void AudioGraphData::clear() {
    m_frames = {};
    m_peak = 0;
    m_spectrum.clear();
}

void AudioGraphData::setFrames(const AudioFrames& frames) {
    clear();
    const int64_t count = std::min<int64_t>(frames.frames(), kSize);
    // A frame set with no channels reports 0 frames and stops here, so the divisions by ch below
    // never see 0.
    if (count <= 0 || frames.rate <= 0) return;
    const int ch = frames.channels;
    m_frames.rate = frames.rate;
    m_frames.channels = ch;
    // Copies the last count * ch samples, which are the newest frames.
    m_frames.samples.assign(frames.samples.end() - count * ch, frames.samples.end());

    float peak = 0;
    for (float v : m_frames.samples) peak = std::max(peak, std::abs(v));
    // Example: a peak of 0.756 gives 76. A peak above full scale is capped at 100.
    m_peak = int32_t(std::lround(std::min(peak, 1.0f) * 100));

    if (!m_transform) return;
    // The mix of the channels, windowed; a shorter stretch is padded with silence before it.
    std::vector<float> in(kSize, 0.0f);
    // The silence goes first so that the newest samples fill the end of the window.
    const int64_t offset = kSize - count;
    for (int64_t i = 0; i < count; ++i) {
        float sum = 0;
        for (int c = 0; c < ch; ++c) sum += m_frames.samples[size_t(i * ch + c)];
        in[size_t(offset + i)] = sum / float(ch) * m_window[size_t(offset + i)];
    }
    // Real and imaginary parts are interleaved, one pair for each bin.
    std::vector<float> out(kSize + 2);  // kSize / 2 + 1 complex values
    m_transform(m_tx, out.data(), in.data(), sizeof(float));
    // The window's sum is kSize / 2; a sine's energy splits between its two mirrored bins.
    const float norm = 4.0f / kSize;
    m_spectrum.resize(kSize / 2 + 1);
    for (size_t k = 0; k < m_spectrum.size(); ++k) m_spectrum[k] = std::hypot(out[2 * k], out[2 * k + 1]) * norm;
}

std::vector<std::pair<float, float>> AudioGraphData::amplitudeColumns(int columns) const {
    std::vector<std::pair<float, float>> out;
    const int64_t frames = m_frames.frames();
    if (frames == 0 || columns <= 0) return out;
    out.reserve(size_t(columns));
    const int ch = m_frames.channels;
    for (int c = 0; c < columns; ++c) {
        const int64_t from = frames * c / columns;
        // Each column spans at least one frame, even when there are more columns than frames.
        // Because from is always below frames, the inner loop runs at least once and lo and hi are
        // always set. Example: 3 frames in 6 columns gives column 0 the span [0, 1).
        const int64_t to = std::max(from + 1, frames * (c + 1) / columns);
        float lo = 1, hi = -1;
        for (int64_t i = from * ch; i < std::min(to, frames) * ch; ++i) {
            lo = std::min(lo, m_frames.samples[size_t(i)]);
            hi = std::max(hi, m_frames.samples[size_t(i)]);
        }
        out.emplace_back(std::clamp(lo, -1.0f, 1.0f), std::clamp(hi, -1.0f, 1.0f));
    }
    return out;
}

std::vector<float> AudioGraphData::spectrumColumns(int columns) const {
    std::vector<float> out;
    if (m_spectrum.empty() || columns <= 0) return out;
    out.resize(size_t(columns), 0.0f);
    const double binHz = double(m_frames.rate) / kSize;
    const double top = m_frames.rate / 2.0;
    // At a low rate, low is capped at a quarter of the rate so that it stays below top.
    const double low = std::min(kLowestHz, top / 2);
    const int lastBin = int(m_spectrum.size()) - 1;
    for (int c = 0; c < columns; ++c) {
        // Example: with low 40, top 22050 and 10 columns, column 0 spans 40 Hz to about 75 Hz.
        const double fromHz = low * std::pow(top / low, double(c) / columns);
        const double toHz = low * std::pow(top / low, double(c + 1) / columns);
        // A band narrower than a bin takes the bin it lies in.
        const int first = std::clamp(int(std::floor(fromHz / binHz + 0.5)), 1, lastBin);
        const int last = std::clamp(int(std::floor(toHz / binHz + 0.5)), first, lastBin);
        float level = 0;
        for (int k = first; k <= last; ++k) level = std::max(level, m_spectrum[size_t(k)]);
        // The 1e-9 floor keeps log10 away from 0. Example: a level of 0.001 is -60 dB, which gives
        // a height of 1 - 60 / 72 ≈ 0.17.
        const double db = 20 * std::log10(std::max<double>(level, 1e-9));
        out[size_t(c)] = float(std::clamp(1 + db / kRangeDb, 0.0, 1.0));
    }
    return out;
}

}  // namespace controls::player
