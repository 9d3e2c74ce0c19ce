/*
 * Lists the tracks of an Audio CD as rows of the items grid, and keeps those rows in step with the
 * drives. The constructor plugs CDDrives, LoadCDTracks and DriveHasTracks into the items lists as
 * hooks, and the destructor unplugs them. Every drive question goes through the owned ripper,
 * which must select a drive by index before it answers for it. LoadCDTracks wraps listTracks,
 * which reads the drive of the selected tree node, and the timer poll re-clicks the node on show
 * when its disc appears or goes. The DiscNames functions read and rename the open listing for the
 * CD database lookup.
 */
#include "main/lists/AudioCDTracks.h"

#include "controls/cdrom/CdTrackAudio.h"
#include "controls/cdrom/DriveTable.h"
#include "controls/cdrom/cAudioCDRipper.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/ListsHost.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFileSystem.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListLoader.h"
#include "main/lists/ItemsLists.h"
#include "main/lists/ListsTree.h"
#include "platform/Error.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QObject>

using controls::gui::cTreeViewNode;
using controls::gui::GridModel;
using controls::gui::TreeModel;

namespace {

const QString kInsertAudioCD = QStringLiteral("Insert an Audio CD to the CD drive.");
// The byte rate of CD audio: 1411200 bits a second.
constexpr int64_t kBytesPerSecond = 1411200 / 8;

}  // namespace

AudioCDTracks::AudioCDTracks(ItemsLists& lists, GridModel& items, TreeModel& tree, ListsHost& host)
    : m_lists(lists), m_items(items), m_tree(tree), m_host(host), m_ripper(std::make_unique<cAudioCDRipper>()) {
    cdrom::installTrackAudio();
    // The ripper itself is the context object, so this connection ends when the ripper that
    // m_ripper owns is destroyed.
    QObject::connect(m_ripper.get(), &cAudioCDRipper::Error, m_ripper.get(),
                     [this](int32_t code, const QString& text) { cAudioCDRipper1_Error(code, text); });
    // Each hook captures this; the destructor sets them back to empty so the lists cannot call
    // into an instance that is gone.
    m_lists.CDDrives = [this] { return CDDrives(); };
    m_lists.LoadCDTracks = [this](const QString& drive) { LoadCDTracks(drive); };
    m_lists.DriveHasTracks = [this](int32_t index) { return DriveHasTracks(index); };
}

AudioCDTracks::~AudioCDTracks() {
    m_lists.CDDrives = nullptr;
    m_lists.LoadCDTracks = nullptr;
    m_lists.DriveHasTracks = nullptr;
}

QStringList AudioCDTracks::CDDrives() {
    QStringList out;
    const int32_t count = m_ripper->DriveCount();
    for (int32_t i = 0; i < count; ++i) out << m_ripper->DriveName(i);
    return out;
}

// For example, with descriptions starting "D:" and "E:" and a node for E:, the loop ends with 1. A
// null node gives an empty letter, which matches no non-empty description, so the result is 0.
int32_t AudioCDTracks::driveIndexOf(const cTreeViewNode* node) {
    const QString letter = node ? ListsTree::GetCDNameNode(node->Key()) : QString();
    int32_t found = 0;
    const int32_t count = m_ripper->DriveCount();
    for (int32_t i = 0; i < count; ++i)
        if (m_ripper->DriveName(i).left(2) == letter) found = i;
    return found;
}

// The argument is ignored: the drive always comes from the tree's selected node.
int32_t AudioCDTracks::GetCDDriveIndex(const QString& /*drive*/) { return driveIndexOf(m_tree.SelectedItem()); }

void AudioCDTracks::CloseEjectedImageTray(const cTreeViewNode* node) {
    if (!node || !ListsTree::IsCDNode(node->Key())) return;
    cdrom::DriveEntry entry;
    // Only a node for a CD image drive whose image is marked ejected goes on. A real drive, an
    // unknown letter or a loaded image returns here.
    if (!cdrom::entryForLetter(ListsTree::GetCDNameNode(node->Key()), &entry) || entry.kind != cdrom::DriveEntry::CdImage ||
        !cdrom::isImageEjected(entry.path))
        return;
    // The same close as the tools' "Close" on the drive.
    if (m_ripper->SelectDrive(driveIndexOf(node))) m_ripper->CloseTray();
}

// The select comes first because TrackCount answers for the selected drive; a failed select gives
// false without reading the count.
bool AudioCDTracks::DriveHasTracks(int32_t index) { return m_ripper->SelectDrive(index) && m_ripper->TrackCount() > 0; }

void AudioCDTracks::showInsertMessage() {
    m_lists.AddOrDragCaption = kInsertAudioCD;
    m_lists.ShowEmptyListPanel(true);
}

void AudioCDTracks::listTracks() {
    const tProgramOptions& o = ProgramOptions;
    const int32_t index = GetCDDriveIndex(QString());
    // The grid is cleared before redraw is turned off. From here until setRedraw(true), a thrown
    // error leaves the grid not drawing, and LoadCDTracks undoes that.
    m_items.Clear();
    m_items.setRedraw(false);
    if (m_ripper->SelectDrive(index)) {
        // A disc that is not audio leaves the grid empty, so the check after the loop shows the
        // insert message as well.
        if (!m_ripper->IsAudioCD()) {
            m_items.Clear();
            showInsertMessage();
        } else {
            const int32_t count = m_ripper->TrackCount();
            const QChar letter = m_ripper->DriveName(index).at(0);
            // "Created": the time the disc was listed.
            QDateTime listed = QDateTime::currentDateTime();
            // The milliseconds are dropped, so every row of one listing carries the same
            // whole-second time; Identify reads it back from row 1.
            listed.setTime(QTime(listed.time().hour(), listed.time().minute(), listed.time().second()));
            m_host.ShowGauge(true);
            m_host.SetGaugeMax(count);
            // Tracks are numbered from 1, like grid rows, so track t is written to row t and the
            // gauge runs from 1 to count.
            for (int32_t t = 1; t <= count; ++t) {
                m_host.SetGaugeValue(t);
                LoadedItemRow row;
                // Only tracks of type 1 count as audio and get the mark and the audio icon; any
                // other type is unmarked and gets the data icon.
                const bool audio = m_ripper->TrackType(t) == 1;
                const int64_t seconds = m_ripper->TrackLength(t);
                row.inc = audio ? ItemsGrid::kMarked : ItemsGrid::kUnmarked;
                row.typeIcon = audio ? ItemsGrid::kAudioIcon : ItemsGrid::kDataIcon;
                row.file = cdrom::trackFilePath(letter, t);
                // Drops the drive letter, the colon and the slash, leaving the track's file name.
                row.itemName = row.file.mid(3);
                row.time = ItemsGrid::DurationText(seconds);
                // The size is worked out from the length: a 200-second track gives 200 × 176400 =
                // 35,280,000 bytes.
                row.bytes = seconds * kBytesPerSecond;
                row.size = mdlFileSystem::FormatFileSize(double(row.bytes));
                row.created = listed;
                row.wholeFile = true;
                row.tags = {o.g_sTagAlbum, o.g_sTagArtist, o.g_sTagComment, o.g_sTagGenre, o.g_sTagYear, o.g_sTagSong,
                            o.g_sTagTrack};
                ItemsListLoader::WriteRow(m_items, t, row);
            }
        }
    }
    // The grid draws again whatever the listing found: an empty one too.
    m_items.setRedraw(true);
    if (m_items.Rows() > 0) {
        m_lists.ShowEmptyListPanel(false);
        // Rows count from 1, so the last row's number is Rows().
        m_items.setSelectedRow(o.g_bSelectTheLastItem ? m_items.Rows() : 1);
        m_host.SetPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
        m_lists.DisplayGridInfoStatusBar();
        // The database lookup starts on its own only when the listing found rows.
        if (o.g_bAutoFreeDB) m_host.RunCommand(QStringLiteral("FreeDB"));
    } else {
        showInsertMessage();
    }
}

void AudioCDTracks::LoadCDTracks(const QString& /*drive*/) {
    m_lists.Busy = true;
    // Re-applies the panel's current visibility now that Busy is set.
    m_lists.ShowEmptyListPanel(m_lists.EmptyListPanelVisible);
    int32_t failure = 0;
    try {
        listTracks();
    } catch (const platform::RaisedError& e) {
        // An error numbered 0 still counts as a failure, as -1, so failure is non-zero whenever
        // listTracks threw a RaisedError or a StepError.
        failure = e.number() != 0 ? e.number() : -1;
    } catch (const platform::StepError&) {
        failure = -1;
    }
    if (failure != 0) {
        // The rows written so far stay behind the panel, and the grid draws again.
        m_items.setRedraw(true);
        m_host.ShowGauge(false);
        m_lists.Busy = false;
        showInsertMessage();
        // Only the no-CD error number gets a message box; any other failure just shows the insert
        // caption.
        if (failure == cAudioCDRipper::kNoCdNumber)
            platform::ui::MsgBox(QStringLiteral("There is no CD in the drive."), platform::ui::vbInformation);
        return;
    }
    m_lists.DisplayGridInfoStatusBar();
    m_host.ShowGauge(false);
    m_lists.Busy = false;
    m_lists.ShowEmptyListPanel(m_lists.EmptyListPanelVisible);
}

void AudioCDTracks::tmrCDs_Timer() {
    // There is nothing to poll until the tree has its Audio CDs node.
    if (!g_nodAudioCDs) return;
    const QVector<cTreeViewNode*> drives = g_nodAudioCDs->childList();
    // The n-th child node is paired with ripper drive n, so the children must stand in the
    // ripper's drive order. A drive that cannot be selected is skipped.
    for (int32_t n = 0; n < drives.size(); ++n) {
        cTreeViewNode* node = drives[n];
        if (!m_ripper->SelectDrive(n)) continue;
        const QString name = m_ripper->DriveName(n);
        const cTreeViewNode* selected = m_tree.SelectedItem();
        // The drive is on show when the selected node's key is the CD key prefix followed by this
        // drive's description.
        const bool onShow = selected && selected->Key() == ListsTree::kCDKey + name;
        if (m_ripper->TrackCount() > 0) {
            // Re-clicking the node lists it again: a disc that appeared fills an empty list, and
            // in the branch below, a disc taken out empties a filled one.
            if (onShow && m_items.Rows() == 0) m_lists.NodeClick(node);
        } else {
            if (onShow && m_items.Rows() > 0) m_lists.NodeClick(node);
            // A drive without tracks shows only its letter and colon.
            node->setText(name.left(2));
        }
    }
}

void AudioCDTracks::cAudioCDRipper1_Error(int32_t code, const QString& text) {
    platform::ui::MsgBox(text + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")"), platform::ui::vbOKOnly);
}

namespace DiscNames {

DiscListing::Identity Identify(CurrentList& list) {
    DiscListing::Identity id;
    const TreeModel* tree = list.ListsTree();
    GridModel* grid = list.ItemsGrid();
    const cTreeViewNode* node = tree ? tree->SelectedItem() : nullptr;
    // Without a selected node or a grid, the identity stays default-built. With no rows, only the
    // key and a row count of 0 are set.
    if (!node || !grid) return id;
    id.key = node->Key();
    id.rows = grid->Rows();
    if (id.rows > 0) {
        platform::Steps step;
        // Row 1's file and listing time identify the disc, since listTracks gives every row the
        // same created time.
        step([&] { id.firstFile = grid->Cell(1, grid->ColumnIndex(ItemsGrid::kFile)).Value().toString(); });
        step([&] { id.listed = grid->Cell(1, grid->ColumnIndex(ItemsGrid::kCreated)).Value().toString(); });
    }
    return id;
}

void NameTrack(CurrentList& list, int32_t row, const QString& name, const QString& artist, const QString& album) {
    GridModel* grid = list.ItemsGrid();
    // Callers pass a grid row counted from 1; an empty grid is left untouched.
    if (!grid || grid->Rows() < 1) return;
    platform::Steps step;
    step([&] { grid->Cell(row, grid->ColumnIndex(ItemsGrid::kItemName)).setText(name); });
    step([&] { grid->Cell(row, grid->ColumnIndex(ItemsGrid::kTagArtist)).setText(artist); });
    step([&] { grid->Cell(row, grid->ColumnIndex(ItemsGrid::kTagAlbum)).setText(album); });
    // The information grid shows the selected row's name.
    if (row == grid->SelectedRow()) step([&] { list.RefreshItemInfo(); });
}

void NameDisc(CurrentList& list, const QString& text) {
    TreeModel* tree = list.ListsTree();
    cTreeViewNode* node = tree ? tree->SelectedItem() : nullptr;
    if (!node) return;
    platform::Steps step;
    // The title is taken from the node's text as read back after the caption was set.
    step([&] { node->setText(text); });
    // A drive node names no list file: there is nothing to rename after its caption.
    step([&] { list.SetListTitle(node->Text()); });
}

}  // namespace DiscNames
