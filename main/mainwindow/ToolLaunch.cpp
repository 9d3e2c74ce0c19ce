// The tool launches of the command dispatcher: the checks on the selected list, the job handed
// to the tool window, and the pointer and the CD drive poll around its one modal show. The tool
// fills its own controls from the job; nothing here touches them.
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ListsTree.h"
#include "main/mainwindow/MainWindow.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QHash>
#include <cmath>

using controls::gui::cTreeViewNode;
using mdlFunctions::blanks;
using namespace platform::ui;

namespace {

void info(const QString& text) { MsgBox(text, vbInformation | vbOKOnly, applicationTitle()); }

// The list-based tools: their verb in the marks check and their hand-over phrase.
struct ListTool {
    const char* verb;
    const char* phrase;
};
const QHash<QString, ListTool>& listTools() {
    static const QHash<QString, ListTool> tools{
        {QStringLiteral("Audio Converter"), {"convert", " items to convert."}},
        {QStringLiteral("ACM Converter"), {"convert", " items to convert."}},
        {QStringLiteral("Audio Joiner"), {"join", " items to join."}},
        {QStringLiteral("Audio Splitter"), {"split", nullptr}},
        {QStringLiteral("Audio CD Maker"), {"burn", nullptr}},
        {QStringLiteral("MP3 CD Maker"), {"burn", " items to burn."}},
        {QStringLiteral("WMA CD Maker"), {"burn", " items to burn."}},
        {QStringLiteral("Audio Analyser"), {nullptr, nullptr}},
    };
    return tools;
}

}  // namespace

bool MainWindow::launch(const QString& key) {
    const commands::ToolWindow* tool = commands::FindTool(key);
    if (!tool) return false;
    if (listTools().contains(key)) return launchListTool(key);
    if (key == QLatin1String("Audio CD Ripper")) return launchRipper(*tool);
    return launchSimple(key, *tool);
}

bool MainWindow::openFirstUnderSelectedRoot() {
    platform::RunSteps([&] {
        cTreeViewNode* root = cTreeView1.SelectedItem();
        if (!root) return false;
        cTreeViewNode* first = root->Children().Item(1);
        first->setSelected(true);
        m_lists->NodeClick(first);
        return true;
    });
    return false;
}

QString MainWindow::selectedCell(const QString& column) {
    QString text;
    platform::Steps().assign(text, [&] { return cGrid1.Cell(cGrid1.SelectedRow(), cGrid1.ColumnIndex(column)).Text(); });
    return text;
}

commands::ToolJob MainWindow::toolJob(const QString& key, const cTreeViewNode* node, bool markedOnly) {
    platform::Steps step;
    commands::ToolJob job;
    job.key = key;
    if (node) {
        job.listName = node->Text();
        job.listKey = node->Key();
        job.subFolder = mdlFunctions::SanitizeFileName(node->Text());
        if (ListsTree::IsCDNode(node->Key())) job.drive = ListsTree::GetCDNameNode(node->Key());
    }
    step.assign(job.markedCount, [&] { return m_lists->CountMarkedItems(); });
    step.assign(job.totalSeconds, [&] { return int64_t(std::nearbyint(m_lists->GetTotalTime(true).toDouble())); });
    step.assign(job.totalBytes, [&] { return ItemsGrid::TotalBytes(cGrid1, true); });
    job.rows = ItemsGrid::Records(cGrid1, markedOnly);
    job.totalTimeText = QStringLiteral("Total Time: ") + mdlFunctions::SecondsToTime(int32_t(job.totalSeconds));
    step([&] { job.totalSizeText = QStringLiteral("Total Size: ") + m_lists->GetTotalSize(true); });
    job.selectedFile = selectedCell(ItemsGrid::kFile);
    const int32_t file = cGrid1.ColumnIndex(ItemsGrid::kFile);
    for (int32_t r = 1; r <= cGrid1.Rows(); ++r) step([&] { job.listFiles << cGrid1.Cell(r, file).Text(); });
    return job;
}

bool MainWindow::launchListTool(const QString& key) {
    const commands::ToolWindow& tool = *commands::FindTool(key);
    const ListTool& t = listTools()[key];
    cTreeViewNode* node = cTreeView1.SelectedItem();
    // A list must be open; a check that cannot be made counts as failed.
    if (!node || ListsTree::IsMainNode(node->Key())) {
        info(QStringLiteral("Select the Items List.") + blanks(40));
        return openFirstUnderSelectedRoot();
    }
    // An empty list gets files instead of the tool.
    if (cGrid1.Rows() == 0) {
        RunKey(QStringLiteral("Add Files"));
        return false;
    }
    // Marked rows.
    const int32_t n = m_lists->CountMarkedItems();
    if (n == 0) {
        if (key == QLatin1String("Audio Analyser")) info(QStringLiteral("Mark the item to edit.") + blanks(29));
        else info(QStringLiteral("Mark the items to ") + QLatin1String(t.verb) + u'.' + blanks(29));
        return false;
    }
    if (key == QLatin1String("Audio Joiner") && n < 2) {
        info(QStringLiteral("Nothing to join.") + blanks(55) + QStringLiteral("\r\n\r\n"));
        return false;
    }
    if (key == QLatin1String("Audio Analyser")) return launchAnalyser(tool);

    setBusy(true);
    commands::ToolJob job = toolJob(key, node, true);
    if (t.phrase) job.handOverText = QString::number(n) + QLatin1String(t.phrase);

    if (key == QLatin1String("Audio Splitter")) {
        // The marks only gate the splitter: it cuts the selected row, which it gets alone.
        job.handOverText = QStringLiteral("Split: ") + selectedCell(ItemsGrid::kItemName);
        job.totalTimeText = QStringLiteral("Total Time: ") + selectedCell(ItemsGrid::kTime);
        job.totalSizeText =
            QStringLiteral("Total Size: ") + mdlFileSystem::FormatFileSize(selectedCell(ItemsGrid::kBytesSize).toDouble());
        job.rows.clear();
        job.rows << ItemsGrid::Record(cGrid1, cGrid1.SelectedRow());
        job.rows.last().marked = false;
    }
    return openWithoutCDPoll(tool, job, node);
}

// A tool opened modally on its job with the CD drive poll off; the poll comes back for a CD node.
// False when the program ended while the tool was up, so the caller touches nothing more.
bool MainWindow::openWithoutCDPoll(const commands::ToolWindow& tool, const commands::ToolJob& job, const cTreeViewNode* node) {
    setBusy(false);
    SetCDPoll(false);
    platform::RunSteps([&] { tool.open(job); });
    if (m_unloaded) return false;
    if (node && ListsTree::IsCDNode(node->Key())) SetCDPoll(true);
    setBusy(false);
    return true;
}

bool MainWindow::launchRipper(const commands::ToolWindow& tool) {
    cTreeViewNode* node = cTreeView1.SelectedItem();
    if (!node || ListsTree::IsMainNode(node->Key())) {
        info(QStringLiteral("Select the Items List of the CD.") + blanks(40));
        return openFirstUnderSelectedRoot();
    }
    if (!ListsTree::IsCDNode(node->Key())) {
        info(QStringLiteral("Select the the Audio CD device to rip from.") + blanks(40));
        platform::RunSteps([&] {
            for (cTreeViewNode* root : cTreeView1.roots()) {
                if (!root->Key().startsWith(QLatin1String("##MAINCDS"))) continue;
                root->setExpanded(true);
                cTreeViewNode* first = root->Children().Item(1);
                first->setSelected(true);
                m_lists->NodeClick(first);
            }
        });
        return false;
    }
    const int32_t n = m_lists->CountMarkedItems();
    if (n == 0) {
        info(QStringLiteral("Mark the items to rip.") + blanks(29));
        return false;
    }
    setBusy(true);
    // The whole disc listing, each row with its own number and mark; the drive locks the
    // window's drive choice.
    commands::ToolJob job = toolJob(QStringLiteral("Audio CD Ripper"), node, false);
    job.handOverText = QString::number(n) + QStringLiteral(" items to convert.");
    return openWithoutCDPoll(tool, job, node);
}

bool MainWindow::launchAnalyser(const commands::ToolWindow& tool) {
    cTreeViewNode* node = cTreeView1.SelectedItem();
    setBusy(true);
    const QString file = selectedCell(ItemsGrid::kFile);
    QString wave = file;
    // Anything but a wave is converted into the temporary wave first. The old one goes
    // beforehand, so that a failed or stopped conversion never leaves a stale file to open;
    // only a conversion that reports it is done opens the analyser.
    if (mdlFunctions::GetLastDotPart(file).toUpper() != QLatin1String("WAV")) {
        wave = platform::system::programFolder() + QStringLiteral("/tmpeditor.wav");
        mdlFileSystem::DeleteFile(wave);
        commands::ToolOutcome converted;
        if (const commands::ToolWindow* conversion = commands::FindTool(commands::kAnalyserConversion)) {
            commands::ToolJob job;
            job.key = commands::kAnalyserConversion;
            job.selectedFile = file;
            job.destFile = wave;
            job.plainWave = true;
            setBusy(false);
            platform::RunSteps([&] { converted = conversion->open(job); });
            if (m_unloaded) return false;
        }
        if (!converted.isDone()) {
            setBusy(false);
            return true;
        }
    }
    commands::ToolJob job = toolJob(QStringLiteral("Audio Analyser"), node, true);
    job.rows.clear();
    job.waveFile = wave;
    job.title = selectedCell(ItemsGrid::kItemName);
    return openWithoutCDPoll(tool, job, node);
}

bool MainWindow::launchSimple(const QString& key, const commands::ToolWindow& tool) {
    const cTreeViewNode* node = cTreeView1.SelectedItem();
    commands::ToolJob job;
    job.key = key;
    const auto open = [&] { platform::RunSteps([&] { tool.open(job); }); };
    if (key == QLatin1String("Audio CD Duplicator")) {
        SetCDPoll(false);
        setBusy(true);
        open();
        if (m_unloaded) return false;
        setBusy(false);
        if (node && ListsTree::IsCDNode(node->Key())) SetCDPoll(true);
        return true;
    }
    if (key == QLatin1String("Text To Speech")) {
        // The default pointer comes back only once the window has closed.
        setBusy(true);
        open();
        if (m_unloaded) return false;
        setBusy(false);
        return true;
    }
    // "MP3 Tags Editor" shows modeless, and the command goes on at once; the recorder is modal.
    if (key == QLatin1String("MP3 Tags Editor")) leaveTopmost();
    open();
    return !m_unloaded;
}
