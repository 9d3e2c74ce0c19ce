/*
 * Gives the Audio Converter the plain job frame, built from ConverterConfig, and registers it as
 * "Audio Converter".
 */
#include "main/conversion/widgets/frmConverter.h"

platform::ui::Form<frmConverter> g_frmConverter;

frmConverter::frmConverter(const ToolWindowServices& services) : frmToolFrame(ConverterConfig(), services) {}

void RegisterConverter(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio Converter"), g_frmConverter, services);
}
