// The Audio Joiner's logic on the job frame: the handed rows joined into one file by the join run
// on the window's joining control.
#pragma once

#include "main/jobs/JoinRun.h"
#include "main/jobs/ToolWindowFrame.h"

// "Audio Joiner", "colors", 8340x7785 twips, "Joiner Options        ", "Join".
ToolFrameConfig JoinerConfig();

class JoinerWindow : public ToolWindowFrame {
public:
    JoinerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                 controls::gui::RangeModel& total, controls::gui::RangeModel& current, std::unique_ptr<JoinControl> join,
                 FrameServices services);

    JoinControl& cAudioJoin1() { return *m_join; }
    OutputControl& output() override { return *m_join; }

    // The joined file's name template.
    TextBox txtJoinedFileName;
    QString BuildJoinedFileName(const QString& pattern);
    // The short form: "[TRACK_NUM]" is 1, the first item joined; no row placeholders.
    QString CreateID3TagsString(const QString& text, const JobRow& row) override;

    void cmdConvert_Click() override;
    JoinRun& run() { return m_run; }

protected:
    void AbortRun() override { m_run.abort(); }

private:
    std::unique_ptr<JoinControl> m_join;
    JoinRun m_run;
};
