// The audio CD maker's logic (g_frmCDBurner, "Audio CD Burner"): burns the handed items as audio
// tracks through the audio CD burning control, on the CD tool frame. The burn is one blocking
// call; its events arrive while it runs, and only the buffer event yields to the message loop.
//
// Burn and Exit stay disabled until the burn call has returned, whatever the control reported
// before: a yield after Finished, Error or a confirmed Abort must not start a second burn or
// release the control inside its own call.
#pragma once

#include "controls/gui/ValueModels.h"
#include "main/cd/AudioBurnerControl.h"
#include "main/cd/CDToolFrame.h"

class CDBurnerWindow : public CDToolFrame {
public:
    CDBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                   controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                   std::unique_ptr<AudioBurnerControl> burner, FrameServices services);
    ~CDBurnerWindow() override;

    AudioBurnerControl& burner() { return *m_burner; }

    // The Settings page: the recorder side, "Open CD", "Close CD", "Browse with explorer", the
    // data size line and its 80-minute bar.
    RecorderChoice recorders;
    ComboBox& cboDrv = recorders.cboDrv;
    ComboBox& cboSpeed = recorders.cboSpeed;
    Label& lblDiskSize = recorders.lblDiskSize;
    Label& lblDiskCapacity = recorders.lblDiskCapacity;
    Label& lblState = recorders.lblState;
    Control cmdOpenCD, cmdClose;
    Label lblDataSize;
    controls::gui::RangeModel prgSize{0, 83};
    bool DataSizeBold() const { return m_dataSizeBold; }
    int32_t SizeBarColour() const { return m_sizeBarColour; }
    std::function<void()> sizeLookChanged;

    int32_t m_lLastTrack = 0;
    bool BurnRunning() const { return m_burning; }

    // Lets the message loop run once (the buffer event's yield).
    std::function<void()> yield;

    void Load() override;
    void Open(const commands::ToolJob& job) override;
    // Refused while a burn runs; releases the control and keeps the eject choice.
    bool UnloadBurner();

    void cmdConvert_Click() override;
    void BurnDisk();
    void cmdAbort_Click() override;
    void cmdOpenCD_Click();
    void cmdClose_Click();
    void BrowseDrive_Click();
    void DoEndEvents() override;

    // The folder a recorder's files are seen in (cdrom::driveRoot), ending in "/"; empty for none.
    static QString DriveRoot(const QString& letter);

private:
    void idle(bool on);
    void stepText(const QString& text);

    std::unique_ptr<AudioBurnerControl> m_burner;
    bool m_burning = false;
    bool m_dataSizeBold = false;
    int32_t m_sizeBarColour = -1;
};
