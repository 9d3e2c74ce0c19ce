// The conversion control as a job window drives it: the members a job sets and calls, and its
// four events as handlers. The window's run talks only to this, so a test can stand in a control
// that records what it was given and raises the events it is told to.
#pragma once

#include "controls/converter/FormatParams.h"

#include <QObject>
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

// A control of the family behind the interface, owned here: its tags, range, destination and
// format members and its four events. A control's job calls (start, abort, release) and its
// source are its own, so each control's adapter adds those.
template <class C>
class ControlAdapter : public ConversionControl {
public:
    ControlAdapter() {
        // The events reach the handlers as they are set when the event comes.
        QObject::connect(&c, &C::Progress, &c, [this](int32_t p) {
            if (Progress) Progress(p);
        });
        QObject::connect(&c, &C::Done, &c, [this] {
            if (Done) Done();
        });
        QObject::connect(&c, &C::Aborted, &c, [this] {
            if (Aborted) Aborted();
        });
        QObject::connect(&c, &C::Error, &c, [this](int32_t code, const QString& text) {
            if (Error) Error(code, text);
        });
    }

    C& control() { return c; }

    void setTagAlbum(const QString& v) override { c.setTagAlbum(v); }
    void setTagArtist(const QString& v) override { c.setTagArtist(v); }
    void setTagComment(const QString& v) override { c.setTagComment(v); }
    void setTagGenre(const QString& v) override { c.setTagGenre(v); }
    void setTagTitle(const QString& v) override { c.setTagTitle(v); }
    void setTagTrack(const QString& v) override { c.setTagTrack(v); }
    void setTagYear(const QString& v) override { c.setTagYear(v); }
    void setRangeStart(int32_t s) override { c.setRangeStart(s); }
    void setRangeLength(int32_t s) override { c.setRangeLength(s); }
    void setDestFile(const QString& path) override { c.setDestFile(path); }
    void setDestFormat(int32_t f) override { c.setDestFormat(f); }
    void SetWAVOptions(const WavFormatParams& p) override { c.SetWAVOptions(p); }
    void SetACMOptions(const QString& tag, const QString& format) override { c.SetACMOptions(tag, format); }
    void SetMP3Options(const Mp3FormatParams& p) override { c.SetMP3Options(p); }
    void SetWMAOptions(const WmaFormatParams& p) override { c.SetWMAOptions(p); }
    void SetOGGOptions(const OggFormatParams& p) override { c.SetOGGOptions(p); }
    void SetAPEOptions(const int32_t& level) override { c.SetAPEOptions(level); }
    void DeInit() override { c.DeInit(); }

protected:
    C c;
};

// The real control behind the interface; it owns its cAudioConverter.
std::unique_ptr<ConversionControl> MakeConverterControl();
