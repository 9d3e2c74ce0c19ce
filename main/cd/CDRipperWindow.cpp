/*
 * Wires the ripping window to the CD tool frame. It builds the frame over a new ripper control and
 * keeps a reference to that control's ripping object. On load it lists the drives. On hand-over it
 * picks the job's drive and locks the choice. During the run each row sets the track number from
 * its number, and the chosen list index becomes the drive index.
 */
#include "main/cd/CDRipperWindow.h"

#include "platform/Steps.h"

CDRipperWindow::CDRipperWindow(const ToolFrameConfig& config, controls::gui::TabModel& tabs,
                               controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                               controls::gui::RangeModel& current, FrameServices services)
    : CDToolFrame(config, tabs, status, total, current, std::make_unique<RipperControl>(), std::move(services)),
      cAudioCDRipper1(static_cast<RipperControl&>(control()).control()) {
    Label1.setCaption(QStringLiteral("Audio CD:"));
    lblCDStatus.setCaption(QStringLiteral("Ready."));
    cboDevices.Click = [this] { cboDevices_Click(); };
    ejectDisc = [this] { cAudioCDRipper1.Eject(); };
}

void CDRipperWindow::Load() {
    CDToolFrame::Load();
    platform::RunSteps([&] { RipperDevices::ListRipperDevices(cAudioCDRipper1, cboDevices); });
}

void CDRipperWindow::Open(const commands::ToolJob& job) {
    CDToolFrame::Open(job);
    platform::Steps step;
    // The last entry of the job's drive stays chosen.
    if (!job.drive.isEmpty())
        for (int32_t i = 0; i < cboDevices.ListCount(); ++i)
            if (cboDevices.ListItem(i).startsWith(job.drive)) step([&] { cboDevices.setListIndex(i); });
    // Locking after the choice keeps every track of this run on the drive the job named.
    cboDevices.setEnabled(false);
    cmdOpenCD.setEnabled(false);
}

void CDRipperWindow::cboDevices_Click() {
    platform::RunSteps([&] { RipperDevices::DeviceChosen(cAudioCDRipper1, cboDevices, lblCDStatus); });
}

void CDRipperWindow::cmdOpenCD_Click() {
    platform::RunSteps([&] { cAudioCDRipper1.Eject(); });
}

void CDRipperWindow::SetSource(const JobRow& row) { cAudioCDRipper1.setTrackNumber(row.number); }

void CDRipperWindow::BeforeRun() { cAudioCDRipper1.setDriveIndex(cboDevices.ListIndex()); }
