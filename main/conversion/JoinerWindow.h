// The Audio Joiner's logic on the job frame: every handed row, whole or by its range, goes to the
// joining control as one entry of one join, which writes one file. The job ends with the
// control's Done, Aborted or Error event; only Done runs the end-of-job actions.
#pragma once

#include "main/conversion/ToolWindowFrame.h"

// "Audio Joiner", "colors", 8340x7785 twips, "Joiner Options        ", "Join".
ToolFrameConfig JoinerConfig();

class JoinerWindow : public ToolWindowFrame {
public:
    JoinerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                 controls::gui::RangeModel& total, controls::gui::RangeModel& current, std::unique_ptr<JoinControl> join,
                 FrameServices services);
    ~JoinerWindow() override;

    JoinControl& cAudioJoin1() { return *m_join; }
    OutputControl& output() override { return *m_join; }

    // The joined file's name template.
    TextBox txtJoinedFileName;
    // The join entry last announced in the log; kept from job to job.
    int32_t g_lLastItem = 0;

    QString BuildJoinedFileName(const QString& pattern);
    // The short form: "[TRACK_NUM]" is 1, the first item joined; no row placeholders.
    QString CreateID3TagsString(const QString& text) override;

    void cmdConvert_Click() override;
    void JoinFiles();
    void cAudioJoin1_Progress(int32_t item, int32_t percent);
    void cAudioJoin1_Done();
    void cAudioJoin1_Aborted();
    void cAudioJoin1_Error(int32_t code, const QString& text);
    void cmdAbort_Click() override;

private:
    std::unique_ptr<JoinControl> m_join;
};
