#include "controls/converter/AudioDecoder.h"

#include "controls/converter/FfmpegUtil.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace converter {

namespace {

// A WAV whose data chunk announces more bytes than the file holds was cut short; FFmpeg
// quietly plays what is there, so look at the header ourselves.
bool wavHeaderPromisesMore(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 fileSize = f.size();
    QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
    qint64 pos = 12;
    while (pos + 8 <= fileSize) {
        f.seek(pos);
        QByteArray ch = f.read(8);
        if (ch.size() < 8) return false;
        const auto* p = reinterpret_cast<const uchar*>(ch.constData());
        const quint32 size = p[4] | (p[5] << 8) | (p[6] << 16) | (quint32(p[7]) << 24);
        if (ch.startsWith("data")) {
            // 0 and all-ones are the placeholders of writers that stream without seeking back.
            if (size == 0 || size == 0xFFFFFFFFu || size == 0x7FFFFFFFu) return false;
            return qint64(size) > fileSize - (pos + 8);
        }
        pos += 8 + qint64(size) + (size & 1);
    }
    return false;
}

QString tagValue(AVDictionary* primary, AVDictionary* secondary, std::initializer_list<const char*> keys) {
    for (AVDictionary* dict : {primary, secondary}) {
        if (!dict) continue;
        for (const char* key : keys)
            if (AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0)) return QString::fromUtf8(e->value).trimmed();
    }
    return {};
}

}  // namespace

struct AudioDecoder::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    QString path;
    bool decodedBefore = false;

    ~Impl() {
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }
};

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::isOpen() const { return d != nullptr; }
void AudioDecoder::close() { d.reset(); }

bool AudioDecoder::open(const QString& path) {
    initFfmpegLogging();
    close();
    m_error.clear();
    const QFileInfo fi(path);
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file was given.");
        return false;
    }
    if (!fi.exists()) {
        m_error = QStringLiteral("the file does not exist.");
        return false;
    }
    if (fi.isDir()) {
        m_error = QStringLiteral("it is a folder, not a file.");
        return false;
    }
    if (!fi.isReadable()) {
        m_error = QStringLiteral("the file cannot be read (permission denied).");
        return false;
    }
    if (fi.size() == 0) {
        m_error = QStringLiteral("the file is empty.");
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    int r = avformat_open_input(&impl->fmt, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (r < 0) {
        m_error = QStringLiteral("the file is not in an audio format that can be read (%1).").arg(avErrorText(r));
        return false;
    }
    r = avformat_find_stream_info(impl->fmt, nullptr);
    if (r < 0) {
        m_error = QStringLiteral("the file is damaged or not in a readable format (%1).").arg(avErrorText(r));
        return false;
    }
    const AVCodec* dec = nullptr;
    const int index = av_find_best_stream(impl->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) {
        m_error = QStringLiteral("the file has no audio stream.");
        return false;
    }
    if (index < 0 || !dec) {
        m_error = QStringLiteral("the file's audio cannot be decoded (no decoder for it).");
        return false;
    }
    impl->stream = impl->fmt->streams[index];
    for (unsigned i = 0; i < impl->fmt->nb_streams; ++i)
        if (int(i) != index) impl->fmt->streams[i]->discard = AVDISCARD_ALL;
    impl->codec = avcodec_alloc_context3(dec);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, impl->stream->codecpar) < 0) {
        m_error = QStringLiteral("the decoder cannot be set up.");
        return false;
    }
    impl->codec->pkt_timebase = impl->stream->time_base;
    r = avcodec_open2(impl->codec, dec, nullptr);
    if (r < 0) {
        m_error = QStringLiteral("the file's audio cannot be decoded (%1).").arg(avErrorText(r));
        return false;
    }
    if (impl->codec->sample_rate <= 0 || impl->codec->ch_layout.nb_channels <= 0) {
        m_error = QStringLiteral("the file's audio format is incomplete (no sample rate or channels).");
        return false;
    }
    d = std::move(impl);
    return true;
}

PcmFormat AudioDecoder::sourceFormat() const {
    if (!d) return {};
    return {d->codec->sample_rate, d->codec->ch_layout.nb_channels, fromAvFormat(d->codec->sample_fmt)};
}

int AudioDecoder::bitsPerSample() const {
    if (!d) return 0;
    const AVCodecParameters* par = d->stream->codecpar;
    if (par->bits_per_raw_sample > 0) return par->bits_per_raw_sample;
    const int pcmBits = av_get_exact_bits_per_sample(par->codec_id);
    const AVCodecDescriptor* desc = avcodec_descriptor_get(par->codec_id);
    if (desc && (desc->props & AV_CODEC_PROP_LOSSLESS) && pcmBits >= 8) return pcmBits;
    return 16;
}

int64_t AudioDecoder::durationMs() const {
    if (!d) return 0;
    if (d->fmt->duration != AV_NOPTS_VALUE && d->fmt->duration > 0) return d->fmt->duration / 1000;
    if (d->stream->duration != AV_NOPTS_VALUE && d->stream->duration > 0)
        return av_rescale_q(d->stream->duration, d->stream->time_base, AVRational{1, 1000});
    return 0;
}

int64_t AudioDecoder::totalFrames() const {
    if (!d) return -1;
    const int rate = d->codec->sample_rate;
    if (d->stream->duration != AV_NOPTS_VALUE && d->stream->duration > 0)
        return av_rescale_q(d->stream->duration, d->stream->time_base, AVRational{1, rate});
    if (d->fmt->duration != AV_NOPTS_VALUE && d->fmt->duration > 0)
        return av_rescale_q(d->fmt->duration, AV_TIME_BASE_Q, AVRational{1, rate});
    return -1;
}

AudioTags AudioDecoder::tags() const {
    AudioTags t;
    if (!d) return t;
    AVDictionary* a = d->fmt->metadata;
    AVDictionary* b = d->stream->metadata;
    t.title = tagValue(a, b, {"title"});
    t.artist = tagValue(a, b, {"artist", "album_artist"});
    t.album = tagValue(a, b, {"album"});
    t.year = tagValue(a, b, {"date", "year"});
    t.comment = tagValue(a, b, {"comment", "description"});
    t.genre = tagValue(a, b, {"genre"});
    t.track = tagValue(a, b, {"track", "tracknumber"});
    return t;
}

AudioTags readTags(const QString& path, bool* ok) {
    AudioDecoder dec;
    const bool opened = dec.open(path);
    if (ok) *ok = opened;
    return opened ? dec.tags() : AudioTags{};
}

bool AudioDecoder::decode(const PcmFormat& out, int64_t startFrame, int64_t frameCount, const Sink& sink,
                          const std::function<void(int64_t)>& progress) {
    m_error.clear();
    if (!d) {
        m_error = QStringLiteral("the file is not open.");
        return false;
    }
    if (d->fmt->iformat && qstrcmp(d->fmt->iformat->name, "wav") == 0 && wavHeaderPromisesMore(d->path)) {
        m_error = QStringLiteral("the file is truncated: its header announces more audio than it holds.");
        return false;
    }
    AVFormatContext* fmt = d->fmt;
    AVCodecContext* codec = d->codec;
    AVStream* st = d->stream;
    const int rate = codec->sample_rate;
    startFrame = std::max<int64_t>(0, startFrame);
    const int64_t endFrame = frameCount < 0 ? INT64_MAX : startFrame + frameCount;
    const int64_t streamStart = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;

    auto seekTo = [&](int64_t frame) {
        const int64_t ts = av_rescale_q(frame, AVRational{1, rate}, st->time_base) + streamStart;
        const int r = avformat_seek_file(fmt, st->index, INT64_MIN, ts, ts, 0);
        avcodec_flush_buffers(codec);
        return r >= 0;
    };

    // Position (in source frames) of the next decoded sample; -1 until a time stamp anchors it.
    int64_t next = 0;
    bool anchored = true;
    bool reseekedFromStart = false;
    int unplaced = 0;
    if (startFrame > 0) {
        // Seek a second early: decoders with a bit reservoir need a few packets to settle.
        const int64_t target = startFrame - rate;
        if (target > 0 && seekTo(target)) {
            anchored = false;
            next = -1;
        } else if (d->decodedBefore) {
            seekTo(0);
        }
    } else if (d->decodedBefore) {
        seekTo(0);
    }
    d->decodedBefore = true;

    const AVSampleFormat outFmt = toAvFormat(out.type);
    const int outBpf = out.frameBytes();
    SwrContext* swr = nullptr;
    int swrInFmt = -1, swrInRate = 0, swrInChannels = 0;
    std::vector<uint8_t> buffer;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = true, stopped = false, finished = false;
    int64_t produced = 0;  // source frames handed on
    int errorsInRow = 0;

    auto emitConverted = [&](const uint8_t* const* in, int inSamples) -> bool {
        const int want = swr_get_out_samples(swr, inSamples);
        if (want <= 0) return true;
        if (buffer.size() < size_t(want) * outBpf) buffer.resize(size_t(want) * outBpf);
        uint8_t* outPtr = buffer.data();
        const int got = swr_convert(swr, &outPtr, want, const_cast<const uint8_t**>(in), inSamples);
        if (got < 0) {
            m_error = QStringLiteral("the audio cannot be converted (%1).").arg(avErrorText(got));
            ok = false;
            return false;
        }
        if (got > 0 && !sink(buffer.data(), got)) {
            stopped = true;
            return false;
        }
        return true;
    };

    auto handleFrame = [&]() -> bool {
        if (!anchored) {
            const int64_t ts = frame->best_effort_timestamp;
            if (ts == AV_NOPTS_VALUE) {
                // Wait for a frame that says where it is; a stream that never does is decoded
                // from its start and counted.
                if (++unplaced > 64) {
                    seekTo(0);
                    next = 0;
                    anchored = reseekedFromStart = true;
                }
                return true;
            }
            next = av_rescale_q(ts - streamStart, st->time_base, AVRational{1, rate});
            anchored = true;
            if (next > startFrame && !reseekedFromStart) {
                // The seek landed past the start: decode from the beginning instead.
                reseekedFromStart = true;
                seekTo(0);
                next = 0;
                return true;
            }
        }
        const int64_t frameStart = next;
        const int n = frame->nb_samples;
        next += n;
        if (next <= startFrame) return true;
        if (frameStart >= endFrame) {
            finished = true;
            return false;
        }
        const int64_t skip = std::max<int64_t>(0, startFrame - frameStart);
        const int64_t take = std::min<int64_t>(next, endFrame) - (frameStart + skip);
        const int channels = frame->ch_layout.nb_channels;
        const auto inFmt = static_cast<AVSampleFormat>(frame->format);
        const int bps = av_get_bytes_per_sample(inFmt);
        const bool planar = av_sample_fmt_is_planar(inFmt) && channels > 1;
        if (av_get_packed_sample_fmt(inFmt) == outFmt && !planar && frame->sample_rate == out.rate &&
            channels == out.channels && !swr) {
            if (!sink(frame->extended_data[0] + skip * bps * channels, take)) {
                stopped = true;
                return false;
            }
        } else {
            if (!swr || swrInFmt != frame->format || swrInRate != frame->sample_rate || swrInChannels != channels) {
                if (swr) {
                    // Drain what the old set-up holds before the format changes.
                    if (!emitConverted(nullptr, 0)) return false;
                    swr_free(&swr);
                }
                AVChannelLayout inLayout{}, outLayout{};
                if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default(&inLayout, channels);
                else
                    av_channel_layout_copy(&inLayout, &frame->ch_layout);
                av_channel_layout_default(&outLayout, out.channels);
                int r = swr_alloc_set_opts2(&swr, &outLayout, outFmt, out.rate, &inLayout, inFmt,
                                            frame->sample_rate, 0, nullptr);
                av_channel_layout_uninit(&inLayout);
                av_channel_layout_uninit(&outLayout);
                // A mono source goes to both sides at full level.
                if (r >= 0 && channels == 1) av_opt_set_double(swr, "center_mix_level", 1.0, 0);
                if (r < 0 || (r = swr_init(swr)) < 0) {
                    m_error = QStringLiteral("the audio cannot be converted (%1).").arg(avErrorText(r));
                    ok = false;
                    return false;
                }
                swrInFmt = frame->format;
                swrInRate = frame->sample_rate;
                swrInChannels = channels;
            }
            const uint8_t* in[AV_NUM_DATA_POINTERS] = {};
            const int planes = planar ? channels : 1;
            for (int p = 0; p < planes && p < AV_NUM_DATA_POINTERS; ++p)
                in[p] = frame->extended_data[p] + skip * bps * (planar ? 1 : channels);
            if (!emitConverted(in, int(take))) return false;
        }
        produced += take;
        if (progress) progress(produced);
        if (next >= endFrame) {
            finished = true;
            return false;
        }
        return true;
    };

    auto receiveAll = [&]() -> bool {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) {
                if (++errorsInRow > 100) {
                    m_error = QStringLiteral("the file is damaged (%1).").arg(avErrorText(r));
                    ok = false;
                    return false;
                }
                continue;
            }
            errorsInRow = 0;
            const bool more = handleFrame();
            av_frame_unref(frame);
            if (!more) return false;
        }
    };

    bool eof = false;
    while (ok && !stopped && !finished) {
        int r = av_read_frame(fmt, pkt);
        if (r == AVERROR_EOF) {
            eof = true;
            break;
        }
        if (r < 0) {
            m_error = QStringLiteral("the file cannot be read to its end (%1).").arg(avErrorText(r));
            ok = false;
            break;
        }
        if (pkt->stream_index != st->index) {
            av_packet_unref(pkt);
            continue;
        }
        r = avcodec_send_packet(codec, pkt);
        av_packet_unref(pkt);
        if (r < 0 && r != AVERROR(EAGAIN)) {
            if (++errorsInRow > 100) {
                m_error = QStringLiteral("the file is damaged (%1).").arg(avErrorText(r));
                ok = false;
            }
            continue;
        }
        receiveAll();
    }
    if (ok && !stopped && eof) {
        avcodec_send_packet(codec, nullptr);
        receiveAll();
    }
    if (ok && !stopped && swr) emitConverted(nullptr, 0);
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    if (stopped) {
        if (m_error.isEmpty()) m_error = QStringLiteral("the conversion was stopped.");
        return false;
    }
    if (!ok) return false;
    if (produced == 0) {
        m_error = startFrame > 0 ? QStringLiteral("the range starts after the end of the audio.")
                                 : QStringLiteral("the file holds no audio that can be decoded.");
        return false;
    }
    if (!finished) {
        // Ran out of data: compare with the length the file's header announces.
        const int64_t declared = fmt->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE ? totalFrames() : -1;
        const int64_t expectedEnd = std::min(declared, endFrame);
        const int64_t tolerance = std::max<int64_t>(rate / 10, expectedEnd / 200);
        if (declared > 0 && next + tolerance < expectedEnd) {
            m_error = QStringLiteral("the file is truncated: it ends after %1 of the %2 seconds it announces.")
                          .arg(double(next) / rate, 0, 'f', 1)
                          .arg(double(declared) / rate, 0, 'f', 1);
            return false;
        }
    }
    return true;
}

}  // namespace converter
