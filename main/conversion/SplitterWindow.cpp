/*
 * Sets up the Audio Splitter on the job frame and starts a split. The window keeps one source
 * file, taken from the first handed row, and reads its duration from the frame's conversion
 * control. PlanSplit turns the parts count or the seconds into a plan. The split run gets that
 * plan along with hooks for each part's destination, tags and overwrite question. The two option
 * buttons clear each other and switch which text box is enabled.
 */
#include "main/conversion/SplitterWindow.h"

#include "main/jobs/ToolNames.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

using namespace platform::ui;

ToolFrameConfig SplitterConfig() {
    ToolFrameConfig c;
    c.caption = QStringLiteral("Audio Splitter");
    c.iconResource = QStringLiteral("cut");
    c.widthTwips = 8685;
    c.heightTwips = 7920;
    c.settingsTabCaption = QStringLiteral("Settings        ");
    c.settingsTabIcon = 9;
    // The larger window gives its growth to the bars, the tabs and the buttons' line.
    c.barWidth = 7845;
    c.tabHeight = 4725;
    c.buttonsTop = 6990;
    c.exitLeft = 6990;
    c.runCaption = QStringLiteral("Split");
    c.timeLeft = false;
    c.fileNameList = false;
    c.filesLabelBold = true;
    c.hourglass = false;
    c.subFolderInline = true;
    c.settingsTop = 1320;
    c.noticeCaption = QStringLiteral("Execute external program");
    return c;
}

SplitterWindow::SplitterWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                               controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                               controls::gui::RangeModel& current, std::unique_ptr<ConversionControl> control,
                               FrameServices services)
    : ToolWindowFrame(std::move(config), tabs, status, total, current, std::move(control), std::move(services)),
      m_run(this->control(), *this, progress()) {
    ptnSplitByParts.setValue(true);
    txtSplitParts.setText(QStringLiteral("6"));
    txtSplitSecs.setText(QStringLiteral("10"));
    // Each option button clears the other, so the two modes never stay on together; the default is
    // 6 parts, with 10 seconds ready for the other mode.
    ptnSplitByParts.Click = [this] {
        ptnSplitBySecs.setValue(false);
        UpdateSplitModeControls();
    };
    ptnSplitBySecs.Click = [this] {
        ptnSplitByParts.setValue(false);
        UpdateSplitModeControls();
    };
}

void SplitterWindow::Load() {
    ToolWindowFrame::Load();
    UpdateSplitModeControls();
}

void SplitterWindow::Open(const commands::ToolJob& job) {
    ToolWindowFrame::Open(job);
    // With no rows the file is an empty string instead of a read past the end.
    g_sFileToSplit = job.rows.isEmpty() ? QString() : job.rows.first().cell(ItemsGrid::kFile);
}

void SplitterWindow::UpdateSplitModeControls() {
    const bool parts = ptnSplitByParts.Value();
    txtSplitParts.setEnabled(parts);
    txtSplitSecs.setEnabled(!parts);
}

QString SplitterWindow::BuildPartFileName(int32_t part) const {
    return ToolNames::BuildPartFileName(part, g_sFileToSplit, cboTargetFormat.Text());
}

QString SplitterWindow::CreateID3TagsString(const QString& text, const JobRow& row) {
    return OutputNames::ExpandTagText(text, row.number, std::nullopt, now(), locale);
}

QString SplitterWindow::sourceName() const { return ToolNames::PathFileName(g_sFileToSplit); }

void SplitterWindow::cmdConvert_Click() {
    platform::Steps step;
    BeginJobLog();
    AddLog(QStringLiteral("Preparing to split: ") + sourceName() + QStringLiteral(".."));
    step([&] { SetDestination(); });
    CreateSubFolder();
    ResetRun();
    ShowLogPage();
    ConversionControl& c = control();
    c.OpenFile(g_sFileToSplit);
    const int32_t length = c.Duration();
    const bool byParts = ptnSplitByParts.Value();
    const std::optional<SplitPlan> plan =
        PlanSplit(byParts, byParts ? txtSplitParts.Text() : txtSplitSecs.Text(), length, locale);
    if (!plan) {
        Ask(QStringLiteral("Source file length is to small.") + QString(7, u' '), vbOKOnly | vbInformation);
        return;
    }
    step([&] { prgTotal.setMax(plan->totalMax); });
    SplitRun::Hooks hooks;
    hooks.destination = [this](int32_t part) { return DestinationFolder() + BuildPartFileName(part); };
    // The tags of the file's row, each part numbered.
    hooks.tags = [this](int32_t part) {
        // Every part reuses the first row's tags with its number set to the part number, so
        // "[TRACK_NUM]" expands to that part.
        JobRow row = Rows().value(0);
        row.number = part;
        SetID3Tags(row);
    };
    // The run asks before overwriting only while the overwrite box is not checked (value 1).
    hooks.askOverwrite = [this] { return chkOverWrite.Value() != 1; };
    m_run.start(g_sFileToSplit, length, *plan, std::move(hooks));
}
