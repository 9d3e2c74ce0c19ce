// Encoders that run an FFmpeg codec into an FFmpeg container: the compressed WAV codecs
// (WAV container) and WMA (ASF container).
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/FormatParams.h"

#include <QList>
#include <memory>

namespace converter {

struct FfmpegTarget {
    int codecId = 0;
    const char* muxer = "wav";
    int sampleRate = 44100;
    int channels = 2;
    int64_t bitRate = 0;
    bool asf = false;  // sets the ASF packet size from the codec's block size
    // Silence fed ahead of the audio, for codecs whose decoders drop the first block.
    int primingSamples = 0;
    // The container counts the samples fed, not the silence that fills the last block (a wave's
    // "fact" chunk).
    bool countFedSamples = false;
};

class FfmpegEncoder : public AudioEncoder {
public:
    explicit FfmpegEncoder(const FfmpegTarget& target);
    ~FfmpegEncoder() override;

    PcmFormat inputFormat(const PcmFormat& source) const override;
    bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) override;
    bool write(const void* frames, int64_t frameCount) override;
    bool finish() override;

private:
    struct Impl;
    bool encodeFrame(const uint8_t* data, int samples);
    bool drain();

    FfmpegTarget m_target;
    std::unique_ptr<Impl> d;
};

// The WMA codecs and formats offered, indexed as WmaFormatParams carries them.
struct WmaFormat {
    QString name;
    int bitRate;  // bits per second
    int sampleRate;
    int channels;
};
struct WmaCodec {
    QString name;
    int codecId;
    QList<WmaFormat> formats;
};
const QList<WmaCodec>& wmaCodecs();

// Empty when the record names a listed codec and format.
QString checkWmaParams(const WmaFormatParams& params);
FfmpegTarget wmaTarget(const WmaFormatParams& params);

}  // namespace converter
