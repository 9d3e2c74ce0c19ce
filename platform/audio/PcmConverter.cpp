/*
 * Converts interleaved PCM between two PcmFormats with libswresample. The constructor either marks
 * the converter as pass-through when both formats are equal or builds one resampler context from
 * each side's default channel layout, adding an explicit mix matrix where plainChannelMix gives
 * one. convert() and flush() both fill the one reused m_buffer through run(), so each result is
 * overwritten by the next call.
 */
#include "platform/audio/PcmConverter.h"

#include "platform/audio/ChannelMix.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstring>

namespace platform::audio {

namespace {

// S24 has no resampler format: it is made as S32 and packed afterwards.
AVSampleFormat avFormat(SampleType type) {
    switch (type) {
    case SampleType::U8: return AV_SAMPLE_FMT_U8;
    case SampleType::S16: return AV_SAMPLE_FMT_S16;
    case SampleType::S24:
    case SampleType::S32: return AV_SAMPLE_FMT_S32;
    case SampleType::Float: return AV_SAMPLE_FMT_FLT;
    }
    // Reached only for a value outside the enumeration.
    return AV_SAMPLE_FMT_S16;
}

}  // namespace

PcmConverter::PcmConverter(const PcmFormat& input, const PcmFormat& output) : m_input(input), m_output(output) {
    m_passThrough = input == output;
    // An S24 input gets no context, so m_swr stays null, isValid() is false and run() returns an
    // empty buffer.
    if (m_passThrough || input.type == SampleType::S24) return;
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, input.channels);
    av_channel_layout_default(&outLayout, output.channels);
    const std::vector<double> mix = plainChannelMix(input.channels, output.channels);
    // Any failing step frees the context and leaves m_swr null; the matrix must be set before
    // swr_init, and its stride is the input channel count, one column per input channel.
    if (swr_alloc_set_opts2(&m_swr, &outLayout, avFormat(output.type), output.rate, &inLayout, avFormat(input.type),
                            input.rate, 0, nullptr) < 0 ||
        (!mix.empty() && swr_set_matrix(m_swr, mix.data(), input.channels) < 0) || swr_init(m_swr) < 0)
        swr_free(&m_swr);
    // The layouts are released whether or not the context was built.
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
}

PcmConverter::~PcmConverter() { swr_free(&m_swr); }

const std::vector<uint8_t>& PcmConverter::run(const uint8_t* in, int frames) {
    m_buffer.clear();
    if (!m_swr) return m_buffer;
    // Upper bound on the output frames, including what the resampler holds from earlier calls;
    // zero or a negative error returns an empty buffer.
    const int capacity = swr_get_out_samples(m_swr, frames);
    if (capacity <= 0) return m_buffer;
    const bool packS24 = m_output.type == SampleType::S24;
    // Bytes per output frame as the resampler writes it: for S24 stereo each sample sits in a
    // 4-byte S32 slot, so 8 bytes a frame.
    const size_t madeBytes = size_t(packS24 ? 4 : m_output.bytesPerSample()) * m_output.channels;
    m_buffer.resize(static_cast<size_t>(capacity) * madeBytes);
    uint8_t* out = m_buffer.data();
    const int done = swr_convert(m_swr, &out, capacity, in ? &in : nullptr, frames);
    const size_t samples = done > 0 ? size_t(done) * m_output.channels : 0;
    // Packing goes forward and writes at i*3, never past the unread source at i*4+1, so in-place
    // moves lose nothing.
    if (packS24) {
        // The top three bytes of each 32-bit sample, packed in place.
        for (size_t i = 0; i < samples; ++i) std::memmove(m_buffer.data() + i * 3, m_buffer.data() + i * 4 + 1, 3);
    }
    // The final size is done frames × channels × bytesPerSample: 100 stereo S24 frames give 600
    // bytes; a negative error count leaves it empty.
    m_buffer.resize(samples * m_output.bytesPerSample());
    return m_buffer;
}

const std::vector<uint8_t>& PcmConverter::convert(const void* frames, int count) {
    if (m_passThrough) {
        const uint8_t* bytes = static_cast<const uint8_t*>(frames);
        // Copies count × frameBytes of input unchanged.
        m_buffer.assign(bytes, bytes + size_t(count) * m_input.frameBytes());
        return m_buffer;
    }
    return run(static_cast<const uint8_t*>(frames), count);
}

const std::vector<uint8_t>& PcmConverter::flush() {
    if (m_passThrough) {
        m_buffer.clear();
        return m_buffer;
    }
    // Null input with zero frames drains what the resampler kept.
    return run(nullptr, 0);
}

}  // namespace platform::audio
