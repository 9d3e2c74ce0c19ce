// The logic of the Items List Properties dialog (g_frmDirProperties) and of opening a list's
// folder (OpenDestFolder).
//
// The dialog is modeless: the main window stays usable while it shows, so the tree's selection
// may move on. It therefore remembers the node it was opened for, by key, and OK acts on that
// node; when the node is no longer in the tree, OK closes the dialog and changes nothing.
//
// Node keys are never taken for paths: a list's folder is the folder that holds its file, and
// a root or a CD drive has the lists folder as its folder.
#pragma once

#include "controls/gui/FormControls.h"

#include <QString>
#include <functional>

class CurrentList;
class ListsHost;
class QWidget;

namespace controls::gui {
class TabModel;
class cTreeViewNode;
}  // namespace controls::gui

// frmMain.ShowItemsListProperties: the dialog for a node, shown modeless. The program's window
// layer installs the opener; without one nothing opens.
void ShowItemsListProperties(controls::gui::cTreeViewNode* node);
void setItemsListPropertiesOpener(std::function<void(controls::gui::cTreeViewNode*)> opener);

// frmMain.OpenDestFolder: opens a folder with the desktop's program, offering to create it when
// it is missing. `path` may lack its final "/".
void OpenDestFolder(const QString& path);
// The folder that belongs to a node of the lists tree: for a list the folder of its file, for a
// root, a CD drive or no node the lists folder.
QString DestFolderFor(const QString& nodeKey);

// Registers the dispatcher's "Items List Properties" and "Open Destination Folder", both on the
// node selected in the open list's tree.
void RegisterItemsListPropertiesCommands(CurrentList& list);

class DirPropertiesWindow {
public:
    // `list` holds the lists tree and the list title; `host` the status bar's list summary.
    DirPropertiesWindow(controls::gui::TabModel& tabs, CurrentList& list, ListsHost& host);
    DirPropertiesWindow(const DirPropertiesWindow&) = delete;
    DirPropertiesWindow& operator=(const DirPropertiesWindow&) = delete;

    // What the view does for the logic.
    std::function<void()> Close;        // unloads the dialog
    std::function<void()> FocusName;    // puts the focus in the name box
    std::function<void()> NameBalloon;  // shows the illegal-name balloon on the name box

    using Box = controls::gui::PictureBoxModel;
    Box Form, picTitle, TabGeneral;
    controls::gui::LabelModel lblTitle;
    controls::gui::TextBoxModel txtFolderName;
    controls::gui::LabelModel lblContain;
    controls::gui::TextBoxModel txtPath;
    controls::gui::LabelModel lblOpenDestinationDestinationFolder;

    // The shown node may get a new name.
    bool bEditFolderName = false;

    // Load: the skin, the "Information" tab.
    void Form_Load();
    // Fills the dialog for a node; false when it must not show (the "Items Lists" root), in which
    // case the caller unloads it.
    bool ShowNode(const controls::gui::cTreeViewNode* node);
    // The key of the node the dialog shows.
    const QString& NodeKey() const { return m_key; }

    void cmdOk_Click();
    void cmdCancel_Click();
    void lblOpenDestinationDestinationFolder_Click();

private:
    controls::gui::TabModel& m_tabs;
    CurrentList& m_list;
    ListsHost& m_host;
    QString m_key;
};
