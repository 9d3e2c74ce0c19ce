#include "main/conversion/ConversionControl.h"

#include "controls/converter/cAudioConverter.h"
#include "controls/joiner/cAudioJoin.h"

namespace {

// The members both real controls share, handed on to the control `c`.
template <class Interface, class Control>
class Forwarding : public Interface {
public:
    void setTagAlbum(const QString& v) override { c.setTagAlbum(v); }
    void setTagArtist(const QString& v) override { c.setTagArtist(v); }
    void setTagComment(const QString& v) override { c.setTagComment(v); }
    void setTagGenre(const QString& v) override { c.setTagGenre(v); }
    void setTagTitle(const QString& v) override { c.setTagTitle(v); }
    void setTagTrack(const QString& v) override { c.setTagTrack(v); }
    void setTagYear(const QString& v) override { c.setTagYear(v); }
    void setDestFormat(int32_t f) override { c.setDestFormat(f); }
    void SetWAVOptions(const WavFormatParams& p) override { c.SetWAVOptions(p); }
    void SetACMOptions(const QString& tag, const QString& format) override { c.SetACMOptions(tag, format); }
    void SetMP3Options(const Mp3FormatParams& p) override { c.SetMP3Options(p); }
    void SetWMAOptions(const WmaFormatParams& p) override { c.SetWMAOptions(p); }
    void SetOGGOptions(const OggFormatParams& p) override { c.SetOGGOptions(p); }
    void SetAPEOptions(const int32_t& level) override { c.SetAPEOptions(level); }
    void DeInit() override { c.DeInit(); }
    void setDestFile(const QString& path) override { c.setDestFile(path); }

protected:
    // The end events reach the handlers as they are set when the event comes.
    void connectEnds() {
        QObject::connect(&c, &Control::Done, &c, [this] {
            if (this->Done) this->Done();
        });
        QObject::connect(&c, &Control::Aborted, &c, [this] {
            if (this->Aborted) this->Aborted();
        });
        QObject::connect(&c, &Control::Error, &c, [this](int32_t code, const QString& text) {
            if (this->Error) this->Error(code, text);
        });
    }
    Control c;
};

class ConverterControl : public Forwarding<ConversionControl, cAudioConverter> {
public:
    ConverterControl() {
        QObject::connect(&c, &cAudioConverter::Progress, &c, [this](int32_t p) {
            if (Progress) Progress(p);
        });
        QObject::connect(&c, &cAudioConverter::ACMTagFound, &c, [this](const QString& name) {
            if (ACMTagFound) ACMTagFound(name);
        });
        QObject::connect(&c, &cAudioConverter::ACMFormatFound, &c, [this](const QString& name) {
            if (ACMFormatFound) ACMFormatFound(name);
        });
        connectEnds();
    }
    ~ConverterControl() override { c.DeInit(); }

    void setSourceFile(const QString& path) override { c.setSourceFile(path); }
    void setRangeStart(int32_t s) override { c.setRangeStart(s); }
    void setRangeLength(int32_t s) override { c.setRangeLength(s); }
    int32_t StartConversion() override { return c.StartConversion(); }
    void AbortConversion() override { c.AbortConversion(); }
    int32_t OpenFile(const QString& path) override { return c.OpenFile(path); }
    int32_t Duration() const override { return c.Duration(); }
    int32_t SampleRate() const override { return c.SampleRate(); }
    int32_t Channels() const override { return c.Channels(); }
    int32_t BitsPerSample() const override { return c.BitsPerSample(); }
    int32_t EnumACMTags(int32_t tag, int32_t rate, int32_t channels, int32_t bits, int32_t flags) override {
        return c.EnumACMTags(tag, rate, channels, bits, flags);
    }
    int32_t EnumACMFormats(const QString& tag) override { return c.EnumACMFormats(tag); }
};

class JoinerControl : public Forwarding<JoinControl, cAudioJoin> {
public:
    JoinerControl() {
        QObject::connect(&c, &cAudioJoin::Progress, &c, [this](int32_t item, int32_t percent) {
            if (Progress) Progress(item, percent);
        });
        connectEnds();
    }
    ~JoinerControl() override { c.DeInit(); }

    int32_t FileCount() const override { return c.FileCount(); }
    void RemoveFile(int32_t item) override { c.RemoveFile(item); }
    void AddFile(const QString& path, const int32_t& start, const int32_t& length) override {
        c.AddFile(path, start, length);
    }
    QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const override {
        return c.GetFile(item, start, length);
    }
    int32_t StartJoin() override { return c.StartJoin(); }
    void AbortJoin() override { c.AbortJoin(); }
    void ClearAfterAbort() override { c.ClearAfterAbort(); }
};

}  // namespace

std::unique_ptr<ConversionControl> MakeConverterControl() { return std::make_unique<ConverterControl>(); }
std::unique_ptr<JoinControl> MakeJoinControl() { return std::make_unique<JoinerControl>(); }
