#include "main/conversion/widgets/frmConverter.h"

platform::ui::Form<frmConverter> g_frmConverter;

frmConverter::frmConverter() : frmToolFrame(ConverterConfig()) {}

void RegisterConverter() { RegisterToolWindow(QStringLiteral("Audio Converter"), g_frmConverter); }
