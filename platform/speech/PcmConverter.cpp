/*
 * Turns the engine's mono 16-bit samples into the output format through libswresample, or copies
 * them unchanged when the output is already mono 16-bit at the input rate. Every call returns the
 * same member buffer, overwritten by the next call. A resampler that fails to set up leaves m_swr
 * null, which isValid reports and run answers with empty output. Feed blocks to convert, then call
 * flush once.
 */
#include "platform/speech/PcmConverter.h"

#include "platform/audio/ChannelMix.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstring>

namespace platform::speech {

PcmConverter::PcmConverter(int inputRate, const audio::PcmFormat& output) : m_inputRate(inputRate), m_output(output) {
    // For example, 22050 Hz in to 22050 Hz mono S16 copies; the same rate in stereo needs the
    // resampler.
    m_passThrough = output.rate == inputRate && output.channels == 1 && output.type == audio::SampleType::S16;
    if (m_passThrough) return;
    AVChannelLayout inLayout = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, output.channels);
    const AVSampleFormat outFormat = output.type == audio::SampleType::U8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    // Stereo carries the voice on both sides at its own level.
    const std::vector<double> mix = audio::plainChannelMix(1, output.channels);
    // Any failing step frees the context and leaves m_swr null. The matrix row stride is 1 because
    // there is one input channel; an empty mix keeps the resampler's own mixing.
    if (swr_alloc_set_opts2(&m_swr, &outLayout, outFormat, output.rate, &inLayout, AV_SAMPLE_FMT_S16, inputRate, 0,
                            nullptr) < 0 ||
        (!mix.empty() && swr_set_matrix(m_swr, mix.data(), 1) < 0) || swr_init(m_swr) < 0)
        swr_free(&m_swr);
    av_channel_layout_uninit(&outLayout);
}

PcmConverter::~PcmConverter() { swr_free(&m_swr); }

const std::vector<uint8_t>& PcmConverter::run(const uint8_t* in, int frames) {
    m_buffer.clear();
    if (!m_swr) return m_buffer;
    // An upper bound for the output frames, counting samples still held from earlier calls.
    const int capacity = swr_get_out_samples(m_swr, frames);
    if (capacity <= 0) return m_buffer;
    m_buffer.resize(static_cast<size_t>(capacity) * m_output.frameBytes());
    uint8_t* out = m_buffer.data();
    const int done = swr_convert(m_swr, &out, capacity, in ? &in : nullptr, frames);
    // swr_convert returns the frames written, or a negative error, which yields an empty result.
    m_buffer.resize(done > 0 ? static_cast<size_t>(done) * m_output.frameBytes() : 0);
    return m_buffer;
}

const std::vector<uint8_t>& PcmConverter::convert(const int16_t* samples, int frames) {
    if (m_passThrough) {
        // Two bytes per mono 16-bit frame.
        m_buffer.resize(static_cast<size_t>(frames) * 2);
        std::memcpy(m_buffer.data(), samples, m_buffer.size());
        return m_buffer;
    }
    return run(reinterpret_cast<const uint8_t*>(samples), frames);
}

const std::vector<uint8_t>& PcmConverter::flush() {
    if (m_passThrough) {
        m_buffer.clear();
        return m_buffer;
    }
    // A null input drains what the resampler still holds.
    return run(nullptr, 0);
}

}  // namespace platform::speech
