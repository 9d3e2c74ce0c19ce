// The audio controls as the job windows drive them: the members a job sets and calls, and their
// events as handlers. The windows talk only to these, so a test can stand in a control that
// records what it was given and raises the events it is told to.
#pragma once

#include "controls/converter/FormatParams.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// What every job window hands its control before a job, whatever the control does: the tag texts
// and the destination format with its parameters; and the release as the window unloads.
class OutputControl {
public:
    virtual ~OutputControl() = default;

    virtual void setTagAlbum(const QString& v) = 0;
    virtual void setTagArtist(const QString& v) = 0;
    virtual void setTagComment(const QString& v) = 0;
    virtual void setTagGenre(const QString& v) = 0;
    virtual void setTagTitle(const QString& v) = 0;
    virtual void setTagTrack(const QString& v) = 0;
    virtual void setTagYear(const QString& v) = 0;
    virtual void setDestFormat(int32_t format) = 0;
    virtual void SetWAVOptions(const WavFormatParams& p) = 0;
    virtual void SetACMOptions(const QString& tag, const QString& format) = 0;
    virtual void SetMP3Options(const Mp3FormatParams& p) = 0;
    virtual void SetWMAOptions(const WmaFormatParams& p) = 0;
    virtual void SetOGGOptions(const OggFormatParams& p) = 0;
    virtual void SetAPEOptions(const int32_t& level) = 0;
    virtual void DeInit() = 0;
};

// The conversion control: one file, whole or a range, per job.
class ConversionControl : public OutputControl {
public:
    virtual void setSourceFile(const QString& path) = 0;
    virtual void setRangeStart(int32_t seconds) = 0;
    virtual void setRangeLength(int32_t seconds) = 0;
    virtual void setDestFile(const QString& path) = 0;
    virtual int32_t StartConversion() = 0;
    virtual void AbortConversion() = 0;

    // Reading a file: 0 when opened; then its length in milliseconds and its PCM layout. A control
    // that cannot read files opens none and reports 0.
    virtual int32_t OpenFile(const QString&) { return -1; }
    virtual int32_t Duration() const { return 0; }
    virtual int32_t SampleRate() const { return 0; }
    virtual int32_t Channels() const { return 0; }
    virtual int32_t BitsPerSample() const { return 0; }
    // The ACM codecs and a codec's formats, each reported through ACMTagFound / ACMFormatFound
    // before the call returns; the count found.
    virtual int32_t EnumACMTags(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
    virtual int32_t EnumACMFormats(const QString&) { return 0; }

    // The events, raised on the window's thread; the window sets them once.
    std::function<void(int32_t percent)> Progress;
    std::function<void()> Done;
    std::function<void()> Aborted;
    std::function<void(int32_t code, const QString& text)> Error;
    std::function<void(const QString& name)> ACMTagFound;
    std::function<void(const QString& name)> ACMFormatFound;
};

// The joining control: a list of entries, each a file whole or a range in seconds, joined into
// one file per job.
class JoinControl : public OutputControl {
public:
    virtual int32_t FileCount() const = 0;
    virtual void RemoveFile(int32_t item) = 0;
    virtual void AddFile(const QString& path, const int32_t& start, const int32_t& length) = 0;
    virtual QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const = 0;
    virtual void setDestFile(const QString& path) = 0;
    virtual int32_t StartJoin() = 0;
    virtual void AbortJoin() = 0;
    virtual void ClearAfterAbort() = 0;

    // The events, raised on the window's thread; the window sets them once.
    std::function<void(int32_t item, int32_t percent)> Progress;
    std::function<void()> Done;
    std::function<void()> Aborted;
    std::function<void(int32_t code, const QString& text)> Error;
};

// A control `c` of the family behind one of the interfaces, owned here: its tags, destination and
// format members, its release and its three end events.
template <class Interface, class C>
class OutputAdapter : public Interface {
public:
    OutputAdapter() {
        // The events reach the handlers as they are set when the event comes.
        QObject::connect(&c, &C::Done, &c, [this] {
            if (this->Done) this->Done();
        });
        QObject::connect(&c, &C::Aborted, &c, [this] {
            if (this->Aborted) this->Aborted();
        });
        QObject::connect(&c, &C::Error, &c, [this](int32_t code, const QString& text) {
            if (this->Error) this->Error(code, text);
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

// A one-file control behind the conversion interface: the above, its range and its progress. A
// control's job calls (start, abort) and its source are its own, so each control's adapter adds
// those.
template <class C>
class ControlAdapter : public OutputAdapter<ConversionControl, C> {
public:
    ControlAdapter() {
        QObject::connect(&this->c, &C::Progress, &this->c, [this](int32_t p) {
            if (this->Progress) this->Progress(p);
        });
    }

    void setRangeStart(int32_t s) override { this->c.setRangeStart(s); }
    void setRangeLength(int32_t s) override { this->c.setRangeLength(s); }
};

// The real controls behind the interfaces; each owns its control.
std::unique_ptr<ConversionControl> MakeConverterControl();
std::unique_ptr<JoinControl> MakeJoinControl();
