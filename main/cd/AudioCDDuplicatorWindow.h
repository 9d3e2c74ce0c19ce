// The audio CD duplicator's logic (g_frmAudioCDDuplicator, "Audio CD Duplicator"): two runs in
// sequence. A row run rips every track of the source disc into the work folder "duptmp" of the
// program folder, one track after the other through the ripping control's events; then an audio
// burn run burns the rips in one blocking call of the audio CD burning control.
//
// The run says "Done." only when the burn call returned 0, and closes the window then; a cancel
// at the blank-disc prompt, an abort, "Nothing to burn." or a failed burn is said as such and the
// window stays open with its log. A copy that would lack a track (one that failed to rip, went
// missing or was refused) is not burned: the run stops before the burn and says how many failed.
// Exit and Duplicate stay disabled until the burn call has returned. The work folder is emptied
// when a run starts, so that no earlier rip is burned.
#pragma once

#include "main/jobs/AudioBurnRun.h"
#include "main/jobs/CDToolFrame.h"

class cAudioCDRipper;

class AudioCDDuplicatorWindow : public CDToolFrame {
public:
    // `control` is the ripping control behind the job control interface (RipperControl).
    AudioCDDuplicatorWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                            controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                            controls::gui::RangeModel& current, std::unique_ptr<ConversionControl> control,
                            cAudioCDRipper& ripper, std::unique_ptr<AudioBurnerControl> burner, FrameServices services);

    cAudioCDRipper& ripper() { return m_ripper; }
    AudioBurnerControl& burner() { return *m_burner; }

    // The Settings page.
    ComboBox cboDevices;
    Label lblCDStatus;
    Control cmdOpenCD, cmdCloseCD, cmdOpenDestCD, cmdClose;
    RecorderChoice recorders;
    ComboBox& cboDrv = recorders.cboDrv;
    ComboBox& cboSpeed = recorders.cboSpeed;

    // The 3-second source check's timer.
    bool StateTimerOn() const { return m_stateTimer; }
    std::function<void(bool)> setStateTimer;

    QStringList m_colRippedFiles;
    // The work folder, ending in "/".
    QString WorkFolder() const { return txtToPath.Text(); }
    // Whether a run is going, from Duplicate until its last step.
    bool RunGoing() const { return m_running; }

    void Load() override;
    // The main window hands the duplicator nothing: the source check fills the job.
    void Open(const commands::ToolJob&) override {}
    bool QueryUnload() const override;
    void Unload() override;
    void SetDestination() override;

    void EnableControls(bool enabled);
    void SourceCheck();
    void tmrState_Timer();
    void ListSourceTracks(const QString& drive);
    void cmdConvert_Click() override;
    void cmdAbort_Click() override;
    void cmdOpenCD_Click();
    void cmdCloseCD_Click();
    void cmdOpenDestCD_Click();
    void cmdClose_Click();

    // The run: the rips by the row run, then the burn.
    void ConvertTracks();
    // Its controls and the source list while a run goes.
    void idle(bool on) override;
    void files(int32_t item, int32_t items) override;
    void ended(const commands::ToolOutcome& outcome, bool throughItems) override;
    static QString BuildTempFileName(int32_t row) { return QString::number(row) + QStringLiteral(".wav"); }
    void LoadRippedFiles(const QStringList& files);
    static void EraseTempFiles(const QString& folder);

private:
    // How the burn step ended: the burn call's result, or one of these.
    static constexpr int32_t kCancelled = -100001;
    static constexpr int32_t kNothingToBurn = AudioBurnRun::kNothingToBurn;
    static constexpr int32_t kIncomplete = -100003;
    int32_t BurnDisk();
    void finishRun(int32_t result);
    void stateTimer(bool on);
    int32_t message(const QString& text, int32_t buttons);
    // After the last rip: the rips checked, then burned.
    void ripsEnded();

    cAudioCDRipper& m_ripper;
    std::unique_ptr<AudioBurnerControl> m_burner;
    AudioBurnRun m_burnRun;
    bool m_stateTimer = false;
    bool m_running = false;
    bool m_abortAsked = false;
    bool m_messageOpen = false;
    int32_t m_tracks = 0;  // the source tracks of the run
};
