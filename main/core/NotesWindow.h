// The logic of the notes window (g_frmNotes): a scratch pad kept in the file "Notes" in the
// program folder, read when the window loads and written back when it unloads. The file is
// replaced only whole: a failed write leaves the old file, and a file that could not be read
// (other than a missing one) is never written over.
#pragma once

#include "controls/gui/FormControls.h"
#include "main/core/MainWindowServices.h"

#include <QString>

class NotesWindow {
public:
    // `panel`: the main window's "Notes" panel, refreshed when the window unloads.
    explicit NotesWindow(NotesPanel& panel) : m_panel(panel) {}

    // The notes text, with CR LF line ends.
    controls::gui::TextBoxModel Text1;

    // The notes file: the program folder + "/Notes".
    static QString NotesFile();

    // Reads the file into Text1; a missing file is created empty.
    void Load();
    // Writes Text1 and a CR LF back (when the load allowed it) and refreshes the main window's
    // "Notes" panel. A failed write is reported once. True when nothing was lost.
    bool Unload();

private:
    NotesPanel& m_panel;
    bool m_mayWrite = true;
};
