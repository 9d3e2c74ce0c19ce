// The logic of the job windows' shared frame: the title strip, the two progress bars, the tab
// pages "Settings", "Events" and "Log", the hidden job grid, the destination, sub-folder, format
// and file-name controls with their "Set as default" links, the end-of-job events, the row-by-row
// job run over a conversion control, and loading and closing. The Audio Converter is this frame
// as it is; the other job windows take it with their own ToolFrameConfig and override the steps
// that differ (the file name, the tags, the destination, the job start).
//
// No widgets: the view (frmToolFrame) builds the controls from the config, binds them to the
// models here and forwards their events to the handlers below.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/TabModel.h"
#include "controls/gui/ValueModels.h"
#include "main/conversion/ConversionControl.h"
#include "main/core/ToolJob.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class CurrentList;
class TrayBalloon;

// What makes one job window of the family differ in its frame.
struct ToolFrameConfig {
    QString caption;                // window caption and title text
    QString iconResource;           // the window icon's resource name
    double widthTwips = 8175;
    double heightTwips = 7530;
    QString settingsTabCaption;     // trailing blanks included
    int32_t settingsTabIcon = 7;    // a number in the main window's menu image list
    QString runCaption;             // the run button
    bool timeLeft = true;           // lblTimeLeft and its timer
    bool targetFormat = true;       // the format list, "Edit" and its link
    bool fileNameList = true;       // the file-name list, its link and "Parameters"
    bool overwrite = true;          // "Overwrite existing files"
    bool filesLabelBold = false;
    bool hourglass = true;          // the hourglass pointer while a row converts
    // The caption shows the product name and version from the first progress on and at the end
    // of the row loop, where the "Time Left" label is reset too; an error shows only in the log.
    bool productCaption = false;
    bool subFolderInline = false;   // the sub-folder box on the line of its check box
    double settingsTop = 120;       // where the frame's settings controls begin on the page
    QString playSoundCaption = QStringLiteral("Play a sound");
    QString noticeCaption = QStringLiteral("Execute external program");
    QString openFolderCaption = QStringLiteral("Open the destination folder");
    // The run's first log line before the row count, and a row's start line before its name.
    QString prepareLog = QStringLiteral("Preparing to convert: ");
    QString startLog = QStringLiteral("Start to convert: ");
    // The job rows keep their marks, and a run passes over the unmarked ones.
    bool jobMarks = false;
    // The load selects the stored default file-name pattern (else the second); false: the first.
    bool defaultFileName = true;
    // "Edit" makes the format it leaves chosen the default.
    bool editSetsDefault = true;
    // The view builds the settings page as the converter's; false: the window builds its own.
    bool standardSettingsPage = true;
    // Places in twips: the buttons' top, the tab control's top and height, the width of the
    // progress bars and tab control (the title strip is 60 wider), and the left of "Exit".
    double buttonsTop = 6600;
    double tabTop = 2160;
    double tabHeight = 4335;
    double barWidth = 7335;
    double exitLeft = 6480;
};

// What the frame asks of the world outside its window. The program's window layer fills them
// with the real services (FrameServices::System in the views); tests put in fakes.
struct FrameServices {
    // End-of-job actions, in the order they run.
    std::function<void(const QString& file)> playSound;
    std::function<void(const QString& folder)> openFolder;
    std::function<bool()> startNotice;
    std::function<void(int32_t seconds)> shutDownAfter;
    // The main window's tray balloon with "Done." or "Aborted.".
    std::function<void(const QString& text)> balloon;
    // The folder picker: the chosen folder, "" when cancelled.
    std::function<QString(const QString& title, const QString& start)> browseForFolder;
    // Creates every missing folder of a path; 0 when done.
    std::function<int32_t(const QString& folder)> createPath;
};

class ToolWindowFrame {
public:
    using Label = controls::gui::LabelModel;
    using CheckBox = controls::gui::CheckBoxModel;
    using ComboBox = controls::gui::ComboBoxModel;
    using TextBox = controls::gui::TextBoxModel;
    using Box = controls::gui::PictureBoxModel;
    using Control = controls::gui::ControlModel;

    // The tab control, the status bar and the two progress bars are the view's controls. A window
    // whose audio control is not a conversion control passes none and overrides output().
    ToolWindowFrame(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                    controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                    std::unique_ptr<ConversionControl> control, FrameServices services);
    virtual ~ToolWindowFrame();
    ToolWindowFrame(const ToolWindowFrame&) = delete;
    ToolWindowFrame& operator=(const ToolWindowFrame&) = delete;

    const ToolFrameConfig& config() const { return m_config; }
    ConversionControl& control() { return *m_control; }
    // The control that takes the tags and the destination format: the conversion control.
    virtual OutputControl& output() { return *m_control; }
    FrameServices& services() { return m_services; }

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;
    // The clock and locale of the names, tags, log lines and the caption.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();

    // What the view does for the logic.
    std::function<void(const QString&)> setCaption;  // the title bar text
    std::function<void(bool)> setBusy;               // this window's hourglass pointer
    std::function<void(bool)> setTimer;              // the one-second "Time Left" timer
    std::function<void()> unloadWindow;              // closes the window
    std::function<void()> focusSubFolder;            // gives txtUndeForlder the focus
    std::function<void(int32_t)> setProgressColour;  // both progress bars' colour (a Long)
    std::function<void()> logChanged;                // the caret to the log's end

    // Controls.
    Box Form, picTitle;
    Label lblTitle, lblFilesToConvert, lblTimeLeft, lblCurrentTrack;
    controls::gui::RangeModel& prgTotal;
    controls::gui::RangeModel& prgCurrnet;
    controls::gui::TabModel& cTabControl1;
    controls::gui::StatusBarModel& cStatusBar1;
    Control cmdConvert, cmdAbort, cmdExit;
    Box TabSettings, TabEvents, TabLog;
    TextBox txtLog;
    Label lblSetAsDefaultFormat, lblSetAsDefaultDestination, lblOpenDestinationDestinationFolder,
        lblSetAsDefaultFileName, lblParameters, lblEventsSettings;
    ComboBox cboTargetFormat, cboFileName;
    ComboBox txtToPath{false};
    Control cmdEditTargetFormat, cmdSelectPath;
    CheckBox chkCreateSubFolder, chkOverWrite;
    TextBox txtUndeForlder;
    CheckBox chkPlaySound, chkOpenDestFolder, chkTurnOffComputer, chkNoticeApp;
    controls::gui::GridModel cGrid1;

    // The window's caption and pointer as the logic last set them.
    const QString& Caption() const { return m_caption; }
    bool Busy() const { return m_busy; }
    bool TimerOn() const { return m_timerOn; }
    bool Running() const { return !cmdConvert.Enabled(); }

    // Job fields.
    int32_t g_lCurrentRow = 0;
    bool g_bError = false;
    int32_t g_ltmrItemSecsTotal = 0;
    int32_t g_ltmrItemSecs = 0;
    int32_t g_ltmrCurItemSecs = 0;
    int32_t g_ltmrUpToItemSecs = 0;
    int32_t g_ltmrSces = 0;

    // Loading, the hand-over and closing.
    virtual void Load();
    // Fills the controls from the job: the hand-over text, the two panels, the sub-folder name,
    // the total seconds and the job rows.
    virtual void Open(const commands::ToolJob& job);
    // How the window's work ended, for the main window.
    commands::ToolOutcome Outcome() const { return m_outcome; }
    // False while a job runs: the window stays open.
    virtual bool QueryUnload() const { return !Running(); }
    // Releases the control as the window unloads.
    virtual void Unload();
    void cmdExit_Click();

    // Pages.
    static void SetupGrid(controls::gui::GridModel& grid);
    void HideTabPages();
    void TabClick();
    static int16_t BoolToCheckValue(bool flag) { return flag ? 1 : 0; }
    void LoadFileNameFormats();
    void CheckUnderFolderEna();

    // Settings controls and links.
    QString GetSubFolder() const;
    // The destination folder with its "/" and the sub-folder part.
    QString DestinationFolder() const;
    void txtToPath_Click();
    void lblSetAsDefaultDestination_Click();
    void cmdSelectPath_Click();
    void lblOpenDestinationDestinationFolder_Click();
    void chkCreateSubFolder_Click() { CheckUnderFolderEna(); }
    void cboTargetFormat_Click();
    void lblSetAsDefaultFormat_Click();
    void cmdEditTargetFormat_Click();
    void cboFileName_Click();
    void lblSetAsDefaultFileName_Click();
    void lblParameters_Click();
    void lblEventsSettings_Click();

    // Names and tags of a job row.
    virtual QString BuildDestFileName(int32_t row);
    virtual QString CreateID3TagsString(const QString& text);
    virtual void SetID3Tags(int32_t row);
    // The destination format and its parameters onto the control, with its log line.
    virtual void SetDestination();

    // The job run.
    virtual void cmdConvert_Click();
    virtual void ConvertTracks();
    // 0 started, 1 skipped, 2 cancelled.
    int32_t ConvertTask(int32_t row);
    virtual void cAudioConverter1_Progress(int32_t percent);
    virtual void cAudioConverter1_Done();
    virtual void cAudioConverter1_Error(int32_t code, const QString& text);
    virtual void cAudioConverter1_Aborted();
    virtual void cmdAbort_Click();
    void Timer1_Timer();
    virtual void DoEndEvents();
    // Whether the job row carries the mark.
    bool RowMarked(int32_t row) const;

    // Appends a job log line.
    void AddLog(const QString& message);
    QString Cell(int32_t row, const QString& key);

    // How a run that went through its items ends. A failed item is counted and marks the run as
    // erred, so that its end does not turn the computer off.
    void ItemFailed();
    int32_t FailedItems() const { return m_failedItems; }
    // "Done." when no item of the run failed, else how many of its `items` did:
    // "Done. 3 of 3 items failed: see the Log."
    QString DoneText(int32_t items) const;
    // "3 of 3 items failed: see the Log."
    static QString FailedText(int32_t failed, int32_t items);
    // Whether the end of the run may turn the computer off: no error was reported in it.
    bool MayTurnOff() const { return !g_bError; }

protected:
    // A link label's caption and tool tip.
    static void setLink(Label& link, const char* caption, const char* tip);
    // Hands a row's source to the control (its file; the ripper's track).
    virtual void SetSource(int32_t row, const QString& file);
    // The window's own last steps before a run's first row starts.
    virtual void BeforeRun() {}
    // The window's own end-of-job step before "Turn off computer".
    virtual void EndEventBeforeTurnOff() {}

    void caption(const QString& text);
    void busy(bool on);
    void timer(bool on);
    void loadPathHistory();
    void runButtons(bool on);
    void setOutcome(const commands::ToolOutcome& outcome) { m_outcome = outcome; }
    // The error line of the job's last error.
    const QString& lastError() const { return m_lastError; }
    // What every job start does first: an empty line after an earlier job's lines, and the
    // destination put first in the path history.
    void BeginJobLog();
    // An empty line after an earlier run's lines.
    void SeparateRunLog();
    // What every run starts from: no error, no failed item, no output written.
    void ResetRun();
    // Where a row of this run writes `dest`: there, or, when this run has written that file
    // already, at the first numbered form of it ("song (2).mp3", "song (3).mp3", ...) that this
    // run has not written and that is not on the disc. Two rows never write one file.
    QString UnwrittenPath(const QString& dest) const;
    // Notes that this run writes `dest`.
    void Writes(const QString& dest);
    // The Log page to the front, by its key.
    void ShowLogPage();
    // The sub-folder of a ticked "Under a new directory name:", with every missing folder above it.
    void CreateSubFolder();
    // The question for a destination that is already there (a folder of that name does not count):
    // 0 go on (no file, or Yes), 1 No, 2 Cancel. Logs "File already exists." and "Overwrite it...".
    int32_t AskOverwrite(const QString& dest);
    // The main window's tray balloon.
    void Balloon(const QString& text);
    // "Error: " text "(" code ")", logged; g_bError set.
    QString LogError(int32_t code, const QString& text);
    // The product name, a blank and the short version.
    static QString ProductCaption();

private:
    void selectDefaultFileName();
    void selectDefaultFormat();
    void saveDefault(bool format, const QString& text);

    ToolFrameConfig m_config;
    std::unique_ptr<ConversionControl> m_control;
    FrameServices m_services;
    QString m_caption;
    bool m_busy = false;
    bool m_timerOn = false;
    QString m_lastError;
    int32_t m_failedItems = 0;
    QSet<QString> m_written;  // the outputs of this run, as absolute paths
    commands::ToolOutcome m_outcome;
};

// The Audio Converter's frame: "Audio Converter", "replace2", 8175x7530 twips, "Converter        ".
ToolFrameConfig ConverterConfig();

// The real services: the platform's sound, the shell, the external program of the settings over
// the open list's items grid, the turn-off countdown, the tray balloon, the folder picker over
// `owner`.
FrameServices SystemFrameServices(QWidget* owner, CurrentList& list, TrayBalloon& balloon);
