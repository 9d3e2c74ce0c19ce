/*
 * Runs the duplicator's two stages: ripping, then burning. cmdConvert_Click empties the work
 * folder and calls ConvertTracks, whose row run rips each listed track to "<row>.wav". The run's
 * finished hook calls ripsEnded, which rebuilds the grid from the rips, and BurnDisk waits for a
 * blank disc and hands the rips to m_burnRun. finishRun reports the result, sets the outcome, and
 * either closes the window or restarts the source check. The flags m_running, m_messageOpen and
 * m_abortAsked are shared by these steps and the timer, so the periodic SourceCheck never runs
 * during a run or while a box is open.
 */
#include "main/cd/AudioCDDuplicatorWindow.h"

#include "controls/cdrom/cAudioCDRipper.h"
#include "main/cd/RipperControl.h"
#include "main/jobs/ToolNames.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

using namespace platform::ui;

// Members are initialised in declaration order. recorders takes *burner while the parameter still
// owns it, m_burner then moves it in, and m_burnRun, declared after m_burner, can use *m_burner.
AudioCDDuplicatorWindow::AudioCDDuplicatorWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                                                 controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                                                 controls::gui::RangeModel& current,
                                                 std::unique_ptr<ConversionControl> ripperControl, cAudioCDRipper& ripper,
                                                 std::unique_ptr<AudioBurnerControl> burner, FrameServices services)
    : CDToolFrame(std::move(config), tabs, status, total, current, std::move(ripperControl), std::move(services)),
      recorders(*burner),
      m_ripper(ripper),
      m_burner(std::move(burner)),
      m_burnRun(*m_burner, *this, progress()) {
    lblCDStatus.setCaption(QStringLiteral("Ready."));
    recorders.lblDiskSize.setCaption(QStringLiteral("-"));
    recorders.lblDiskCapacity.setCaption(QStringLiteral("-"));
    recorders.lblState.setCaption(QStringLiteral("-"));
    recorders.lblState.setVisible(false);
    lblTimeLeft.setVisible(false);
    // Choosing a device runs the source check at once, without waiting for the timer.
    cboDevices.Click = [this] { SourceCheck(); };
    ejectDisc = [this] { cmdOpenCD_Click(); };

    // The source check waits while the burn reports.
    m_burnRun.progressed = [this] { stateTimer(false); };
}

// m_stateTimer is kept even when no setStateTimer is hooked up, so StateTimerOn still reports what
// was asked.
void AudioCDDuplicatorWindow::stateTimer(bool on) {
    m_stateTimer = on;
    if (setStateTimer) setStateTimer(on);
}

// m_messageOpen stays true while the box is open, so tmrState_Timer skips its check and
// ListSourceTracks's error handler does not open a second box.
int32_t AudioCDDuplicatorWindow::message(const QString& text, int32_t buttons) {
    m_messageOpen = true;
    const int32_t answer = Ask(text, buttons);
    m_messageOpen = false;
    return answer;
}

// The work folder is always the program folder plus "/duptmp/". Duplicate stays disabled until a
// source check finds a usable drive.
void AudioCDDuplicatorWindow::Load() {
    CDToolFrame::Load();
    platform::Steps step;
    step([&] { txtToPath.setText(platform::system::programFolder() + QStringLiteral("/duptmp/")); });
    cmdConvert.setEnabled(false);
    step([&] { recorders.ListBurnerDrives(); });
    step([&] { RipperDevices::ListRipperDevices(m_ripper, cboDevices); });
    stateTimer(true);
}

// Refuses to close while Exit is disabled or a run is going.
bool AudioCDDuplicatorWindow::QueryUnload() const { return cmdExit.Enabled() && !m_running; }

// The timer stops first, so no check runs against controls being released. Leftover rips are
// erased last.
void AudioCDDuplicatorWindow::Unload() {
    stateTimer(false);
    platform::Steps step;
    step([&] { control().DeInit(); });
    step([&] { m_burner->ClearTracks(); });
    step([&] { m_burner->DeInit(); });
    step([&] { EraseTempFiles(WorkFolder()); });
}

void AudioCDDuplicatorWindow::SetDestination() {
    // The rips are what an audio CD holds: WAV, 44100 Hz, 16 bit, stereo.
    control().setDestFormat(1);
    control().SetWAVOptions(WavFormatParams{44100, 2, 16});
    AddLog(QStringLiteral("Destination format: PCM WAV 44100 16 Stereo."));
}

void AudioCDDuplicatorWindow::EnableControls(bool enabled) {
    // Abort is not in this list, so a run never disables it here.
    for (Control* c : std::initializer_list<Control*>{&cmdExit, &cmdConvert, &cboDevices, &cmdOpenCD, &cmdCloseCD, &cboDrv,
                                                      &cboSpeed, &cmdOpenDestCD, &cmdClose})
        c->setEnabled(enabled);
}

// Clears the grid and the job rows first, so an unusable drive leaves an empty job. The drive is
// the first two characters of the device text: "D: ..." gives "D:".
void AudioCDDuplicatorWindow::SourceCheck() {
    platform::Steps step;
    step([&] { cGrid1.Clear(); });
    setRows({});
    const QString drive = cboDevices.Text().left(2);
    RipperDevices::DriveVerdict verdict;
    step.assign(verdict, [&] { return RipperDevices::DeviceChosen(m_ripper, cboDevices, lblCDStatus); });
    const bool ok = verdict.usable;
    // Duplicate is enabled only for a usable drive, and only while no run goes.
    cmdConvert.setEnabled(ok && !m_running);
    if (ok) step([&] { ListSourceTracks(drive); });
    // The count line copies the check's text and colour; files() sets the colour back to black
    // when a run lists its items.
    lblFilesToConvert.setCaption(lblCDStatus.Caption());
    lblFilesToConvert.setForeColor(lblCDStatus.ForeColor());
}

// The check also waits while m_running is set, because SourceCheck would clear the grid and the
// job rows the run is working through.
void AudioCDDuplicatorWindow::tmrState_Timer() {
    // A box is open: the check waits for the next tick rather than stack a second one.
    if (m_messageOpen || m_running) return;
    SourceCheck();
}

// Rows are numbered from 1 with a two-digit pad. For drive "D:", track 3 is named "Track03.cda"
// and its grid file is "D:\Track03.cda", while the job row's file is only "Track03.cda".
void AudioCDDuplicatorWindow::ListSourceTracks(const QString& drive) {
    const QString insert = QStringLiteral("Insert an Audio CD to the CD drive.");
    try {
        cGrid1.Clear();
        // If the drive cannot be selected or holds no audio CD, the list is emptied and the insert
        // prompt is shown.
        if (m_ripper.SelectDrive(cboDevices.ListIndex()) && m_ripper.IsAudioCD()) {
            const int32_t count = m_ripper.TrackCount();
            const int32_t nameColumn = cGrid1.ColumnIndex(ItemsGrid::kItemName);
            const int32_t fileColumn = cGrid1.ColumnIndex(ItemsGrid::kFile);
            QVector<JobRow> rows;
            for (int32_t i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0'));
                cGrid1.CellDetails(i, nameColumn, name);
                cGrid1.CellDetails(i, fileColumn, drive + u'\\' + name);
                // The rip's source is the track: the row's file is the track's name.
                JobRow row;
                row.number = i;
                row.itemName = row.file = name;
                rows << row;
            }
            setRows(rows);
        } else {
            cGrid1.Clear();
            lblCDStatus.setCaption(insert);
        }
        // This also covers an audio CD that reports zero tracks. Otherwise the first row is
        // selected.
        if (cGrid1.Rows() == 0) lblCDStatus.setCaption(insert);
        else cGrid1.setSelectedRow(1);
    } catch (const std::exception&) {
        busy(false);
        lblCDStatus.setCaption(insert);
        if (!m_messageOpen) message(QStringLiteral("There is no CD in the drive."), vbInformation);
    }
}

void AudioCDDuplicatorWindow::cmdOpenCD_Click() { platform::RunSteps([&] { m_ripper.Eject(); }); }
void AudioCDDuplicatorWindow::cmdCloseCD_Click() { platform::RunSteps([&] { m_ripper.CloseTray(); }); }
void AudioCDDuplicatorWindow::cmdOpenDestCD_Click() {
    platform::RunSteps([&] { m_burner->Eject(recorders.Letter()); });
}
void AudioCDDuplicatorWindow::cmdClose_Click() {
    platform::RunSteps([&] { m_burner->CloseTray(recorders.Letter()); });
}

// Removes only plain files at the top level; subfolders and their content stay. A folder that does
// not exist gives an empty list, so nothing is removed.
void AudioCDDuplicatorWindow::EraseTempFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) QFile::remove(dir.filePath(name));
}

void AudioCDDuplicatorWindow::cmdConvert_Click() {
    // A second click during a run, or a click while Duplicate is disabled, does nothing.
    if (m_running || !cmdConvert.Enabled()) return;
    platform::Steps step;
    SeparateRunLog();
    m_tracks = int32_t(Rows().size());
    AddLog(QStringLiteral("Preparing to copy: ") + QString::number(m_tracks) + QStringLiteral(" tracks."));
    step([&] { SetDestination(); });
    const QString folder = WorkFolder();
    // The work folder ends in "/", so dropping its last character gives the folder itself:
    // ".../duptmp/" becomes ".../duptmp". The frame's createPath service is used when it is set;
    // otherwise mdlFunctions::CreatePath is used.
    step([&] { services().createPath ? services().createPath(folder.left(folder.size() - 1))
                                     : mdlFunctions::CreatePath(folder.left(folder.size() - 1)); });
    // Rips of an earlier run that stopped are not this disc's tracks.
    step([&] { EraseTempFiles(folder); });
    m_lCurRow = 1;
    ResetRun();
    m_abortAsked = false;
    ShowLogPage();
    g_ltmrSces = 1;
    m_colRippedFiles.clear();
    // The ripper is pointed at the chosen drive once, here; after that, each row only sets its
    // track number through the source hook.
    m_ripper.setDriveIndex(cboDevices.ListIndex());
    // The timer stops before m_running is set. Only finishRun turns it on again, and only after a
    // run that did not succeed.
    stateTimer(false);
    m_running = true;
    ConvertTracks();
}

void AudioCDDuplicatorWindow::ConvertTracks() {
    // The rips: the row run over the ripping control into the work folder; the burn follows.
    RowRun::Setup setup = RowSetup();
    setup.startLog = QStringLiteral("Start to rip: ");
    setup.numberRewrites = false;
    setup.startFailure = QStringLiteral("The rip could not start.");
    RowRun::Hooks hooks = RowHooks();
    // Row 3 is ripped to WorkFolder() + "3.wav". m_colRippedFiles collects each written path in
    // row order, which is the list ripsEnded loads.
    hooks.destination = [this](const JobRow& row) { return WorkFolder() + BuildTempFileName(row.number); };
    // A track that failed stops the copy before its rips are looked at.
    hooks.written = [this](const JobRow&, const QString& dest) { m_colRippedFiles << dest; };
    hooks.source = [this](const JobRow& row) { m_ripper.setTrackNumber(row.number); };
    hooks.askOverwrite = [] { return false; };
    // The burn starts from here, once the row run has gone through all rows.
    hooks.finished = [this] { ripsEnded(); };
    rowRun().start(Rows(), setup, std::move(hooks));
}

// Failures are checked twice: once for tracks the rip reported as failed, and again after
// LoadRippedFiles has counted missing or empty files as failures.
void AudioCDDuplicatorWindow::ripsEnded() {
    platform::Steps step;
    const int32_t rows = int32_t(Rows().size());
    timer(false);
    busy(false);
    // Every track was handled; a copy that would lack one goes no further.
    if (FailedItems() > 0) return finishRun(kIncomplete);
    step([&] { LoadRippedFiles(m_colRippedFiles); });
    if (FailedItems() > 0) return finishRun(kIncomplete);
    lblCurrentTrack.setCaption(QStringLiteral("Done."));
    caption(lblCurrentTrack.Caption());
    // The total bar is set to rows × 100 (12 tracks give 1200) and the current bar to 100, so both
    // show the rip stage as complete before the burn.
    step([&] { prgTotal.setValue(rows * 100); });
    step([&] { prgCurrnet.setValue(100); });
    int32_t result = kCancelled;
    step.assign(result, [&] { return BurnDisk(); });
    finishRun(result);
}

void AudioCDDuplicatorWindow::idle(bool on) { EnableControls(on); }

void AudioCDDuplicatorWindow::files(int32_t item, int32_t items) {
    // The line showed the source check's colour until the run.
    lblFilesToConvert.setForeColor(RipperDevices::kBlack);
    CDToolFrame::files(item, items);
}

// Only an abort outside the burn clears m_running here. During the burn, finishRun clears it after
// the burn call has returned, so Exit and Duplicate stay locked until then.
void AudioCDDuplicatorWindow::ended(const commands::ToolOutcome& outcome, bool throughItems) {
    CDToolFrame::ended(outcome, throughItems);
    // The burn's own end is said by finishRun once the burn call has returned.
    if (outcome.result == commands::ToolResult::Aborted && !m_burnRun.burning()) m_running = false;
}

// Rows are renumbered from 1 over the rips that pass. With 1.wav, a missing 2.wav and 3.wav, the
// grid holds two rows numbered 1 and 2, and one item is marked failed.
void AudioCDDuplicatorWindow::LoadRippedFiles(const QStringList& files) {
    cGrid1.Clear();
    const int32_t nameColumn = cGrid1.ColumnIndex(ItemsGrid::kItemName);
    const int32_t fileColumn = cGrid1.ColumnIndex(ItemsGrid::kFile);
    int32_t row = 0;
    QVector<JobRow> rows;
    for (const QString& f : files) {
        const QFileInfo info(f);
        if (!info.isFile() || info.size() < 1) {
            // A rip that went missing or holds nothing would leave its track off the copy.
            ItemFailed();
            AddLog(QStringLiteral("Cannot add ") + info.fileName());
            continue;
        }
        ++row;
        cGrid1.CellDetails(row, nameColumn, info.fileName());
        cGrid1.CellDetails(row, fileColumn, f);
        JobRow rip;
        rip.number = row;
        rip.itemName = info.fileName();
        rip.file = f;
        rows << rip;
    }
    setRows(rows);
}

// Loops until DriveState returns an empty string for the recorder's drive, opening the tray and
// asking again each time. Cancel returns kCancelled without burning anything.
int32_t AudioCDDuplicatorWindow::BurnDisk() {
    platform::Steps step;
    QString letter = recorders.Letter();
    for (;;) {
        step([&] { control().DeInit(); });
        QString state;
        step.assign(state, [&] { return m_burner->DriveState(letter); });
        if (state.isEmpty()) break;
        cmdOpenDestCD_Click();
        const int32_t answer = message(QStringLiteral("Insert an empty media to drive ") + letter +
                                           QStringLiteral(" then click on 'OK'.\r\n\r\nClick on cancel in order to cancel the burn proccess."),
                                       vbOKCancel | vbInformation);
        if (answer != vbOK) return kCancelled;
    }
    // A copy that would lack a track is not burned.
    if (m_burnRun.addTracks(Rows()) > 0) {
        step([&] { m_burner->ClearTracks(); });
        return kIncomplete;
    }
    AudioBurnRun::Setup setup;
    setup.closingSession = QStringLiteral("Closing session, please wait...");
    setup.yieldOnEvents = true;
    setup.filesAsReported = true;
    // No value simulates: a run that says "Done." has written the disc.
    setup.testWriteOff = false;
    const int32_t result = m_burnRun.burn(letter, recorders.Speed(), setup);
    // kNothingToBurn returns before the burner's DeInit below.
    if (result == AudioBurnRun::kNothingToBurn) return kNothingToBurn;
    step([&] { m_burner->DeInit(); });
    // Only a result of 0 ejects the disc and erases the rips. Any other result keeps them in the
    // work folder until the next run or the unload.
    if (result == 0) {
        cmdOpenDestCD_Click();
        step([&] { EraseTempFiles(WorkFolder()); });
    }
    return result;
}

// The order of the checks decides the text. 0 gives "Done."; kCancelled or an abort click gives
// "Aborted.", even when the burn returned an error code. Then come kNothingToBurn, kIncomplete
// with the failed count, and otherwise the last error or "Error:The disc was not
// written.(<code>)", so -5 gives "...(-5)".
void AudioCDDuplicatorWindow::finishRun(int32_t result) {
    QString text;
    if (result == 0) text = QStringLiteral("Done.");
    else if (result == kCancelled || m_abortAsked) text = QStringLiteral("Aborted.");
    else if (result == kNothingToBurn) text = QStringLiteral("Nothing to burn.");
    else if (result == kIncomplete) text = QStringLiteral("Nothing was burned. ") + FailedText(FailedItems(), m_tracks);
    else text = lastError().isEmpty() ? QStringLiteral("Error:The disc was not written.(") + QString::number(result) + u')' : lastError();
    // The Abort click has shown its own balloon.
    if (!(m_abortAsked && result != 0)) Balloon(text);
    // The outcome is chosen from the text, so an error code after an abort click is still reported
    // as aborted.
    if (result == 0) setOutcome(commands::ToolOutcome::done(text));
    else if (text == QLatin1String("Aborted.")) setOutcome(commands::ToolOutcome::aborted(text));
    else setOutcome(commands::ToolOutcome::error(text));
    if (result != 0) {
        AddLog(text);
        lblCurrentTrack.setCaption(text);
        caption(text);
    }
    // The box is shown before m_running is cleared, so the timer keeps skipping its check while
    // the box is open.
    message(result == 0 ? QStringLiteral("Done.") + QString(19, u' ') : text, vbInformation);
    m_running = false;
    EnableControls(true);
    // Success closes the window through unloadWindow, if it is hooked up. Failure keeps the window
    // open, restarts the timer and runs one check at once.
    if (result == 0) {
        if (unloadWindow) unloadWindow();
        return;
    }
    // The window stays with its log; the source is checked again.
    stateTimer(true);
    SourceCheck();
}

void AudioCDDuplicatorWindow::cmdAbort_Click() {
    if (!m_running) return;
    // Set around the confirmation so the timer's check stays out while it is open. Both the rip
    // and the burn are then aborted, since either stage may be the one running.
    m_messageOpen = true;
    const bool confirmed = ConfirmAbort();
    m_messageOpen = false;
    if (!confirmed) return;
    m_abortAsked = true;
    platform::RunSteps([&] { m_ripper.AbortRip(); });
    platform::RunSteps([&] { m_burnRun.abort(); });
    timer(false);
}
