#include "controls/converter/AudioDecoder.h"

#include "controls/converter/FfmpegUtil.h"
#include "platform/audio/ChannelMix.h"
#include "platform/audio/RiffWave.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace converter {

namespace {

// Float samples made finite and held within full scale: encoders assume no more (LAME stops
// the process on a NaN).
template <class T>
void clampToFullScale(T* s, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        const T v = s[i];
        s[i] = v != v ? T(0) : v < T(-1) ? T(-1) : v > T(1) ? T(1) : v;
    }
}

template <class T>
void clearLowBits(T* s, int64_t n, int bits) {
    const T mask = T(~((uint32_t(1) << bits) - 1));
    for (int64_t i = 0; i < n; ++i) s[i] &= mask;
}

// A WAVE_FORMAT_EXTENSIBLE file of integer samples in containers wider than the samples:
// FFmpeg 5 takes 24 valid bits in 32-bit containers for floating point. Read the containers as
// the integers they are; returns the decoder for them and sets how many low bits of each decoded
// sample lie below the valid ones and the file's length in frames (FFmpeg's own guess took the
// containers for 3 bytes), or returns nullptr where FFmpeg's reading stands.
const AVCodec* integerContainerDecoder(const QString& path, AVCodecParameters* par, int* lowBits, int64_t* frames) {
    QFile f(path);
    platform::audio::WaveFileFormat wave;
    if (!f.open(QIODevice::ReadOnly) || !platform::audio::readWaveFileFormat(f, &wave)) return nullptr;
    const platform::audio::WAVEFORMATEX& w = wave.format;
    const int container = w.wBitsPerSample;
    const int valid = wave.validBitsPerSample;
    if (w.wFormatTag != platform::audio::kWaveFormatExtensible || wave.subFormatTag != 1 || valid <= 0 ||
        valid >= container || w.nChannels == 0 || w.nBlockAlign != w.nChannels * container / 8)
        return nullptr;
    const AVCodecID id = container == 16   ? AV_CODEC_ID_PCM_S16LE
                         : container == 24 ? AV_CODEC_ID_PCM_S24LE
                         : container == 32 ? AV_CODEC_ID_PCM_S32LE
                                           : AV_CODEC_ID_NONE;
    const AVCodec* dec = avcodec_find_decoder(id);
    if (!dec) return nullptr;
    par->codec_id = id;
    par->bits_per_coded_sample = container;
    par->bits_per_raw_sample = valid;
    *lowBits = (container == 16 ? 16 : 32) - valid;  // 24-bit containers decode into 32 bits
    *frames = wave.dataBytes / w.nBlockAlign;
    return dec;
}

// A WAV whose data chunk announces more bytes than the file holds was cut short; FFmpeg
// quietly plays what is there.
bool wavHeaderPromisesMore(const QString& path) {
    QFile f(path);
    platform::audio::WaveFileFormat wave;
    if (!f.open(QIODevice::ReadOnly) || !platform::audio::readWaveFileFormat(f, &wave)) return false;
    // 0 and all-ones are the placeholders of writers that stream without seeking back.
    const quint32 size = wave.dataChunkSize;
    if (size == 0 || size == 0xFFFFFFFFu || size == 0x7FFFFFFFu) return false;
    return qint64(size) > wave.dataBytes;
}

// A regular file read through one descriptor: the demuxer's first bytes and FFmpeg's reads take
// no further opening or stat of the file.
class FileSource final : public PcmSource {
public:
    FileSource(int fd, int64_t size) : m_fd(fd), m_size(size) {}
    ~FileSource() override { ::close(m_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    int64_t size() const override { return m_size; }
    int64_t read(int64_t position, uint8_t* data, int64_t count) override {
        for (;;) {
            const ssize_t n = ::pread(m_fd, data, size_t(count), off_t(position));
            if (n >= 0 || errno != EINTR) return n;
        }
    }

private:
    int m_fd;
    int64_t m_size;
};

// The regular, non-empty file at `name` opened for reading; null for anything else, which the
// checks by path then describe.
std::unique_ptr<FileSource> openRegularFile(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, int64_t(st.st_size));
}

// The demuxer that a WAV or MP3 file's name and first bytes agree on; nullptr where FFmpeg's
// probing decides (any other name, or bytes that do not match it).
const AVInputFormat* demuxerByName(const QString& path, PcmSource& file) {
    const bool wav = path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
    const bool mp3 = path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
    if (!wav && !mp3) return nullptr;
    // Looked up once: the lookup walks every demuxer by name.
    static const AVInputFormat* const wavDemuxer = av_find_input_format("wav");
    static const AVInputFormat* const mp3Demuxer = av_find_input_format("mp3");
    uint8_t head[12] = {};
    const int64_t got = file.read(0, head, sizeof head);
    if (wav) return got == 12 && memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0 ? wavDemuxer : nullptr;
    // An ID3v2 tag, then the first frame's header: the sync and Layer III.
    int64_t frameAt = 0;
    if (got >= 10 && memcmp(head, "ID3", 3) == 0) {
        if ((head[6] | head[7] | head[8] | head[9]) & 0x80) return nullptr;
        frameAt = 10 + ((uint32_t(head[6]) << 21) | (uint32_t(head[7]) << 14) | (uint32_t(head[8]) << 7) | head[9]) +
                  ((head[5] & 0x10) ? 10 : 0);
    }
    uint8_t sync[2] = {};
    const int64_t syncBytes = frameAt == 0 ? std::min<int64_t>(got, 2) : file.read(frameAt, sync, 2);
    if (frameAt == 0) memcpy(sync, head, 2);
    if (syncBytes < 2 || sync[0] != 0xFF || (sync[1] & 0xE6) != 0xE2) return nullptr;
    return mp3Demuxer;
}

std::atomic<PcmSourceResolver> g_pcmSources{nullptr};

struct AvioFree {
    void operator()(AVIOContext* p) const {
        av_freep(&p->buffer);
        avio_context_free(&p);
    }
};

// FFmpeg's reads of a PcmSource.
struct SourceReader {
    std::unique_ptr<PcmSource> source;
    int64_t position = 0;

    static int read(void* opaque, uint8_t* data, int size) {
        auto* r = static_cast<SourceReader*>(opaque);
        const int64_t n = r->source->read(r->position, data, size);
        if (n < 0) return AVERROR(EIO);
        if (n == 0) return AVERROR_EOF;
        r->position += n;
        return int(n);
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* r = static_cast<SourceReader*>(opaque);
        const int64_t size = r->source->size();
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: break;
        case SEEK_CUR: offset += r->position; break;
        case SEEK_END: offset += size; break;
        default: return -1;
        }
        if (offset < 0) return -1;
        r->position = offset;
        return offset;
    }
};

// What reading a file and reading its facts share: the checks, the file opened by its demuxer
// and its audio stream found, with a decoder for it. `quick` tries the demuxer that the name and
// first bytes agree on before probing every format, and leaves out FFmpeg's stream analysis
// where the header already gave the length.
struct OpenedInput {
    // A source without a file, and FFmpeg's reader of it: both outlive the input.
    std::unique_ptr<SourceReader> reader;
    std::unique_ptr<AVIOContext, AvioFree> avio;
    InputPtr input;
    AVStream* stream = nullptr;
    const AVCodec* decoder = nullptr;
    bool analysed = true;  // FFmpeg's stream analysis ran
};

bool openInput(const QString& path, bool quick, OpenedInput& in, QString& error) {
    const auto fail = [&error](const QString& text) {
        error = text;
        return false;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no file was given."));
    const PcmSourceResolver resolve = g_pcmSources.load();
    std::unique_ptr<PcmSource> source = resolve ? resolve(path) : nullptr;
    AVFormatContext* input = nullptr;
    int r = -1;
    const AVInputFormat* named = nullptr;
    // FFmpeg reads `from` through a reader of ours; on failure FFmpeg frees the context it was given.
    const auto openThroughReader = [&](std::unique_ptr<PcmSource> from, int bufferBytes, const char* url,
                                       const AVInputFormat* format, AVDictionary** options) {
        in.reader = std::make_unique<SourceReader>();
        in.reader->source = std::move(from);
        auto* buffer = static_cast<unsigned char*>(av_malloc(bufferBytes));
        if (buffer)
            in.avio.reset(avio_alloc_context(buffer, bufferBytes, 0, in.reader.get(), &SourceReader::read, nullptr,
                                             &SourceReader::seek));
        if (!in.avio) {
            av_free(buffer);
            return AVERROR(ENOMEM);
        }
        input = avformat_alloc_context();
        if (!input) return AVERROR(ENOMEM);
        input->pb = in.avio.get();
        return avformat_open_input(&input, url, format, options);
    };
    if (source) {
        AVDictionary* options = nullptr;
        av_dict_set(&options, "sample_rate", "44100", 0);
        av_dict_set(&options, "ch_layout", "stereo", 0);
        r = openThroughReader(std::move(source), 64 * 1024, nullptr, av_find_input_format("s16le"), &options);
        av_dict_free(&options);
        if (r == AVERROR(ENOMEM)) return fail(QStringLiteral("there is not enough memory to decode it."));
    } else {
        const QByteArray name = QFile::encodeName(path);
        // A list of thousands of files: one opening of each, its demuxer chosen by its name and
        // first bytes. Whatever does not open so is opened again by path, which says why.
        if (quick) {
            if (std::unique_ptr<FileSource> file = openRegularFile(name)) {
                named = demuxerByName(path, *file);
                // Headers only: small reads, and a buffer that a thread's heap keeps at hand.
                r = openThroughReader(std::move(file), 4096, name.constData(), named, nullptr);
            }
            if (r < 0) {
                in.avio.reset();
                in.reader.reset();
                input = nullptr;
                named = nullptr;
            }
        }
        if (r < 0) {
            const QFileInfo fi(path);
            if (!fi.exists()) return fail(QStringLiteral("the file does not exist."));
            if (fi.isDir()) return fail(QStringLiteral("it is a folder, not a file."));
            if (!fi.isReadable()) return fail(QStringLiteral("the file cannot be read (permission denied)."));
            if (fi.size() == 0) return fail(QStringLiteral("the file is empty."));
            r = avformat_open_input(&input, name.constData(), nullptr, nullptr);
        }
    }
    if (r < 0)
        return fail(QStringLiteral("the file is not in an audio format that can be read (%1).").arg(avErrorText(r)));
    in.input.reset(input);
    const auto headerKnowsAll = [&] {
        if (!named || input->iformat != named || input->nb_streams != 1) return false;
        const AVStream* st = input->streams[0];
        return st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && st->duration != AV_NOPTS_VALUE && st->duration > 0;
    };
    in.analysed = !quick || !headerKnowsAll();
    if (in.analysed) {
        r = avformat_find_stream_info(input, nullptr);
        if (r < 0) return fail(QStringLiteral("the file is damaged or not in a readable format (%1).").arg(avErrorText(r)));
    }
    // Without the analysis the one audio stream is the best (FFmpeg's choice passes over streams
    // whose rate and channels are not known yet).
    const int index = in.analysed ? av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &in.decoder, 0) : 0;
    if (!in.analysed) {
        // The last codec's decoder is kept: the lookup walks every codec, and a list's files mostly
        // share one.
        thread_local AVCodecID lastCodec = AV_CODEC_ID_NONE;
        thread_local const AVCodec* lastDecoder = nullptr;
        const AVCodecID codec = input->streams[0]->codecpar->codec_id;
        if (codec != lastCodec) {
            lastDecoder = avcodec_find_decoder(codec);
            lastCodec = codec;
        }
        in.decoder = lastDecoder;
    }
    if (index == AVERROR_STREAM_NOT_FOUND) return fail(QStringLiteral("the file has no audio stream."));
    if (index < 0 || !in.decoder) return fail(QStringLiteral("the file's audio cannot be decoded (no decoder for it)."));
    in.stream = input->streams[index];
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != index) input->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

// The length as an opened file gives it: `knownFrames` where FFmpeg's own is wrong, else the
// file's (as FFmpeg's analysis sets it from the stream's), else the stream's.
int64_t durationMsOf(const AVFormatContext* input, const AVStream* stream, int64_t knownFrames, int rate) {
    if (knownFrames >= 0 && rate > 0) return knownFrames * 1000 / rate;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) return input->duration / 1000;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    return 0;
}

QString tagValue(AVDictionary* primary, AVDictionary* secondary, std::initializer_list<const char*> keys) {
    for (AVDictionary* dict : {primary, secondary}) {
        if (!dict) continue;
        for (const char* key : keys)
            if (AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0)) return QString::fromUtf8(e->value).trimmed();
    }
    return {};
}

AudioTags tagsOf(AVFormatContext* input, const AVStream* stream) {
    AudioTags t;
    AVDictionary* a = input->metadata;
    AVDictionary* b = stream->metadata;
    t.title = tagValue(a, b, {"title"});
    t.artist = tagValue(a, b, {"artist", "album_artist"});
    t.album = tagValue(a, b, {"album"});
    t.year = tagValue(a, b, {"date", "year"});
    t.comment = tagValue(a, b, {"comment", "description"});
    t.genre = tagValue(a, b, {"genre"});
    t.track = tagValue(a, b, {"track", "tracknumber"});
    return t;
}

}  // namespace

void setPcmSourceResolver(PcmSourceResolver resolver) { g_pcmSources.store(resolver); }

struct AudioDecoder::Impl {
    QString* error = nullptr;  // the owner's error text
    // A source without a file, and FFmpeg's reader of it: both outlive the input.
    std::unique_ptr<SourceReader> reader;
    std::unique_ptr<AVIOContext, AvioFree> avio;
    InputPtr input;
    CodecPtr codec;
    AVStream* stream = nullptr;
    QString path;
    int rate = 0;  // the source's
    int64_t streamStart = 0;
    bool isWave = false;
    // Compressed samples in a wave file (ADPCM, GSM, A-law...): the demuxer's timestamps after a
    // seek are estimates from the byte rate, so such a file is decoded from its start and counted.
    bool countFromStart = false;
    int lowBits = 0;          // bits of each decoded sample below the valid ones
    int64_t knownFrames = -1;  // the length where FFmpeg's own is known to be wrong
    // Of a block codec in a wave: the frames its header counts ("fact"); the silence that fills
    // the last block lies past them.
    int64_t audioFrames = -1;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};

    // The layout handed out, and the conversion to it (none while frames already match).
    PcmFormat out;
    AVSampleFormat outAv = AV_SAMPLE_FMT_NONE;  // S24 is converted to S32, then packed
    ResamplerPtr swr;
    int swrInFormat = -1, swrInRate = 0, swrInChannels = 0;
    std::vector<uint8_t> converted;

    // The range being read, in source frames.
    int64_t start = 0;
    int64_t end = INT64_MAX;
    // Position of the next decoded sample; -1 until a time stamp anchors it after a seek.
    int64_t next = 0;
    bool anchored = true;
    bool reseekedFromStart = false;
    int unplaced = 0;
    int64_t taken = 0;        // source frames handed on since the seek
    bool demuxed = false;     // packets were read since the file was last at its start
    bool inputEnded = false;  // no packets left: the decoder is being drained
    bool reachedEnd = false;  // the range ended before the file did
    bool finished = false;    // everything, the resampler's tail included, was handed on
    int errorsInRow = 0;

    bool fail(const QString& text) {
        *error = text;
        return false;
    }
    int outFrameBytes() const { return av_get_bytes_per_sample(outAv) * out.channels; }

    bool seekTo(int64_t frame) {
        const int64_t ts = av_rescale_q(frame, AVRational{1, rate}, stream->time_base) + streamStart;
        const int r = avformat_seek_file(input.get(), stream->index, INT64_MIN, ts, ts, 0);
        avcodec_flush_buffers(codec.get());
        inputEnded = false;
        if (r >= 0) demuxed = frame > 0;
        return r >= 0;
    }

    // Hands the next packet of the stream to the decoder, or the end of input.
    bool feed() {
        for (;;) {
            int r = av_read_frame(input.get(), packet.get());
            demuxed = true;
            if (r == AVERROR_EOF) {
                inputEnded = true;
                avcodec_send_packet(codec.get(), nullptr);
                return true;
            }
            if (r < 0) return fail(QStringLiteral("the file cannot be read to its end (%1).").arg(avErrorText(r)));
            if (packet->stream_index != stream->index) {
                av_packet_unref(packet.get());
                continue;
            }
            r = avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (r < 0 && r != AVERROR(EAGAIN)) {
                if (++errorsInRow > 100) return fail(QStringLiteral("the file is damaged (%1).").arg(avErrorText(r)));
                continue;
            }
            return true;
        }
    }

    // Appends `inSamples` input frames (nullptr: the resampler's tail) converted to the output layout.
    bool convert(const uint8_t* const* in, int inSamples) {
        const int want = swr_get_out_samples(swr.get(), inSamples);
        if (want <= 0) return true;
        const size_t bpf = size_t(outFrameBytes());
        const size_t at = converted.size();
        converted.resize(at + size_t(want) * bpf);
        uint8_t* outPtr = converted.data() + at;
        const int got = swr_convert(swr.get(), &outPtr, want, const_cast<const uint8_t**>(in), inSamples);
        converted.resize(at + size_t(std::max(got, 0)) * bpf);
        if (got < 0) return fail(QStringLiteral("the audio cannot be converted (%1).").arg(avErrorText(got)));
        return true;
    }

    bool setUpConversion(const AVFrame* f, int channels) {
        if (swr) {
            // Hand on what the old set-up holds before the format changes.
            if (!convert(nullptr, 0)) return false;
            swr.reset();
        }
        AVChannelLayout inLayout{}, outLayout{};
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inLayout, channels);
        else
            av_channel_layout_copy(&inLayout, &f->ch_layout);
        av_channel_layout_default(&outLayout, out.channels);
        SwrContext* s = nullptr;
        int r = swr_alloc_set_opts2(&s, &outLayout, outAv, out.rate, &inLayout, AVSampleFormat(f->format),
                                    f->sample_rate, 0, nullptr);
        swr.reset(s);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        const std::vector<double> mix = platform::audio::plainChannelMix(channels, out.channels);
        if (r >= 0 && !mix.empty()) r = swr_set_matrix(s, mix.data(), channels);
        if (r < 0 || (r = swr_init(s)) < 0) {
            swr.reset();
            return fail(QStringLiteral("the audio cannot be converted (%1).").arg(avErrorText(r)));
        }
        swrInFormat = f->format;
        swrInRate = f->sample_rate;
        swrInChannels = channels;
        return true;
    }

    // Makes a decoded frame's float samples finite and within full scale, and clears the bits
    // below the valid ones of integer samples in wider containers.
    bool clean(AVFrame* f) {
        const auto format = static_cast<AVSampleFormat>(f->format);
        const AVSampleFormat packed = av_get_packed_sample_fmt(format);
        const bool isFloat = packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
        const bool masked = lowBits > 0 && (packed == AV_SAMPLE_FMT_S16 || packed == AV_SAMPLE_FMT_S32);
        if (!isFloat && !masked) return true;
        if (av_frame_make_writable(f) < 0) return fail(QStringLiteral("there is not enough memory to decode it."));
        const int channels = f->ch_layout.nb_channels;
        const bool planar = av_sample_fmt_is_planar(format);
        const int planes = planar ? channels : 1;
        const int64_t samples = int64_t(f->nb_samples) * (planar ? 1 : channels);
        for (int p = 0; p < planes; ++p) {
            uint8_t* data = f->extended_data[p];
            switch (packed) {
            case AV_SAMPLE_FMT_FLT: clampToFullScale(reinterpret_cast<float*>(data), samples); break;
            case AV_SAMPLE_FMT_DBL: clampToFullScale(reinterpret_cast<double*>(data), samples); break;
            case AV_SAMPLE_FMT_S16: clearLowBits(reinterpret_cast<int16_t*>(data), samples, lowBits); break;
            default: clearLowBits(reinterpret_cast<int32_t*>(data), samples, lowBits); break;
            }
        }
        return true;
    }

    // Takes the part of a decoded frame that lies in the range: straight into `block` when it
    // is already in the output layout, else converted. False only on a failure.
    bool take(AVFrame* f, Block& block) {
        if (!anchored) {
            const int64_t ts = f->best_effort_timestamp;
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
            next = av_rescale_q(ts - streamStart, stream->time_base, AVRational{1, rate});
            anchored = true;
            if (next > start && !reseekedFromStart) {
                // The seek landed past the start: decode from the beginning instead.
                reseekedFromStart = true;
                seekTo(0);
                next = 0;
                return true;
            }
        }
        const int64_t frameStart = next;
        next += f->nb_samples;
        if (next <= start) return true;
        if (frameStart >= end) {
            reachedEnd = true;
            return true;
        }
        const int64_t skip = std::max<int64_t>(0, start - frameStart);
        const int64_t count = std::min(next, end) - (frameStart + skip);
        if (!clean(f)) return false;
        const int channels = f->ch_layout.nb_channels;
        const auto inFmt = static_cast<AVSampleFormat>(f->format);
        const int bps = av_get_bytes_per_sample(inFmt);
        const bool planar = av_sample_fmt_is_planar(inFmt) && channels > 1;
        if (!swr && out.type != SampleType::S24 && av_get_packed_sample_fmt(inFmt) == outAv && !planar &&
            f->sample_rate == out.rate && channels == out.channels) {
            block = {f->extended_data[0] + skip * bps * channels, count};
        } else {
            if ((!swr || swrInFormat != f->format || swrInRate != f->sample_rate || swrInChannels != channels) &&
                !setUpConversion(f, channels))
                return false;
            const uint8_t* in[AV_NUM_DATA_POINTERS] = {};
            const int planes = planar ? channels : 1;
            for (int p = 0; p < planes && p < AV_NUM_DATA_POINTERS; ++p)
                in[p] = f->extended_data[p] + skip * bps * (planar ? 1 : channels);
            if (!convert(in, int(count))) return false;
        }
        taken += count;
        if (next >= end) reachedEnd = true;
        return true;
    }

    // Points `block` at what convert() gathered, in the output layout.
    void handOnConverted(Block& block) {
        if (converted.empty()) return;
        const int64_t frames = int64_t(converted.size()) / outFrameBytes();
        // Resampling rings past full scale on loud edges.
        if (out.type == SampleType::Float) clampToFullScale(reinterpret_cast<float*>(converted.data()), frames * out.channels);
        if (out.type == SampleType::S24) {
            // The top three bytes of each 32-bit sample, packed in place.
            uint8_t* p = converted.data();
            const int64_t samples = frames * out.channels;
            for (int64_t i = 0; i < samples; ++i) {
                p[3 * i] = p[4 * i + 1];
                p[3 * i + 1] = p[4 * i + 2];
                p[3 * i + 2] = p[4 * i + 3];
            }
        }
        block = {converted.data(), frames};
    }
};

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::fail(const QString& text) {
    m_error = text;
    return false;
}

bool AudioDecoder::isOpen() const { return d != nullptr; }
void AudioDecoder::close() { d.reset(); }

bool AudioDecoder::open(const QString& path) {
    initFfmpegLogging();
    close();
    m_error.clear();
    auto impl = std::make_unique<Impl>();
    impl->error = &m_error;
    impl->path = path;
    if (!impl->packet || !impl->frame) return fail(QStringLiteral("there is not enough memory to decode it."));
    OpenedInput in;
    if (!openInput(path, false, in, m_error)) return false;
    impl->reader = std::move(in.reader);
    impl->avio = std::move(in.avio);
    impl->input = std::move(in.input);
    impl->stream = in.stream;
    const AVCodec* dec = in.decoder;
    AVFormatContext* input = impl->input.get();
    impl->isWave = input->iformat && qstrcmp(input->iformat->name, "wav") == 0;
    const AVCodecID codecId = impl->stream->codecpar->codec_id;
    impl->countFromStart = impl->isWave && !(codecId >= AV_CODEC_ID_FIRST_AUDIO && codecId < AV_CODEC_ID_ADPCM_IMA_QT);
    if (impl->isWave)
        if (const AVCodec* integers = integerContainerDecoder(path, impl->stream->codecpar, &impl->lowBits, &impl->knownFrames)) dec = integers;
    impl->codec.reset(avcodec_alloc_context3(dec));
    AVCodecContext* codec = impl->codec.get();
    if (!codec || avcodec_parameters_to_context(codec, impl->stream->codecpar) < 0)
        return fail(QStringLiteral("the decoder cannot be set up."));
    codec->pkt_timebase = impl->stream->time_base;
    int r = avcodec_open2(codec, dec, nullptr);
    if (r < 0) return fail(QStringLiteral("the file's audio cannot be decoded (%1).").arg(avErrorText(r)));
    if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0)
        return fail(QStringLiteral("the file's audio format is incomplete (no sample rate or channels)."));
    impl->rate = codec->sample_rate;
    impl->streamStart = impl->stream->start_time != AV_NOPTS_VALUE ? impl->stream->start_time : 0;
    const bool blockCodec =
        (codecId >= AV_CODEC_ID_ADPCM_IMA_QT && codecId < AV_CODEC_ID_AMR_NB) || codecId == AV_CODEC_ID_GSM_MS;
    const bool counted = input->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
    d = std::move(impl);
    if (d->isWave && blockCodec && counted) d->audioFrames = totalFrames();
    if (d->audioFrames > 0) d->end = d->audioFrames;
    d->out = sourceFormat();
    d->outAv = toAvFormat(d->out.type);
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
    return d ? durationMsOf(d->input.get(), d->stream, d->knownFrames, d->rate) : 0;
}

int64_t AudioDecoder::totalFrames() const {
    if (!d) return -1;
    if (d->knownFrames >= 0) return d->knownFrames;
    if (d->stream->duration != AV_NOPTS_VALUE && d->stream->duration > 0)
        return av_rescale_q(d->stream->duration, d->stream->time_base, AVRational{1, d->rate});
    if (d->input->duration != AV_NOPTS_VALUE && d->input->duration > 0)
        return av_rescale_q(d->input->duration, AV_TIME_BASE_Q, AVRational{1, d->rate});
    return -1;
}

int64_t AudioDecoder::bitRate() const {
    if (!d) return 0;
    if (d->stream->codecpar->bit_rate > 0) return d->stream->codecpar->bit_rate;
    return std::max<int64_t>(0, d->input->bit_rate);
}

AudioTags AudioDecoder::tags() const { return d ? tagsOf(d->input.get(), d->stream) : AudioTags{}; }

AudioTags readTags(const QString& path, bool* ok) {
    AudioDecoder dec;
    const bool opened = dec.open(path);
    if (ok) *ok = opened;
    return opened ? dec.tags() : AudioTags{};
}

bool AudioDecoder::setOutputFormat(const PcmFormat& out) {
    if (!d) return fail(QStringLiteral("the file is not open."));
    if (out.rate <= 0 || out.channels <= 0 || out.channels > 64)
        return fail(QStringLiteral("audio of %1 Hz in %2 channels cannot be produced.").arg(out.rate).arg(out.channels));
    d->out = out;
    d->outAv = out.type == SampleType::S24 ? AV_SAMPLE_FMT_S32 : toAvFormat(out.type);
    d->swr.reset();
    d->swrInFormat = -1;
    return true;
}

PcmFormat AudioDecoder::outputFormat() const { return d ? d->out : PcmFormat{}; }

int64_t AudioDecoder::framesRead() const { return d ? d->taken : 0; }

bool AudioDecoder::seek(int64_t startFrame, int64_t frameCount) {
    if (!d) return fail(QStringLiteral("the file is not open."));
    av_frame_unref(d->frame.get());
    d->swr.reset();
    d->swrInFormat = -1;
    d->start = std::max<int64_t>(0, startFrame);
    d->end = frameCount < 0 || frameCount > INT64_MAX - d->start ? INT64_MAX : d->start + frameCount;
    if (d->audioFrames > 0) d->end = std::min(d->end, d->audioFrames);
    d->next = 0;
    d->anchored = true;
    d->reseekedFromStart = false;
    d->unplaced = 0;
    d->taken = 0;
    d->reachedEnd = d->finished = false;
    d->errorsInRow = 0;
    if (d->start > 0) {
        // Seek a second early: decoders with a bit reservoir need a few packets to settle.
        const int64_t target = d->start - d->rate;
        if (target > 0 && !d->countFromStart && d->seekTo(target)) {
            d->anchored = false;
            d->next = -1;
        } else if (d->demuxed) {
            d->seekTo(0);
        }
    } else if (d->demuxed) {
        d->seekTo(0);
    }
    return true;
}

bool AudioDecoder::read(Block& block) {
    block = {};
    if (!d) return fail(QStringLiteral("the file is not open."));
    av_frame_unref(d->frame.get());
    d->converted.clear();
    while (!d->finished) {
        int r = d->reachedEnd ? AVERROR_EOF : avcodec_receive_frame(d->codec.get(), d->frame.get());
        if (r == AVERROR(EAGAIN) && d->inputEnded) r = AVERROR_EOF;
        if (r == 0) {
            d->errorsInRow = 0;
            if (!d->take(d->frame.get(), block)) return false;
            d->handOnConverted(block);
            if (block.frames > 0) return true;
            av_frame_unref(d->frame.get());
        } else if (r == AVERROR_EOF) {
            d->finished = true;
            if (d->swr && !d->convert(nullptr, 0)) return false;
            d->handOnConverted(block);
        } else if (r == AVERROR(EAGAIN)) {
            if (!d->feed()) return false;
        } else if (++d->errorsInRow > 100) {
            return fail(QStringLiteral("the file is damaged (%1).").arg(avErrorText(r)));
        }
    }
    return true;
}

bool AudioDecoder::decode(const PcmFormat& out, int64_t startFrame, int64_t frameCount, const Sink& sink,
                          const std::function<void(int64_t)>& progress) {
    m_error.clear();
    if (!d) return fail(QStringLiteral("the file is not open."));
    if (!setOutputFormat(out) || !seek(startFrame, frameCount) || !checkComplete()) return false;
    Block block;
    for (;;) {
        if (!read(block)) return false;
        if (block.frames == 0) break;
        if (!sink(block.data, block.frames)) return fail(QStringLiteral("the conversion was stopped."));
        if (progress) progress(d->taken);
    }
    if (d->taken == 0)
        return fail(d->start > 0 ? QStringLiteral("the range starts after the end of the audio.")
                                 : QStringLiteral("the file holds no audio that can be decoded."));
    return checkComplete();
}

bool AudioDecoder::checkComplete() {
    if (!d) return fail(QStringLiteral("the file is not open."));
    if (d->finished && !d->reachedEnd) {
        // Ran out of data: compare with the length the file's header announces.
        const int64_t declared =
            d->input->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE ? totalFrames() : -1;
        const int64_t expectedEnd = std::min(declared, d->end);
        const int64_t tolerance = std::max<int64_t>(d->rate / 10, expectedEnd / 200);
        if (declared > 0 && d->next + tolerance < expectedEnd)
            return fail(QStringLiteral("the file is truncated: it ends after %1 of the %2 seconds it announces.")
                            .arg(double(d->next) / d->rate, 0, 'f', 1)
                            .arg(double(declared) / d->rate, 0, 'f', 1));
    }
    if (d->isWave && wavHeaderPromisesMore(d->path))
        return fail(QStringLiteral("the file is truncated: its header announces more audio than it holds."));
    return true;
}

bool readAudioFacts(const QString& path, AudioFacts& facts, QString* error) {
    initFfmpegLogging();
    QString text;
    OpenedInput in;
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!openInput(path, true, in, text)) return fail(text);
    AVCodecParameters* par = in.stream->codecpar;
    // Where FFmpeg analysed the stream, refuse what open() refuses; a header that gave the length
    // has been read as a valid file.
    if (in.analysed && (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0))
        return fail(QStringLiteral("the file's audio format is incomplete (no sample rate or channels)."));
    int64_t knownFrames = -1;
    int lowBits = 0;
    // Only containers wider than 16 bits can hold fewer valid bits than FFmpeg counts with.
    if (qstrcmp(in.input->iformat->name, "wav") == 0 && par->bits_per_coded_sample > 16)
        integerContainerDecoder(path, par, &lowBits, &knownFrames);
    facts.durationMs = durationMsOf(in.input.get(), in.stream, knownFrames, par->sample_rate);
    // The file's own length as FFmpeg's analysis would set it, in its units, when it did not run.
    if (!in.analysed && knownFrames < 0)
        facts.durationMs = av_rescale_q(in.stream->duration, in.stream->time_base, AV_TIME_BASE_Q) / 1000;
    facts.bytes = in.reader ? in.reader->source->size() : avio_size(in.input->pb);
    facts.tags = tagsOf(in.input.get(), in.stream);
    return true;
}

}  // namespace converter
