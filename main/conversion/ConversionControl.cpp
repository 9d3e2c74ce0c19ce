#include "main/conversion/ConversionControl.h"

#include "controls/converter/cAudioConverter.h"

namespace {

class ConverterControl : public ConversionControl {
public:
    ConverterControl() {
        // The events reach the handlers as they are set when the event comes.
        QObject::connect(&c, &cAudioConverter::Progress, &c, [this](int32_t p) {
            if (Progress) Progress(p);
        });
        QObject::connect(&c, &cAudioConverter::Done, &c, [this] {
            if (Done) Done();
        });
        QObject::connect(&c, &cAudioConverter::Aborted, &c, [this] {
            if (Aborted) Aborted();
        });
        QObject::connect(&c, &cAudioConverter::Error, &c, [this](int32_t code, const QString& text) {
            if (Error) Error(code, text);
        });
    }
    ~ConverterControl() override { c.DeInit(); }

    void setTagAlbum(const QString& v) override { c.setTagAlbum(v); }
    void setTagArtist(const QString& v) override { c.setTagArtist(v); }
    void setTagComment(const QString& v) override { c.setTagComment(v); }
    void setTagGenre(const QString& v) override { c.setTagGenre(v); }
    void setTagTitle(const QString& v) override { c.setTagTitle(v); }
    void setTagTrack(const QString& v) override { c.setTagTrack(v); }
    void setTagYear(const QString& v) override { c.setTagYear(v); }
    void setSourceFile(const QString& path) override { c.setSourceFile(path); }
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
    int32_t StartConversion() override { return c.StartConversion(); }
    void AbortConversion() override { c.AbortConversion(); }
    void DeInit() override { c.DeInit(); }

private:
    cAudioConverter c;
};

}  // namespace

std::unique_ptr<ConversionControl> MakeConverterControl() { return std::make_unique<ConverterControl>(); }
