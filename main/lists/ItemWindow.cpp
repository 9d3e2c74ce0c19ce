/*
 * Implements the Item Properties dialog over one row of the items grid, plus the ItemRange time
 * arithmetic it uses. Form_Load and ShowItem read the row in a fixed order. GetFileInfo fills the
 * labels and resets both time pickers, then the range option and pickers come from the row's range
 * cells and the tag boxes from its tag cells. lItem names the row that every cellText and setCell
 * call uses, while l_lGridRowNum is the counter that Next and Back step. ApplyItem checks the name
 * and range, writes the cells back and saves the list.
 */
#include "main/lists/ItemWindow.h"

#include "controls/converter/cAudioConverter.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/TabModel.h"
#include "controls/gui/ValueModels.h"
#include "main/core/MainWindowServices.h"
#include "main/core/WindowSkin.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "main/settings/SettingsWindows.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

using controls::gui::GridModel;
using controls::gui::TimePickModel;
using platform::ui::MsgBox;

using mdlFunctions::blanks;

namespace {


// These tab keys are shared by Tabs(), when the strip is built, and by cTabControl1_TabClick, when
// a page is chosen.
const QString kInfoKey = QStringLiteral("Item Information");
const QString kRangeKey = QStringLiteral("Range");
const QString kTagsKey = QStringLiteral("ID3 Tags");

}  // namespace

// ---- The range arithmetic ------------------------------------------------------------------

namespace ItemRange {

// "1" marks the whole file, and the start and length cells stay empty.
Cells WholeFile() { return Cells{QStringLiteral("1"), QString(), QString(), QStringLiteral("All")}; }

int32_t Seconds(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

// Times are compared in whole seconds; e.g. 00:01:00 to 00:02:30 gives s=60 and u=150, so the
// cells are "0", "60", "90" and RangeText(60, 150). Equal or reversed times give nullopt.
std::optional<Cells> ByTime(const QTime& start, const QTime& until) {
    const int32_t s = Seconds(start);
    const int32_t u = Seconds(until);
    if (s >= u) return std::nullopt;
    return Cells{QStringLiteral("0"), QString::number(s), QString::number(u - s), ItemsGrid::RangeText(s, u)};
}

// 86399 (23:59:59) is the last second that fits; e.g. 3725 gives 01:02:05.
std::optional<QTime> TimeOf(int64_t seconds) {
    if (seconds < 0 || seconds >= 24 * 3600) return std::nullopt;
    return QTime(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

QTime TimeOfDuration(const QString& text) {
    const int64_t seconds = ItemsGrid::DurationSeconds(text);
    // A duration that TimeOf refuses, such as 25:00:00, becomes 23:59:59.
    return TimeOf(seconds).value_or(QTime(23, 59, 59));
}

}  // namespace ItemRange

// ---- The dialog ------------------------------------------------------------------------------

ItemWindow::ItemWindow(CurrentList& list, SettingsWindows& settings, controls::gui::TabModel& tabs,
                       TimePickModel& dtStartAfter, TimePickModel& dtUntil)
    : m_list(list), m_settings(settings), m_tabs(tabs), m_start(dtStartAfter), m_until(dtUntil) {
    lblTitle.setCaption(QStringLiteral("Item Properties"));
    // The whole file is the default until GetRangeOptions reads the row.
    ptnAllFile.setValue(true);
    // The two options are one group: choosing one clears the other.
    ptnAllFile.Click = [this] {
        ptnConvertByTime.setValue(false);
        UpdateRangeControls();
    };
    ptnConvertByTime.Click = [this] {
        ptnAllFile.setValue(false);
        UpdateRangeControls();
    };
    lblFileName.setToolTipText(QStringLiteral("Open file with external player"));
    lblPath.setToolTipText(QStringLiteral("Open directory"));
    lblDefaultID3Tags.setToolTipText(QStringLiteral("Parameters"));
    lblID3TagParameters.setToolTipText(QStringLiteral("Parameters"));
    cmdGoTSoStart.setToolTipText(QStringLiteral("Go to start"));
    cmdGoToEnd.setToolTipText(QStringLiteral("Go to end"));
    cmdBack.setToolTipText(QStringLiteral("Previous item"));
    cmdNext.setToolTipText(QStringLiteral("Next item"));
    lblFileName.Click = [this] { lblFileName_Click(); };
    lblPath.Click = [this] { lblPath_Click(); };
    lblDefaultID3Tags.Click = [this] { lblDefaultID3Tags_Click(); };
    lblID3TagParameters.Click = [this] { lblID3TagParameters_Click(); };
}

ItemWindow::~ItemWindow() = default;

// The list is built once, and its order is the order of the tabs on the strip.
const QList<ItemWindow::Tab>& ItemWindow::Tabs() {
    static const QList<Tab> tabs{{QStringLiteral("Item Information"), 39, kInfoKey},
                                 {QStringLiteral("Range To Process"), 23, kRangeKey},
                                 {QStringLiteral("Destination ID3 Tags  "), 18, kTagsKey}};
    return tabs;
}

// May be null, and then every reader and writer below gives empty text or does nothing.
GridModel* ItemWindow::grid() const { return m_list.ItemsGrid(); }

// Reads the row lItem rather than the grid's current selection.
QString ItemWindow::cellText(const QString& key) const {
    GridModel* g = grid();
    if (!g) return QString();
    QString text;
    platform::Steps().assign(text, [&] { return g->Cell(lItem, g->ColumnIndex(key)).Text(); });
    return text;
}

void ItemWindow::setCell(const QString& key, const QString& text) {
    GridModel* g = grid();
    if (!g) return;
    platform::RunSteps([&] { g->Cell(lItem, g->ColumnIndex(key)).setText(text); });
}

// One table pairs each tag box with its column and is used both to fill the boxes and to write
// them back, so the two directions use the same pairs.
QList<std::pair<ItemWindow::TextBox*, QString>> ItemWindow::tagBoxes() {
    return {{&txtTagArtist, ItemsGrid::kTagArtist}, {&txtTagSong, ItemsGrid::kTagTitle},
            {&txtTagAlbum, ItemsGrid::kTagAlbum},   {&txtTagGenre, ItemsGrid::kTagGenre},
            {&txtTagTrack, ItemsGrid::kTagTrack},   {&txtTagYear, ItemsGrid::kTagYear},
            {&txtTagComment, ItemsGrid::kTagComment}};
}

void ItemWindow::Form_Load() {
    platform::Steps step;
    // 1. The icon is the view's. 2. The skin.
    step([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form, &TabInfo, &TabRange, &TabTags}, {&ptnAllFile, &ptnConvertByTime}); });
    // 3. The tabs (the view gives the strip the main window's menu images).
    for (const Tab& t : Tabs()) step([&] { m_tabs.AddTab(t.caption, t.icon, -1, t.key); });
    // 4. The pages are placed by the view. 5. The first page shows.
    HideAllTabs();
    TabInfo.setVisible(true);
    // 6. The grid's selected row.
    GridModel* g = grid();
    // Both counters start on the grid's selected row, or on 0 when there is no grid.
    lItem = l_lGridRowNum = g ? g->SelectedRow() : 0;
    // 7.
    step([&] { GetFileInfo(); });
    step([&] { UpdateRangeControls(); });
    step([&] { GetRangeOptions(); });
    step([&] { SetIDvTags(); });
    // 8.
    enableMoves();
}

// Next is enabled below the last row and Back above the first; e.g. with 5 rows, row 5 disables
// Next and row 1 disables Back.
void ItemWindow::enableMoves() {
    const int32_t rows = grid() ? grid()->Rows() : 0;
    cmdNext.setEnabled(lItem < rows);
    cmdBack.setEnabled(lItem > 1);
}

// The converter is opened on the row's file only for the format labels, then closed and
// deinitialised; m_releases counts these readings for ConverterReleases.
void ItemWindow::GetFileInfo() {
    platform::Steps step;
    lblTitle.setCaption(cellText(ItemsGrid::kItemName));
    const QString path = cellText(ItemsGrid::kFile);
    // The control is made for each reading and released after it.
    if (!m_converter) m_converter = std::make_unique<cAudioConverter>();
    step([&] { m_converter->OpenFile(path); });
    txtItemName.setText(cellText(ItemsGrid::kItemName));
    lblFileName.setCaption(mdlFunctions::GetFileName(path));
    lblPath.setCaption(mdlFunctions::GetParentPath(path));
    lblTotalTime.setCaption(cellText(ItemsGrid::kTime));
    lblTotalSize.setCaption(cellText(ItemsGrid::kSize));
    lblCreated.setCaption(cellText(ItemsGrid::kCreated));
    lblFormat.setCaption(mdlFunctions::GetExtension(path).toUpper());
    step([&] { lblSamples.setCaption(QString::number(m_converter->SampleRate())); });
    step([&] { lblBitrate.setCaption(QString::number(m_converter->BitsPerSample())); });
    step([&] { lblChannels.setCaption(m_converter->Channels() == 1 ? QStringLiteral("MONO") : QStringLiteral("STEREO")); });
    step([&] { m_converter->CloseFile(); });
    step([&] { m_converter->DeInit(); });
    ++m_releases;
    // The pickers reset to the whole file, running from 00:00:00 to the duration in the row's Time
    // cell.
    m_start.setValue(QTime(0, 0, 0));
    m_until.setValue(ItemRange::TimeOfDuration(cellText(ItemsGrid::kTime)));
}

// The stored start and length cells become picker times; e.g. start "60" and length "90" give
// 00:01:00 and 00:02:30. A start that is not a number leaves the pickers as GetFileInfo set them,
// and a time past 23:59:59 leaves that picker unchanged.
void ItemWindow::GetRangeOptions() {
    if (cellText(ItemsGrid::kRangeAll) == QLatin1String("1")) ptnAllFile.setValue(true);
    const QString start = cellText(ItemsGrid::kRangeStart);
    if (start.isEmpty()) return;
    // A start time wins over the whole-file marker.
    ptnConvertByTime.setValue(true);
    int32_t s = 0, length = 0;
    if (!ItemsGrid::ToLong(start, s)) return;
    if (const auto t = ItemRange::TimeOf(s)) m_start.setValue(*t);
    if (!ItemsGrid::ToLong(cellText(ItemsGrid::kRangeLength), length)) return;
    // The sum is done in 64 bits so that two large int32 values cannot overflow before TimeOf
    // checks the range.
    if (const auto t = ItemRange::TimeOf(int64_t(s) + length)) m_until.setValue(*t);
}

void ItemWindow::SetIDvTags() {
    for (const auto& [box, key] : tagBoxes()) box->setText(cellText(key));
}

void ItemWindow::HideAllTabs() {
    TabInfo.setVisible(false);
    TabRange.setVisible(false);
    TabTags.setVisible(false);
}

void ItemWindow::UpdateRangeControls() {
    // The two pickers, their jump buttons and the two labels are enabled only while the by-time
    // option is chosen.
    const bool byTime = ptnConvertByTime.Value();
    m_start.setEnabled(byTime);
    m_until.setEnabled(byTime);
    for (Control* c : std::initializer_list<Control*>{&cmdGoTSoStart, &cmdGoToEnd, &Label20, &Label21})
        c->setEnabled(byTime);
}

void ItemWindow::cTabControl1_TabClick() {
    HideAllTabs();
    // A key that matches none of the three leaves every page hidden.
    const QString key = m_tabs.TabKey(m_tabs.SelectedTab());
    if (key == kInfoKey) TabInfo.setVisible(true);
    else if (key == kRangeKey) TabRange.setVisible(true);
    else if (key == kTagsKey) TabTags.setVisible(true);
}

// Read from the label that GetFileInfo filled, so it follows the row on show.
QTime ItemWindow::totalTime() const { return ItemRange::TimeOfDuration(lblTotalTime.Caption()); }

void ItemWindow::clampToTotal(TimePickModel& picker, const QTime& value) {
    const QTime total = totalTime();
    // Only a later time is pulled back to the total; an earlier or equal one stays as chosen.
    if (value > total) picker.setValue(total);
}

void ItemWindow::dtStartAfter_Change(const QTime& value) { clampToTotal(m_start, value); }
void ItemWindow::dtUntil_Change(const QTime& value) { clampToTotal(m_until, value); }
void ItemWindow::cmdGoTSoStart_Click() { m_start.setValue(QTime(0, 0, 0)); }
void ItemWindow::cmdGoToEnd_Click() { m_until.setValue(totalTime()); }

// The counter moves first, and ShowItem puts it back when the new row is outside the grid; e.g.
// Next on row 5 of 5 tries row 6 and returns to 5.
void ItemWindow::cmdNext_Click() { ShowItem(++l_lGridRowNum); }
void ItemWindow::cmdBack_Click() { ShowItem(--l_lGridRowNum); }

void ItemWindow::ShowItem(int32_t row) {
    GridModel* g = grid();
    if (!g || row < 1 || row > g->Rows()) {
        // The counter stays on the row that shows.
        l_lGridRowNum = lItem;
        return;
    }
    platform::Steps step;
    // The grid's selection moves with the dialog, and lblFileName_Click reads that selection.
    g->setSelectedRow(row);
    lItem = l_lGridRowNum = row;
    step([&] { GetFileInfo(); });
    step([&] { SetIDvTags(); });
    step([&] { UpdateRangeControls(); });
    step([&] { GetRangeOptions(); });
    enableMoves();
}

int32_t ItemWindow::ApplyItem() {
    // A name of blanks only counts as empty: it would leave the item without a name.
    const QString name = mdlFunctions::TrimBlanks(txtItemName.Text());
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Empty Item Name.") + blanks(42), platform::ui::vbInformation);
        if (FocusName) FocusName();
        return -1;
    }
    txtItemName.setText(name);
    if (!mdlFunctions::IsLegalName(name)) {
        MsgBox(QStringLiteral("Illegal Item Name.") + blanks(42), platform::ui::vbInformation);
        if (FocusName) FocusName();
        if (NameBalloon) NameBalloon();
        return -1;
    }
    // The name cell is written before the range is checked, so a refused range (return 1) leaves
    // the new name in the grid with the list unsaved.
    setCell(ItemsGrid::kItemName, name);
    // Unless the time option is set, the whole-file cells are written, which replaces any earlier
    // range.
    ItemRange::Cells range = ItemRange::WholeFile();
    if (ptnConvertByTime.Value()) {
        const auto byTime = ItemRange::ByTime(m_start.Value(), m_until.Value());
        if (!byTime) {
            // The row keeps the range it had: its readers rely on the cells agreeing.
            MsgBox(QStringLiteral("'Start after' field is more or an equel to the 'Until' field.") + blanks(9),
                   platform::ui::vbInformation);
            return 1;
        }
        range = *byTime;
    }
    // All four range cells are written together, so the marker, the seconds and the shown text
    // describe one range.
    setCell(ItemsGrid::kRangeAll, range.all);
    setCell(ItemsGrid::kRangeStart, range.start);
    setCell(ItemsGrid::kRangeLength, range.length);
    setCell(ItemsGrid::kRange, range.shown);
    for (const auto& [box, key] : tagBoxes()) setCell(key, box->Text());
    // The list is saved only after every cell has been written.
    m_list.SaveCurrentList();
    return 0;
}

void ItemWindow::cmdOK_Click() {
    // OK closes only on a result of 0; a refused name or range keeps the dialog open.
    if (ApplyItem() == 0 && Close) Close();
}

// Apply writes without closing, and any refusal shows only through the message boxes.
void ItemWindow::cmdApply_Click() { ApplyItem(); }

void ItemWindow::cmdExit_Click() {
    if (Close) Close();
}

// Uses the grid's selected row, which ShowItem keeps on the row it shows.
void ItemWindow::lblFileName_Click() {
    GridModel* g = grid();
    if (!g) return;
    QString path;
    platform::Steps().assign(path, [&] { return g->Cell(g->SelectedRow(), g->ColumnIndex(ItemsGrid::kFile)).Text(); });
    // The file opens with the desktop's program for its type.
    mdlFunctions::ShellOpen(0, path);
}

// Opens the folder shown in lblPath with the desktop's handler.
void ItemWindow::lblPath_Click() { mdlFunctions::ShellOpen(0, lblPath.Caption()); }

// Opens the Options page named "ID3 Tags".
void ItemWindow::lblDefaultID3Tags_Click() { m_settings.ShowOptionsPage(QStringLiteral("ID3 Tags")); }

void ItemWindow::lblID3TagParameters_Click() { m_settings.ShowParameters(1); }
