/*
 * Drives an FFmpeg codec and muxer behind the AudioEncoder calls, in the order open, write any
 * number of times, then finish. open builds the container, stream and codec context from the
 * target and the format inputFormat chose, writes the header and feeds any priming silence. write
 * cuts interleaved frames into whole codec frames, keeping the rest in Impl::pending; encodeFrame
 * hands one frame to the codec and drain moves finished packets to the muxer. finish encodes the
 * last partial frame, flushes the codec and writes the trailer.
 */
#include "controls/converter/FfmpegEncoder.h"

#include "controls/converter/FfmpegUtil.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace converter {

struct FfmpegEncoder::Impl {
    AVFormatContext* oc = nullptr;
    AVCodecContext* ctx = nullptr;
    AVStream* st = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    PcmFormat format;
    // Samples per codec frame; 4096 when the codec reports no frame size.
    int frameSize = 0;
    bool smallLastFrame = false;
    std::vector<uint8_t> pending;  // packed samples not yet a whole codec frame
    // Counted in samples, which with a time base of 1/rate is the presentation time.
    int64_t pts = 0;
    // The priming silence goes through write() and is counted here too.
    int64_t fed = 0;  // samples handed to write(), without the last block's filling
    bool headerWritten = false;

    // The I/O context is closed first because freeing the format context does not close it; the
    // free calls accept null, so an open that stopped halfway is torn down as well.
    ~Impl() {
        if (oc && oc->pb) avio_closep(&oc->pb);
        avformat_free_context(oc);
        avcodec_free_context(&ctx);
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
};

FfmpegEncoder::FfmpegEncoder(const FfmpegTarget& target) : m_target(target) {}
FfmpegEncoder::~FfmpegEncoder() = default;

namespace {

// The codec's first listed sample format, or signed 16-bit when it lists none.
AVSampleFormat encoderSampleFormat(const AVCodec* codec) {
    return codec && codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// Splits interleaved samples of one width into one plane per channel: with two channels, L0 R0 L1
// R1 becomes L0 L1 and R0 R1.
template <typename T>
void deinterleave(const T* in, uint8_t** planes, int channels, int samples) {
    for (int c = 0; c < channels; ++c) {
        T* out = reinterpret_cast<T*>(planes[c]);
        const T* src = in + c;
        for (int i = 0; i < samples; ++i, src += channels) out[i] = *src;
    }
}

}  // namespace

// The source format is not used: the target's rate and channels with the codec's sample format are
// asked for; when the rate differs, runConversion does not pass on its expected count.
PcmFormat FfmpegEncoder::inputFormat(const PcmFormat&) const {
    const AVCodec* codec = avcodec_find_encoder(static_cast<AVCodecID>(m_target.codecId));
    return {m_target.sampleRate, m_target.channels, fromAvFormat(encoderSampleFormat(codec))};
}

bool FfmpegEncoder::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    initFfmpegLogging();
    d = std::make_unique<Impl>();
    d->format = format;
    const AVCodec* codec = avcodec_find_encoder(static_cast<AVCodecID>(m_target.codecId));
    if (!codec) return fail(QStringLiteral("the encoder for this format is not available."));
    const QByteArray file = QFile::encodeName(path);
    int r = avformat_alloc_output_context2(&d->oc, nullptr, m_target.muxer, file.constData());
    if (r < 0) return fail(QStringLiteral("the container cannot be set up (%1).").arg(avErrorText(r)));
    d->st = avformat_new_stream(d->oc, nullptr);
    d->ctx = avcodec_alloc_context3(codec);
    if (!d->st || !d->ctx) return fail(QStringLiteral("out of memory."));
    d->ctx->sample_rate = format.rate;
    d->ctx->sample_fmt = encoderSampleFormat(codec);
    av_channel_layout_default(&d->ctx->ch_layout, format.channels);
    d->ctx->time_base = AVRational{1, format.rate};
    if (m_target.bitRate > 0) d->ctx->bit_rate = m_target.bitRate;
    // Rates other than the codec's home rate are what the compressed-WAV formats list offers.
    d->ctx->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    if (d->oc->oformat->flags & AVFMT_GLOBALHEADER) d->ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(d->ctx, codec, nullptr);
    if (r < 0) return fail(QStringLiteral("the encoder refuses this format (%1).").arg(avErrorText(r)));
    // For example a rate of 8000, blocks of 65 bytes and 320 samples give 8000 * 65 / 320 = 1625
    // bytes, times 8 = 13000 bits a second.
    if (m_target.bitRate <= 0 && d->ctx->block_align > 0 && d->ctx->frame_size > 0) {
        // A block codec's byte rate is that of its blocks. The ADPCM and GSM encoders leave
        // FFmpeg's default in place, which the wave header would state as 16,000 bytes a second
        // whatever the format, and which makes readers misjudge the file's length.
        d->ctx->bit_rate = int64_t(format.rate) * d->ctx->block_align / d->ctx->frame_size * 8;
    }
    r = avcodec_parameters_from_context(d->st->codecpar, d->ctx);
    if (r < 0) return fail(QStringLiteral("the container cannot be set up (%1).").arg(avErrorText(r)));
    d->st->time_base = d->ctx->time_base;
    d->frameSize = d->ctx->frame_size > 0 ? d->ctx->frame_size : 4096;
    // Such codecs take a short last frame as it is; the others get it filled with silence in
    // finish.
    d->smallLastFrame = (codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
    if (m_target.asf && d->ctx->block_align > 0) {
        // Whole codec blocks per ASF packet: a packet size that does not fit them pads every
        // packet and the file ends far above the bitrate asked for.
        const int perBlock = d->ctx->block_align + 17;
        // At least one block per packet even when a block exceeds 3200 bytes: for a block_align of
        // 743, perBlock is 760, blocks is 4 and the packet size 3052.
        const int blocks = std::max(1, 3200 / perBlock);
        av_opt_set_int(d->oc->priv_data, "packet_size", int64_t(blocks) * perBlock + 12, 0);
    }
    const std::pair<const char*, const QString*> meta[] = {
        {"title", &tags.title},     {"artist", &tags.artist}, {"album", &tags.album}, {"date", &tags.year},
        {"comment", &tags.comment}, {"genre", &tags.genre},   {"track", &tags.track},
    };
    for (const auto& [key, value] : meta)
        if (!value->isEmpty()) av_dict_set(&d->oc->metadata, key, value->toUtf8().constData(), 0);
    r = avio_open(&d->oc->pb, file.constData(), AVIO_FLAG_WRITE);
    if (r < 0) return fail(QStringLiteral("the file cannot be created (%1).").arg(avErrorText(r)));
    r = avformat_write_header(d->oc, nullptr);
    if (r < 0) return fail(QStringLiteral("the file header cannot be written (%1).").arg(avErrorText(r)));
    d->headerWritten = true;
    d->frame = av_frame_alloc();
    d->pkt = av_packet_alloc();
    if (!d->frame || !d->pkt) return fail(QStringLiteral("out of memory."));
    // Priming goes through write, so it is buffered and counted like audio; 0x80 is the silent
    // midpoint of unsigned 8-bit samples, 0 that of the signed and float ones.
    if (m_target.primingSamples > 0) {
        const std::vector<uint8_t> silence(size_t(m_target.primingSamples) * format.frameBytes(),
                                           format.type == SampleType::U8 ? 0x80 : 0);
        return write(silence.data(), m_target.primingSamples);
    }
    return true;
}

bool FfmpegEncoder::encodeFrame(const uint8_t* data, int samples) {
    AVFrame* f = d->frame;
    f->nb_samples = samples;
    f->format = d->ctx->sample_fmt;
    f->sample_rate = d->ctx->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &d->ctx->ch_layout);
    // A fresh buffer for each frame, released by av_frame_unref once the frame is sent.
    int r = av_frame_get_buffer(f, 0);
    if (r < 0) return fail(QStringLiteral("out of memory."));
    const int channels = d->format.channels;
    const int bps = d->format.bytesPerSample();
    // Mono data is laid out the same planar or packed, so it is copied in one piece like packed
    // data.
    if (av_sample_fmt_is_planar(static_cast<AVSampleFormat>(f->format)) && channels > 1) {
        if (bps == 4)
            deinterleave(reinterpret_cast<const uint32_t*>(data), f->extended_data, channels, samples);
        else if (bps == 2)
            deinterleave(reinterpret_cast<const uint16_t*>(data), f->extended_data, channels, samples);
        else
            deinterleave(data, f->extended_data, channels, samples);
    } else {
        std::memcpy(f->extended_data[0], data, size_t(samples) * bps * channels);
    }
    f->pts = d->pts;
    d->pts += samples;
    r = avcodec_send_frame(d->ctx, f);
    av_frame_unref(f);
    if (r < 0) return fail(QStringLiteral("the encoder failed (%1).").arg(avErrorText(r)));
    return drain();
}

bool FfmpegEncoder::drain() {
    for (;;) {
        int r = avcodec_receive_packet(d->ctx, d->pkt);
        // EAGAIN means the codec needs more input and EOF that it has been fully flushed; both end
        // this round without error.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return fail(QStringLiteral("the encoder failed (%1).").arg(avErrorText(r)));
        d->pkt->stream_index = d->st->index;
        // The last packet is cut to end at the samples fed, so the padding silence is not counted:
        // with 1000 samples fed, a packet at pts 768 with duration 256 gets duration 232.
        if (m_target.countFedSamples && d->pkt->pts != AV_NOPTS_VALUE && d->pkt->duration > d->fed - d->pkt->pts)
            d->pkt->duration = std::max<int64_t>(0, d->fed - d->pkt->pts);
        av_packet_rescale_ts(d->pkt, d->ctx->time_base, d->st->time_base);
        r = av_write_frame(d->oc, d->pkt);
        av_packet_unref(d->pkt);
        if (r < 0) return fail(QStringLiteral("the file cannot be written (%1).").arg(avErrorText(r)));
    }
}

// With frameSize 1024 and 1000 frames pending, writing 100 frames takes 24 to complete and encode
// the pending frame, then keeps the other 76 as pending; all counts here are in bytes.
bool FfmpegEncoder::write(const void* frames, int64_t frameCount) {
    const int bpf = d->format.frameBytes();
    const auto* in = static_cast<const uint8_t*>(frames);
    const size_t frameBytes = size_t(d->frameSize) * bpf;
    size_t bytes = size_t(frameCount) * bpf;
    d->fed += frameCount;
    if (!d->pending.empty()) {
        const size_t take = std::min(bytes, frameBytes - d->pending.size());
        d->pending.insert(d->pending.end(), in, in + take);
        in += take;
        bytes -= take;
        if (d->pending.size() < frameBytes) return true;
        if (!encodeFrame(d->pending.data(), d->frameSize)) return false;
        d->pending.clear();
    }
    while (bytes >= frameBytes) {
        if (!encodeFrame(in, d->frameSize)) return false;
        in += frameBytes;
        bytes -= frameBytes;
    }
    // assign replaces the pending data, which is empty at this point: it was either encoded and
    // cleared, or empty on entry.
    d->pending.assign(in, in + bytes);
    return true;
}

// The short last frame is sent, then a null frame puts the codec in flush mode, drain writes what
// it held back, and the trailer completes the container before the file is closed.
bool FfmpegEncoder::finish() {
    if (!d->pending.empty()) {
        const int bpf = d->format.frameBytes();
        int samples = int(d->pending.size() / bpf);
        if (!d->smallLastFrame) {
            // Codecs of fixed block size get the last block filled with silence.
            const uint8_t silence = d->format.type == SampleType::U8 ? 0x80 : 0;
            d->pending.resize(size_t(d->frameSize) * bpf, silence);
            samples = d->frameSize;
        }
        if (!encodeFrame(d->pending.data(), samples)) return false;
        d->pending.clear();
    }
    int r = avcodec_send_frame(d->ctx, nullptr);
    if (r < 0 && r != AVERROR_EOF) return fail(QStringLiteral("the encoder failed (%1).").arg(avErrorText(r)));
    if (!drain()) return false;
    r = av_write_trailer(d->oc);
    if (r < 0) return fail(QStringLiteral("the file cannot be written (%1).").arg(avErrorText(r)));
    // avio_closep sets pb to null, so ~Impl does not close it a second time.
    r = avio_closep(&d->oc->pb);
    if (r < 0) return fail(QStringLiteral("the file cannot be written (%1).").arg(avErrorText(r)));
    return true;
}

// Built once, on first use, and both codecs share one format list, so an lFormat index means the
// same format under either; the row {128, 44100, 2} becomes "128 kbps, 44.100 kHz, Stereo" at
// 128000 bits a second.
const QList<WmaCodec>& wmaCodecs() {
    static const QList<WmaCodec> codecs = [] {
        // 128 kbps first: the first format is the one a fresh setup picks.
        const int table[][3] = {
            {128, 44100, 2}, {320, 44100, 2}, {256, 44100, 2}, {192, 44100, 2}, {160, 44100, 2}, {96, 44100, 2},
            {80, 44100, 2},  {64, 44100, 2},  {48, 44100, 2},  {32, 44100, 2},  {192, 48000, 2}, {128, 48000, 2},
            {64, 44100, 1},  {48, 44100, 1},  {32, 44100, 1},  {48, 32000, 2},  {32, 32000, 1},  {32, 22050, 2},
            {32, 22050, 1},  {24, 22050, 1},  {24, 16000, 1},  {24, 8000, 1},
        };
        QList<WmaFormat> formats;
        for (const auto& row : table)
            formats.append({QStringLiteral("%1 kbps, %2 kHz, %3")
                                .arg(row[0])
                                .arg(QString::number(row[1] / 1000.0, 'f', 3))
                                .arg(row[2] == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo")),
                            row[0] * 1000, row[1], row[2]});
        return QList<WmaCodec>{{QStringLiteral("Windows Media Audio 2"), AV_CODEC_ID_WMAV2, formats},
                               {QStringLiteral("Windows Media Audio 1"), AV_CODEC_ID_WMAV1, formats}};
    }();
    return codecs;
}

QString checkWmaParams(const WmaFormatParams& p) {
    const auto& codecs = wmaCodecs();
    // Both indexes are checked against the lists, so wmaTarget can index them directly once this
    // returns empty.
    if (p.lCodec < 0 || p.lCodec >= codecs.size())
        return QStringLiteral("the WMA codec %1 is out of range (0 to %2).").arg(p.lCodec).arg(codecs.size() - 1);
    const auto& formats = codecs[p.lCodec].formats;
    if (p.lFormat < 0 || p.lFormat >= formats.size())
        return QStringLiteral("the WMA format %1 is out of range (0 to %2).").arg(p.lFormat).arg(formats.size() - 1);
    return {};
}

// Indexes without checks: createEncoder calls it only after checkSettings has passed the same
// record through checkWmaParams.
FfmpegTarget wmaTarget(const WmaFormatParams& p) {
    const WmaCodec& codec = wmaCodecs()[p.lCodec];
    const WmaFormat& f = codec.formats[p.lFormat];
    // WMA decoders drop the first 2048-sample block: prime it with silence so that the
    // audio comes back whole and in place.
    return {codec.codecId, "asf", f.sampleRate, f.channels, f.bitRate, true, 2048};
}

}  // namespace converter
