/*
 * Builds the ToolFrameConfig of the four CD tool windows and gives the CD frame its constructor
 * and tag-text expansion. Every builder starts from cdFrame's shared icon, layout and captions,
 * then overwrites only the places, flags and end events that differ for its window. The
 * constructor checks "Eject the CD door" and binds the Eject end event to a lambda that reads
 * ejectDisc each time it runs, so a window may set or change that handler after construction.
 * CreateID3TagsString expands a tag text with only the row's number, the current time and the
 * window's locale.
 */
#include "main/jobs/CDToolFrame.h"

#include "main/lists/OutputNames.h"
#include "platform/Steps.h"

#include <optional>

namespace {

// What the four windows share: the icon, the CD tools' places and no standard settings page.
ToolFrameConfig cdFrame(const char* caption, double width, double height, const char* tab, int32_t icon,
                        const char* run) {
    ToolFrameConfig c;
    c.caption = QLatin1String(caption);
    c.iconResource = QStringLiteral("cd_music");
    c.widthTwips = width;
    c.heightTwips = height;
    c.settingsTabCaption = QLatin1String(tab);
    c.settingsTabIcon = icon;
    c.runCaption = QLatin1String(run);
    c.standardSettingsPage = false;
    // Shared layout values in twips; DataBurnerConfig and AudioBurnerConfig overwrite some of them
    // after the call, so any change here reaches only the windows that keep them.
    c.buttonsTop = 7080;
    c.tabTop = 2160;
    c.tabHeight = 4695;
    c.barWidth = 7335;
    return c;
}

}  // namespace

ToolFrameConfig DataBurnerConfig() {
    ToolFrameConfig c = cdFrame("Audio Data Burner", 8175, 8595, "Options        ", 72, "Burn");
    // Lower buttons and a taller tab control than the shared base, to fit the 8595-twip height.
    c.buttonsTop = 7680;
    c.tabHeight = 5295;
    c.overwrite = false;
    c.noticeCaption = QStringLiteral("Execute external program ");
    c.openFolderCaption = QStringLiteral("Open destination folder");
    c.prepareLog = QStringLiteral("Preparing to burn: ");
    c.defaultFileName = false;
    c.editSetsDefault = false;
    // The order of this list is the order the window is given its end events; it is the only
    // builder here that lists EraseWorkFolder and OpenFolder.
    c.endEvents = {EndEvent::PlaySound, EndEvent::EraseWorkFolder, EndEvent::Eject, EndEvent::OpenFolder,
                   EndEvent::Notice, EndEvent::TurnOff};
    return c;
}

ToolFrameConfig AudioBurnerConfig() {
    ToolFrameConfig c = cdFrame("Audio CD Burner", 7230, 7275, "Burner Options   ", 73, "Burn");
    c.buttonsTop = 6360;
    c.tabTop = 2280;
    c.tabHeight = 3855;
    c.barWidth = 6495;
    // Derived from the bar width: 6495 + 360 - 1215 = 5640 twips.
    c.exitLeft = 6495 + 360 - 1215;
    c.timeLeft = false;
    c.targetFormat = false;
    c.fileNameList = false;
    c.overwrite = false;
    c.noticeCaption = QStringLiteral("Execute external program ");
    return c;
}

ToolFrameConfig CDRipperConfig() {
    ToolFrameConfig c = cdFrame("Audio CD Ripper", 8070, 8010, "Ripper Options    ", 25, "Rip");
    c.prepareLog = QStringLiteral("Preparing to rip: ");
    c.startLog = QStringLiteral("Start to rip: ");
    c.jobMarks = true;
    return c;
}

ToolFrameConfig DuplicatorConfig() {
    ToolFrameConfig c = cdFrame("Audio CD Duplicator", 8175, 8010, "Duplicator Options    ", 83, "Duplicate");
    c.targetFormat = false;
    c.fileNameList = false;
    c.overwrite = false;
    // The copy's tracks are on the new disc: there is no folder to open.
    c.endEvents = {EndEvent::PlaySound, EndEvent::Notice, EndEvent::Eject, EndEvent::TurnOff};
    return c;
}

CDToolFrame::CDToolFrame(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                         controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                         std::unique_ptr<ConversionControl> control, FrameServices services)
    : ToolWindowFrame(std::move(config), tabs, status, total, current, std::move(control), std::move(services)) {
    chkOpenCDdrive.setValue(1);
    // The lambda captures this and tests ejectDisc when it is called, so an unset handler makes
    // the Eject event do nothing.
    SetEndEvent(EndEvent::Eject, chkOpenCDdrive, [this] {
        if (ejectDisc) ejectDisc();
    });
}

QString CDToolFrame::CreateID3TagsString(const QString& text, const JobRow& row) {
    // std::nullopt is passed where a range would go, and the row gives only its number.
    return OutputNames::ExpandTagText(text, row.number, std::nullopt, now(), locale);
}
