// The recording main window whose add runs the add routine on its own grid, as the lists do:
// for windows that hand files to the current list.
#pragma once

#include "main/lists/StatWindow.h"
#include "tests/common/RecordingMainWindow.h"

namespace qvtest {

class AddingMainWindow : public RecordingMainWindow {
public:
    void AddFilesToCurrentList(const QStringList& files, bool save) override {
        RecordingMainWindow::AddFilesToCurrentList(files, save);
        StatWindow().AddFilesToList(files, grid, nullptr);
    }
};

}  // namespace qvtest
