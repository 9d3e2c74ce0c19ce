// The audio CD maker's logic (g_frmCDBurner, "Audio CD Burner"): burns the handed items as audio
// tracks by the audio burn run, on the CD tool frame. The burn is one blocking call; its events
// arrive while it runs, and only the buffer event yields to the message loop.
//
// Burn and Exit stay disabled until the burn call has returned, whatever the control reported
// before: a yield after Finished, Error or a confirmed Abort must not start a second burn or
// release the control inside its own call.
#pragma once

#include "controls/gui/ValueModels.h"
#include "main/jobs/AudioBurnRun.h"
#include "main/jobs/CDToolFrame.h"

class CDBurnerWindow : public CDToolFrame {
public:
    CDBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                   controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                   std::unique_ptr<AudioBurnerControl> burner, FrameServices services);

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

    bool BurnRunning() const { return m_run.burning(); }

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

private:
    std::unique_ptr<AudioBurnerControl> m_burner;
    AudioBurnRun m_run;
    bool m_dataSizeBold = false;
    int32_t m_sizeBarColour = -1;
};
