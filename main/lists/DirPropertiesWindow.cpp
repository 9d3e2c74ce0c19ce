/*
 * Implements the Items List Properties dialog's logic, the dispatcher commands that open it and
 * the destination folder, and the path helpers they share. ShowItemsListProperties forwards to an
 * opener that the window layer installs. ShowNode fills the dialog and records the node's key;
 * cmdOk_Click later looks that key up again in the tree, checks the typed name, and renames the
 * list's file on disk before changing the node's key and caption. DestFolderFor and OpenDestFolder
 * serve both the command and the dialog's folder link.
 */
#include "main/lists/DirPropertiesWindow.h"

#include "controls/gui/TabModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/CommandRegistry.h"
#include "main/core/MainWindowServices.h"
#include "main/core/WindowSkin.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ListsTree.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

using controls::gui::cTreeViewNode;
using platform::ui::MsgBox;

using mdlFunctions::blanks;

namespace {

// Empty until setItemsListPropertiesOpener runs; while it is empty, ShowItemsListProperties does
// nothing.
std::function<void(cTreeViewNode*)> g_opener;

const QString kListPanel = QStringLiteral("Items List Properties");


// Null when the list has no tree or the tree has no selection.
cTreeViewNode* selectedNode(CurrentList& list) {
    controls::gui::TreeModel* tree = list.ListsTree();
    return tree ? tree->SelectedItem() : nullptr;
}

}  // namespace

void ShowItemsListProperties(cTreeViewNode* node) {
    if (g_opener) g_opener(node);
}

void setItemsListPropertiesOpener(std::function<void(cTreeViewNode*)> opener) { g_opener = std::move(opener); }

QString DestFolderFor(const QString& nodeKey) {
    // An empty key, a root or a CD drive all give the lists folder; only a list's key goes through
    // GetFolderPath.
    if (nodeKey.isEmpty() || ListsTree::IsMainNode(nodeKey) || ListsTree::IsCDNode(nodeKey)) return ListsTree::ListsFolder();
    return mdlFunctions::GetFolderPath(nodeKey);
}

void OpenDestFolder(const QString& folder) {
    QString path = folder;
    // With the slash added, a folder given as ".../Lists" and one given as ".../Lists/" become the
    // same path in the messages and the open.
    if (!path.endsWith(u'/')) path += u'/';
    if (!QDir(path).exists()) {
        const int32_t answer =
            MsgBox(QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.") + blanks(44) +
                       QStringLiteral("\r\n\r\nWould you like to create it?"),
                   platform::ui::vbYesNo | platform::ui::vbInformation);
        // Any answer other than Yes ends here without opening anything.
        if (answer != platform::ui::vbYes) return;
        if (mdlFunctions::CreatePath(path) != 0)
            MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."), platform::ui::vbOKOnly);
    }
    mdlFunctions::ShellOpen(0, path);
}

void RegisterItemsListPropertiesCommands(CurrentList& list) {
    // Returns false, so the command does not count as run, when nothing is selected or the
    // selection is a root; a CD drive or a list opens the dialog. Both commands keep a reference
    // to list, which must outlive them.
    commands::Register(kListPanel, [&list] {
        cTreeViewNode* node = selectedNode(list);
        if (!node || ListsTree::IsMainNode(node->Key())) return false;
        ShowItemsListProperties(node);
        return true;
    });
    commands::Register(QStringLiteral("Open Destination Folder"), [&list] {
        const cTreeViewNode* node = selectedNode(list);
        OpenDestFolder(DestFolderFor(node ? node->Key() : QString()));
        return true;
    });
}

// ---- The dialog ------------------------------------------------------------------------------

DirPropertiesWindow::DirPropertiesWindow(controls::gui::TabModel& tabs, CurrentList& list, ListsHost& host)
    : m_tabs(tabs), m_list(list), m_host(host) {
    lblTitle.setCaption(QStringLiteral("Properties"));
    // The path box only displays the node's key; the user cannot edit it.
    txtPath.setLocked(true);
    lblOpenDestinationDestinationFolder.setCaption(QStringLiteral("Open destination folder"));
    lblOpenDestinationDestinationFolder.setToolTipText(QStringLiteral("Open destination folder"));
    lblOpenDestinationDestinationFolder.Click = [this] { lblOpenDestinationDestinationFolder_Click(); };
}

void DirPropertiesWindow::Form_Load() {
    platform::Steps step;
    step([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form, &TabGeneral}); });
    // The page is placed over the tab's client area by the view.
    step([&] { m_tabs.AddTab(QStringLiteral("Information")); });
}

bool DirPropertiesWindow::ShowNode(const cTreeViewNode* node) {
    if (!node) return false;
    // The key is recorded before the root check, so NodeKey and the folder link have a value even
    // for a node that is then refused.
    m_key = node->Key();
    txtFolderName.setText(node->Text());
    lblContain.setCaption(m_host.PanelText(kListPanel));
    txtPath.setText(node->Key());
    // The Items Lists root returns before the name box is enabled, so it cannot be renamed.
    if (node->Text() == ListsTree::kItemsListsCaption) return false;
    bEditFolderName = true;
    txtFolderName.setEnabled(true);
    return true;
}

void DirPropertiesWindow::cmdOk_Click() {
    const auto close = [this] {
        if (Close) Close();
    };
    // With editing off, OK only closes the dialog.
    if (!bEditFolderName) return close();
    controls::gui::TreeModel* tree = m_list.ListsTree();
    // The node the dialog was opened for, wherever the selection has moved; gone, nothing changes.
    if (!tree || m_key.isEmpty() || !tree->Nodes().Exists(m_key)) return close();
    cTreeViewNode* node = tree->Nodes().Item(m_key);

    // The trimmed name is written back, so the box shows exactly what is checked.
    const QString name = mdlFunctions::TrimBlanks(txtFolderName.Text());
    txtFolderName.setText(name);
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Empty Item Name.") + blanks(42), platform::ui::vbInformation);
        if (FocusName) FocusName();
        return;
    }
    // Roots and CD drives are named by caption only; any other node is a list backed by a file.
    const bool list = !ListsTree::IsMainNode(m_key) && !ListsTree::IsCDNode(m_key);
    // A drive's name is only a caption; a list's is its file's name too.
    if (!(list ? ListsTree::IsListName(name) : mdlFunctions::IsLegalName(name))) {
        MsgBox(QStringLiteral("Illegal Item Name.") + blanks(42), platform::ui::vbInformation);
        if (FocusName) FocusName();
        if (NameBalloon) NameBalloon();
        return;
    }
    // An unchanged name closes the dialog without touching the file or the tree.
    if (name == node->Text()) return close();

    if (list) {
        const QString folder = mdlFunctions::GetFolderPath(m_key.left(m_key.size() - 1));
        const QString fileName = name + ListsTree::kListExtension;
        // The name plus the list extension must not already exist in that folder.
        if (ListsTree::NameTaken(folder, fileName, true)) {
            MsgBox(QStringLiteral("Folder name already exists, please select a different name."), platform::ui::vbInformation);
            if (FocusName) FocusName();
            return;
        }
        const QString newPath = folder + fileName;
        // A list whose file kept its old name keeps its old name in the tree too: the tree must
        // name the file its rows are saved to.
        if (std::rename(QFile::encodeName(m_key).constData(), QFile::encodeName(newPath).constData()) != 0) {
            const int err = errno;
            MsgBox(QStringLiteral("The Items List cannot be renamed: ") + QString::fromLocal8Bit(std::strerror(err)) +
                       QStringLiteral(" (") + QString::number(err) + QStringLiteral(")."),
                   platform::ui::vbInformation);
            if (FocusName) FocusName();
            return;
        }
        // The node and the remembered key both follow the file, so a later OK or the folder link
        // finds the renamed list.
        node->setKey(newPath);
        m_key = newPath;
    }
    // The title names the list on show; it changes only when that is the renamed one.
    if (tree->SelectedItem() == node) m_list.SetListTitle(name);
    node->setText(name);
    close();
}

void DirPropertiesWindow::cmdCancel_Click() {
    if (Close) Close();
}

void DirPropertiesWindow::lblOpenDestinationDestinationFolder_Click() { OpenDestFolder(DestFolderFor(m_key)); }
