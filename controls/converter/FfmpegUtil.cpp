/*
 * Connects the converter's own types and error handling to FFmpeg. It turns error codes into
 * readable text, turns FFmpeg's logging down once per process, and maps sample formats both ways.
 * The reverse mapping always lands on a packed type the converter can handle.
 */
#include "controls/converter/FfmpegUtil.h"

#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace converter {

QString avErrorText(int errnum) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errnum, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

void initFfmpegLogging() {
    static std::once_flag once;
    std::call_once(once, [] {
        // This only lowers the level; a level already at or below fatal is kept.
        if (av_log_get_level() > AV_LOG_FATAL) av_log_set_level(AV_LOG_FATAL);
    });
}

AVSampleFormat toAvFormat(SampleType type) {
    switch (type) {
    case SampleType::U8: return AV_SAMPLE_FMT_U8;
    case SampleType::S16: return AV_SAMPLE_FMT_S16;
    case SampleType::S32: return AV_SAMPLE_FMT_S32;
    case SampleType::Float: return AV_SAMPLE_FMT_FLT;
    case SampleType::S24: break;
    }
    return AV_SAMPLE_FMT_NONE;
}

SampleType fromAvFormat(AVSampleFormat format) {
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8: return SampleType::U8;
    case AV_SAMPLE_FMT_S16: return SampleType::S16;
    case AV_SAMPLE_FMT_S32:
    // S64 has no type of its own here and is taken as S32; doubles and anything else become Float.
    case AV_SAMPLE_FMT_S64: return SampleType::S32;
    default: return SampleType::Float;
    }
}

}  // namespace converter
