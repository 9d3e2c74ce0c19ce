#include "main/cd/AudioCDDuplicatorWindow.h"

#include "controls/cdrom/cAudioCDRipper.h"
#include "main/cd/RipperControl.h"
#include "main/conversion/ToolNames.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

using namespace platform::ui;

AudioCDDuplicatorWindow::AudioCDDuplicatorWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                                                 controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                                                 controls::gui::RangeModel& current,
                                                 std::unique_ptr<ConversionControl> ripperControl, cAudioCDRipper& ripper,
                                                 std::unique_ptr<AudioBurnerControl> burner, FrameServices services)
    : CDToolFrame(std::move(config), tabs, status, total, current, std::move(ripperControl), std::move(services)),
      recorders(*burner),
      m_ripper(ripper),
      m_burner(std::move(burner)) {
    lblCDStatus.setCaption(QStringLiteral("Ready."));
    recorders.lblDiskSize.setCaption(QStringLiteral("-"));
    recorders.lblDiskCapacity.setCaption(QStringLiteral("-"));
    recorders.lblState.setCaption(QStringLiteral("-"));
    recorders.lblState.setVisible(false);
    lblTimeLeft.setVisible(false);
    cboDevices.Click = [this] { SourceCheck(); };

    // The ripping control's events drive this run, not the frame's row-by-row job.
    ConversionControl& c = control();
    c.Done = [this] { ripDone(); };
    c.Aborted = [this] { ripAborted(); };
    c.Error = [this](int32_t code, const QString& text) { ripError(code, text); };

    AudioBurnerControl& b = *m_burner;
    const auto first = [this] {
        if (yield) yield();
    };
    b.Progress = [this, first](int16_t percent, int16_t track) {
        first();
        prgCurrnet.setValue(percent);
        prgTotal.setValue(track);
        stateTimer(false);
        lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(track) + u'/' + QString::number(cGrid1.Rows()));
    };
    b.BufferProgress = [this](int16_t percent) {
        prgCurrnet.setValue(percent);
        if (yield) yield();
    };
    b.ClosingSession = [this, first] {
        first();
        stepText(QStringLiteral("Closing session, please wait..."));
        prgCurrnet.setValue(prgCurrnet.Max());
        prgTotal.setValue(prgTotal.Max());
    };
    b.ClosingTrack = [this, first] {
        first();
        stepText(QStringLiteral("Closing track..."));
    };
    b.CachingTrack = [this, first] {
        first();
        stepText(QStringLiteral("Caching track..."));
    };
    b.WritingTrack = [this, first] {
        first();
        stepText(QStringLiteral("Writing track..."));
    };
    // Finished and Error leave the controls and the source check off: the burn call has not
    // returned yet, and the run's last steps follow it.
    b.Finished = [this, first] {
        first();
        prgTotal.setValue(prgTotal.Max());
        stepText(QStringLiteral("Finished."));
        DoEndEvents();
    };
    b.Error = [this, first](int32_t code, const QString& text) {
        first();
        m_burnError = QStringLiteral("Error:") + text + u'(' + QString::number(code) + u')';
        stepText(m_burnError);
    };
}

AudioCDDuplicatorWindow::~AudioCDDuplicatorWindow() { m_burner->clearEvents(); }

void AudioCDDuplicatorWindow::stepText(const QString& text) {
    AddLog(text);
    lblCurrentTrack.setCaption(text);
}

void AudioCDDuplicatorWindow::stateTimer(bool on) {
    m_stateTimer = on;
    if (setStateTimer) setStateTimer(on);
}

int32_t AudioCDDuplicatorWindow::message(const QString& text, int32_t buttons) {
    m_messageOpen = true;
    const int32_t answer = MsgBox(text, buttons);
    m_messageOpen = false;
    return answer;
}

void AudioCDDuplicatorWindow::Load() {
    CDToolFrame::Load();
    platform::Steps step;
    step([&] { txtToPath.setText(platform::system::programFolder() + QStringLiteral("/duptmp/")); });
    cmdConvert.setEnabled(false);
    step([&] { recorders.ListBurnerDrives(); });
    step([&] { RipperDevices::ListRipperDevices(m_ripper, cboDevices); });
    stateTimer(true);
}

bool AudioCDDuplicatorWindow::QueryUnload() const { return cmdExit.Enabled() && !m_running; }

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
    for (Control* c : std::initializer_list<Control*>{&cmdExit, &cmdConvert, &cboDevices, &cmdOpenCD, &cmdCloseCD, &cboDrv,
                                                      &cboSpeed, &cmdOpenDestCD, &cmdClose})
        c->setEnabled(enabled);
}

void AudioCDDuplicatorWindow::SourceCheck() {
    platform::Steps step;
    step([&] { cGrid1.Clear(); });
    const QString drive = cboDevices.Text().left(2);
    step([&] { RipperDevices::DeviceChosen(m_ripper, cboDevices, lblCDStatus); });
    const bool ok = lblCDStatus.ForeColor() == RipperDevices::kBlack && lblCDStatus.Caption().startsWith(QStringLiteral("OK: "));
    cmdConvert.setEnabled(ok && !m_running);
    if (ok) step([&] { ListSourceTracks(drive); });
    lblFilesToConvert.setCaption(lblCDStatus.Caption());
    lblFilesToConvert.setForeColor(lblCDStatus.ForeColor());
}

void AudioCDDuplicatorWindow::tmrState_Timer() {
    // A box is open: the check waits for the next tick rather than stack a second one.
    if (m_messageOpen || m_running) return;
    SourceCheck();
}

void AudioCDDuplicatorWindow::ListSourceTracks(const QString& drive) {
    const QString insert = QStringLiteral("Insert an Audio CD to the CD drive.");
    try {
        cGrid1.Clear();
        if (m_ripper.SelectDrive(cboDevices.ListIndex()) && m_ripper.IsAudioCD()) {
            const int32_t count = m_ripper.TrackCount();
            const int32_t nameColumn = cGrid1.ColumnIndex(ItemsGrid::kItemName);
            const int32_t fileColumn = cGrid1.ColumnIndex(ItemsGrid::kFile);
            for (int32_t i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0'));
                cGrid1.CellDetails(i, nameColumn, name);
                cGrid1.CellDetails(i, fileColumn, drive + u'\\' + name);
            }
        } else {
            cGrid1.Clear();
            lblCDStatus.setCaption(insert);
        }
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

void AudioCDDuplicatorWindow::EraseTempFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) QFile::remove(dir.filePath(name));
}

void AudioCDDuplicatorWindow::cmdConvert_Click() {
    if (m_running || !cmdConvert.Enabled()) return;
    platform::Steps step;
    SeparateRunLog();
    m_tracks = cGrid1.Rows();
    AddLog(QStringLiteral("Preparing to copy: ") + QString::number(m_tracks) + QStringLiteral(" tracks."));
    step([&] { SetDestination(); });
    const QString folder = WorkFolder();
    step([&] { services().createPath ? services().createPath(folder.left(folder.size() - 1))
                                     : mdlFunctions::CreatePath(folder.left(folder.size() - 1)); });
    // Rips of an earlier run that stopped are not this disc's tracks.
    step([&] { EraseTempFiles(folder); });
    m_lCurRow = 1;
    ResetRun();
    m_abortAsked = false;
    m_burnError.clear();
    step([&] {
        cTabControl1.SelectTab(QStringLiteral("Log"));
        TabClick();
    });
    g_ltmrSces = 1;
    m_colRippedFiles.clear();
    m_ripper.setDriveIndex(cboDevices.ListIndex());
    stateTimer(false);
    m_running = true;
    ConvertTracks();
}

void AudioCDDuplicatorWindow::ConvertTracks() {
    platform::Steps step;
    const int32_t rows = cGrid1.Rows();
    step([&] { prgTotal.setMax(rows * 100); });
    EnableControls(false);
    timer(true);
    if (m_lCurRow <= rows) {
        busy(true);
        step([&] { ConvertTask(m_lCurRow); });
        return;
    }
    timer(false);
    busy(false);
    // Every track was handled; a copy that would lack one goes no further.
    if (FailedItems() > 0) return finishRun(kIncomplete);
    step([&] { LoadRippedFiles(m_colRippedFiles); });
    if (FailedItems() > 0) return finishRun(kIncomplete);
    lblCurrentTrack.setCaption(QStringLiteral("Done."));
    caption(lblCurrentTrack.Caption());
    step([&] { prgTotal.setValue(rows * 100); });
    step([&] { prgCurrnet.setValue(100); });
    int32_t result = kCancelled;
    step.assign(result, [&] { return BurnDisk(); });
    finishRun(result);
}

void AudioCDDuplicatorWindow::ConvertTask(int32_t row) {
    platform::Steps step;
    const QString name = BuildTempFileName(row);
    step([&] { cGrid1.setSelectedRow(row); });
    g_ltmrCurItemSecs = 0;
    m_ripper.setTrackNumber(row);
    step([&] { SetID3Tags(row); });
    lblCurrentTrack.setCaption(Cell(row, ItemsGrid::kItemName));
    lblFilesToConvert.setForeColor(RipperDevices::kBlack);
    lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(row) + u'/' + QString::number(cGrid1.Rows()));
    AddLog(QStringLiteral("Start to rip: ") + lblCurrentTrack.Caption() + QStringLiteral("..."));
    const QString dest = WorkFolder() + name;
    control().setDestFile(dest);
    m_colRippedFiles << dest;
    if (control().StartConversion() != 0) ripError(-1, QStringLiteral("The rip could not start."));
}

void AudioCDDuplicatorWindow::ripDone() {
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack.setCaption(QStringLiteral("Done."));
    g_ltmrUpToItemSecs += g_ltmrItemSecs;
    ++m_lCurRow;
    ConvertTracks();
}

void AudioCDDuplicatorWindow::ripAborted() {
    m_running = false;
    EnableControls(true);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
    busy(false);
    caption(QStringLiteral("Aborted."));
}

void AudioCDDuplicatorWindow::ripError(int32_t code, const QString& text) {
    ItemFailed();
    const QString e = QStringLiteral("Error: ") + text + u'(' + QString::number(code) + u')';
    AddLog(e);
    lblCurrentTrack.setCaption(e);
    caption(e);
    ++m_lCurRow;
    ConvertTracks();
    busy(false);
}

void AudioCDDuplicatorWindow::LoadRippedFiles(const QStringList& files) {
    cGrid1.Clear();
    const int32_t nameColumn = cGrid1.ColumnIndex(ItemsGrid::kItemName);
    const int32_t fileColumn = cGrid1.ColumnIndex(ItemsGrid::kFile);
    int32_t row = 0;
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
    }
}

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
    for (int32_t i = 1; i <= cGrid1.Rows(); ++i) {
        const QString file = Cell(i, ItemsGrid::kFile);
        bool added = false;
        step.assign(added, [&] { return m_burner->AddTrack(file); });
        if (added) continue;
        ItemFailed();
        AddLog(QStringLiteral("Cannot add ") + QFileInfo(file).fileName());
    }
    if (FailedItems() > 0) {
        step([&] { m_burner->ClearTracks(); });
        return kIncomplete;
    }
    int32_t count = 0;
    step.assign(count, [&] { return m_burner->TrackCount(); });
    if (count < 1) return kNothingToBurn;
    prgTotal.setMax(count);
    // No value simulates: a run that says "Done." has written the disc.
    step([&] { m_burner->setTestWriteOff(false); });
    int32_t result = -1;
    m_burning = true;
    step.assign(result, [&] { return m_burner->Burn(letter, recorders.Speed()); });
    m_burning = false;
    step([&] { m_burner->ClearTracks(); });
    step([&] { m_burner->DeInit(); });
    if (result == 0) {
        cmdOpenDestCD_Click();
        step([&] { EraseTempFiles(WorkFolder()); });
    }
    return result;
}

void AudioCDDuplicatorWindow::finishRun(int32_t result) {
    QString text;
    if (result == 0) text = QStringLiteral("Done.");
    else if (result == kCancelled || m_abortAsked) text = QStringLiteral("Aborted.");
    else if (result == kNothingToBurn) text = QStringLiteral("Nothing to burn.");
    else if (result == kIncomplete) text = QStringLiteral("Nothing was burned. ") + FailedText(FailedItems(), m_tracks);
    else text = m_burnError.isEmpty() ? QStringLiteral("Error:The disc was not written.(") + QString::number(result) + u')' : m_burnError;
    // The Abort click has shown its own balloon.
    if (services().balloon && !(m_abortAsked && result != 0)) platform::RunSteps([&] { services().balloon(text); });
    if (result != 0) {
        AddLog(text);
        lblCurrentTrack.setCaption(text);
        caption(text);
    }
    message(result == 0 ? QStringLiteral("Done.") + QString(19, u' ') : text, vbInformation);
    m_running = false;
    EnableControls(true);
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
    if (message(QStringLiteral("Abort operation?") + QString(38, u' '), vbYesNo | vbInformation) != vbYes) return;
    m_abortAsked = true;
    platform::RunSteps([&] { m_ripper.AbortRip(); });
    platform::RunSteps([&] { m_burner->AbortBurn(); });
    if (services().balloon) platform::RunSteps([&] { services().balloon(QStringLiteral("Aborted.")); });
    timer(false);
}

void AudioCDDuplicatorWindow::DoEndEvents() {
    platform::Steps step;
    const FrameServices& s = services();
    if (chkPlaySound.Value() == 1 && s.playSound) step([&] { s.playSound(ProgramOptions.g_sPlayAtEnd); });
    if (chkNoticeApp.Value() == 1 && s.startNotice) step([&] { return s.startNotice(); });
    if (chkOpenCDdrive.Value() == 1) step([&] { cmdOpenCD_Click(); });
    if (MayTurnOff() && chkTurnOffComputer.Value() == 1 && s.shutDownAfter) step([&] { s.shutDownAfter(30); });
}
