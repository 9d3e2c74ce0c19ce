/*
 * Builds the lists tree from the lists folder and provides the helpers around it: telling node
 * keys apart, finding the folder, listing its files, choosing a free list name and creating an
 * empty list. setTree empties the tree and resets both root pointers. It then creates a first list
 * when the folder holds no file and adds the "Items Lists" root with one child per list file. In
 * editions with the CD ripper it also adds the "Audio CDs" root with one child per drive. Each
 * tree step runs through platform::Steps.
 */
#include "main/lists/ListsTree.h"

#include "controls/gui/TreeModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"
#include "platform/Steps.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

using controls::gui::cTreeViewNode;
using controls::gui::TreeModel;

// Both are reset to null at the start of every setTree, and stay null when the edition leaves the
// root out or adding it fails.
controls::gui::cTreeViewNode* g_nodItemsLists = nullptr;
controls::gui::cTreeViewNode* g_nodAudioCDs = nullptr;

namespace ListsTree {

bool IsMainNode(const QString& key) { return key.startsWith(QLatin1String("##MAIN")); }

// Compares the first four characters exactly, so letter case counts.
bool IsCDNode(const QString& key) { return key.left(4) == kCDKey; }

// For a key "##CDD: drive" this gives "D:".
QString GetCDNameNode(const QString& key) { return key.mid(4, 2); }

QString ListsFolder() {
    QString dir = ProgramOptions.g_sItemsListMainDir;
    // An empty setting falls back to the program folder's "Main" folder.
    if (dir.isEmpty()) dir = platform::system::programFolder() + QStringLiteral("/Main/");
    // The slash is added so that callers can append a file name directly.
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}

QStringList ListFolderFiles(const QString& folder) {
    const QDir dir(folder);
    // An empty folder string is caught here, because QDir would take it as the current directory.
    if (folder.isEmpty() || !dir.exists()) return {};
    // Hidden files and folders are left out because QDir::Hidden and QDir::Dirs are not in the
    // filter.
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return names;
}

bool NameTaken(const QString& folder, const QString& name, bool foldersToo) {
    const QDir dir(folder);
    if (!dir.exists()) return false;
    // Unlike ListFolderFiles, hidden and system files count here, so a name missing from the tree
    // can still be taken.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (foldersToo) filters |= QDir::Dirs;
    const QStringList names = dir.entryList(filters, QDir::Unsorted);
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsListName(const QString& name) { return mdlFunctions::IsLegalName(name) && !name.startsWith(u'.'); }

QString GetNewItemsListFileName(const QString& folder) {
    const QStringList names = ListFolderFiles(folder);
    // The loop ends, since the folder has only finitely many names. With "new items list 1.flst"
    // present, the case-insensitive match moves on and returns "New Items List 2.flst". Hidden
    // files are not looked at.
    for (int32_t n = 1;; ++n) {
        const QString name = QStringLiteral("New Items List %1.flst").arg(n);
        bool taken = false;
        for (const QString& existing : names)
            if (existing.compare(name, Qt::CaseInsensitive) == 0) taken = true;
        if (!taken) return name;
    }
}

bool CreateList(const QString& folder, const QString& name, QString* error) {
    if (const int err = mdlFunctions::CreatePath(folder)) {
        // A nonzero code from CreatePath fails the call, and a code that is not positive is
        // reported as EIO's text.
        if (error) *error = QString::fromLocal8Bit(std::strerror(err > 0 ? err : EIO));
        return false;
    }
    // The list is written as an empty file.
    return platform::replaceFile(folder + name, QByteArray(), error);
}

void setTree(TreeModel& tree, const QString& listsFolder, const std::function<QStringList()>& cdDrives,
             QString* createError) {
    platform::Steps step;
    step([&] { tree.Nodes().Clear(); });
    g_nodItemsLists = nullptr;
    g_nodAudioCDs = nullptr;
    step([&] {
        // The first list is made only when the folder holds no file of any name, not just no
        // ".flst" file. A failure is reported only through createError, and the tree is built
        // anyway.
        if (!ListFolderFiles(listsFolder).isEmpty()) return;
        CreateList(listsFolder, GetNewItemsListFileName(listsFolder), createError);
    });
    if (lAppIncItemsList == 1) {
        step([&] {
            g_nodItemsLists = tree.Nodes().Add(nullptr, controls::gui::tvwLast, kMainItemsKey + listsFolder,
                                               kItemsListsCaption, kItemsListsIcon, kItemsListsIcon);
        });
        if (g_nodItemsLists) {
            for (const QString& name : ListFolderFiles(listsFolder)) {
                // The test is contains, not endsWith, so "a.flst.bak" becomes a child too.
                // Captions lose their extension through RemoveExtension.
                if (!name.contains(kListExtension)) continue;
                step([&] {
                    g_nodItemsLists->Children().Add(nullptr, controls::gui::tvwChild, listsFolder + name,
                                                    mdlFunctions::RemoveExtension(name), kListIcon,
                                                    kListSelectedIcon);
                });
            }
            // The root is expanded when it has children; otherwise HideSelectionOff is set on the
            // tree.
            if (g_nodItemsLists->Children().Count() > 0) g_nodItemsLists->setExpandedAll(true);
            else tree.HideSelectionOff = true;
        }
    }
    if (lAppIncCDRipper != 1) return;
    step([&] {
        g_nodAudioCDs = tree.Nodes().Add(nullptr, controls::gui::tvwLast, kMainCDsKey + kAudioCDsCaption,
                                         kAudioCDsCaption, kAudioCDsIcon, kAudioCDsIcon);
    });
    if (!g_nodAudioCDs) return;
    // Without a cdDrives callback the "Audio CDs" root gets no children.
    const QStringList drives = cdDrives ? cdDrives() : QStringList();
    for (const QString& drive : drives)
        step([&] {
            // The caption is the description's first two characters, while the key keeps the whole
            // description.
            g_nodAudioCDs->Children().Add(nullptr, controls::gui::tvwChild, kCDKey + drive, drive.left(2),
                                          kCDDriveIcon, kCDDriveIcon);
        });
    g_nodAudioCDs->setExpanded(true);
}

}  // namespace ListsTree
