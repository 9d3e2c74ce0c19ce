// The conversion control as a job window drives it: the members a job sets and calls, and its
// four events as handlers. The window's run talks only to this, so a test can stand in a control
// that records what it was given and raises the events it is told to.
#pragma once

#include "controls/converter/FormatParams.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class cAudioConverter;

class ConversionControl {
public:
    virtual ~ConversionControl() = default;

    virtual void setTagAlbum(const QString& v) = 0;
    virtual void setTagArtist(const QString& v) = 0;
    virtual void setTagComment(const QString& v) = 0;
    virtual void setTagGenre(const QString& v) = 0;
    virtual void setTagTitle(const QString& v) = 0;
    virtual void setTagTrack(const QString& v) = 0;
    virtual void setTagYear(const QString& v) = 0;
    virtual void setSourceFile(const QString& path) = 0;
    virtual void setRangeStart(int32_t seconds) = 0;
    virtual void setRangeLength(int32_t seconds) = 0;
    virtual void setDestFile(const QString& path) = 0;
    virtual void setDestFormat(int32_t format) = 0;
    virtual void SetWAVOptions(const WavFormatParams& p) = 0;
    virtual void SetACMOptions(const QString& tag, const QString& format) = 0;
    virtual void SetMP3Options(const Mp3FormatParams& p) = 0;
    virtual void SetWMAOptions(const WmaFormatParams& p) = 0;
    virtual void SetOGGOptions(const OggFormatParams& p) = 0;
    virtual void SetAPEOptions(const int32_t& level) = 0;
    virtual int32_t StartConversion() = 0;
    virtual void AbortConversion() = 0;
    virtual void DeInit() = 0;

    // The events, raised on the window's thread; the window sets them once.
    std::function<void(int32_t percent)> Progress;
    std::function<void()> Done;
    std::function<void()> Aborted;
    std::function<void(int32_t code, const QString& text)> Error;
};

// The real control behind the interface; it owns its cAudioConverter.
std::unique_ptr<ConversionControl> MakeConverterControl();
