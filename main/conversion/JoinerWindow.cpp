/*
 * Configures the Audio Joiner and starts its run on the shared job frame. JoinerConfig sizes the
 * window and sets its captions. The constructor gives the frame no conversion control and builds
 * the join run on the joining control. cmdConvert_Click prepares the log, destination, sub-folder,
 * file name and tags, then starts one join of all rows into a single file.
 */
#include "main/conversion/JoinerWindow.h"

#include "main/jobs/ToolNames.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"

ToolFrameConfig JoinerConfig() {
    ToolFrameConfig c;
    c.caption = QStringLiteral("Audio Joiner");
    c.iconResource = QStringLiteral("colors");
    c.widthTwips = 8340;
    c.heightTwips = 7785;
    c.settingsTabCaption = QStringLiteral("Joiner Options        ");
    c.settingsTabIcon = 64;
    // The larger window gives its growth to the bars, the tabs and the buttons' line.
    c.barWidth = 7500;
    c.tabHeight = 4590;
    c.buttonsTop = 6855;
    c.exitLeft = 6645;
    c.runCaption = QStringLiteral("Join");
    c.timeLeft = false;
    c.fileNameList = false;
    c.overwrite = false;
    c.filesLabelBold = true;
    c.hourglass = false;
    c.subFolderInline = true;
    c.playSoundCaption = QStringLiteral("Play sound");
    c.noticeCaption = QStringLiteral("Notice application ");
    return c;
}

JoinerWindow::JoinerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                           controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                           std::unique_ptr<JoinControl> join, FrameServices services)
    : ToolWindowFrame(std::move(config), tabs, status, total, current, nullptr, std::move(services)),
      m_join(std::move(join)),
      m_run(*m_join, *this, progress()) {
    txtJoinedFileName.setText(QStringLiteral("Joined_File-[date]-[time].[dest_extension]"));
}

QString JoinerWindow::BuildJoinedFileName(const QString& pattern) {
    // The name comes from the template, the first row's file, the chosen format and the current
    // time; with no rows, value(0) yields a default-constructed row.
    return ToolNames::BuildJoinedFileName(pattern, Rows().value(0).file, cboTargetFormat.Text(), now(), locale);
}

QString JoinerWindow::CreateID3TagsString(const QString& text, const JobRow&) {
    return OutputNames::ExpandTagText(text, 1, std::nullopt, now(), locale);
}

void JoinerWindow::cmdConvert_Click() {
    platform::Steps step;
    BeginJobLog();
    AddLog(QStringLiteral("Preparing to join: ") + QString::number(Rows().size()) + QStringLiteral(" tracks."));
    ResetRun();
    ShowLogPage();
    step([&] { SetDestination(); });
    CreateSubFolder();
    QString name;
    step.assign(name, [&] { return BuildJoinedFileName(txtJoinedFileName.Text()); });
    // The joined file takes the first row's tags.
    step([&] { SetID3Tags(Rows().value(0)); });
    m_run.start(Rows(), DestinationFolder() + name);
}
