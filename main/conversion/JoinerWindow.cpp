#include "main/conversion/JoinerWindow.h"

#include "main/conversion/ToolNames.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

using namespace platform::ui;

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
      m_join(std::move(join)) {
    txtJoinedFileName.setText(QStringLiteral("Joined_File-[date]-[time].[dest_extension]"));
    m_join->Progress = [this](int32_t item, int32_t percent) { cAudioJoin1_Progress(item, percent); };
    m_join->Done = [this] { cAudioJoin1_Done(); };
    m_join->Aborted = [this] { cAudioJoin1_Aborted(); };
    m_join->Error = [this](int32_t code, const QString& text) { cAudioJoin1_Error(code, text); };
}

JoinerWindow::~JoinerWindow() {
    // No event of the control reaches a window that is gone.
    m_join->Progress = nullptr;
    m_join->Done = nullptr;
    m_join->Aborted = nullptr;
    m_join->Error = nullptr;
}

QString JoinerWindow::BuildJoinedFileName(const QString& pattern) {
    return ToolNames::BuildJoinedFileName(pattern, Cell(1, ItemsGrid::kFile), cboTargetFormat.Text(), now(), locale);
}

QString JoinerWindow::CreateID3TagsString(const QString& text) {
    return OutputNames::ExpandTagText(text, 1, std::nullopt, now(), locale);
}

void JoinerWindow::cmdConvert_Click() {
    platform::Steps step;
    BeginJobLog();
    AddLog(QStringLiteral("Preparing to join: ") + QString::number(cGrid1.Rows()) + QStringLiteral(" tracks."));
    ResetRun();
    ShowLogPage();
    step([&] { SetDestination(); });
    CreateSubFolder();
    JoinFiles();
}

void JoinerWindow::JoinFiles() {
    platform::Steps step;
    QString name;
    step.assign(name, [&] { return BuildJoinedFileName(txtJoinedFileName.Text()); });
    step([&] { SetID3Tags(1); });
    JoinControl& j = *m_join;
    const int32_t left = j.FileCount();
    for (int32_t i = 0; i < left; ++i) j.RemoveFile(1);
    const int32_t rows = cGrid1.Rows();
    for (int32_t r = 1; r <= rows; ++r) {
        int32_t start = -1, length = -1;
        if (Cell(r, ItemsGrid::kRangeAll) != QLatin1String("1")) {
            if (!ItemsGrid::ToLong(Cell(r, ItemsGrid::kRangeStart), start)) start = 0;
            if (!ItemsGrid::ToLong(Cell(r, ItemsGrid::kRangeLength), length)) length = 0;
        }
        j.AddFile(Cell(r, ItemsGrid::kFile), start, length);
    }
    const QString dest = DestinationFolder() + name;
    if (AskOverwrite(dest) != 0) return;
    j.setDestFile(dest);
    step([&] { prgTotal.setMax(rows * 100); });
    runButtons(false);
    lblCurrentTrack.setCaption(QStringLiteral("Processing..."));
    j.StartJoin();
}

void JoinerWindow::cAudioJoin1_Progress(int32_t item, int32_t percent) {
    if (percent < 1) return;
    prgCurrnet.setValue(percent);
    prgTotal.setValue((item - 1) * 100 + percent);
    lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(item) + u'/' + QString::number(cGrid1.Rows()));
    caption(ProductCaption());
    if (item == g_lLastItem) return;
    g_lLastItem = item;
    int32_t start = 0, length = 0;
    const QString path = m_join->GetFile(item, start, length);
    AddLog(QStringLiteral("Add ") + ToolNames::PathFileName(path) + QStringLiteral("..."));
}

void JoinerWindow::cAudioJoin1_Done() {
    // The run's one item is the joined file.
    const QString end = DoneText(1);
    Balloon(end);
    lblCurrentTrack.setCaption(end);
    runButtons(true);
    setOutcome(g_bError ? commands::ToolOutcome::error(lastError()) : commands::ToolOutcome::done(QStringLiteral("Done.")));
    DoEndEvents();
    AddLog(QStringLiteral("Done."));
    prgCurrnet.setValue(100);
    prgTotal.setValue(cGrid1.Rows() * 100);
}

void JoinerWindow::cAudioJoin1_Aborted() {
    runButtons(true);
    AddLog(QStringLiteral("Aborted."));
    lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
    setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
}

void JoinerWindow::cAudioJoin1_Error(int32_t code, const QString& text) {
    setOutcome(commands::ToolOutcome::error(LogError(code, text)));
    runButtons(true);
}

void JoinerWindow::cmdAbort_Click() {
    if (cmdConvert.Enabled()) return;
    if (MsgBox(QStringLiteral("Abort operation?") + QString(38, u' '), vbYesNo | vbInformation) != vbYes) return;
    m_join->AbortJoin();
    m_join->ClearAfterAbort();
    Balloon(QStringLiteral("Aborted."));
}
