// The Audio Splitter's logic on the job frame: one file cut into consecutive parts, by a number of
// parts or by a length in seconds, each part one ranged conversion of the source on the frame's
// conversion control. The part loop moves on from the control's Done and Error events.
#pragma once

#include "main/conversion/ToolWindowFrame.h"

#include <cstdint>

// How a split goes: the length of the parts, whole seconds, and the total bar's maximum; no plan
// (the message) when a part would be shorter than a second or the text is no number.
struct SplitPlan {
    int32_t partSeconds = 0;
    // The first parts are partSeconds long, those after them a second shorter.
    int32_t longParts = INT32_MAX;
    int32_t totalMax = 0;
    // The range length of part `number` (from 1).
    int32_t partLength(int32_t number) const { return number <= longParts ? partSeconds : partSeconds - 1; }
};
// By parts: the count read in `locale` and rounded (halves to even), at least 1; exactly that
// many parts from second 0 to the end, each the source's seconds divided by the count, rounded
// up, or, where that many would not all fit, the later ones a second shorter (10 s into 6 parts:
// 2, 2, 2, 2, 1 and 1 s); the maximum count x 100. By seconds: the value read and rounded, at
// least 1 and less than the source, every part that long; the maximum the source's seconds
// divided by the value as typed, x 100, rounded.
std::optional<SplitPlan> PlanSplit(bool byParts, const QString& text, int32_t sourceMs, const QLocale& locale);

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

    // Split state.
    QString g_sFileToSplit;
    int32_t g_lTotalFileLength = 0;  // milliseconds
    int32_t g_lLength = 0;           // whole seconds of the part being cut
    int32_t g_lStartFrom = 0;        // whole seconds
    int32_t g_lPartNumber = 0;

    void Load() override;
    // The hand-over: the frame's, and the file to split from row 1.
    void Open(const commands::ToolJob& job) override;
    void UpdateSplitModeControls();

    QString BuildPartFileName(const QString& path) const;
    // The short form: "[TRACK_NUM]" is the part number; no row placeholders.
    QString CreateID3TagsString(const QString& text) override;

    void cmdConvert_Click() override;
    void ConvertTracks() override;
    // 0 started, 1 No at the overwrite question, 2 Cancel.
    int32_t ConvertTask();
    void cAudioConverter1_Progress(int32_t percent) override;
    void cAudioConverter1_Done() override;
    void cAudioConverter1_Error(int32_t code, const QString& text) override;
    void cAudioConverter1_Aborted() override;

private:
    QString sourceName() const;
    SplitPlan m_plan;
    void nextPart();
};
