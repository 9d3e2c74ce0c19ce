/*
 * Fills the main window's lists tree and grids, and answers the tool launches' queries over the
 * items grid's rows. The tree is rebuilt from the files in the lists folder. Each child's key is
 * its file's full path, which DoClearTheList opens. Every row scan runs over rows 1 to Rows() and
 * finds its columns by key through ColumnIndex, so it relies on SetupItemsGrid having added those
 * keys. marked() decides which rows the marked-only counts, totals and copies take.
 */
#include "main/mainwindow/ListsStandIn.h"

#include "controls/gui/FormControls.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFile>

using controls::gui::GridModel;
using controls::gui::TreeModel;
using controls::gui::cTreeViewNode;

namespace ListsKeys {
// Any key that starts with "##MAIN" is the main node; setTree gives the tree's root such a key.
bool IsMainNode(const QString& key) { return key.startsWith(QLatin1String("##MAIN")); }
// A CD key has its name in the two characters after "##CD": for a key "##CDD:\" GetCDNameNode
// returns "D:".
bool IsCDNode(const QString& key) { return key.left(4) == QLatin1String("##CD"); }
QString GetCDNameNode(const QString& key) { return key.mid(4, 2); }
}  // namespace ListsKeys

ListsStandIn::ListsStandIn(GridModel& items, GridModel& info, TreeModel& tree, controls::gui::LabelModel& title)
    : m_items(items), m_info(info), m_tree(tree), m_title(title) {}

// An empty option gives the program folder plus "/Main/"; an option "D:/Lists" gains its slash and
// becomes "D:/Lists/". Callers append file names to it directly.
QString ListsStandIn::ListsFolder() {
    QString folder = ProgramOptions.g_sItemsListMainDir;
    if (folder.isEmpty()) folder = platform::system::programFolder() + QStringLiteral("/Main/");
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

void ListsStandIn::SetupItemsGrid() {
    m_items.setDefaultRowHeight(24);
    // Each shown column has a key, a header and a width. "Time" is found by that key but headed
    // "Time-Length".
    const struct {
        const char* key;
        const char* header;
        int32_t width;
    } columns[] = {{"Inc", "Inc", 26},         {"Type", "Type", 40},       {"Item Name", "Item Name", 180},
                   {"Size", "Size", 80},       {"Time", "Time-Length", 80}, {"Created", "Created", 140},
                   {"Range", "Range", 120}};
    for (const auto& c : columns) m_items.AddColumn(QLatin1String(c.key), QLatin1String(c.header), 0, -1, c.width);
    // Hidden columns get their key as header and a width of -1. GetTotalTime and GetTotalSize read
    // some of them.
    for (const char* hidden : {"COL_FILE", "COL_RANGE_ALL", "COL_RANGE_START_TIME", "COL_RANGE_LENGTH_TIME",
                               "COL_BYTES_SIZE", "COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT", "COL_TAG_GEN",
                               "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"})
        m_items.AddColumn(QLatin1String(hidden), QLatin1String(hidden), 0, -1, -1);
    m_items.SetupSwitchC = true;
    m_items.setGridLines(true);
    m_items.SetupSwitchB = true;
    m_items.SetupSwitchA = true;
    m_items.SetupSwitchE = false;
    m_items.setHotTrack(true);
    m_items.SetupSwitchD = false;
}

void ListsStandIn::SetupInfoGrid() {
    m_info.setDefaultRowHeight(20);
    m_info.AddColumn(QStringLiteral("Name"), QStringLiteral("Name"), 0, -1, 70);
    m_info.AddColumn(QStringLiteral("Value"), QStringLiteral("Value"), 0, -1, 150);
    m_info.SetupSwitchC = true;
    m_info.setGridLines(true);
    m_info.SetupSwitchB = true;
    m_info.SetupSwitchE = false;
}

void ListsStandIn::setTree() {
    m_tree.Nodes().Clear();
    const QString folder = ListsFolder();
    QDir dir(folder);
    // A folder holding no files at all, hidden ones included, is created and given one empty list
    // file. The tree then has a list to show whenever that file can be written.
    if (dir.entryList(QDir::Files | QDir::Hidden).isEmpty()) {
        mdlFunctions::CreatePath(folder);
        QFile first(folder + QStringLiteral("New Items List 1.flst"));
        if (first.open(QIODevice::WriteOnly)) first.close();
    }
    // The root's key is "##MAINITEMS" plus the folder, which IsMainNode recognises. Each child's
    // key is the full path of its file.
    cTreeViewNode* root =
        m_tree.Nodes().Add(nullptr, 0, QStringLiteral("##MAINITEMS") + folder, QStringLiteral("Items Lists"), 17);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // The test is "contains", so a name with ".flst" anywhere in it is listed.
        if (!name.contains(QLatin1String(".flst"))) continue;
        root->Children().Add(root, 4, folder + name, mdlFunctions::RemoveExtension(name), 42, 43);
    }
}

void ListsStandIn::NodeClick(cTreeViewNode* node) {
    if (!node) return;
    node->setSelected(true);
    m_items.Clear();
    // The grid is cleared in both cases. Clicking the root empties the title; clicking a list node
    // shows its caption.
    m_title.setCaption(ListsKeys::IsMainNode(node->Key()) ? QString() : node->Text());
}

void ListsStandIn::ReopenCurrentList() { NodeClick(m_tree.SelectedItem()); }

void ListsStandIn::DoClearTheList() {
    const cTreeViewNode* node = m_tree.SelectedItem();
    if (!node) return;
    // Opening with Truncate empties the selected node's file, whose key is its path; the grid is
    // cleared to match.
    QFile file(node->Key());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
    m_items.Clear();
}

bool ListsStandIn::marked(int32_t row) const {
    const int32_t inc = m_items.ColumnIndex(QStringLiteral("Inc"));
    // A row is marked when its Inc cell shows icon 1. An Inc index of 0 or below marks no row.
    return inc > 0 && m_items.cellData(row, inc).icon == 1;
}

int32_t ListsStandIn::CountMarkedItems() {
    int32_t n = 0;
    for (int32_t r = 1; r <= m_items.Rows(); ++r)
        if (marked(r)) ++n;
    return n;
}

QString ListsStandIn::GetTotalTime(bool markedOnly) {
    const int32_t all = m_items.ColumnIndex(QStringLiteral("COL_RANGE_ALL"));
    const int32_t time = m_items.ColumnIndex(QStringLiteral("Time"));
    const int32_t length = m_items.ColumnIndex(QStringLiteral("COL_RANGE_LENGTH_TIME"));
    int64_t seconds = 0;
    for (int32_t r = 1; r <= m_items.Rows(); ++r) {
        if (markedOnly && !marked(r)) continue;
        // A COL_RANGE_ALL of "1" counts the whole item from its Time text. Any other value reads
        // COL_RANGE_LENGTH_TIME as seconds, where unparsable text adds 0. Example: a whole item
        // whose Time gives 90 plus a range of "30" make "120".
        if (m_items.Cell(r, all).Text() == QLatin1String("1"))
            seconds += mdlFunctions::TimeToSeconds(m_items.Cell(r, time).Text());
        else
            seconds += m_items.Cell(r, length).Text().toLongLong();
    }
    // The sum goes back as a plain count of seconds, not a formatted time.
    return QString::number(seconds);
}

QString ListsStandIn::GetTotalSize(bool markedOnly) {
    const int32_t bytes = m_items.ColumnIndex(QStringLiteral("COL_BYTES_SIZE"));
    int32_t total = 0;
    for (int32_t r = 1; r <= m_items.Rows(); ++r)
        if (!markedOnly || marked(r)) total += m_items.Cell(r, bytes).Text().toInt();
    return mdlFunctions::FormatByteCount(total);
}

int32_t ListsStandIn::CopyGridRows(GridModel& target, bool markedOnly) {
    // Redraw stays off while the cells are written. It is then put back to the state it had, not
    // forced on.
    const bool redraw = target.Redraw();
    target.setRedraw(false);
    int32_t to = 0;
    for (int32_t r = 1; r <= m_items.Rows(); ++r) {
        if (markedOnly && !marked(r)) continue;
        ++to;
        // Marked-only copies pack rows from 1 (marked rows 2 and 5 land on rows 1 and 2); full
        // copies keep each row's number. Only a full copy takes column 1's icon, the mark; every
        // other column copies its value.
        const int32_t row = markedOnly ? to : r;
        if (!markedOnly) target.CellDetails(row, 1, QVariant(), 0, m_items.cellData(r, 1).icon);
        for (int32_t c = 2; c <= m_items.Columns(); ++c) target.CellDetails(row, c, m_items.cellData(r, c).value);
    }
    target.setRedraw(redraw);
    // Row 1 is selected whenever the target holds any row. The count returned covers only the rows
    // copied.
    if (target.Rows() > 0) target.setSelectedRow(1);
    return to;
}
