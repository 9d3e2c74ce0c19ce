// Small helpers shared by the FFmpeg-based parts of the converter.
#pragma once

#include "controls/converter/AudioEncoder.h"

#include <QString>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace converter {

QString avErrorText(int errnum);
// Quietens FFmpeg's own logging once per process: failures reach the user as error texts.
void initFfmpegLogging();
AVSampleFormat toAvFormat(SampleType type);
// The packed sample type nearest to an FFmpeg sample format, planar or not.
SampleType fromAvFormat(AVSampleFormat format);

}  // namespace converter
