// The file-dialog backend of the windowed program: Qt's own (non-native) file and colour
// dialogs, modal, so that they look and behave the same everywhere and tests can drive them.
#pragma once

#include "platform/ui/FileDialogs.h"

#include <QStringList>

namespace platform::ui {

class QtFileDialogs : public FileDialogBackend {
public:
    FileDialogResult open(const OpenFileRequest& request) override;
    FileDialogResult save(const SaveFileRequest& request) override;
    QString folder(const FolderRequest& request) override;
    std::optional<int32_t> colour(ColourRequest& request) override;
};

// The filters as Qt name filters: "Description (*.mp3 *.wav)".
QStringList QtNameFilters(const QList<FileFilter>& filters);

// Installs one QtFileDialogs for the rest of the run.
void installQtFileDialogs();

}  // namespace platform::ui
