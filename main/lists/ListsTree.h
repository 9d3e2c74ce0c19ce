// The lists tree's node keys (ListsTreeKeys) and building the tree from the lists folder.
//
//   "##MAINITEMS" + lists folder   the "Items Lists" root
//   "##MAINCDS" + "Audio CDs"      the "Audio CDs" root (editions with the CD ripper)
//   "##CD" + drive description     a CD drive
//   lists folder + file name       an items list
//
// Names in the lists folder are told apart without regard to letter case, as the program's
// users expect of file names; a name beginning with "." is a hidden file and no list.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace controls::gui {
class TreeModel;
class cTreeViewNode;
}  // namespace controls::gui

// The two roots, set by ListsTree::setTree (null before, and for a root the edition leaves out).
extern controls::gui::cTreeViewNode* g_nodItemsLists;
extern controls::gui::cTreeViewNode* g_nodAudioCDs;

namespace ListsTree {

inline const QString kMainItemsKey = QStringLiteral("##MAINITEMS");
inline const QString kMainCDsKey = QStringLiteral("##MAINCDS");
inline const QString kCDKey = QStringLiteral("##CD");
inline const QString kItemsListsCaption = QStringLiteral("Items Lists");
inline const QString kAudioCDsCaption = QStringLiteral("Audio CDs");
inline const QString kListExtension = QStringLiteral(".flst");

// Icons of the menu image list.
inline constexpr int32_t kItemsListsIcon = 17;
inline constexpr int32_t kListIcon = 42;
inline constexpr int32_t kListSelectedIcon = 43;
inline constexpr int32_t kAudioCDsIcon = 71;
inline constexpr int32_t kCDDriveIcon = 25;

// A root's key ("##MAIN" first, case-sensitive).
bool IsMainNode(const QString& key);
// A CD drive's key ("##CD" first).
bool IsCDNode(const QString& key);
// The drive letter and colon of a CD drive's key (characters 5 and 6).
QString GetCDNameNode(const QString& key);

// The lists folder of the settings (g_sItemsListMainDir), ending in "/"; the program folder's
// "Main" folder until the settings are read.
QString ListsFolder();

// The first "New Items List N.flst" (N = 1, 2, ...) that names no file of the folder; the name
// without the folder.
QString GetNewItemsListFileName(const QString& folder);
// The folder's files (not hidden, not folders), sorted by name without regard to case.
QStringList ListFolderFiles(const QString& folder);
// True when a file or folder of the folder has this name, letter case aside.
bool NameTaken(const QString& folder, const QString& name, bool foldersToo);
// Whether a list may take this name (without ".flst"): a legal name that does not begin with
// ".", since such a file would be hidden and no list when the tree is built again. The tree's
// caption editor, which names new lists too, and the list's properties both ask this.
bool IsListName(const QString& name);

// Creates the folder (ending in "/") when it is not there and an empty list `name` in it; on
// failure `error` (when given) says why.
bool CreateList(const QString& folder, const QString& name, QString* error = nullptr);

// Builds the tree anew from the lists folder (ending in "/"): when the folder holds no file, it
// is created with an empty first list; then the "Items Lists" root with one child per file whose
// name holds ".flst", and, in editions with the CD ripper, the "Audio CDs" root with one child
// per drive description that `cdDrives` gives. When the first list cannot be created,
// `createError` (when given) says why.
void setTree(controls::gui::TreeModel& tree, const QString& listsFolder,
             const std::function<QStringList()>& cdDrives = {}, QString* createError = nullptr);

}  // namespace ListsTree
