// The destination formats as the conversion, ripping and joining controls take them: a
// destination-format text ("MP3 - MPEG-1 Audio Layer 3 (*.mp3)") picks the control's format
// number by its first three letters, and the target format settings give that format's
// parameter record. Every window that hands a format to a control goes through here.
#pragma once

#include "controls/converter/FormatParams.h"
#include "main/core/ProgramSettings.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace DestinationFormat {

enum Number : int32_t { None = 0, Wav = 1, Acm = 2, Mp3 = 3, Wma = 4, Ogg = 5, Ape = 6 };

// 1 to 6 by the text's first three letters in any case ("WAV", "ACM", "MP3", "WMA", "OGG",
// "APE"); 0 for any other text.
int32_t FormatNumber(const QString& formatText);

// A format's parameter record, built from the target format settings.
WavFormatParams WavParams(const tTargetAudioFormat& f = TargetAudioFormat);
Mp3FormatParams Mp3Params(const tTargetAudioFormat& f = TargetAudioFormat);
WmaFormatParams WmaParams(const tTargetAudioFormat& f = TargetAudioFormat);
OggFormatParams OggParams(const tTargetAudioFormat& f = TargetAudioFormat);

// The job log line of a format: "Destination format: WAV", "... ACM WAV", "... MP3", "... WMA",
// "... OGG", "... APE"; "" for any other number.
QString LogLine(int32_t format);

// Sets the control's DestFormat to `format` (1 to 6) and hands it that format's parameters
// (SetWAVOptions, SetACMOptions, SetMP3Options, SetWMAOptions, SetOGGOptions or
// SetAPEOptions); any other number sets nothing. For every control with those members.
template <class Control>
void Apply(Control& control, int32_t format, const tTargetAudioFormat& f = TargetAudioFormat) {
    switch (format) {
    case Wav: {
        control.setDestFormat(Wav);
        const WavFormatParams p = WavParams(f);
        control.SetWAVOptions(p);
        break;
    }
    case Acm: {
        control.setDestFormat(Acm);
        QString tag = f.g_sACMTag;
        QString name = f.g_sACMFormat;
        control.SetACMOptions(tag, name);
        break;
    }
    case Mp3: {
        control.setDestFormat(Mp3);
        const Mp3FormatParams p = Mp3Params(f);
        control.SetMP3Options(p);
        break;
    }
    case Wma: {
        control.setDestFormat(Wma);
        const WmaFormatParams p = WmaParams(f);
        control.SetWMAOptions(p);
        break;
    }
    case Ogg: {
        control.setDestFormat(Ogg);
        const OggFormatParams p = OggParams(f);
        control.SetOGGOptions(p);
        break;
    }
    case Ape: {
        control.setDestFormat(Ape);
        const int32_t level = f.g_lAPELevel;
        control.SetAPEOptions(level);
        break;
    }
    default: break;
    }
}

// The one-file conversion window's SetDestination: a text that names no format sets neither a
// format nor parameters, and the control keeps its own. Returns the format set, 0 for none.
template <class Control>
int32_t SetDestination(Control& control, const QString& formatText) {
    const int32_t format = FormatNumber(formatText);
    Apply(control, format);
    return format;
}

// The tool windows' SetDestination (converter, ACM converter, splitter, joiner, data CD maker,
// ripper): a text that names no format counts as WAV; `log` gets the job log line. Returns the
// format set.
template <class Control>
int32_t SetToolDestination(Control& control, const QString& formatText,
                           const std::function<void(const QString&)>& log) {
    int32_t format = FormatNumber(formatText);
    if (format == None) format = Wav;
    Apply(control, format);
    if (log) log(LogLine(format));
    return format;
}

}  // namespace DestinationFormat
