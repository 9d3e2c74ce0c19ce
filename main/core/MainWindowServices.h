// What the other windows ask of the main window, behind interfaces: they never include the
// main window. The main window installs its implementation when it loads and removes it when it
// unloads. Windows are given only the narrow parts below, by the program's composition root; a
// test gives them a recording double. With nothing installed every request is skipped and every
// question gets an empty answer, so a window works (quietly) without a main window.
//
// Each member names the main-window procedure or control it stands for.
#pragma once

#include "main/core/ListsHost.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace controls::gui {
class GridModel;
class TreeModel;
}  // namespace controls::gui

// The narrow services that windows below the main window are given through their
// constructors (or their registration), each a part of what the main window offers. Every
// member has a do-nothing default, so that a window works (quietly) without a main window and a
// test double overrides only what it watches.

// The open items list: the items grid (cGrid1) and the lists tree (cTreeView1), whose selected
// node is the open list. Null while there is no main window.
class CurrentList {
public:
    virtual ~CurrentList() = default;
    virtual controls::gui::GridModel* ItemsGrid() { return nullptr; }
    virtual controls::gui::TreeModel* ListsTree() { return nullptr; }
    // Writes the items grid to the open list's file (SaveGridToFile).
    virtual void SaveCurrentList() {}
    // Reads the open list into the items grid again (cTreeView1_NodeClick on the selected node).
    virtual void ReopenCurrentList() {}
    // The list summary in the status bar (DisplayGridInfoStatusBar).
    virtual void RefreshListSummary() {}
    // The information grid for the items grid's selected row (GetFileInfoToGridInfo).
    virtual void RefreshItemInfo() {}
    // The list title over the items grid (lblListName).
    virtual void SetListTitle(const QString& /*text*/) {}
    // The empty-list panel over the items grid (picEmptyMsg), which also takes dropped files.
    virtual void ShowEmptyListPanel(bool /*visible*/) {}
    // The add routine on the open list: the files become rows, then the list file is saved
    // (with `save`) and the list summary refreshed.
    virtual void AddFilesToCurrentList(const QStringList& /*files*/, bool /*save*/) {}
};

// The open disc listing as the CD database lookup sees it: what tells the listing apart, and the
// names the lookup gives its rows and the list. The lookup never touches the grid or the tree.
class DiscListing {
public:
    // The selected node's key, and the items grid's row count, first row's file and "Created".
    struct Identity {
        QString key;
        int32_t rows = 0;
        QString firstFile;
        QString listed;
        bool operator==(const Identity&) const = default;
    };
    virtual ~DiscListing() = default;
    virtual Identity OpenDisc() { return {}; }
    // Row `row` of the items grid takes a track's item name, artist and album; the information
    // grid follows when it shows that row.
    virtual void NameTrack(int32_t /*row*/, const QString& /*name*/, const QString& /*artist*/, const QString& /*album*/) {}
    // The selected node and the list title take the disc's name.
    virtual void NameDisc(const QString& /*text*/) {}
};

// What the options change in the main window's look.
class MainWindowLook {
public:
    virtual ~MainWindowLook() = default;
    // The lists folder changed: the lists tree is built again from it (setTree) and the first
    // items list under the "Items Lists" root is selected and opened.
    virtual void ListsFolderChanged() {}
    // The panes are laid out again (Form_Resize), after the options changed what shows.
    virtual void Relayout() {}
    // The items grid's look (cGrid1.HotTrack and cGrid1.GridLines).
    virtual void SetGridLook(bool /*hotTrack*/, bool /*gridLines*/) {}
    // The title colours, a Long 0x00BBGGRR each: the application colour is the title strip's
    // back colour (picTitle) and both audio graphs' BackColour; the text colour is the title's
    // text colour (lblTitle) and both graphs' ForeColour.
    virtual void SetAppColour(int32_t /*colour*/) {}
    virtual void SetTextColour(int32_t /*colour*/) {}
};

// The tray icon's balloon (cSysTray1.ShowBalloon): icon 0 none, 1 information, 2 warning,
// 3 error; the time-out in seconds.
class TrayBalloon {
public:
    virtual ~TrayBalloon() = default;
    virtual void ShowBalloon(const QString& /*text*/, const QString& /*title*/, int32_t /*icon*/,
                             int32_t /*timeoutSeconds*/) {}
};

// The main window as the program's start and end see it.
class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;
    // Start-up: shows the loaded main window as it is (modeless).
    virtual void Show() {}
    // Start-up with "-st": the tray menu's "RC Open" item reads "Show", the window is shown,
    // minimised, hidden and marked as hidden in the tray (m_bInSysTray). Without a tray it is
    // shown minimised and never hidden.
    virtual void StartInTray() {}
    // A later start on the same folders handed its command line over (the arguments joined by
    // single blanks): the window comes forward, shown again when it was hidden in the tray, and
    // runs what the line asks as at start ("-addfiles", "-addaudiocd"). "-st", the session's
    // start, leaves the window as it is.
    virtual void TakeCommandLine(const QString& /*commandLine*/) {}
    // Closes the main window as the user's close does (its unload runs, the exit question
    // included when that option is set); the program ends when it has unloaded.
    virtual void Unload() {}
};

// The status bar's "Notes" panel, which shows the notes file.
class NotesPanel {
public:
    virtual ~NotesPanel() = default;
    // The panel reads the notes file again, after it was written.
    virtual void RefreshNotesPanel() {}
};

// Everything the main window offers the other windows.
class MainWindowServices : public ListsHost,
                           public CurrentList,
                           public DiscListing,
                           public MainWindowLook,
                           public TrayBalloon,
                           public ProgramWindow,
                           public NotesPanel {
public:
    // SetPanelText "Notes" with GetNotesToStatus.
    void RefreshNotesPanel() override { SetPanelText(QStringLiteral("Notes"), NotesToStatus()); }
    virtual void SetPanelIcon(const QString& /*key*/, int32_t /*icon*/) {}
    // The text of the "Notes" panel made from the notes file (GetNotesToStatus).
    virtual QString NotesToStatus() { return QString(); }
    // The audio CD drive poll (tmrCDs.Enabled; set through ListsHost).
    virtual bool CDPoll() { return false; }
};

// The installed services; a do-nothing set when none is installed. Only the program's
// composition root asks for them: it hands each window the narrow services above.
MainWindowServices& mainWindowServices();
// Installs the services (nullptr: none). The caller keeps ownership.
void setMainWindowServices(MainWindowServices* services);
// The installed services, null when none is installed.
MainWindowServices* installedMainWindowServices();

// Adds a file that a window has just written to the open items list as one new row, leaving the
// list file as it is. False, after an information message naming the path, when there is no
// such file or it holds no more than a wave header (64 bytes).
bool AddSavedFileToCurrentList(CurrentList& list, const QString& path);
