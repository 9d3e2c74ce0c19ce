/*
 * Wraps the real cAudioConverter in ControlAdapter and adds the calls the adapter leaves to each
 * control: setting the source, starting, aborting, and releasing the converter on destruction.
 */
#include "main/conversion/ConversionControl.h"

#include "controls/converter/cAudioConverter.h"

namespace {

class ConverterControl : public ControlAdapter<cAudioConverter> {
public:
    ~ConverterControl() override { c.DeInit(); }

    void setSourceFile(const QString& path) override { c.setSourceFile(path); }
    int32_t StartConversion() override { return c.StartConversion(); }
    void AbortConversion() override { c.AbortConversion(); }
};

}  // namespace

std::unique_ptr<ConversionControl> MakeConverterControl() { return std::make_unique<ConverterControl>(); }
