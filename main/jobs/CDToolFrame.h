// The CD tool windows' frame: the job windows' frame (ToolWindowFrame) with the CD tools' places,
// tab texts and run texts, "Eject the CD door" on the events page, and the names the CD tools'
// runs give the run members. The data CD maker, the audio CD maker, the ripper and the
// duplicator are this frame with their own ToolFrameConfig; they add their settings page and
// override the steps that differ.
//
// The output side the data CD maker, the ripper and the duplicator share (destination with its
// history, sub-folder, file-name patterns, target format, tags, "Set as default" links) is the
// job windows' own: BuildDestFileName, SetID3Tags, SetDestination, GetSubFolder and the links of
// ToolWindowFrame, over ToolNames and DestinationFormat.
#pragma once

#include "main/jobs/ToolWindowFrame.h"

#include <functional>

// The frames of the four CD tool windows, places in twips.
// The data CD maker: "Audio Data Burner", 8175x8595, "Options        " (icon 72), "Burn".
ToolFrameConfig DataBurnerConfig();
// The audio CD maker: "Audio CD Burner", 7230x7275, "Burner Options   " (icon 73), "Burn"; bars,
// title and tab control 6495 wide, no "Time Left".
ToolFrameConfig AudioBurnerConfig();
// The ripper: "Audio CD Ripper", 8070x8010, "Ripper Options    " (icon 25), "Rip"; its job rows
// keep their marks.
ToolFrameConfig CDRipperConfig();
// The duplicator: "Audio CD Duplicator", 8175x8010, "Duplicator Options    " (icon 83), "Duplicate".
ToolFrameConfig DuplicatorConfig();

class CDToolFrame : public ToolWindowFrame {
public:
    CDToolFrame(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                std::unique_ptr<ConversionControl> control, FrameServices services);

    // "Eject the CD door", checked at design; the frame never sets it from the options.
    CheckBox chkOpenCDdrive;

    // The CD tools' names of the run members: the row the run is at, and whether an error was
    // reported in this run (then the end of the job does not turn the computer off).
    int32_t& m_lCurRow = g_lCurrentRow;
    bool& m_bHadError = g_bError;

    // What "Eject the CD door" does at the end of a job; nothing when unset.
    std::function<void()> ejectDisc;

    // The CD tools' tag texts take no placeholders of the row: "[SOURCE_NAME]", "[ITEM_NAME]" and
    // "[RANGE]" stay as typed.
    QString CreateID3TagsString(const QString& text, const JobRow& row) override;
};
