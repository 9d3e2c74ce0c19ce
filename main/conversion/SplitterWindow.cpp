#include "main/conversion/SplitterWindow.h"

#include "main/conversion/ToolNames.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

using namespace platform::ui;

std::optional<SplitPlan> PlanSplit(bool byParts, const QString& text, int32_t sourceMs, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double seconds = sourceMs / 1000.0;
    const int64_t rounded = ToolNames::RoundHalfEven(value);
    if (rounded < 1 || rounded > INT32_MAX) return std::nullopt;
    SplitPlan plan;
    if (byParts) {
        // A part shorter than a second is refused, which refuses an empty source too.
        if (seconds / double(rounded) < 1.0) return std::nullopt;
        const int64_t length = int64_t(std::ceil(seconds / double(rounded)));
        plan.partSeconds = int32_t(length);
        // That many parts of `length` may not all fit: 10 s in parts of 2 s leaves no sixth.
        // Then the later parts are a second shorter, as few as the last one needs to start
        // before the end.
        if ((rounded - 1) * length * 1000 >= sourceMs) {
            const int64_t lastStart = (int64_t(sourceMs) + 999) / 1000 - 1;
            plan.longParts = int32_t(lastStart - (rounded - 1) * (length - 1));
        }
        plan.totalMax = int32_t(std::min<int64_t>(rounded * 100, INT32_MAX));
    } else {
        if (value >= seconds) return std::nullopt;
        plan.partSeconds = int32_t(rounded);
        plan.totalMax = int32_t(ToolNames::RoundHalfEven(seconds / value * 100.0));
    }
    return plan;
}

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
    : ToolWindowFrame(std::move(config), tabs, status, total, current, std::move(control), std::move(services)) {
    ptnSplitByParts.setValue(true);
    txtSplitParts.setText(QStringLiteral("6"));
    txtSplitSecs.setText(QStringLiteral("10"));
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
    g_sFileToSplit = job.rows.isEmpty() ? QString() : job.rows.first().cell(ItemsGrid::kFile);
}

void SplitterWindow::UpdateSplitModeControls() {
    const bool parts = ptnSplitByParts.Value();
    txtSplitParts.setEnabled(parts);
    txtSplitSecs.setEnabled(!parts);
}

QString SplitterWindow::BuildPartFileName(const QString& path) const {
    return ToolNames::BuildPartFileName(g_lPartNumber, path, cboTargetFormat.Text());
}

QString SplitterWindow::CreateID3TagsString(const QString& text) {
    return OutputNames::ExpandTagText(text, g_lPartNumber, std::nullopt, now(), locale);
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
    g_lTotalFileLength = c.Duration();
    g_lPartNumber = 1;
    g_lStartFrom = 0;
    const bool byParts = ptnSplitByParts.Value();
    const std::optional<SplitPlan> plan =
        PlanSplit(byParts, byParts ? txtSplitParts.Text() : txtSplitSecs.Text(), g_lTotalFileLength, locale);
    if (!plan) {
        g_lLength = 0;
        MsgBox(QStringLiteral("Source file length is to small.") + QString(7, u' '), vbOKOnly | vbInformation);
        return;
    }
    m_plan = *plan;
    g_lLength = m_plan.partLength(1);
    step([&] { prgTotal.setMax(plan->totalMax); });
    ConvertTracks();
}

void SplitterWindow::ConvertTracks() {
    runButtons(false);
    int32_t result = 0;
    if (g_lTotalFileLength / 1000.0 > double(g_lStartFrom)) {
        result = 2;
        platform::Steps().assign(result, [&] { return ConvertTask(); });
        if (result == 0) return;
        if (result == 2) AddLog(QStringLiteral("Aborted."));
    }
    runButtons(true);
    if (result != 0) {
        lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
        Balloon(QStringLiteral("Aborted."));
        setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
        return;
    }
    // Every part was cut or failed: the part number stands one past the last.
    const QString end = DoneText(g_lPartNumber - 1);
    Balloon(end);
    lblCurrentTrack.setCaption(end);
    setOutcome(g_bError ? commands::ToolOutcome::error(lastError()) : commands::ToolOutcome::done(QStringLiteral("Done.")));
    DoEndEvents();
}

int32_t SplitterWindow::ConvertTask() {
    platform::Steps step;
    const QString name = sourceName();
    AddLog(QStringLiteral("Start to split: ") + name + QStringLiteral("..."));
    step([&] { SetID3Tags(1); });
    lblCurrentTrack.setCaption(name);
    ConversionControl& c = control();
    c.setSourceFile(g_sFileToSplit);
    c.setRangeStart(g_lStartFrom);
    c.setRangeLength(g_lLength);
    const QString dest = DestinationFolder() + BuildPartFileName(g_sFileToSplit);
    if (chkOverWrite.Value() != 1)
        if (const int32_t answer = AskOverwrite(dest); answer != 0) return answer;
    c.setDestFile(dest);
    c.StartConversion();
    return 0;
}

void SplitterWindow::cAudioConverter1_Progress(int32_t percent) {
    if (percent < 1) return;
    prgCurrnet.setValue(percent);
    prgTotal.setValue((g_lPartNumber - 1) * 100 + percent);
    caption(ProductCaption());
}

void SplitterWindow::nextPart() {
    ++g_lPartNumber;
    g_lStartFrom += g_lLength;
    g_lLength = m_plan.partLength(g_lPartNumber);
    ConvertTracks();
}

void SplitterWindow::cAudioConverter1_Done() {
    AddLog(QStringLiteral("Done."));
    lblCurrentTrack.setCaption(QStringLiteral("Done."));
    nextPart();
}

void SplitterWindow::cAudioConverter1_Error(int32_t code, const QString& text) {
    LogError(code, text);
    runButtons(true);
    nextPart();
}

void SplitterWindow::cAudioConverter1_Aborted() {
    runButtons(true);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
    setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
}
