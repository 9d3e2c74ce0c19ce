// Small helpers shared by the FFmpeg-based parts of the converter.
#pragma once

#include "controls/converter/AudioEncoder.h"

#include <QString>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace converter {

QString avErrorText(int errnum);
// Quietens FFmpeg's own logging once per process: failures reach the user as error texts.
void initFfmpegLogging();
// FFmpeg's sample format for a type; S24 has none (it is carried in S32 and packed after).
AVSampleFormat toAvFormat(SampleType type);
// The packed sample type nearest to an FFmpeg sample format, planar or not.
SampleType fromAvFormat(AVSampleFormat format);

// Owners of FFmpeg's objects, each freed by its own call.
struct AvFree {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }  // an input opened by avformat_open_input
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
    void operator()(AVFrame* p) const { av_frame_free(&p); }
    void operator()(SwrContext* p) const { swr_free(&p); }
};
using InputPtr = std::unique_ptr<AVFormatContext, AvFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, AvFree>;
using PacketPtr = std::unique_ptr<AVPacket, AvFree>;
using FramePtr = std::unique_ptr<AVFrame, AvFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, AvFree>;

}  // namespace converter
