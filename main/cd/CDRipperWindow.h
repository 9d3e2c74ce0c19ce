// The logic of the CD ripper window (g_frmCDRipper, "Audio CD Ripper"): the CD tool frame over
// the ripping control, with the drive list, the disc check and the "Open" button on top of its
// settings page. It rips the marked rows of the job, one track after the other: each row's
// number is its track number on the disc.
#pragma once

#include "main/jobs/CDToolFrame.h"
#include "main/cd/RipperControl.h"

class CDRipperWindow : public CDToolFrame {
public:
    CDRipperWindow(const ToolFrameConfig& config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                   controls::gui::RangeModel& total, controls::gui::RangeModel& current, FrameServices services);

    cAudioCDRipper& cAudioCDRipper1;

    Label Label1, lblCDStatus;
    ComboBox cboDevices;
    Control cmdOpenCD;

    // The frame's load, then the drive list with its first drive chosen.
    void Load() override;
    // The frame's hand-over, then the job's drive chosen and the drive choice locked.
    void Open(const commands::ToolJob& job) override;
    void cboDevices_Click();
    void cmdOpenCD_Click();

protected:
    // The row's track: its number.
    void SetSource(const JobRow& row) override;
    // The drive to rip from: the chosen one.
    void BeforeRun() override;
};
