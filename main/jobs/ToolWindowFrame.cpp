/*
 * The Audio Converter's frame and the base of the other job windows. The constructor binds each
 * control's Click to its handler and puts four end-of-job actions behind their check boxes. Load
 * styles the pages and fills the controls from ProgramOptions, Open takes the job's hand-over into
 * labels, panels and typed rows, and cmdConvert_Click readies the log, destination and sub-folder
 * before it hands the rows to RowRun with the frame's setup and hooks. The run reports back
 * through the JobSink overrides, and ended runs the end events after a run through its items. The
 * g_ltmr* and g_l* names are references into m_progress, which the run updates too.
 */
#include "main/jobs/ToolWindowFrame.h"

#include "main/jobs/DestinationFormat.h"
#include "main/jobs/RowRun.h"
#include "controls/cdrom/DriveTable.h"
#include "main/jobs/ToolNames.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/MainWindowServices.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlShutDown.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "main/settings/OptionsDialog.h"
#include "main/settings/SettingsWindows.h"
#include "platform/Steps.h"
#include "platform/system/Sound.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace platform::ui;

namespace {
// Tab keys: AddTab stores them, TabClick compares the selected tab's key with them, and
// ShowLogPage and lblEventsSettings_Click name pages by them.
const QString kSettings = QStringLiteral("Settings");
const QString kEvents = QStringLiteral("Events");
const QString kLog = QStringLiteral("Log");
// Status-bar panel keys: Load adds the panels under these keys and Open sets their texts by them.
const QString kTotalSize = QStringLiteral("Total Size");
const QString kTotalTime = QStringLiteral("Total Time");
}  // namespace

// Every field not set here keeps ToolFrameConfig's default, so the converter has the time left,
// the format list, the file-name list, "Overwrite", the hourglass and the default end-event order.
ToolFrameConfig ConverterConfig() {
    ToolFrameConfig c;
    c.caption = QStringLiteral("Audio Converter");
    c.iconResource = QStringLiteral("replace2");
    c.widthTwips = 8175;
    c.heightTwips = 7530;
    c.settingsTabCaption = QStringLiteral("Converter        ");
    c.settingsTabIcon = 7;
    c.runCaption = QStringLiteral("Convert");
    c.noticeCaption = QStringLiteral("Execute external program ");
    return c;
}

// QLatin1String reads the bytes as Latin-1, so the literals must hold only Latin-1 characters.
void ToolWindowFrame::setLink(Label& link, const char* caption, const char* tip) {
    link.setCaption(QLatin1String(caption));
    link.setToolTipText(QLatin1String(tip));
}

// The tab control, status bar and both bars are held by reference, so the view's models must
// outlive the frame.
ToolWindowFrame::ToolWindowFrame(ToolFrameConfig config, controls::gui::TabModel& tabs,
                                 controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                                 controls::gui::RangeModel& current, std::unique_ptr<ConversionControl> control,
                                 FrameServices services)
    : prgTotal(total),
      prgCurrnet(current),
      cTabControl1(tabs),
      cStatusBar1(status),
      m_config(std::move(config)),
      m_control(std::move(control)),
      m_services(std::move(services)) {
    lblTitle.setCaption(m_config.caption);
    // A placeholder until Open puts the hand-over text here and files() later writes "Files:
    // item/items".
    lblFilesToConvert.setCaption(QStringLiteral("Files: 0/15"));
    lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    lblCurrentTrack.setCaption(QStringLiteral("Ready."));
    // Caption() reads m_caption; it follows the title until caption() sets the run's text.
    m_caption = m_config.caption;
    // The log is what the runs wrote: read, never typed into.
    txtLog.setLocked(true);

    setLink(lblSetAsDefaultFormat, "Set as default", "Set as default format");
    setLink(lblSetAsDefaultDestination, "Set as default", "Set as default destination");
    setLink(lblOpenDestinationDestinationFolder, "Open destination folder", "Open destination folder");
    setLink(lblSetAsDefaultFileName, "Set as default", "Set as default file name format");
    setLink(lblParameters, "Parameters", "Parameters");
    setLink(lblEventsSettings, "Events Options...", "Parameters");
    cmdEditTargetFormat.setToolTipText(QStringLiteral("Edit Target Audio Formats"));
    cmdSelectPath.setToolTipText(QStringLiteral("Select a new directory"));
    cboFileName.setList(OptionsDialog::DefaultFileNameFormats());

    // Each handler captures this, so the controls must not fire after the frame is destroyed.
    txtToPath.Click = [this] { txtToPath_Click(); };
    cboTargetFormat.Click = [this] { cboTargetFormat_Click(); };
    cboFileName.Click = [this] { cboFileName_Click(); };
    chkCreateSubFolder.Click = [this] { chkCreateSubFolder_Click(); };
    lblSetAsDefaultDestination.Click = [this] { lblSetAsDefaultDestination_Click(); };
    lblOpenDestinationDestinationFolder.Click = [this] { lblOpenDestinationDestinationFolder_Click(); };
    lblSetAsDefaultFormat.Click = [this] { lblSetAsDefaultFormat_Click(); };
    lblSetAsDefaultFileName.Click = [this] { lblSetAsDefaultFileName_Click(); };
    lblParameters.Click = [this] { lblParameters_Click(); };
    lblEventsSettings.Click = [this] { lblEventsSettings_Click(); };

    // Each call stores its action in m_endActions under its event. DoEndEvents runs only the
    // events listed in m_config.endEvents whose box is ticked, so the default list's Eject does
    // nothing here unless a window registers it.
    SetEndEvent(EndEvent::PlaySound, chkPlaySound, [this] {
        if (m_services.playSound) m_services.playSound(ProgramOptions.g_sPlayAtEnd);
    });
    SetEndEvent(EndEvent::OpenFolder, chkOpenDestFolder, [this] {
        if (m_services.openFolder) m_services.openFolder(DestinationFolder());
    });
    // A notice program that does not start raises StepError inside the DoEndEvents step that runs
    // it.
    SetEndEvent(EndEvent::Notice, chkNoticeApp, [this] {
        if (m_services.startNotice && !m_services.startNotice())
            throw platform::StepError(QStringLiteral("The external program did not start."));
    });
    // Only after a run with no error reported (MayTurnOff), with a 30-second countdown.
    SetEndEvent(EndEvent::TurnOff, chkTurnOffComputer, [this] {
        if (MayTurnOff() && m_services.shutDownAfter) m_services.shutDownAfter(30);
    });

    // Only with a conversion control: cmdConvert_Click and rowRun() dereference m_rowRun, so they
    // need one.
    if (m_control) m_rowRun = std::make_unique<RowRun>(*m_control, *this, m_progress);
}

ToolWindowFrame::~ToolWindowFrame() {
    // The run goes first, because it holds references to *m_control and to m_progress.
    m_rowRun.reset();
    if (!m_control) return;
    // No event of the control reaches a frame that is gone.
    m_control->Progress = nullptr;
    m_control->Done = nullptr;
    m_control->Aborted = nullptr;
    m_control->Error = nullptr;
    m_control->ACMTagFound = nullptr;
    m_control->ACMFormatFound = nullptr;
}

// ---- Loading, the hand-over and closing -------------------------------------------------------

void ToolWindowFrame::Load() {
    platform::Steps step;
    const tProgramOptions& o = ProgramOptions;
    step([&] { picTitle.setBackColor(o.g_lAppColor); });
    step([&] { lblTitle.setForeColor(o.g_lTextColor); });
    // When the view sets no background colour, each back-colour step below returns false and
    // changes nothing.
    const std::optional<int32_t> back = mdlModes::ViewBackColour();
    for (Control* c : std::initializer_list<Control*>{&Form, &TabSettings, &TabEvents, &TabLog, &chkPlaySound,
                                                     &chkOpenDestFolder, &chkTurnOffComputer, &chkNoticeApp,
                                                     &chkCreateSubFolder, &chkOverWrite})
        step([&] {
            if (!back) return false;
            c->setBackColor(*back);
            return true;
        });
    step([&] {
        if (setProgressColour) setProgressColour(o.g_lAppColor);
    });
    // Pictures load only when a view picture name is set; each page gets the same one.
    if (!g_sViewPicture.isEmpty())
        for (Box* b : {&Form, &TabSettings, &TabEvents, &TabLog})
            step([&] { b->Picture = mdlModes::ViewPicturePath(g_sViewPicture); });
    if (!g_sViewTitlePicture.isEmpty()) step([&] { picTitle.Picture = mdlModes::ViewPicturePath(g_sViewTitlePicture); });
    step([&] {
        cTabControl1.AddTab(m_config.settingsTabCaption, m_config.settingsTabIcon, -1, kSettings);
        cTabControl1.AddTab(QStringLiteral("Events        "), 10, -1, kEvents);
        cTabControl1.AddTab(QStringLiteral("Log             "), 36, -1, kLog);
    });
    // After loading, only the Settings page is visible, whichever tab the control shows.
    step([&] {
        HideTabPages();
        TabSettings.setVisible(true);
    });
    step([&] { SetupGrid(cGrid1); });
    step([&] {
        loadPathHistory();
        // If the path history leaves the destination box empty, it falls back to the program
        // folder's "Main" sub-folder.
        if (txtToPath.Text().isEmpty()) txtToPath.setText(platform::system::programFolder() + QStringLiteral("/Main/"));
    });
    // The list is loaded before the default is chosen, because selectDefaultFileName may pick an
    // entry by index.
    if (m_config.fileNameList) {
        step([&] { LoadFileNameFormats(); });
        step([&] { selectDefaultFileName(); });
    }
    if (m_config.targetFormat) step([&] { selectDefaultFormat(); });
    step([&] { chkNoticeApp.setValue(BoolToCheckValue(o.g_bNoticeApp)); });
    step([&] { chkOpenDestFolder.setValue(BoolToCheckValue(o.g_bOpenDestFolder)); });
    step([&] { chkPlaySound.setValue(BoolToCheckValue(o.g_bPlaySound)); });
    step([&] { chkTurnOffComputer.setValue(BoolToCheckValue(o.g_bTurnOffComputer)); });
    step([&] {
        // The panels are 200 and 64 wide and are found again by key in Open.
        cStatusBar1.AddPanel(0, QString(), QString(), -1, 200, false, false, 0, kTotalSize);
        cStatusBar1.AddPanel(0, QString(), QString(), -1, 64, false, false, 0, kTotalTime);
    });
    // Enables or disables the sub-folder box according to the loaded check box.
    step([&] { CheckUnderFolderEna(); });
    // The time counters start at zero; Open then sets the job's total seconds.
    g_ltmrItemSecsTotal = 0;
    g_ltmrSces = g_ltmrItemSecs = g_ltmrCurItemSecs = g_ltmrUpToItemSecs = 0;
}

void ToolWindowFrame::Open(const commands::ToolJob& job) {
    platform::Steps step;
    step([&] { lblFilesToConvert.setCaption(job.handOverText); });
    step([&] { cStatusBar1.setPanelText(kTotalSize, job.totalTimeText); });
    step([&] { cStatusBar1.setPanelText(kTotalTime, job.totalSizeText); });
    step([&] { txtUndeForlder.setText(job.subFolder); });
    // The job's total seconds, narrowed to 32 bits, are the total of every "Time Left" estimate.
    g_ltmrItemSecsTotal = int32_t(job.totalSeconds);
    // The rows are typed with the frame's locale, the same one that builds names and tags.
    m_rows = JobRow::FromRecords(job.rows, locale);
    // The rows by column key; the marks only where the window keeps them.
    step([&] { ItemsGrid::FillJobGrid(cGrid1, job.rows, m_config.jobMarks); });
}

void ToolWindowFrame::Unload() {
    // Through output(), so a window that overrides it releases its own control.
    platform::RunSteps([&] { output().DeInit(); });
}

void ToolWindowFrame::cmdExit_Click() {
    if (unloadWindow) unloadWindow();
}

// ---- Pages ------------------------------------------------------------------------------------

void ToolWindowFrame::SetupGrid(controls::gui::GridModel& grid) { ItemsGrid::SetupItemsGrid(grid); }

void ToolWindowFrame::HideTabPages() {
    TabSettings.setVisible(false);
    TabEvents.setVisible(false);
    TabLog.setVisible(false);
}

// The selected tab's key chooses the page; any other key leaves every page hidden.
void ToolWindowFrame::TabClick() {
    HideTabPages();
    const QString key = cTabControl1.TabCaption(cTabControl1.SelectedTab());
    if (key == kSettings) TabSettings.setVisible(true);
    else if (key == kEvents) TabEvents.setVisible(true);
    else if (key == kLog) TabLog.setVisible(true);
}

// Without the file the list keeps the built-in formats that the constructor set.
void ToolWindowFrame::LoadFileNameFormats() {
    const QString file = platform::system::programFolder() + QStringLiteral("/FileNameFormats.txt");
    if (!QFileInfo::exists(file)) return;
    QStringList lines;
    mdlFunctions::FillComboFromFile(file, lines);
    cboFileName.setList(lines);
}

void ToolWindowFrame::CheckUnderFolderEna() {
    // Value 1 is ticked. The box's whole text is selected so that typing replaces the name.
    if (chkCreateSubFolder.Value() == 1) {
        txtUndeForlder.setEnabled(true);
        if (focusSubFolder) platform::RunSteps([&] { focusSubFolder(); });
        txtUndeForlder.setSelection(0, int32_t(txtUndeForlder.Text().size()));
    } else {
        txtUndeForlder.setEnabled(false);
    }
}

// Three cases: a window that takes no default gets the first entry, a stored default is set as
// text, and with none stored the second entry (index 1) is chosen.
void ToolWindowFrame::selectDefaultFileName() {
    const QString stored = ProgramOptions.g_sDefaultFileNameFormat;
    if (!m_config.defaultFileName) cboFileName.setListIndex(0);
    else if (!stored.isEmpty()) cboFileName.setText(stored);
    else cboFileName.setListIndex(1);
}

// The format list is refilled from the supported destinations on every call.
void ToolWindowFrame::selectDefaultFormat() {
    QStringList entries;
    mdlSupportedDestination::FillDestinationCombo(entries);
    cboTargetFormat.setList(entries);
    // The Options dialog's list shows the stored default; without it, the stored default itself.
    const OptionsDialog* options = m_services.settings ? m_services.settings->Options() : nullptr;
    cboTargetFormat.setText(options ? options->cboTargetFormat.Text() : ProgramOptions.g_sDefaultTargetFormat);
}

// ---- Settings controls and links ----------------------------------------------------------------

QString ToolWindowFrame::GetSubFolder() const {
    // Empty unless the box is ticked and a name is typed: ticked with "Rips" gives "Rips/".
    return ToolNames::GetSubFolder(chkCreateSubFolder.Value() == 1, txtUndeForlder.Text());
}

QString ToolWindowFrame::DestinationFolder() const {
    // Example: "C:/Music" with the part "Rips/" gives "C:/Music/Rips/".
    return ToolNames::DestinationFolder(txtToPath.Text(), GetSubFolder());
}

void ToolWindowFrame::loadPathHistory() { mdlFunctions::LoadPathHistory(txtToPath); }

// The link is offered only for a history entry below the first, because saving puts the
// destination first.
void ToolWindowFrame::txtToPath_Click() {
    lblSetAsDefaultDestination.setEnabled(false);
    if (txtToPath.ListIndex() > 0) lblSetAsDefaultDestination.setEnabled(true);
}

// Saving and reloading the history puts the chosen path first, so the link turns off again.
void ToolWindowFrame::lblSetAsDefaultDestination_Click() {
    platform::Steps step;
    step([&] { mdlFunctions::SavePathHistory(txtToPath); });
    step([&] { loadPathHistory(); });
    lblSetAsDefaultDestination.setEnabled(false);
}

// Without a picker nothing happens; a cancelled picker returns "" and leaves the box unchanged.
void ToolWindowFrame::cmdSelectPath_Click() {
    if (!m_services.browseForFolder) return;
    QString chosen = m_services.browseForFolder(QStringLiteral("Select a new directory"), txtToPath.Text());
    if (chosen.isEmpty()) return;
    if (!chosen.endsWith(u'/')) chosen += u'/';
    txtToPath.setText(chosen);
    platform::Steps step;
    step([&] { mdlFunctions::SavePathHistory(txtToPath); });
    step([&] { loadPathHistory(); });
}

void ToolWindowFrame::lblOpenDestinationDestinationFolder_Click() {
    // The missing "/" is written back into the destination box itself, not only into the folder
    // opened.
    if (!txtToPath.Text().endsWith(u'/')) txtToPath.setText(txtToPath.Text() + u'/');
    const QString folder = txtToPath.Text() + GetSubFolder();
    const auto open = [&] {
        if (m_services.openFolder) platform::RunSteps([&] { m_services.openFolder(folder); });
    };
    // A folder that exists is opened at once, with no question and no change to the history.
    if (mdlFunctions::IsFolder(folder)) {
        open();
        return;
    }
    const QString question = QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.") +
                             QString(44, u' ') + QStringLiteral("\r\n\r\nWould you like to create it?");
    // Any answer but Yes ends here: no folder is created and none is opened.
    if (Ask(question, vbYesNo | vbInformation) != vbYes) return;
    // The createPath service when set, else mdlFunctions directly; 0 means the path now exists.
    const int32_t error = m_services.createPath ? m_services.createPath(folder) : mdlFunctions::CreatePath(folder);
    if (error != 0) {
        Ask(QStringLiteral("The path: ") + folder + QStringLiteral(" cannot be created."), vbOKOnly);
    } else {
        platform::Steps step;
        step([&] { mdlFunctions::SavePathHistory(txtToPath); });
        step([&] { loadPathHistory(); });
    }
    // Reached after a successful creation and after a failed one.
    open();
}

// The link is enabled only when the chosen format differs from the stored default.
void ToolWindowFrame::cboTargetFormat_Click() {
    lblSetAsDefaultFormat.setEnabled(false);
    if (cboTargetFormat.Text() != ProgramOptions.g_sDefaultTargetFormat) lblSetAsDefaultFormat.setEnabled(true);
}

// The same rule for the file-name pattern against its stored default.
void ToolWindowFrame::cboFileName_Click() {
    lblSetAsDefaultFileName.setEnabled(false);
    if (cboFileName.Text() != ProgramOptions.g_sDefaultFileNameFormat) lblSetAsDefaultFileName.setEnabled(true);
}

// An empty choice is never made the default: a list without a selection would store "".
void ToolWindowFrame::saveDefault(bool format, const QString& text) {
    if (text.isEmpty()) return;
    // A loaded Options dialog stores the default itself; without one the value goes to the
    // registry key "General" and into ProgramOptions.
    OptionsDialog* options = m_services.settings ? m_services.settings->Options() : nullptr;
    platform::RunSteps([&] {
        if (options) {
            if (format) options->SetDefaultTargetFormat(text);
            else options->SetDefaultFileNameFormat(text);
            return;
        }
        // No Options dialog loaded: the stored value and the program-wide one.
        RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
        general.SetRegistryValue(format ? QStringLiteral("cboTargetFormat") : QStringLiteral("cboFileName"), text, REG_SZ);
        (format ? ProgramOptions.g_sDefaultTargetFormat : ProgramOptions.g_sDefaultFileNameFormat) = text;
    });
}

void ToolWindowFrame::lblSetAsDefaultFormat_Click() {
    // The link turns off even when the text was empty and nothing was saved.
    saveDefault(true, cboTargetFormat.Text());
    lblSetAsDefaultFormat.setEnabled(false);
}

void ToolWindowFrame::lblSetAsDefaultFileName_Click() {
    saveDefault(false, cboFileName.Text());
    lblSetAsDefaultFileName.setEnabled(false);
}

// Without settings dialogs the button does nothing.
void ToolWindowFrame::cmdEditTargetFormat_Click() {
    SettingsWindows* settings = m_services.settings;
    if (!settings) return;
    platform::Steps step;
    step([&] { settings->ShowAudioFormat(cboTargetFormat.Text()); });
    // The Options dialog's list now holds the format chosen (OK) or the default (Exit).
    step([&] {
        const OptionsDialog* options = settings->Options();
        // Without a loaded Options dialog the step returns false and the list keeps its choice.
        if (!options) return false;
        cboTargetFormat.setListIndex(options->cboTargetFormat.ListIndex());
        return true;
    });
    // The format left chosen then becomes the default, and its link turns off.
    if (m_config.editSetsDefault) lblSetAsDefaultFormat_Click();
}

void ToolWindowFrame::lblParameters_Click() {
    if (m_services.settings) m_services.settings->ShowParameters(2);
}

void ToolWindowFrame::lblEventsSettings_Click() {
    if (m_services.settings) m_services.settings->ShowOptionsPage(kEvents);
    // The boxes are read again from ProgramOptions afterwards, also when no settings dialogs
    // exist.
    const tProgramOptions& o = ProgramOptions;
    chkNoticeApp.setValue(BoolToCheckValue(o.g_bNoticeApp));
    chkOpenDestFolder.setValue(BoolToCheckValue(o.g_bOpenDestFolder));
    chkPlaySound.setValue(BoolToCheckValue(o.g_bPlaySound));
    chkTurnOffComputer.setValue(BoolToCheckValue(o.g_bTurnOffComputer));
}

// ---- Names and tags -----------------------------------------------------------------------------

QString ToolWindowFrame::BuildDestFileName(const JobRow& row) {
    // The pattern is the file-name box's text, and the extension comes from the format entry: "MP3
    // - ..." gives "mp3". A format without " -" leaves both extension placeholders as typed.
    const ToolNames::NameRow r{row.number, row.file, row.itemName};
    return ToolNames::BuildDestFileName(cboFileName.Text(), r, ToolNames::DestExtension(cboTargetFormat.Text()), now(),
                                        locale);
}

QString ToolWindowFrame::CreateID3TagsString(const QString& text, const JobRow& row) {
    // Tags get only the source's file name (the part after the last "/"), not its folder.
    const OutputNames::TagRow tagRow{ToolNames::PathFileName(row.file), row.itemName, row.range};
    return OutputNames::ExpandTagText(text, row.number, tagRow, now(), locale);
}

void ToolWindowFrame::SetID3Tags(const JobRow& row) {
    OutputControl& c = output();
    using Setter = void (OutputControl::*)(const QString&);
    // In the order of the row's tag texts.
    const Setter setters[] = {&OutputControl::setTagAlbum, &OutputControl::setTagArtist, &OutputControl::setTagComment,
                              &OutputControl::setTagGenre, &OutputControl::setTagTitle,  &OutputControl::setTagTrack,
                              &OutputControl::setTagYear};
    platform::Steps step;
    // The loop calls each of the seven setters once, each as its own step. QList::value gives an
    // empty text for an index the row lacks, so a row with fewer tag texts sets empty tags.
    for (qsizetype i = 0; i < qsizetype(std::size(setters)); ++i)
        step([&] { (c.*setters[i])(CreateID3TagsString(row.tags.value(i), row)); });
}

void ToolWindowFrame::SetDestination() {
    // Every line the destination setup reports is added to the job log.
    DestinationFormat::SetToolDestination(output(), cboTargetFormat.Text(), [this](const QString& line) { AddLog(line); });
}

// ---- The job run --------------------------------------------------------------------------------

void ToolWindowFrame::AddLog(const QString& message) {
    // logChanged lets the view move the caret to the new end.
    txtLog.appendText(mdlFunctions::LogLine(message));
    if (logChanged) logChanged();
}

void ToolWindowFrame::caption(const QString& text) {
    m_caption = text;
    if (setCaption) setCaption(text);
}

void ToolWindowFrame::busy(bool on) {
    // A window without the hourglass ignores the call, and Busy() stays false.
    if (!m_config.hourglass) return;
    m_busy = on;
    if (setBusy) setBusy(on);
}

void ToolWindowFrame::timer(bool on) {
    m_timerOn = on;
    if (setTimer) setTimer(on);
}

void ToolWindowFrame::files(int32_t item, int32_t items) {
    lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(item) + u'/' + QString::number(items));
}

void ToolWindowFrame::bars(int32_t current, int32_t total) {
    // A negative value leaves its bar unchanged: bars(-1, 40) sets only the total bar.
    if (total >= 0) prgTotal.setValue(total);
    if (current >= 0) prgCurrnet.setValue(current);
}

void ToolWindowFrame::clearTimeLeft() { lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00")); }

void ToolWindowFrame::ended(const commands::ToolOutcome& outcome, bool throughItems) {
    // The outcome is set on every end; the end events run only after a run through its items.
    setOutcome(outcome);
    if (throughItems) DoEndEvents();
}

void ToolWindowFrame::runButtons(bool on) {
    // Running() and QueryUnload read cmdConvert, so disabling it marks the window as running and
    // keeps it open.
    cmdConvert.setEnabled(on);
    cmdExit.setEnabled(on);
}

void ToolWindowFrame::SeparateRunLog() {
    // Nothing is added to an empty log, so the first run starts on the first line.
    if (!txtLog.Text().isEmpty()) txtLog.appendText(QStringLiteral("\r\n"));
}

void ToolWindowFrame::BeginJobLog() {
    platform::Steps step;
    SeparateRunLog();
    step([&] { mdlFunctions::SavePathHistory(txtToPath); });
    step([&] { loadPathHistory(); });
}

void ToolWindowFrame::ShowLogPage() {
    platform::RunSteps([&] {
        // Selecting the tab does not show its page; TabClick does that from the new selection.
        cTabControl1.SelectTab(kLog);
        TabClick();
    });
}

void ToolWindowFrame::CreateSubFolder() {
    // Only when the box is ticked. DestinationFolder ends in "/", so it is cut: "C:/Music/Rips/"
    // creates "C:/Music/Rips". The result of the creation is not checked.
    if (chkCreateSubFolder.Value() != 1) return;
    platform::RunSteps([&] {
        const QString folder = DestinationFolder();
        if (m_services.createPath) m_services.createPath(folder.left(folder.size() - 1));
        else mdlFunctions::CreatePath(folder.left(folder.size() - 1));
    });
}

void ToolWindowFrame::Balloon(const QString& text) {
    if (m_services.balloon) platform::RunSteps([&] { m_services.balloon(text); });
}

int32_t ToolWindowFrame::Ask(const QString& text, int32_t buttons, const QString& title) {
    // The ask service answers when set; otherwise the message box, with the title overload only
    // when a title is given.
    if (m_services.ask) return m_services.ask(text, buttons, title);
    return title.isEmpty() ? MsgBox(text, buttons) : MsgBox(text, buttons, title);
}

QString ToolWindowFrame::LogError(int32_t code, const QString& text) {
    // m_progress builds the error line and counts the failure; the line is logged and also
    // returned.
    const QString e = m_progress.failed(code, text);
    AddLog(e);
    return e;
}

void ToolWindowFrame::cmdConvert_Click() {
    platform::Steps step;
    BeginJobLog();
    // With three rows: "Preparing to convert: 3 tracks."
    AddLog(m_config.prepareLog + QString::number(m_rows.size()) + QStringLiteral(" tracks."));
    step([&] { SetDestination(); });
    CreateSubFolder();
    // The order: log start, destination, sub-folder, first row, reset progress, zero time
    // counters, Log page, then the elapsed count at 1, which each Timer1_Timer tick raises by one.
    g_lCurrentRow = 1;
    ResetRun();
    g_ltmrUpToItemSecs = 0;
    ShowLogPage();
    g_ltmrSces = 1;
    BeforeRun();
    // BeforeRun is the window's last step before RowRun takes the rows.
    m_rowRun->start(m_rows, RowSetup(), RowHooks());
}

RowRun::Setup ToolWindowFrame::RowSetup() const {
    RowRun::Setup setup;
    setup.startLog = m_config.startLog;
    setup.productCaption = m_config.productCaption;
    // A window that keeps marks has the run pass over unmarked rows.
    setup.marksOnly = m_config.jobMarks;
    setup.locale = locale;
    return setup;
}

RowRun::Hooks ToolWindowFrame::RowHooks() {
    RowRun::Hooks hooks;
    // The folder (with sub-folder part) followed by the row's expanded pattern, e.g.
    // "C:/Music/Rips/" + "1 song.mp3".
    hooks.destination = [this](const JobRow& row) { return DestinationFolder() + BuildDestFileName(row); };
    hooks.tags = [this](const JobRow& row) { SetID3Tags(row); };
    hooks.source = [this](const JobRow& row) { SetSource(row); };
    // True asks before overwriting: only when "Overwrite existing files" is unticked.
    hooks.askOverwrite = [this] { return chkOverWrite.Value() != 1; };
    return hooks;
}

void ToolWindowFrame::SetSource(const JobRow& row) { m_control->setSourceFile(row.file); }

void ToolWindowFrame::cmdAbort_Click() {
    // Only while running (convert disabled), and only after a Yes to the abort question.
    if (cmdConvert.Enabled()) return;
    if (!ConfirmAbort()) return;
    AbortRun();
}

void ToolWindowFrame::AbortRun() {
    if (m_rowRun) m_rowRun->abort();
}

void ToolWindowFrame::Timer1_Timer() {
    ++g_ltmrSces;
    // An estimate needs the current row's seconds; done counts its converted seconds plus those of
    // the rows before it, out of the job's total.
    const int64_t left = g_ltmrCurItemSecs > 0
                             ? ToolNames::TimeLeftSeconds(g_ltmrSces, g_ltmrCurItemSecs + g_ltmrUpToItemSecs, g_ltmrItemSecsTotal)
                             : 0;
    // A zero estimate leaves the label as it was.
    if (left == 0) return;
    lblTimeLeft.setCaption(ToolNames::TimeLeftText(left, locale));
    // Once the run has ended (convert enabled again) the timer stops and the label resets.
    if (cmdConvert.Enabled()) {
        timer(false);
        lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    }
}

void ToolWindowFrame::SetEndEvent(EndEvent event, CheckBox& check, std::function<void()> action) {
    // A later call for the same event replaces the box and the action.
    m_endActions[event] = EndAction{&check, std::move(action)};
}

void ToolWindowFrame::DoEndEvents() {
    platform::Steps step;
    for (const EndEvent event : m_config.endEvents) {
        const auto it = m_endActions.find(event);
        // An event with no registered action, or whose box is not ticked, is passed over.
        if (it == m_endActions.end() || it->second.check->Value() != 1) continue;
        step([&] { it->second.action(); });
    }
}

// The lambdas keep references to `list` and `balloon`, and `settings` is only pointed to, so all
// three must outlive the services.
FrameServices SystemFrameServices(QWidget* owner, CurrentList& list, TrayBalloon& balloon, SettingsWindows* settings,
                                  std::function<bool()> masteringStarted) {
    FrameServices s;
    s.playSound = [](const QString& file) { platform::system::PlaySoundAsync(file); };
    s.openFolder = [](const QString& folder) { mdlFunctions::ShellOpen(0, folder); };
    s.startNotice = [&list] { return OutputNames::StartNoticeApp(ProgramOptions.g_sAppNotice, list.ItemsGrid()); };
    s.shutDownAfter = [](int32_t seconds) { mdlShutDown::ShutDownAfter(seconds); };
    // The balloon's title is the program name and version.
    s.balloon = [&balloon](const QString& text) { balloon.ShowBalloon(text, g_sAppName + u' ' + g_sAppVersion, 1, 30); };
    s.browseForFolder = [owner](const QString& title, const QString& start) {
        return mdlCommDialog::BrowseForFolder(title, start, owner, -1, std::nullopt, -1, 0);
    };
    s.createPath = [](const QString& folder) { return mdlFunctions::CreatePath(folder); };
    s.yield = [] { QCoreApplication::processEvents(); };
    s.driveRoot = [](const QString& drive) {
        cdrom::DriveEntry entry;
        // A drive letter not in the drive table gives "".
        return cdrom::entryForLetter(drive, &entry) ? cdrom::driveRoot(entry) : QString();
    };
    s.masteringStarted = std::move(masteringStarted);
    s.settings = settings;
    return s;
}
