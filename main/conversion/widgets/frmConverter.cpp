#include "main/conversion/widgets/frmConverter.h"

#include "main/core/CommandRegistry.h"
#include "main/core/MainWindowServices.h"

#include <QApplication>

platform::ui::Form<frmConverter> g_frmConverter;

frmConverter::frmConverter() : frmToolFrame(ConverterConfig()) {}

void RegisterConverter() {
    commands::ToolWindow window;
    window.open = [](const commands::ToolJob& job) {
        commands::ToolOutcome outcome = commands::ToolOutcome::aborted();
        frmConverter* f = g_frmConverter.Load();
        f->closed = [&outcome](const commands::ToolOutcome& o) { outcome = o; };
        f->logic().Open(job);
        // Over the window that opened it: a modal one, else the main window.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner) owner = mainWindowServices().Window();
        g_frmConverter.Show(platform::ui::vbModal, owner);
        // The window is gone or going: nothing of it is read afterwards.
        if (frmConverter* still = g_frmConverter.get()) still->closed = nullptr;
        return outcome;
    };
    commands::RegisterTool(QStringLiteral("Audio Converter"), std::move(window));
}
