// The logic of the job windows' shared frame: the title strip, the two progress bars, the tab
// pages "Settings", "Events" and "Log", the hidden job grid, the destination, sub-folder, format
// and file-name controls with their "Set as default" links, the end-of-job events, the job's
// typed rows, and loading and closing. It is the sink of the window's runs (RowRun, SplitRun,
// JoinRun, AudioBurnRun) and holds each step they share once: the questions, the balloon, the
// Log page, the end-of-job actions and the outcome. The Audio Converter is this frame as it is;
// the other job windows take it with their own ToolFrameConfig and override the steps that differ
// (the file name, the tags, the source, the destination, the job start).
//
// No widgets: the view (frmToolFrame) builds the controls from the config, binds them to the
// models here and forwards their events to the handlers below.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/TabModel.h"
#include "controls/gui/ValueModels.h"
#include "main/core/ToolJob.h"
#include "main/jobs/ConversionControl.h"
#include "main/jobs/JobProgress.h"
#include "main/jobs/JobRow.h"
#include "main/jobs/JobSink.h"
#include "main/jobs/RowRun.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class CurrentList;
class SettingsWindows;
class TrayBalloon;

// The end-of-job actions a job window may take, each behind its check box on the Events page.
enum class EndEvent { PlaySound, OpenFolder, Notice, Eject, EraseWorkFolder, TurnOff };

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
    // The end-of-job actions in the order they run; an action the window has no check box for
    // is passed over.
    std::vector<EndEvent> endEvents{EndEvent::PlaySound, EndEvent::OpenFolder, EndEvent::Notice, EndEvent::Eject,
                                    EndEvent::TurnOff};
};

// What a job window asks of the world outside it. The program's start fills them with the real
// services (SystemFrameServices); tests put in a recording set.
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
    // A question or a message: the answer, as the message box gives it. Unset: the message box.
    std::function<int32_t(const QString& text, int32_t buttons, const QString& title)> ask;
    // Lets the message loop run once, while a blocking burn reports.
    std::function<void()> yield;
    // The folder a drive's files are seen in ("" for none).
    std::function<QString(const QString& drive)> driveRoot;
    // Whether the disc mastering layer has started, which the data CD maker's second engine needs.
    std::function<bool()> masteringStarted;
    // The settings dialogs the Settings and Events pages open; none: those links do nothing.
    SettingsWindows* settings = nullptr;
};

// The frame is the sink of its window's runs: it shows what they report and asks their questions.
class ToolWindowFrame : public JobSink {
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

    // Where the window's run stands, shared with the run.
    JobProgress& progress() { return m_progress; }
    int32_t& g_lCurrentRow = m_progress.row;
    bool& g_bError = m_progress.error;
    int32_t& g_ltmrItemSecsTotal = m_progress.itemSecsTotal;
    int32_t& g_ltmrItemSecs = m_progress.itemSecs;
    int32_t& g_ltmrCurItemSecs = m_progress.curItemSecs;
    int32_t& g_ltmrUpToItemSecs = m_progress.upToItemSecs;
    int32_t& g_ltmrSces = m_progress.secs;

    // The job's rows, typed from the hand-over (or listed by the window itself).
    const QVector<JobRow>& Rows() const { return m_rows; }
    void setRows(QVector<JobRow> rows) { m_rows = std::move(rows); }
    // The run over the rows, on the window's conversion control.
    RowRun& rowRun() { return *m_rowRun; }
    // The row run's setup and hooks as the window's configuration sets them up:
    // its rows named by BuildDestFileName under the destination folder, tagged by SetID3Tags,
    // their sources given by SetSource, the overwrite question where "Overwrite" is unticked.
    RowRun::Setup RowSetup() const;
    RowRun::Hooks RowHooks();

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
    virtual QString BuildDestFileName(const JobRow& row);
    virtual QString CreateID3TagsString(const QString& text, const JobRow& row);
    virtual void SetID3Tags(const JobRow& row);
    // The destination format and its parameters onto the control, with its log line.
    virtual void SetDestination();

    // The job run: the frame's steps before the rows, then the row run.
    virtual void cmdConvert_Click();
    virtual void cmdAbort_Click();
    void Timer1_Timer();
    // The end-of-job actions of the window's configuration, in its order, each where its check
    // box is ticked; "Turn off computer" only after a run without an error.
    void DoEndEvents();
    // Appends a job log line.
    void AddLog(const QString& message);

    // How a run that went through its items ends. A failed item is counted and marks the run as
    // erred, so that its end does not turn the computer off.
    void ItemFailed() { m_progress.itemFailed(); }
    int32_t FailedItems() const { return m_progress.failedItems; }
    QString DoneText(int32_t items) const { return m_progress.doneText(items); }
    static QString FailedText(int32_t failed, int32_t items) { return JobProgress::failedText(failed, items); }
    // Whether the end of the run may turn the computer off: no error was reported in it.
    bool MayTurnOff() const { return !m_progress.error; }

    // A question or message of this window, through the services: the answer.
    int32_t Ask(const QString& text, int32_t buttons, const QString& title = QString());
    // "Abort operation?": true when the user says Yes.
    bool ConfirmAbort() { return ::ConfirmAbort(*this); }
    // The error line of a control's error: "Error: text(code)"; a burner's reads "Error:text(code)".
    static QString ErrorLine(int32_t code, const QString& text, bool burner = false) {
        return JobProgress::errorLine(code, text, burner);
    }

    // The sink of the window's runs.
    void log(const QString& line) override { AddLog(line); }
    void current(const QString& text) override { lblCurrentTrack.setCaption(text); }
    void caption(const QString& text) override;
    void files(int32_t item, int32_t items) override;
    void bars(int32_t current, int32_t total) override;
    void totalMax(int32_t max) override { prgTotal.setMax(max); }
    void clearTimeLeft() override;
    void idle(bool on) override { runButtons(on); }
    void busy(bool on) override;
    void timer(bool on) override;
    void rowStarted(int32_t row) override { cGrid1.setSelectedRow(row); }
    int32_t ask(const QString& text, int32_t buttons, const QString& title = QString()) override {
        return Ask(text, buttons, title);
    }
    void balloon(const QString& text) override { Balloon(text); }
    void yield() override {
        if (m_services.yield) m_services.yield();
    }
    // Sets the window's outcome; after a run through its items, the end-of-job actions.
    void ended(const commands::ToolOutcome& outcome, bool throughItems) override;

protected:
    // A link label's caption and tool tip.
    static void setLink(Label& link, const char* caption, const char* tip);
    // Hands a row's source to the control (its file; the ripper's track).
    virtual void SetSource(const JobRow& row);
    // The window's own last steps before a run's first row starts.
    virtual void BeforeRun() {}
    // Stops the window's run once the abort question was answered Yes: the row run's row.
    virtual void AbortRun();

    // Puts an end-of-job action behind its check box: `action` runs where the box is ticked and
    // the window's configuration lists the action. Replaces what was set for it before.
    void SetEndEvent(EndEvent event, CheckBox& check, std::function<void()> action);

    void loadPathHistory();
    void runButtons(bool on);
    // The one place a window's outcome is set: how its last job ended.
    void setOutcome(const commands::ToolOutcome& outcome) { m_outcome = outcome; }
    // The error line of the job's last error.
    const QString& lastError() const { return m_progress.lastError; }
    // What every job start does first: an empty line after an earlier job's lines, and the
    // destination put first in the path history.
    void BeginJobLog();
    // An empty line after an earlier run's lines.
    void SeparateRunLog();
    // What every run starts from: no error, no failed item, no output written.
    void ResetRun() { m_progress.reset(); }
    // The Log page to the front, by its key.
    void ShowLogPage();
    // The sub-folder of a ticked "Under a new directory name:", with every missing folder above it.
    void CreateSubFolder();
    // The question for a destination that is already there: 0 go on, 1 No, 2 Cancel.
    int32_t AskOverwrite(const QString& dest) { return ::AskOverwrite(*this, dest); }
    // The main window's tray balloon.
    void Balloon(const QString& text);
    // "Error: " text "(" code ")", logged; the item failed.
    QString LogError(int32_t code, const QString& text);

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
    JobProgress m_progress;
    QVector<JobRow> m_rows;
    std::unique_ptr<RowRun> m_rowRun;
    commands::ToolOutcome m_outcome;
    struct EndAction {
        CheckBox* check = nullptr;
        std::function<void()> action;
    };
    std::map<EndEvent, EndAction> m_endActions;
};

// The Audio Converter's frame: "Audio Converter", "replace2", 8175x7530 twips, "Converter        ".
ToolFrameConfig ConverterConfig();

// The real services: the platform's sound, the shell, the external program of the settings over
// the open list's items grid, the turn-off countdown, the tray balloon, the folder picker and the
// message box over `owner`, the message loop, the drives' folders; the settings dialogs and the
// mastering layer's start as the program's start gives them.
FrameServices SystemFrameServices(QWidget* owner, CurrentList& list, TrayBalloon& balloon,
                                  SettingsWindows* settings = nullptr, std::function<bool()> masteringStarted = {});
