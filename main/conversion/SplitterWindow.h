// The Audio Splitter's logic on the job frame: one file cut into consecutive parts, by a number of
// parts or by a length in seconds, by the split run on the frame's conversion control.
#pragma once

#include "main/jobs/SplitRun.h"
#include "main/jobs/ToolWindowFrame.h"

#include <cstdint>

// "Audio Splitter", "cut", 8685x7920 twips, "Settings        ", "Split".
ToolFrameConfig SplitterConfig();

class SplitterWindow : public ToolWindowFrame {
public:
    SplitterWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                   controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                   std::unique_ptr<ConversionControl> control, FrameServices services);

    // The split mode.
    controls::gui::OptionButtonModel ptnSplitByParts, ptnSplitBySecs;
    TextBox txtSplitParts, txtSplitSecs;

    // The file the job hands over.
    QString g_sFileToSplit;

    void Load() override;
    // The hand-over: the frame's, and the file to split from row 1.
    void Open(const commands::ToolJob& job) override;
    void UpdateSplitModeControls();

    QString BuildPartFileName(int32_t part) const;
    // The short form: "[TRACK_NUM]" is the part number; no row placeholders.
    QString CreateID3TagsString(const QString& text, const JobRow& row) override;

    void cmdConvert_Click() override;
    SplitRun& run() { return m_run; }

protected:
    void AbortRun() override { m_run.abort(); }

private:
    QString sourceName() const;
    SplitRun m_run;
};
