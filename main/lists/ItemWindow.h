// The logic of the Item Properties dialog (g_frmItem): one row of the main window's items grid,
// its file's information, its name, the range the tools process (the whole file or a time range)
// and the tag texts the tools write. Next and Back walk the grid's rows; Apply and OK write the
// row back and save the list. The dialog keeps no copy of the row: it works on the grid.
//
// The range arithmetic is in ItemRange, apart from the dialog, so that it is checked on its own.
// The window registers as the tool commands::kItemProperties, which the items grid's double-click
// opens on the row.
#pragma once

#include "controls/gui/FormControls.h"

#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CurrentList;
class QWidget;
class SettingsWindows;
class cAudioConverter;

namespace controls::gui {
class GridModel;
class TabModel;
class TimePickModel;
}  // namespace controls::gui

namespace ItemRange {

// The range cells of a row, as the dialog writes them.
struct Cells {
    QString all;     // "COL_RANGE_ALL"
    QString start;   // "COL_RANGE_START_TIME", whole seconds
    QString length;  // "COL_RANGE_LENGTH_TIME", whole seconds
    QString shown;   // "Range"
};

// The whole file: "1", no times, "All".
Cells WholeFile();
// A range from `start` to `until` (times of day from 00:00:00, the start of the file); none when
// the start is not before the until in whole seconds.
std::optional<Cells> ByTime(const QTime& start, const QTime& until);
// Whole seconds of a time of day.
int32_t Seconds(const QTime& t);
// A count of seconds as a time of day; none beyond 23:59:59 or below 0.
std::optional<QTime> TimeOf(int64_t seconds);
// A duration text of the grid ("HH:MM:SS") as a time of day, held to 23:59:59.
QTime TimeOfDuration(const QString& text);

}  // namespace ItemRange

class ItemWindow {
public:
    // The rows are those of `list`'s items grid; `settings` opens the Options dialog and the
    // placeholder help. The tab strip (cTabControl1) and the two time pickers (dtStartAfter,
    // dtUntil) are the view's.
    ItemWindow(CurrentList& list, SettingsWindows& settings, controls::gui::TabModel& tabs, controls::gui::TimePickModel& dtStartAfter,
               controls::gui::TimePickModel& dtUntil);
    ~ItemWindow();
    ItemWindow(const ItemWindow&) = delete;
    ItemWindow& operator=(const ItemWindow&) = delete;

    // What the view does for the logic.
    QWidget* window = nullptr;          // the owner of the dialogs it opens
    std::function<void()> Close;        // unloads the dialog
    std::function<void()> FocusName;    // puts the focus in the name box
    std::function<void()> NameBalloon;  // shows the illegal-name balloon on the name box

    // The current row (from 1); Next and Back step l_lGridRowNum.
    int32_t lItem = 0;
    int32_t l_lGridRowNum = 0;

    using Box = controls::gui::PictureBoxModel;
    using Label = controls::gui::LabelModel;
    using TextBox = controls::gui::TextBoxModel;
    using Control = controls::gui::ControlModel;

    Box Form, picTitle, TabInfo, TabRange, TabTags;
    Label lblTitle;
    // "Item Information".
    TextBox txtItemName;
    Label lblFileName, lblPath, lblTotalTime, lblTotalSize, lblCreated, lblFormat, lblSamples, lblBitrate, lblChannels;
    // "Range To Process".
    controls::gui::OptionButtonModel ptnAllFile, ptnConvertByTime;
    Label Label20, Label21;
    Control cmdGoTSoStart, cmdGoToEnd;
    // "Destination ID3 Tags".
    TextBox txtTagArtist, txtTagSong, txtTagAlbum, txtTagGenre, txtTagTrack, txtTagYear, txtTagComment;
    Label lblDefaultID3Tags, lblID3TagParameters;
    // The foot.
    Control cmdOK, cmdApply, cmdExit, cmdBack, cmdNext;

    // The tabs: caption, icon of the main window's menu images, key.
    struct Tab {
        QString caption;
        int32_t icon;
        QString key;
    };
    static const QList<Tab>& Tabs();

    // Load: the skin, the tabs, the first page, the grid's selected row.
    void Form_Load();
    void GetFileInfo();
    void GetRangeOptions();
    void SetIDvTags();
    // 0 written and saved, -1 name refused, 1 range refused.
    int32_t ApplyItem();
    void ShowItem(int32_t row);
    void HideAllTabs();
    void UpdateRangeControls();

    void cTabControl1_TabClick();
    // A picker's change: a time past the total time is taken back to it.
    void dtStartAfter_Change(const QTime& value);
    void dtUntil_Change(const QTime& value);
    void cmdGoTSoStart_Click();
    void cmdGoToEnd_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdExit_Click();
    void lblFileName_Click();
    void lblPath_Click();
    void lblDefaultID3Tags_Click();
    void lblID3TagParameters_Click();

    // How many times the conversion control has been released (each reading ends with it).
    int32_t ConverterReleases() const { return m_releases; }

private:
    controls::gui::GridModel* grid() const;
    QString cellText(const QString& key) const;
    void setCell(const QString& key, const QString& text);
    void enableMoves();
    void clampToTotal(controls::gui::TimePickModel& picker, const QTime& value);
    QTime totalTime() const;
    QList<std::pair<TextBox*, QString>> tagBoxes();

    CurrentList& m_list;
    SettingsWindows& m_settings;
    controls::gui::TabModel& m_tabs;
    controls::gui::TimePickModel& m_start;
    controls::gui::TimePickModel& m_until;
    std::unique_ptr<cAudioConverter> m_converter;
    int32_t m_releases = 0;
};
