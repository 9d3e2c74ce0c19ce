/*
 * Puts cAudioConverter and cAudioJoin behind ConversionControl and JoinControl. Each adapter owns
 * its control, forwards every member call straight to it, and connects the control's Qt signals to
 * lambdas that call the interface's handler only when one is set, so an event with no handler is
 * dropped. The connections use the control itself as their context, so they end when that member
 * is destroyed. Each destructor calls DeInit on its control before the control goes, and the two
 * factories hand the adapters out as unique_ptr.
 */
#include "main/jobs/ConversionControl.h"

#include "controls/converter/cAudioConverter.h"
#include "controls/joiner/cAudioJoin.h"

namespace {

class ConverterControl : public ControlAdapter<cAudioConverter> {
public:
    ConverterControl() {
        // Connected in the constructor, after the base has connected Done, Aborted and Error, and
        // with &c as context, so no signal reaches this lambda once c is destroyed.
        QObject::connect(&c, &cAudioConverter::ACMTagFound, &c, [this](const QString& name) {
            if (ACMTagFound) ACMTagFound(name);
        });
        QObject::connect(&c, &cAudioConverter::ACMFormatFound, &c, [this](const QString& name) {
            if (ACMFormatFound) ACMFormatFound(name);
        });
    }
    // Runs before the member c is destroyed, so the control is released while it still exists.
    ~ConverterControl() override { c.DeInit(); }

    void setSourceFile(const QString& path) override { c.setSourceFile(path); }
    int32_t StartConversion() override { return c.StartConversion(); }
    void AbortConversion() override { c.AbortConversion(); }
    int32_t OpenFile(const QString& path) override { return c.OpenFile(path); }
    int32_t Duration() const override { return c.Duration(); }
    int32_t SampleRate() const override { return c.SampleRate(); }
    int32_t Channels() const override { return c.Channels(); }
    int32_t BitsPerSample() const override { return c.BitsPerSample(); }
    // The five arguments pass through unchanged; any names found arrive through the ACMTagFound
    // lambda above.
    int32_t EnumACMTags(int32_t tag, int32_t rate, int32_t channels, int32_t bits, int32_t flags) override {
        return c.EnumACMTags(tag, rate, channels, bits, flags);
    }
    int32_t EnumACMFormats(const QString& tag) override { return c.EnumACMFormats(tag); }
};

class JoinerControl : public OutputAdapter<JoinControl, cAudioJoin> {
public:
    JoinerControl() {
        // Progress carries the entry index along with the percent, unlike the converter's
        // percent-only signal.
        QObject::connect(&c, &cAudioJoin::Progress, &c, [this](int32_t item, int32_t percent) {
            if (Progress) Progress(item, percent);
        });
    }
    ~JoinerControl() override { c.DeInit(); }

    int32_t FileCount() const override { return c.FileCount(); }
    void RemoveFile(int32_t item) override { c.RemoveFile(item); }
    void AddFile(const QString& path, const int32_t& start, const int32_t& length) override {
        c.AddFile(path, start, length);
    }
    // The control fills start and length through the references; the path is the return value.
    QString GetFile(const int32_t& item, int32_t& start, int32_t& length) const override {
        return c.GetFile(item, start, length);
    }
    int32_t StartJoin() override { return c.StartJoin(); }
    void AbortJoin() override { c.AbortJoin(); }
    void ClearAfterAbort() override { c.ClearAfterAbort(); }
};

}  // namespace

// Each factory returns the adapter through its interface, so callers see only ConversionControl or
// JoinControl.
std::unique_ptr<ConversionControl> MakeConverterControl() { return std::make_unique<ConverterControl>(); }
std::unique_ptr<JoinControl> MakeJoinControl() { return std::make_unique<JoinerControl>(); }
