/*
 * Provides the shared job frame behind the converter, joiner and splitter windows: settings,
 * events and log pages, destination and name choices, and a row-by-row conversion run. Load and
 * Open fill the view from program options and the handed job. cmdConvert_Click prepares the log,
 * destination and counters; ConvertTracks then walks the grid, and ConvertTask starts one
 * conversion per row. The control's Done and Error events advance g_lCurrentRow and re-enter
 * ConvertTracks, so the run is a chain of events rather than one loop; the Aborted event or a
 * cancelled overwrite question ends it. Global counters feed the progress caption and the
 * time-left label, and a finished run sets the outcome and fires the end events.
 */
#include "main/conversion/ToolWindowFrame.h"

#include "main/conversion/DestinationFormat.h"
#include "main/conversion/ToolNames.h"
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

#include <QDir>
#include <QFileInfo>

using namespace platform::ui;

namespace {
// These keys are given to AddTab and AddPanel; TabClick, SelectTab and setPanelText look the pages
// and panels up by them.
const QString kSettings = QStringLiteral("Settings");
const QString kEvents = QStringLiteral("Events");
const QString kLog = QStringLiteral("Log");
const QString kTotalSize = QStringLiteral("Total Size");
const QString kTotalTime = QStringLiteral("Total Time");
}  // namespace

// The plain converter's settings; every field not set here keeps its ToolFrameConfig default.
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

// The captions and tips are ASCII literals, read as Latin-1.
void ToolWindowFrame::setLink(Label& link, const char* caption, const char* tip) {
    link.setCaption(QLatin1String(caption));
    link.setToolTipText(QLatin1String(tip));
}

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
    // The counters start as placeholders; Open replaces the file count with the job's hand-over
    // text.
    lblTitle.setCaption(m_config.caption);
    lblFilesToConvert.setCaption(QStringLiteral("Files: 0/15"));
    lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    lblCurrentTrack.setCaption(QStringLiteral("Ready."));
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
    // The built-in name formats fill the list first; Load swaps in FileNameFormats.txt when the
    // window keeps a name list and that file exists.
    cboFileName.setList(OptionsDialog::DefaultFileNameFormats());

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

    // The joiner builds its frame with no control, so it gets no converter events; the handlers
    // below reach the frame only through these callbacks.
    if (!m_control) return;
    m_control->Progress = [this](int32_t p) { cAudioConverter1_Progress(p); };
    m_control->Done = [this] { cAudioConverter1_Done(); };
    m_control->Aborted = [this] { cAudioConverter1_Aborted(); };
    m_control->Error = [this](int32_t code, const QString& text) { cAudioConverter1_Error(code, text); };
}

ToolWindowFrame::~ToolWindowFrame() {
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
    // The view's back colour may be absent; the controls then keep the colour they already have.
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
    // Background pictures are set only when a view picture is named; the title picture is handled
    // separately.
    if (!g_sViewPicture.isEmpty())
        for (Box* b : {&Form, &TabSettings, &TabEvents, &TabLog})
            step([&] { b->Picture = mdlModes::ViewPicturePath(g_sViewPicture); });
    if (!g_sViewTitlePicture.isEmpty()) step([&] { picTitle.Picture = mdlModes::ViewPicturePath(g_sViewTitlePicture); });
    step([&] {
        // The settings tab's caption and icon come from the config; the events and log tabs are
        // the same for every window.
        cTabControl1.AddTab(m_config.settingsTabCaption, m_config.settingsTabIcon, -1, kSettings);
        cTabControl1.AddTab(QStringLiteral("Events        "), 10, -1, kEvents);
        cTabControl1.AddTab(QStringLiteral("Log             "), 36, -1, kLog);
    });
    // All pages are hidden, then the settings page is shown, to match the first tab.
    step([&] {
        HideTabPages();
        TabSettings.setVisible(true);
    });
    step([&] { SetupGrid(cGrid1); });
    step([&] {
        loadPathHistory();
        // With no path history, the destination falls back to the program folder's Main folder,
        // ending in a separator.
        if (txtToPath.Text().isEmpty()) txtToPath.setText(platform::system::programFolder() + QStringLiteral("/Main/"));
    });
    // The name list and default name are loaded only for windows that name each output from a
    // template; the target format is loaded only where the config asks for it.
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
        // Two empty panels, keyed so Open can later fill them by key.
        cStatusBar1.AddPanel(0, QString(), QString(), -1, 200, false, false, 0, kTotalSize);
        cStatusBar1.AddPanel(0, QString(), QString(), -1, 64, false, false, 0, kTotalTime);
    });
    step([&] { CheckUnderFolderEna(); });
    // The time counters are cleared here; the whole job's seconds arrive only with Open.
    g_ltmrItemSecsTotal = 0;
    g_ltmrSces = g_ltmrItemSecs = g_ltmrCurItemSecs = g_ltmrUpToItemSecs = 0;
}

void ToolWindowFrame::Open(const commands::ToolJob& job) {
    platform::Steps step;
    // The hand-over fills the file count, the status panels and the sub-folder name.
    // g_ltmrItemSecsTotal becomes the job's total seconds, which Timer1_Timer treats as the whole
    // of the work.
    step([&] { lblFilesToConvert.setCaption(job.handOverText); });
    step([&] { cStatusBar1.setPanelText(kTotalSize, job.totalTimeText); });
    step([&] { cStatusBar1.setPanelText(kTotalTime, job.totalSizeText); });
    step([&] { txtUndeForlder.setText(job.subFolder); });
    g_ltmrItemSecsTotal = int32_t(job.totalSeconds);
    // The rows by column key; the marks only where the window keeps them.
    step([&] { ItemsGrid::FillJobGrid(cGrid1, job.rows, m_config.jobMarks); });
}

void ToolWindowFrame::Unload() {
    // The output control is released as the window unloads; output() is overridden, so each window
    // releases its own control.
    platform::RunSteps([&] { output().DeInit(); });
}

void ToolWindowFrame::cmdExit_Click() {
    // Closing goes through the view's callback; with none set, nothing happens.
    if (unloadWindow) unloadWindow();
}

// ---- Pages ------------------------------------------------------------------------------------

void ToolWindowFrame::SetupGrid(controls::gui::GridModel& grid) { ItemsGrid::SetupItemsGrid(grid); }

void ToolWindowFrame::HideTabPages() {
    TabSettings.setVisible(false);
    TabEvents.setVisible(false);
    TabLog.setVisible(false);
}

// Every page is hidden first so that only the selected tab's page shows; an unknown key leaves all
// of them hidden.
void ToolWindowFrame::TabClick() {
    HideTabPages();
    const QString key = cTabControl1.TabCaption(cTabControl1.SelectedTab());
    if (key == kSettings) TabSettings.setVisible(true);
    else if (key == kEvents) TabEvents.setVisible(true);
    else if (key == kLog) TabLog.setVisible(true);
}

void ToolWindowFrame::LoadFileNameFormats() {
    const QString file = platform::system::programFolder() + QStringLiteral("/FileNameFormats.txt");
    // Without the file, the list keeps the formats set in the constructor.
    if (!QFileInfo::exists(file)) return;
    QStringList lines;
    mdlFunctions::FillComboFromFile(file, lines);
    cboFileName.setList(lines);
}

void ToolWindowFrame::CheckUnderFolderEna() {
    // Only the checked state (1) enables the sub-folder box; its whole text is then selected, so
    // typing replaces it.
    if (chkCreateSubFolder.Value() == 1) {
        txtUndeForlder.setEnabled(true);
        if (focusSubFolder) platform::RunSteps([&] { focusSubFolder(); });
        txtUndeForlder.setSelection(0, int32_t(txtUndeForlder.Text().size()));
    } else {
        txtUndeForlder.setEnabled(false);
    }
}

void ToolWindowFrame::selectDefaultFileName() {
    // There are three cases. A window without default names takes the first entry. Otherwise a
    // stored default is put in as text, and without one the second entry is chosen.
    const QString stored = ProgramOptions.g_sDefaultFileNameFormat;
    if (!m_config.defaultFileName) cboFileName.setListIndex(0);
    else if (!stored.isEmpty()) cboFileName.setText(stored);
    else cboFileName.setListIndex(1);
}

void ToolWindowFrame::selectDefaultFormat() {
    QStringList entries;
    // The list is refilled from the supported destinations each time.
    mdlSupportedDestination::FillDestinationCombo(entries);
    cboTargetFormat.setList(entries);
    // The Options dialog's list shows the stored default; without it, the stored default itself.
    const OptionsDialog* options = settingsWindows().Options();
    cboTargetFormat.setText(options ? options->cboTargetFormat.Text() : ProgramOptions.g_sDefaultTargetFormat);
}

// ---- Settings controls and links ----------------------------------------------------------------

QString ToolWindowFrame::GetSubFolder() const {
    // The sub-folder counts only while its box is checked.
    return ToolNames::GetSubFolder(chkCreateSubFolder.Value() == 1, txtUndeForlder.Text());
}

QString ToolWindowFrame::DestinationFolder() const {
    return ToolNames::DestinationFolder(txtToPath.Text(), GetSubFolder());
}

void ToolWindowFrame::loadPathHistory() { mdlFunctions::LoadPathHistory(txtToPath); }

void ToolWindowFrame::txtToPath_Click() {
    lblSetAsDefaultDestination.setEnabled(false);
    // Set as default is offered only when an entry after the first one in the history list is
    // picked.
    if (txtToPath.ListIndex() > 0) lblSetAsDefaultDestination.setEnabled(true);
}

void ToolWindowFrame::lblSetAsDefaultDestination_Click() {
    platform::Steps step;
    // Saving and then reloading the history puts the current path into the list; the link stays
    // disabled until another entry is picked.
    step([&] { mdlFunctions::SavePathHistory(txtToPath); });
    step([&] { loadPathHistory(); });
    lblSetAsDefaultDestination.setEnabled(false);
}

void ToolWindowFrame::cmdSelectPath_Click() {
    // Without a folder browser, or when the dialog is cancelled (empty path), the destination
    // stays as it is. A chosen folder gets a trailing '/' so names can be appended directly.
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
    // The path first gets a trailing '/', so the sub-folder is appended after a separator.
    if (!txtToPath.Text().endsWith(u'/')) txtToPath.setText(txtToPath.Text() + u'/');
    const QString folder = txtToPath.Text() + GetSubFolder();
    const auto open = [&] {
        if (m_services.openFolder) platform::RunSteps([&] { m_services.openFolder(folder); });
    };
    if (mdlFunctions::IsFolder(folder)) {
        open();
        return;
    }
    const QString question = QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.") +
                             QString(44, u' ') + QStringLiteral("\r\n\r\nWould you like to create it?");
    if (MsgBox(question, vbYesNo | vbInformation) != vbYes) return;
    // The service's createPath is used when set, otherwise the program's own; 0 means the path was
    // made.
    const int32_t error = m_services.createPath ? m_services.createPath(folder) : mdlFunctions::CreatePath(folder);
    if (error != 0) {
        MsgBox(QStringLiteral("The path: ") + folder + QStringLiteral(" cannot be created."), vbOKOnly);
    } else {
        platform::Steps step;
        step([&] { mdlFunctions::SavePathHistory(txtToPath); });
        step([&] { loadPathHistory(); });
    }
    // The folder is opened after either outcome, including a failed create.
    open();
}

void ToolWindowFrame::cboTargetFormat_Click() {
    lblSetAsDefaultFormat.setEnabled(false);
    // The link is enabled only when the chosen format differs from the stored default;
    // cboFileName_Click applies the same rule to names.
    if (cboTargetFormat.Text() != ProgramOptions.g_sDefaultTargetFormat) lblSetAsDefaultFormat.setEnabled(true);
}

void ToolWindowFrame::cboFileName_Click() {
    lblSetAsDefaultFileName.setEnabled(false);
    if (cboFileName.Text() != ProgramOptions.g_sDefaultFileNameFormat) lblSetAsDefaultFileName.setEnabled(true);
}

// An empty choice is never made the default: a list without a selection would store "".
void ToolWindowFrame::saveDefault(bool format, const QString& text) {
    if (text.isEmpty()) return;
    OptionsDialog* options = settingsWindows().Options();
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

// After saving, the link stays disabled until the choice changes again.
void ToolWindowFrame::lblSetAsDefaultFormat_Click() {
    saveDefault(true, cboTargetFormat.Text());
    lblSetAsDefaultFormat.setEnabled(false);
}

void ToolWindowFrame::lblSetAsDefaultFileName_Click() {
    saveDefault(false, cboFileName.Text());
    lblSetAsDefaultFileName.setEnabled(false);
}

void ToolWindowFrame::cmdEditTargetFormat_Click() {
    platform::Steps step;
    step([&] { settingsWindows().ShowAudioFormat(cboTargetFormat.Text()); });
    // The Options dialog's list now holds the format chosen (OK) or the default (Exit).
    step([&] {
        const OptionsDialog* options = settingsWindows().Options();
        if (!options) return false;
        cboTargetFormat.setListIndex(options->cboTargetFormat.ListIndex());
        return true;
    });
    // Some windows make an edited format the default straight away.
    if (m_config.editSetsDefault) lblSetAsDefaultFormat_Click();
}

void ToolWindowFrame::lblParameters_Click() { settingsWindows().ShowParameters(2); }

void ToolWindowFrame::lblEventsSettings_Click() {
    settingsWindows().ShowOptionsPage(kEvents);
    const tProgramOptions& o = ProgramOptions;
    // The Options page may have changed the event settings, so the boxes are reloaded from
    // ProgramOptions once the call returns.
    chkNoticeApp.setValue(BoolToCheckValue(o.g_bNoticeApp));
    chkOpenDestFolder.setValue(BoolToCheckValue(o.g_bOpenDestFolder));
    chkPlaySound.setValue(BoolToCheckValue(o.g_bPlaySound));
    chkTurnOffComputer.setValue(BoolToCheckValue(o.g_bTurnOffComputer));
}

// ---- Names and tags -----------------------------------------------------------------------------

QString ToolWindowFrame::Cell(int32_t row, const QString& key) {
    // Columns are found by key, so a cell is read correctly whatever order the grid's columns are
    // in.
    return cGrid1.Cell(row, cGrid1.ColumnIndex(key)).Text();
}

QString ToolWindowFrame::BuildDestFileName(int32_t row) {
    // The name template is filled from the row number, the row's file and item name, the chosen
    // format's extension and the current time.
    const ToolNames::NameRow r{row, Cell(row, ItemsGrid::kFile), Cell(row, ItemsGrid::kItemName)};
    return ToolNames::BuildDestFileName(cboFileName.Text(), r, ToolNames::DestExtension(cboTargetFormat.Text()), now(),
                                        locale);
}

QString ToolWindowFrame::CreateID3TagsString(const QString& text) {
    std::optional<OutputNames::TagRow> row;
    // If reading the row fails, row stays empty and the text is expanded without row data.
    platform::RunSteps([&] {
        row = OutputNames::TagRow{ToolNames::PathFileName(Cell(g_lCurrentRow, ItemsGrid::kFile)),
                                  Cell(g_lCurrentRow, ItemsGrid::kItemName), Cell(g_lCurrentRow, ItemsGrid::kRange)};
    });
    return OutputNames::ExpandTagText(text, g_lCurrentRow, row, now(), locale);
}

void ToolWindowFrame::SetID3Tags(int32_t row) {
    OutputControl& c = output();
    using Setter = void (OutputControl::*)(const QString&);
    // Each tag column is paired with the setter that receives its expanded text.
    const std::pair<const QString&, Setter> tags[] = {
        {ItemsGrid::kTagAlbum, &OutputControl::setTagAlbum},   {ItemsGrid::kTagArtist, &OutputControl::setTagArtist},
        {ItemsGrid::kTagComment, &OutputControl::setTagComment}, {ItemsGrid::kTagGenre, &OutputControl::setTagGenre},
        {ItemsGrid::kTagTitle, &OutputControl::setTagTitle},   {ItemsGrid::kTagTrack, &OutputControl::setTagTrack},
        {ItemsGrid::kTagYear, &OutputControl::setTagYear},
    };
    platform::Steps step;
    // The one-argument CreateID3TagsString takes its row data from g_lCurrentRow, which
    // ConvertTask keeps equal to row.
    for (const auto& tag : tags) step([&] { (c.*tag.second)(CreateID3TagsString(Cell(row, tag.first))); });
}

void ToolWindowFrame::SetDestination() {
    // The chosen format's settings go to the output control, and each line reported along the way
    // is added to the log.
    DestinationFormat::SetToolDestination(output(), cboTargetFormat.Text(), [this](const QString& line) { AddLog(line); });
}

// ---- The job run --------------------------------------------------------------------------------

void ToolWindowFrame::AddLog(const QString& message) {
    // Each message becomes one formatted log line; logChanged lets the view respond.
    txtLog.appendText(mdlFunctions::LogLine(message));
    if (logChanged) logChanged();
}

void ToolWindowFrame::ItemFailed() {
    // A failed item counts toward DoneText and sets g_bError, which turns the run's outcome into
    // an error.
    ++m_failedItems;
    g_bError = true;
}

QString ToolWindowFrame::FailedText(int32_t failed, int32_t items) {
    return QString::number(failed) + QStringLiteral(" of ") + QString::number(items) +
           QStringLiteral(" items failed: see the Log.");
}

// With 2 failures in 5 items this gives "Done. 2 of 5 items failed: see the Log."; with none, just
// "Done.".
QString ToolWindowFrame::DoneText(int32_t items) const {
    const QString done = QStringLiteral("Done.");
    return m_failedItems == 0 ? done : done + u' ' + FailedText(m_failedItems, items);
}

// Clears the failure count, the last error and the set of paths written, so counts from an earlier
// run do not carry over.
void ToolWindowFrame::ResetRun() {
    g_bError = false;
    m_failedItems = 0;
    m_lastError.clear();
    m_written.clear();
}

namespace {
// Paths are compared after being made absolute and cleaned, so "out/./a.mp3" and "out/a.mp3" give
// the same key.
QString writtenKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}  // namespace

QString ToolWindowFrame::UnwrittenPath(const QString& dest) const {
    // A path not yet written in this run is used as it is. Otherwise numbered forms from 2 upward
    // are tried until one is neither written in this run nor present on disk. For example, a
    // second row also named a.mp3 gets NumberedFileName(dest, 2) if that file does not exist.
    if (!m_written.contains(writtenKey(dest))) return dest;
    for (int32_t n = 2;; ++n) {
        const QString numbered = ToolNames::NumberedFileName(dest, n);
        if (!m_written.contains(writtenKey(numbered)) && !platform::system::fileAttributes(numbered)) return numbered;
    }
}

void ToolWindowFrame::Writes(const QString& dest) { m_written.insert(writtenKey(dest)); }

void ToolWindowFrame::caption(const QString& text) {
    m_caption = text;
    if (setCaption) setCaption(text);
}

void ToolWindowFrame::busy(bool on) {
    // Only windows configured with the hourglass show a busy state; the others ignore busy calls
    // entirely, m_busy included.
    if (!m_config.hourglass) return;
    m_busy = on;
    if (setBusy) setBusy(on);
}

void ToolWindowFrame::timer(bool on) {
    m_timerOn = on;
    if (setTimer) setTimer(on);
}

void ToolWindowFrame::runButtons(bool on) {
    // Run and Exit are disabled together during a run; cmdAbort_Click and Timer1_Timer check
    // cmdConvert's state to tell whether a run is going.
    cmdConvert.setEnabled(on);
    cmdExit.setEnabled(on);
}

void ToolWindowFrame::SeparateRunLog() {
    // A blank line separates a new run from earlier log text; an empty log gets none.
    if (!txtLog.Text().isEmpty()) txtLog.appendText(QStringLiteral("\r\n"));
}

void ToolWindowFrame::BeginJobLog() {
    platform::Steps step;
    SeparateRunLog();
    // The destination is put into the path history at the start of each run.
    step([&] { mdlFunctions::SavePathHistory(txtToPath); });
    step([&] { loadPathHistory(); });
}

void ToolWindowFrame::ShowLogPage() {
    platform::RunSteps([&] {
        // TabClick is called so the log page is shown along with its tab.
        cTabControl1.SelectTab(kLog);
        TabClick();
    });
}

void ToolWindowFrame::CreateSubFolder() {
    // This acts only when the sub-folder box is checked; the path created is the destination
    // folder minus its last character.
    if (chkCreateSubFolder.Value() != 1) return;
    platform::RunSteps([&] {
        const QString folder = DestinationFolder();
        if (m_services.createPath) m_services.createPath(folder.left(folder.size() - 1));
        else mdlFunctions::CreatePath(folder.left(folder.size() - 1));
    });
}

int32_t ToolWindowFrame::AskOverwrite(const QString& dest) {
    // Anything there but a folder is in the way, hidden (dot-named) files included.
    const std::optional<uint32_t> attributes = platform::system::fileAttributes(dest);
    // A result of 0 goes ahead with the write: nothing is there, or only a folder. For an existing
    // file, No gives 1, which skips the row; any answer other than Yes or No, such as Cancel,
    // gives 2, which ends the run; Yes gives 0.
    if (!attributes || (*attributes & platform::system::AttrDirectory)) return 0;
    AddLog(QStringLiteral("File already exists."));
    const int32_t answer = MsgBox(QStringLiteral("The file: '") + dest + QStringLiteral("' already exists.\r\n\r\nOverwrite it?"),
                                  vbYesNoCancel | vbInformation);
    if (answer == vbNo) return 1;
    if (answer != vbYes) return 2;
    AddLog(QStringLiteral("Overwrite it..."));
    return 0;
}

void ToolWindowFrame::Balloon(const QString& text) {
    if (m_services.balloon) platform::RunSteps([&] { m_services.balloon(text); });
}

QString ToolWindowFrame::LogError(int32_t code, const QString& text) {
    ItemFailed();
    // For code 5 and text "x" the line reads "Error: x(5)"; it is kept as the last error for the
    // outcome.
    const QString e = QStringLiteral("Error: ") + text + u'(' + QString::number(code) + u')';
    m_lastError = e;
    AddLog(e);
    return e;
}

QString ToolWindowFrame::ProductCaption() { return g_sAppName + u' ' + g_sAppVersion; }

void ToolWindowFrame::cmdConvert_Click() {
    platform::Steps step;
    BeginJobLog();
    // prepareLog begins the line; with 3 rows the count reads "3 tracks.".
    AddLog(m_config.prepareLog + QString::number(cGrid1.Rows()) + QStringLiteral(" tracks."));
    step([&] { SetDestination(); });
    CreateSubFolder();
    // Rows are 1-based; the run starts at row 1 with no seconds done and the elapsed counter at 1.
    g_lCurrentRow = 1;
    ResetRun();
    g_ltmrUpToItemSecs = 0;
    ShowLogPage();
    g_ltmrSces = 1;
    BeforeRun();
    ConvertTracks();
}

// Each Done and Error event re-enters this method, which starts from g_lCurrentRow, so a single
// call starts at most one conversion.
void ToolWindowFrame::ConvertTracks() {
    platform::Steps step;
    const int32_t rows = cGrid1.Rows();
    // The total bar gives each row 100 units, so 4 rows make a range of 400.
    step([&] { prgTotal.setMax(rows * 100); });
    runButtons(false);
    timer(true);
    int32_t result = 0;
    for (int32_t r = g_lCurrentRow; r <= rows; ++r) {
        g_lCurrentRow = r;
        busy(true);
        // Unmarked rows are passed over only in windows that keep marks.
        if (m_config.jobMarks && !RowMarked(r)) continue;
        // result is preset to 2, so a task whose step assigns no value ends the run as aborted.
        result = 2;
        step.assign(result, [&] { return ConvertTask(g_lCurrentRow); });
        // 0 means a conversion is now running; its Done or Error event continues the run, so this
        // call returns without finishing it.
        if (result == 0) return;
        // 2 comes from a cancelled overwrite question; 1, a skipped row, moves on to the next row.
        if (result == 2) {
            AddLog(QStringLiteral("Aborted."));
            break;
        }
    }
    runButtons(true);
    // Windows with the product caption restore it and reset the time left once the loop ends,
    // whether or not the run finished.
    if (m_config.productCaption) {
        caption(ProductCaption());
        lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    }
    if (result != 2) {
        // Every row was handled: converted, failed or skipped.
        int32_t items = 0;
        // The item count is all rows, or only the marked rows where marks are kept; with no rows
        // it is 0 and the text is just "Done.".
        for (int32_t r = 1; r <= rows; ++r)
            if (!m_config.jobMarks || RowMarked(r)) ++items;
        const QString end = DoneText(items);
        Balloon(end);
        lblCurrentTrack.setCaption(end);
        if (!m_config.productCaption) caption(end);
        step([&] { prgTotal.setValue(rows * 100); });
        step([&] { prgCurrnet.setValue(100); });
        timer(false);
        busy(false);
        // Any failed item makes the outcome an error carrying the last error line.
        m_outcome = g_bError ? commands::ToolOutcome::error(m_lastError) : commands::ToolOutcome::done(QStringLiteral("Done."));
        // Here the end events follow only a finished run, not an aborted one.
        DoEndEvents();
    } else {
        busy(false);
        lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
        caption(QStringLiteral("Aborted."));
        Balloon(QStringLiteral("Aborted."));
        m_outcome = commands::ToolOutcome::aborted(QStringLiteral("Aborted."));
    }
}

int32_t ToolWindowFrame::ConvertTask(int32_t row) {
    platform::Steps step;
    QString name;
    // The destination is the formatted name inside the destination folder, numbered if this run
    // has already written that path.
    step.assign(name, [&] { return BuildDestFileName(row); });
    const QString dest = UnwrittenPath(DestinationFolder() + name);
    step([&] { cGrid1.setSelectedRow(row); });
    step([&] {
        // These are the row's seconds for the time estimate: the whole file's duration when the
        // range covers all of it ("1"), otherwise the range length.
        if (Cell(row, ItemsGrid::kRangeAll) == QLatin1String("1"))
            g_ltmrItemSecs = int32_t(ItemsGrid::DurationSeconds(Cell(row, ItemsGrid::kTime), locale));
        else g_ltmrItemSecs = Cell(row, ItemsGrid::kRangeLength).toInt();
    });
    g_ltmrCurItemSecs = 0;
    step([&] { SetID3Tags(row); });
    QString file;
    step.assign(file, [&] { return Cell(row, ItemsGrid::kFile); });
    lblCurrentTrack.setCaption(ToolNames::PathFileName(file));
    lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(row) + u'/' + QString::number(cGrid1.Rows()));
    AddLog(m_config.startLog + lblCurrentTrack.Caption() + QStringLiteral("..."));
    step([&] { SetSource(row, file); });
    // The question is asked only while overwriting is not checked; a non-zero answer (1 skip, 2
    // cancel) goes straight back to ConvertTracks.
    if (chkOverWrite.Value() != 1)
        if (const int32_t answer = AskOverwrite(dest); answer != 0) return answer;
    step([&] {
        // A partial range passes its start and length in seconds; a whole-file row sets no range.
        if (Cell(row, ItemsGrid::kRangeAll) == QLatin1String("1")) return;
        m_control->setRangeStart(Cell(row, ItemsGrid::kRangeStart).toInt());
        m_control->setRangeLength(Cell(row, ItemsGrid::kRangeLength).toInt());
    });
    m_control->setDestFile(dest);
    // The path is recorded before the start, so a later row with the same name gets a numbered
    // one.
    Writes(dest);
    m_control->StartConversion();
    // 0 tells ConvertTracks that a conversion is running and its events will carry the run on.
    return 0;
}

void ToolWindowFrame::SetSource(int32_t, const QString& file) { m_control->setSourceFile(file); }

bool ToolWindowFrame::RowMarked(int32_t row) const {
    bool marked = false;
    // A row counts as marked when its include cell shows the marked icon; a failed read counts as
    // unmarked.
    platform::RunSteps([&] { marked = cGrid1.cellData(row, cGrid1.ColumnIndex(ItemsGrid::kInc)).icon == ItemsGrid::kMarked; });
    return marked;
}

void ToolWindowFrame::cAudioConverter1_Progress(int32_t percent) {
    // Reports below 1 are ignored. For row 3 at 40 percent, the total bar reads 240.
    if (percent < 1) return;
    busy(false);
    prgCurrnet.setValue(percent);
    prgTotal.setValue((g_lCurrentRow - 1) * 100 + percent);
    caption(m_config.productCaption ? ProductCaption()
                                    : ToolNames::ProgressCaption(prgCurrnet.Value(), prgTotal.Value(), prgTotal.Max(), locale));
    // The seconds converted so far in this item are worked out from the percent of its length and
    // feed the time-left estimate.
    g_ltmrCurItemSecs = int32_t(ToolNames::ConvertedSeconds(percent, g_ltmrItemSecs));
}

void ToolWindowFrame::cAudioConverter1_Done() {
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack.setCaption(QStringLiteral("Done."));
    // The finished row's seconds are added to those already done, and the run then moves on to the
    // next row.
    g_ltmrUpToItemSecs += g_ltmrItemSecs;
    ++g_lCurrentRow;
    ConvertTracks();
}

void ToolWindowFrame::cAudioConverter1_Error(int32_t code, const QString& text) {
    const QString e = LogError(code, text);
    if (!m_config.productCaption) {
        lblCurrentTrack.setCaption(e);
        caption(e);
    }
    // The buttons are enabled here and disabled again by ConvertTracks when it goes on; a failed
    // row moves the run on to the next row instead of stopping it.
    runButtons(true);
    ++g_lCurrentRow;
    ConvertTracks();
    busy(false);
}

void ToolWindowFrame::cAudioConverter1_Aborted() {
    // The run ends here: g_lCurrentRow is not advanced, ConvertTracks is not called again, and the
    // outcome becomes aborted.
    runButtons(true);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
    busy(false);
    if (!m_config.productCaption) caption(lblCurrentTrack.Caption());
    m_outcome = commands::ToolOutcome::aborted(QStringLiteral("Aborted."));
}

void ToolWindowFrame::cmdAbort_Click() {
    // An enabled Run button means no run is going, so there is nothing to abort; once the question
    // is answered Yes, the control's Aborted event does the rest.
    if (cmdConvert.Enabled()) return;
    if (MsgBox(QStringLiteral("Abort operation?") + QString(38, u' '), vbYesNo | vbInformation) != vbYes) return;
    m_control->AbortConversion();
    Balloon(QStringLiteral("Aborted."));
    timer(false);
}

void ToolWindowFrame::Timer1_Timer() {
    // Counts the timer's ticks. The estimate waits until the current item has reported converted
    // seconds, and a result of 0 leaves the label as it is.
    ++g_ltmrSces;
    const int64_t left = g_ltmrCurItemSecs > 0
                             ? ToolNames::TimeLeftSeconds(g_ltmrSces, g_ltmrCurItemSecs + g_ltmrUpToItemSecs, g_ltmrItemSecsTotal)
                             : 0;
    if (left == 0) return;
    lblTimeLeft.setCaption(ToolNames::TimeLeftText(left, locale));
    // If the run has already ended, the timer is stopped and the label reset.
    if (cmdConvert.Enabled()) {
        timer(false);
        lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    }
}

void ToolWindowFrame::DoEndEvents() {
    platform::Steps step;
    const FrameServices& s = m_services;
    // Each end event needs its box checked (value 1) and its service set; shutdown also needs
    // MayTurnOff() and is requested with a 30-second delay.
    if (chkPlaySound.Value() == 1 && s.playSound) step([&] { s.playSound(ProgramOptions.g_sPlayAtEnd); });
    if (chkOpenDestFolder.Value() == 1 && s.openFolder) step([&] { s.openFolder(DestinationFolder()); });
    if (chkNoticeApp.Value() == 1 && s.startNotice) step([&] { return s.startNotice(); });
    // EndEventBeforeTurnOff runs after the other end events and before any shutdown.
    step([&] { EndEventBeforeTurnOff(); });
    if (MayTurnOff() && chkTurnOffComputer.Value() == 1 && s.shutDownAfter) step([&] { s.shutDownAfter(30); });
}

// The services capture list and balloon by reference and owner as a pointer, so all three must
// outlive the returned services.
FrameServices SystemFrameServices(QWidget* owner, CurrentList& list, TrayBalloon& balloon) {
    FrameServices s;
    s.playSound = [](const QString& file) { platform::system::PlaySoundAsync(file); };
    s.openFolder = [](const QString& folder) { mdlFunctions::ShellOpen(0, folder); };
    s.startNotice = [&list] { return OutputNames::StartNoticeApp(ProgramOptions.g_sAppNotice, list.ItemsGrid()); };
    s.shutDownAfter = [](int32_t seconds) { mdlShutDown::ShutDownAfter(seconds); };
    s.balloon = [&balloon](const QString& text) { balloon.ShowBalloon(text, g_sAppName + u' ' + g_sAppVersion, 1, 30); };
    s.browseForFolder = [owner](const QString& title, const QString& start) {
        return mdlCommDialog::BrowseForFolder(title, start, owner, -1, std::nullopt, -1, 0);
    };
    s.createPath = [](const QString& folder) { return mdlFunctions::CreatePath(folder); };
    return s;
}
