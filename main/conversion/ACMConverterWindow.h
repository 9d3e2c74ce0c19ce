// The ACM Converter's logic on the job frame: the handed rows converted into wave files
// compressed with the ACM codec and format chosen in the window. The three lists choose them: a
// file (or "All ACM Codecs") picks the codecs, a codec its formats, both asked of the window's
// own conversion control. The job run is the frame's, without tags or hourglass, with the
// product name in the caption.
#pragma once

#include "main/jobs/ToolWindowFrame.h"

// "ACM Converter", "replace2", 8520x8235 twips, "ACM Converter        ", "Convert".
ToolFrameConfig ACMConverterConfig();

class ACMConverterWindow : public ToolWindowFrame {
public:
    ACMConverterWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                       controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                       std::unique_ptr<ConversionControl> control, FrameServices services);

    ComboBox cboBestAccordItem, cboTags, cboFormats;

    // The frame's load, then every codec for 44100 Hz stereo 16-bit PCM with "PCM" chosen.
    void Load() override;
    // The frame's hand-over; the best-accord list gets "All ACM Codecs" and every file of the
    // list, and the selected row's file is chosen in it.
    void Open(const commands::ToolJob& job) override;
    void cboBestAccordItem_Click();
    void cboTags_Click();

    // "wav" for both extensions.
    QString BuildDestFileName(const JobRow& row) override;
    // The output carries no tags from the window.
    void SetID3Tags(const JobRow&) override {}
    // ACM WAV with the codec and format the lists show.
    void SetDestination() override;

private:
    void choosePCM();
};
