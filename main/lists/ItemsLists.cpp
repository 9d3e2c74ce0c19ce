/*
 * Ties the lists tree, the items grid, the info grid and the player together. A click on a tree
 * node does one of three things: the main node empties the grid, a CD node asks the LoadCDTracks
 * callback for the tracks, and any other node starts the ItemsListLoader on the list file. The
 * loader reports through the three callbacks set in the constructor: the record count sets the
 * gauge maximum, each slice of rows moves the gauge, and the end keeps unreadable records beside
 * the file, shows either the empty-list panel or a selected row, and clears Busy. Edits to the
 * grid are saved back to the selected list file, but not while a load runs or after a load was
 * stopped part-way (m_incomplete). Commands arrive as text keys through RunCommand, and views
 * learn of state changes through ViewChanged.
 */
#include "main/lists/ItemsLists.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/player/cPlayer.h"
#include "main/core/CommandRegistry.h"
#include "main/core/ListsHost.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbTypes.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedFormats.h"
#include "main/lists/InfoGrid.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "main/lists/StatWindow.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

using controls::gui::cTreeViewNode;
using controls::gui::GridModel;
using controls::gui::TreeModel;
using platform::ui::MsgBox;

using mdlFunctions::blanks;

namespace {

const QString kMainPanel = QStringLiteral("Main");
// Used both as a status panel name and as the command handed to m_host.RunCommand to rename a
// list.
const QString kListPanel = QStringLiteral("Items List Properties");


// A path is taken for adding when it names nothing (the add routine reports it), or names a
// file longer than 0 bytes that a search with these attributes finds.
bool takenForAdding(const QString& path, bool foldersToo) {
    const QFileInfo fi(path);
    if (!fi.exists()) return true;
    // A zero-length file is refused before its attributes are read; a folder passes this test
    // whatever size it reports.
    if (fi.size() <= 0 && !fi.isDir()) return false;
    const auto a = platform::system::fileAttributes(path);
    // Attributes that cannot be read are refused, and so are hidden or system entries.
    if (!a || (*a & (platform::system::AttrHidden | platform::system::AttrSystem))) return false;
    // A folder passes only when foldersToo is set: drag and drop passes true, and the file dialog
    // in AddFiles passes false.
    if (*a & platform::system::AttrDirectory) return foldersToo;
    return fi.size() > 0;
}

}  // namespace

ItemsLists::ItemsLists(GridModel& items, GridModel& info, TreeModel& tree, cPlayer& player, ListsHost& host)
    : m_items(items), m_info(info), m_tree(tree), m_player(player), m_host(host) {
    // Set here, so every load that loadList starts reports back to this object.
    m_loader.RowsAdded = [this](int32_t rows) { rowsLoaded(rows); };
    m_loader.RecordsCounted = [this](int32_t records) { m_host.SetGaugeMax(records); };
    m_loader.Finished = [this](const QStringList& unreadable) { loadFinished(unreadable); };
    // The 50 ms single-shot timer defers the removal chosen in RunCommand to tmrRemove_Timer, so
    // the command returns before the removal runs.
    tmrRemove.setInterval(50);
    tmrRemove.setSingleShot(true);
    QObject::connect(&tmrRemove, &QTimer::timeout, [this] { tmrRemove_Timer(); });
    // The CD database lookup window, when the program has one.
    FreeDBLookup = [] {
        const commands::ToolWindow* window = commands::FindTool(commands::kFreeDBLookup);
        if (!window) return;
        commands::ToolJob job;
        job.key = QStringLiteral("FreeDB");
        platform::RunSteps([&] { window->open(job); });
    };
}

// The loader's callbacks capture this; stopping the loader here means no row is added and Finished
// is not raised once the object is gone.
ItemsLists::~ItemsLists() { Stop(); }

void ItemsLists::changed() {
    if (ViewChanged) ViewChanged();
}

// Most edits return early while this is true: while a list is read, or while the add-files window
// adds items.
bool ItemsLists::IsBusy() const { return m_loader.IsLoading() || StatWindow::IsAdding(); }

void ItemsLists::Stop() {
    // With no load running, Busy and the gauge are left as they are.
    if (!m_loader.IsLoading()) return;
    m_loader.Stop();
    // The grid now holds only part of the list, so m_incomplete keeps SaveGridToFile from writing
    // it over the file until a clear or the main node resets it.
    m_incomplete = true;
    m_host.ShowGauge(false);
    // loadList turned redraw off for the load, and Finished is not raised after Stop, so redraw is
    // turned back on here.
    m_items.setRedraw(true);
    Busy = false;
    changed();
}

void ItemsLists::ShowEmptyListPanel(bool visible) {
    EmptyListPanelVisible = visible;
    changed();
}

QString ItemsLists::SelectedKey() const {
    const cTreeViewNode* node = m_tree.SelectedItem();
    return node ? node->Key() : QString();
}

// A null node is false; any other node that is neither the main node nor a CD node is a list, and
// its key is the list file's path.
bool ItemsLists::isListNode(const cTreeViewNode* node) const {
    return node && !ListsTree::IsMainNode(node->Key()) && !ListsTree::IsCDNode(node->Key());
}

void ItemsLists::SetupGrids() {
    ItemsGrid::SetupItemsGrid(m_items);
    ItemsGrid::SetupInfoGrid(m_info);
}

bool ItemsLists::setTree() {
    // The tree's nodes go; a list still being read belongs to none of the new ones.
    Stop();
    const QString folder = ListsTree::ListsFolder();
    QString error;
    // Success is judged only by error staying empty.
    ListsTree::setTree(m_tree, folder, CDDrives, &error);
    if (error.isEmpty()) return true;
    cannotCreateList(folder, error);
    return false;
}

void ItemsLists::cannotCreateList(const QString& folder, const QString& error) {
    MsgBox(QStringLiteral("An Items List cannot be created in ") + folder + QStringLiteral(": ") + error + u'.',
           platform::ui::vbExclamation);
}

void ItemsLists::NodeClick(cTreeViewNode* node) {
    ListsHost& main = m_host;
    // Clicks are ignored during a load, while files are being added, and while the gauge shows.
    if (IsBusy() || main.GaugeVisible()) return;
    if (!node) return;
    // The main node clears the grid without becoming the tree's selection. m_incomplete is reset
    // because the empty grid no longer stands for part of a list.
    if (ListsTree::IsMainNode(node->Key())) {
        m_items.Clear();
        m_incomplete = false;
        return;
    }
    // A playing preview is stopped before another list replaces the grid.
    if (m_player.IsPlaying()) main.StopPreview();
    m_tree.setSelectedItem(node);
    ListTitle = node->Text();
    changed();
    // CD polling is off for every node except a CD node, which turns it back on.
    main.SetCDPoll(false);
    if (ListsTree::IsCDNode(node->Key())) {
        main.SetCDPoll(true);
        // No loader runs for a CD, so the info grid is refreshed here rather than in loadFinished.
        if (LoadCDTracks) LoadCDTracks(ListsTree::GetCDNameNode(node->Key()));
        GetFileInfoToGridInfo();
        return;
    }
    loadList(node->Key());
}

void ItemsLists::ReopenCurrentList() { NodeClick(m_tree.SelectedItem()); }

void ItemsLists::loadList(const QString& path) {
    ListsHost& main = m_host;
    Busy = true;
    changed();
    m_items.Clear();
    // The off/on pair after Clear lets the emptied grid draw once. Redraw then stays off while
    // rows are appended, and it is turned back on in loadFinished when rows were read, or in Stop.
    m_items.setRedraw(false);
    m_items.setRedraw(true);
    main.SetGaugeValue(0);
    main.ShowGauge(true);
    m_items.setRedraw(false);
    m_incomplete = false;
    m_loadingPath = path;
    // Taken before the load starts; rowsLoaded tells it of each slice of new rows.
    m_shown = RowsOnShow();
    ItemsListLoader::Options options = LoadOptions;
    // The tag option is read from the program options at each load and overrides the one in
    // LoadOptions.
    options.copyTagsFromSource = ProgramOptions.g_bCopyID3FromSource;
    // Start only begins the load; the rows, the gauge and the end arrive later through the
    // constructor's callbacks.
    m_loader.Start(path, m_items, options);
}

void ItemsLists::rowsLoaded(int32_t rows) {
    m_host.SetGaugeValue(rows);
    m_shown.rowsAdded(m_items);
}

void ItemsLists::loadFinished(const QStringList& unreadable) {
    ListsHost& main = m_host;
    // Records the loader dropped are appended to a side file next to the list, because the next
    // save writes only the grid's rows. A failed append only warns.
    if (!unreadable.isEmpty()) {
        QString error;
        if (!ItemsListFile::AppendToSideFile(m_loadingPath, unreadable, &error))
            MsgBox(QStringLiteral("Some items of the list could not be read, and they cannot be kept in ") +
                       ItemsListFile::SideFilePath(m_loadingPath) + QStringLiteral(": ") + error,
                   platform::ui::vbExclamation);
    }
    if (m_items.Rows() == 0) {
        AddOrDragCaption = QStringLiteral("Add or Drag and Drop audio items to here.");
        EmptyListPanelVisible = true;
    } else {
        EmptyListPanelVisible = false;
        AddOrDragCaption = QStringLiteral("Insert an Audio CD to the CD drive.");
        m_items.setRedraw(true);
        // Rows are numbered from 1, so Rows() selects the last item and 1 selects the first.
        m_items.setSelectedRow(ProgramOptions.g_bSelectTheLastItem ? m_items.Rows() : 1);
        main.SetPanelText(kMainPanel, QStringLiteral("Ready."));
    }
    changed();
    GetFileInfoToGridInfo();
    DisplayGridInfoStatusBar();
    main.ShowGauge(false);
    Busy = false;
    changed();
}

void ItemsLists::GetFileInfoToGridInfo() {
    InfoGrid::GetFileInfoToGridInfo(m_items, m_info, m_player);
    // Busy is cleared here, and views are told, when it is still set but neither a load nor an add
    // is running.
    if (Busy && !IsBusy()) {
        Busy = false;
        changed();
    }
}

void ItemsLists::DisplayGridInfoStatusBar() {
    ListsHost& main = m_host;
    // An empty grid gets fixed zero totals, and ItemsGrid is not asked.
    if (m_items.Rows() == 0) {
        main.SetPanelText(kListPanel, QStringLiteral("0 Items, 0 KB, 00:00:00"));
        return;
    }
    const QString time = ItemsGrid::DurationText(ItemsGrid::TotalSeconds(m_items, false));
    const QString size = ItemsGrid::GetTotalSize(m_items, false);
    // The text holds the row count, the total size and the total duration; for example, 12 rows
    // give "12 Items, " followed by the two totals.
    main.SetPanelText(kListPanel, QString::number(m_items.Rows()) + QStringLiteral(" Items, ") + size +
                                      QStringLiteral(", ") + time);
}

void ItemsLists::SaveGridToFile() {
    // Part of a list is never written over the whole of it.
    if (m_loader.IsLoading() || m_incomplete) return;
    const cTreeViewNode* node = m_tree.SelectedItem();
    // Main and CD nodes have no file, so nothing is saved for them.
    if (!isListNode(node)) return;
    QString error;
    if (!ItemsListFile::WriteListFile(node->Key(), ItemsListFile::BuildListText(m_items), &error))
        MsgBox(QStringLiteral("The Items List cannot be saved to ") + node->Key() + QStringLiteral(": ") + error +
                   QStringLiteral(". The file keeps what it held before."),
               platform::ui::vbExclamation);
}

void ItemsLists::SetAllItemsMarked(bool mark) {
    if (IsBusy()) return;
    // Each change is saved at once; SaveGridToFile itself skips partial lists and non-list nodes.
    ItemsGrid::SetAllItemsMarked(m_items, mark);
    SaveGridToFile();
}

void ItemsLists::ReplaceRow(int32_t offset) {
    if (IsBusy()) return;
    ItemsGrid::ReplaceRow(m_items, offset);
    SaveGridToFile();
}

void ItemsLists::DoClearTheList() {
    const cTreeViewNode* node = m_tree.SelectedItem();
    // A running load is stopped first, so no rows arrive after the clear.
    Stop();
    // Only a list's key is a file's path.
    if (isListNode(node)) {
        QString error;
        // The file is written as a single line break rather than deleted, so the list keeps both
        // its file and its node.
        if (!ItemsListFile::WriteListFile(node->Key(), QByteArrayLiteral("\r\n"), &error))
            MsgBox(QStringLiteral("The Items List cannot be emptied: ") + node->Key() + QStringLiteral(": ") + error,
                   platform::ui::vbExclamation);
    }
    m_items.Clear();
    m_items.setRedraw(true);
    // Stop may have set m_incomplete; it is reset because the emptied file and the grid now agree.
    m_incomplete = false;
    // The selected node goes through NodeClick again, so the views show the emptied list.
    ReopenCurrentList();
}

void ItemsLists::SelectFirstAudioCD() {
    if (!g_nodAudioCDs || !DriveHasTracks) return;
    const QVector<cTreeViewNode*> drives = g_nodAudioCDs->childList();
    // The child index n is the drive number passed to DriveHasTracks, and the first drive with
    // tracks is opened.
    for (int32_t n = 0; n < drives.size(); ++n)
        if (DriveHasTracks(n)) {
            NodeClick(drives[n]);
            return;
        }
}

const QStringList& ItemsLists::CommandKeys() {
    // Built once, on the first call; RunCommand handles each of these keys, and the four move keys
    // reach runMove.
    static const QStringList keys{
        QStringLiteral("Add Files"),     QStringLiteral("New Items List"), QStringLiteral("Rename Items List"),
        QStringLiteral("Remove Items List"), QStringLiteral("Save As"),    QStringLiteral("Rename Item"),
        QStringLiteral("MarkUnmark All"), QStringLiteral("Remove Item"),   QStringLiteral("Clear the List"),
        QStringLiteral("Move Up"),       QStringLiteral("Move Down"),      QStringLiteral("Move To First"),
        QStringLiteral("Move To Last"),  QStringLiteral("FreeDB")};
    return keys;
}

bool ItemsLists::RunCommand(const QString& key) {
    using platform::ui::vbInformation;
    const cTreeViewNode* node = m_tree.SelectedItem();
    const QString nodeKey = node ? node->Key() : QString();
    const bool root = node && ListsTree::IsMainNode(nodeKey);
    const bool cd = ListsTree::IsCDNode(nodeKey);
    const bool noRows = m_items.Rows() == 0;
    // Shows the text padded with blankCount blanks, and makes the command report false.
    const auto refuse = [](const QString& text, int blankCount) {
        MsgBox(text + blanks(blankCount), vbInformation);
        return false;
    };
    if (key == QLatin1String("Add Files")) {
        if (cd) return refuse(QStringLiteral("Adding new items to the Audio CD List is not possible."), 20);
        // Without a list there is nothing to add to.
        if (!node || root) return false;
        if (LeaveTopmost) LeaveTopmost();
        AddFiles();
        return true;
    }
    if (key == QLatin1String("New Items List")) {
        if (root || cd) return false;
        NewItemsList();
        return true;
    }
    if (key == QLatin1String("Rename Items List")) {
        // The node whose caption is the lists heading cannot be renamed.
        if (!node || root || node->Text() == ListsTree::kItemsListsCaption) return false;
        m_host.RunCommand(kListPanel);
        return true;
    }
    if (key == QLatin1String("Remove Items List")) {
        if (!isListNode(node)) return false;
        RemoveItemsList();
        return true;
    }
    if (key == QLatin1String("Save As")) {
        if (cd) return refuse(QStringLiteral("Nothing to save."), 20);
        if (noRows) return false;
        SaveAs();
        return true;
    }
    if (key == QLatin1String("Rename Item")) {
        if (noRows) return false;
        if (LeaveTopmost) LeaveTopmost();
        cGrid1_DblClick(m_items.SelectedRow(), m_items.SelectedCol());
        return true;
    }
    if (key == QLatin1String("MarkUnmark All")) {
        SetAllItemsMarked(!ItemsGrid::AnyItemMarked(m_items));
        return true;
    }
    // Both removals are deferred to the timer, and m_sRemoveMode tells tmrRemove_Timer which one
    // to run. Only "Remove Item" is refused on a CD.
    if (key == QLatin1String("Remove Item") || key == QLatin1String("Clear the List")) {
        const bool item = key == QLatin1String("Remove Item");
        if (item && cd) return refuse(QStringLiteral("Cannot remove items from Audio CD."), 20);
        if (noRows) return false;
        m_sRemoveMode = item ? QStringLiteral("Item") : QStringLiteral("All");
        tmrRemove.start();
        return true;
    }
    if (key == QLatin1String("FreeDB")) {
        // Here LeaveTopmost runs before the empty-grid check, unlike in the other commands.
        if (LeaveTopmost) LeaveTopmost();
        if (noRows) return false;
        if (!cd) return refuse(QStringLiteral("Select the CD drive to get the information about."), 18);
        if (FreeDBLookup) FreeDBLookup();
        return true;
    }
    // Any other key goes to runMove, which returns false for keys it does not know.
    return runMove(key);
}

bool ItemsLists::runMove(const QString& key) {
    const int32_t rows = m_items.Rows();
    const int32_t s = m_items.SelectedRow();
    int32_t offset = 0;
    bool move = false;
    if (key == QLatin1String("Move Up")) {
        // Row 1 cannot move up.
        move = s >= 2;
        offset = -1;
    } else if (key == QLatin1String("Move Down")) {
        move = s < rows;
        offset = 1;
    } else if (key == QLatin1String("Move To First")) {
        move = rows >= 2;
        // The offset is relative to the selected row: with s = 4, 1 - 4 = -3 lands the row on row
        // 1.
        offset = 1 - s;
    } else if (key == QLatin1String("Move To Last")) {
        move = rows > 1 && s < rows;
        // With 5 rows and s = 2, the offset is 3 and the row moves to row 5; when the last row is
        // selected, nothing moves.
        offset = rows - s;
    } else {
        return false;
    }
    // A known key on an empty grid reports false; while busy it reports the command as handled
    // without moving anything.
    if (rows == 0) return false;
    if (IsBusy()) return true;
    if (move) ItemsGrid::ReplaceRow(m_items, offset);
    // Saved also when nothing moved.
    SaveGridToFile();
    GetFileInfoToGridInfo();
    return true;
}

void ItemsLists::AfterLabelEdit(cTreeViewNode* node, const QString& newText, bool& cancel) {
    // The node stays selected: it is still the list on show, and the list it names is saved.
    if (!node || ListsTree::IsCDNode(node->Key())) return;
    // An empty name reopens the label edit and cancels the change.
    if (newText.isEmpty()) {
        node->StartLabelEdit();
        cancel = true;
        return;
    }
    if (newText == node->Text()) return;
    if (IsBusy()) {
        cancel = true;
        return;
    }
    if (ListsTree::IsListName(newText)) {
        const QString key = node->Key();
        const QString folder = mdlFunctions::GetFolderPath(key.left(key.size() - 1));
        // The renamed file stays in the list's folder and is named newText plus the list
        // extension.
        const QString name = newText + ListsTree::kListExtension;
        if (!ListsTree::NameTaken(folder, name, true)) {
            ListTitle = newText;
            changed();
            const QString newPath = folder + name;
            // Both paths are passed in the local 8-bit file encoding. On failure the C library's
            // error text and errno are shown, and the edit is cancelled.
            if (std::rename(QFile::encodeName(key).constData(), QFile::encodeName(newPath).constData()) != 0) {
                const int err = errno;
                MsgBox(QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(" (") + QString::number(err) +
                           QStringLiteral(").") + blanks(28),
                       platform::ui::vbInformation);
                cancel = true;
                return;
            }
            // The key must follow the file, because the key is what NodeClick loads and
            // SaveGridToFile writes.
            node->setKey(newPath);
            // The node takes the new caption before it opens, so that the title shows it too.
            node->setText(newText);
            NodeClick(node);
            return;
        }
        MsgBox(QStringLiteral("The Items List '") + newText + QStringLiteral("' already exists. Please select a different name."),
               platform::ui::vbInformation);
    }
    // Reached when the name is not a valid list name or is already taken: editing restarts and the
    // change is cancelled.
    node->StartLabelEdit();
    cancel = true;
}

void ItemsLists::RemoveItemsList() {
    if (IsBusy() || !g_nodItemsLists) return;
    cTreeViewNode* root = g_nodItemsLists;
    // With fewer than two lists under the lists node, the list is not removed.
    if (root->Children().Count() < 2) return;
    cTreeViewNode* node = m_tree.SelectedItem();
    if (!isListNode(node)) return;
    const QString key = node->Key();
    // Confirmation is asked only when the file splits into more than one record; a file with at
    // most one record is deleted without asking.
    if (ItemsListFile::SplitRecords(ItemsListFile::ReadListText(key)).size() > 1) {
        const int32_t answer =
            MsgBox(QStringLiteral("This operation will erase all the items under the '") + mdlFunctions::GetFileName(key) +
                       QStringLiteral("', are you sure?"),
                   platform::ui::vbYesNo + platform::ui::vbInformation);
        if (answer != platform::ui::vbYes) return;
    }
    mdlFileSystem::DeleteFile(key);
    node->Remove();
    // Another list is opened afterwards, the last child of the lists node.
    if (root->Children().Count() > 0) NodeClick(root->childList().last());
    else NodeClick(m_tree.SelectedItem());
}

void ItemsLists::NewItemsList() {
    if (IsBusy()) return;
    const cTreeViewNode* selected = m_tree.SelectedItem();
    if (selected && (ListsTree::IsMainNode(selected->Key()) || ListsTree::IsCDNode(selected->Key()))) return;
    if (!g_nodItemsLists) return;
    const QString folder = ListsTree::ListsFolder();
    const QString name = ListsTree::GetNewItemsListFileName(folder);
    QString error;
    // The file is created before its node, so a failed create leaves the tree unchanged.
    if (!ListsTree::CreateList(folder, name, &error)) {
        cannotCreateList(folder, error);
        return;
    }
    cTreeViewNode* node = nullptr;
    platform::Steps step;
    step([&] {
        node = g_nodItemsLists->Children().Add(nullptr, controls::gui::tvwChild, folder + name,
                                               mdlFunctions::RemoveExtension(name), ListsTree::kListIcon,
                                               ListsTree::kListSelectedIcon);
    });
    // node is set only inside the step; if it is still null afterwards, nothing is selected or
    // opened.
    if (!node) return;
    m_tree.setSelectedItem(node);
    // The new list is opened and its label goes straight into editing, so the user names it;
    // AfterLabelEdit then renames the file.
    NodeClick(node);
    m_tree.HideSelectionOff = true;
    node->StartLabelEdit();
}

bool ItemsLists::CheckItemsListSelected() {
    cTreeViewNode* node = m_tree.SelectedItem();
    // Returns true only when the main node is selected, telling the caller not to go on; the main
    // node's first child is then opened.
    if (!node || !ListsTree::IsMainNode(node->Key())) return false;
    MsgBox(QStringLiteral("Select the Items List.") + blanks(40), platform::ui::vbInformation);
    if (!node->childList().isEmpty()) NodeClick(node->childList().first());
    return true;
}

void ItemsLists::lblListName_Click() {
    const cTreeViewNode* node = m_tree.SelectedItem();
    if (node && !ListsTree::IsMainNode(node->Key())) m_host.RunCommand(kListPanel);
}

void ItemsLists::AddFiles() {
    if (IsBusy()) return;
    using namespace mdlCommDialog;
    const FileRequest request{QStringLiteral("Add audio files"), mdlSupportedFormats::GetAudioFilter(), {}};
    const SelectedFiles chosen = ShowOpen(m_host.Window(), request, vbTrue);
    if (chosen.bCanceled) return;
    QStringList paths;
    const QString folder = chosen.sLastDirectory;
    // sFiles is read from index 1 up to nCount, never past its end, and each name is joined to
    // sLastDirectory with exactly one slash.
    for (int32_t i = 1; i <= chosen.nCount && i < chosen.sFiles.size(); ++i) {
        const QString path = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + chosen.sFiles[i];
        if (takenForAdding(path, false)) paths << path;
    }
    AddFilesToList(paths);
}

void ItemsLists::cGrid1_OLEDragDrop(const QStringList& files) {
    if (IsBusy()) return;
    // Drops land only on a list node; the main and CD nodes ignore them.
    if (!isListNode(m_tree.SelectedItem())) return;
    QStringList paths;
    for (const QString& f : files)
        if (takenForAdding(f, true)) paths << f;
    AddFilesToList(paths);
}

void ItemsLists::AddFilesToList(const QStringList& files, bool save) {
    {
        // The StatWindow lives only in this block, so it is gone before the grid is saved and the
        // totals are redrawn.
        StatWindow stat(this);
        // The hook captures stat by reference, so it must not be called after the block ends.
        if (ShowAddFilesWindow) stat.ShowWindow = [this, &stat](QWidget* owner) { ShowAddFilesWindow(stat, owner); };
        stat.Form_Load();
        stat.AddFilesToList(files, m_items, m_host.Window());
    }
    if (save) SaveGridToFile();
    DisplayGridInfoStatusBar();
}

void ItemsLists::SetMainPanelText(const QString& text) { m_host.SetPanelText(kMainPanel, text); }
