// The destination format number and the options of each format, as a tool window's destination
// step hands them over (setDestFormat, then the one Set...Options of that format). The conversion
// and joining controls take them through this one piece, so both read them alike.
#pragma once

#include "controls/converter/EncoderFactory.h"
#include "controls/converter/FormatParams.h"

#include <QString>

namespace converter {

class DestinationOptions {
public:
    int32_t DestFormat() const { return m_settings.destFormat; }
    void setDestFormat(int32_t format) { m_settings.destFormat = format; }

    void SetWAVOptions(const WavFormatParams& params) { m_settings.wav = params; }
    void SetACMOptions(const QString& tagName, const QString& formatName) {
        m_settings.acmTag = tagName;
        m_settings.acmFormat = formatName;
    }
    void SetMP3Options(const Mp3FormatParams& params) { m_settings.mp3 = params; }
    void SetWMAOptions(const WmaFormatParams& params) { m_settings.wma = params; }
    void SetOGGOptions(const OggFormatParams& params) { m_settings.ogg = params; }
    void SetAPEOptions(const int32_t& level) { m_settings.apeLevel = level; }

    // The options as set last (the control's defaults before).
    WavFormatParams WAVOptions() const { return m_settings.wav; }
    QString ACMTag() const { return m_settings.acmTag; }
    QString ACMFormat() const { return m_settings.acmFormat; }
    Mp3FormatParams MP3Options() const { return m_settings.mp3; }
    WmaFormatParams WMAOptions() const { return m_settings.wma; }
    OggFormatParams OGGOptions() const { return m_settings.ogg; }
    int32_t APEOptions() const { return m_settings.apeLevel; }

    const EncoderSettings& encoderSettings() const { return m_settings; }

private:
    EncoderSettings m_settings;
};

}  // namespace converter
