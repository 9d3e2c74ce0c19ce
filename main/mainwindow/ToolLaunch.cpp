// The tool launches of the command dispatcher: the checks on the selected list, the hand-over
// of the job to the tool window, the copy of the rows into its job grid, the pointer and the
// CD drive poll around the window's modal show.
#include "controls/gui/FormControls.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/gui/ValueModels.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ListsTree.h"
#include "main/mainwindow/MainWindow.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QHash>
#include <cmath>

using controls::gui::cTreeViewNode;
using namespace platform::ui;

namespace {

void info(const QString& text) { MsgBox(text, vbInformation | vbOKOnly, applicationTitle()); }
QString blanks(int n) { return QString(n, u' '); }

const QString kTotalSize = QStringLiteral("Total Size");
const QString kTotalTime = QStringLiteral("Total Time");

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

bool MainWindow::launchListTool(const QString& key) {
    const commands::ToolWindow& tool = *commands::FindTool(key);
    const ListTool& t = listTools()[key];
    cTreeViewNode* node = cTreeView1.SelectedItem();
    // 1. A list must be open; a check that cannot be made counts as failed.
    if (!node || ListsTree::IsMainNode(node->Key())) {
        info(QStringLiteral("Select the Items List.") + blanks(40));
        return openFirstUnderSelectedRoot();
    }
    // 2. An empty list gets files instead of the tool.
    if (cGrid1.Rows() == 0) {
        RunKey(QStringLiteral("Add Files"));
        return false;
    }
    // 3. Marked rows.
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

    // 4. Load the window.
    setBusy(true);
    commands::ToolMembers m;
    platform::Steps step;
    step.assign(m, [&] { return tool.load(); });

    // 5. The hand-over.
    int32_t secs = 0;
    step.assign(secs, [&] { return int32_t(std::nearbyint(m_lists->GetTotalTime(true).toDouble())); });
    const QString timeText = mdlFunctions::SecondsToTime(secs);
    const QString folderName = mdlFunctions::SanitizeFileName(node->Text());
    const auto label = [&](controls::gui::LabelModel* l, const QString& text) {
        if (l) l->setCaption(text);
    };
    const auto phrase = [&] { label(m.lblFilesToConvert, QString::number(n) + QLatin1String(t.phrase)); };
    const auto secsTotal = [&] {
        if (m.g_ltmrItemSecsTotal) *m.g_ltmrItemSecsTotal = secs;
    };
    // The time goes to the wider first panel, keyed "Total Size", and the size to the second.
    const auto panels = [&] {
        if (!m.cStatusBar1) return;
        step([&] { m.cStatusBar1->setPanelText(kTotalSize, QStringLiteral("Total Time: ") + timeText); });
        step([&] { m.cStatusBar1->setPanelText(kTotalTime, QStringLiteral("Total Size: ") + m_lists->GetTotalSize(true)); });
    };
    const auto subFolder = [&] {
        if (m.txtUndeForlder) m.txtUndeForlder->setText(folderName);
    };
    const auto copyMarked = [&] {
        if (m.cGrid1) step([&] { m_lists->CopyGridRows(*m.cGrid1, true); });
    };

    if (key == QLatin1String("Audio Converter")) {
        phrase();
        secsTotal();
        panels();
        subFolder();
        copyMarked();
    } else if (key == QLatin1String("ACM Converter")) {
        phrase();
        panels();
        subFolder();
        secsTotal();
        copyMarked();
        // Every item of the list, marked or not, is offered, the selected one chosen.
        if (controls::gui::ComboBoxModel* box = m.cboBestAccordItem) {
            step([&] {
                const int32_t file = cGrid1.ColumnIndex(QStringLiteral("COL_FILE"));
                box->AddItem(QStringLiteral("All ACM Codecs"));
                for (int32_t r = 1; r <= cGrid1.Rows(); ++r) box->AddItem(cGrid1.Cell(r, file).Text());
                box->setText(cGrid1.Cell(cGrid1.SelectedRow(), file).Text());
            });
        }
    } else if (key == QLatin1String("Audio Joiner")) {
        phrase();
        panels();
        subFolder();
        copyMarked();
    } else if (key == QLatin1String("Audio Splitter")) {
        // The marks only gate the splitter: it cuts the selected row.
        step([&] {
            const int32_t r = cGrid1.SelectedRow();
            const auto cell = [&](const char* column) {
                return cGrid1.Cell(r, cGrid1.ColumnIndex(QLatin1String(column))).Text();
            };
            label(m.lblFilesToConvert, QStringLiteral("Split: ") + cell("Item Name"));
            if (m.cStatusBar1) {
                step([&] { m.cStatusBar1->setPanelText(kTotalSize, QStringLiteral("Total Time: ") + cell("Time")); });
                step([&] {
                    m.cStatusBar1->setPanelText(
                        kTotalTime, QStringLiteral("Total Size: ") + mdlFileSystem::FormatFileSize(cell("COL_BYTES_SIZE").toDouble()));
                });
            }
            subFolder();
            if (m.g_sFileToSplit) *m.g_sFileToSplit = cell("COL_FILE");
            if (m.cGrid1)
                for (int32_t c = 2; c <= cGrid1.Columns(); ++c) m.cGrid1->CellDetails(1, c, cGrid1.Cell(r, c).Text());
        });
    } else if (key == QLatin1String("Audio CD Maker")) {
        // The 80-minute gauge only informs: the window opens either way.
        const double minutes = secs / 60.0;
        const int32_t mins = int32_t(std::nearbyint(minutes));
        const QString m80 = QStringLiteral(" Min / 80 Min.");
        label(m.lblFilesToConvert, QString::number(n) + QStringLiteral(" items to burn (") + QString::number(mins) +
                                       QStringLiteral(" minutes)."));
        if (m.cStatusBar1) step([&] { m.cStatusBar1->setPanelText(kTotalSize, QString::number(mins) + m80); });
        if (m.prgSize) {
            m.prgSize->setMin(0);
            m.prgSize->setMax(83);
        }
        if (minutes > 80) {
            if (m.prgSize) m.prgSize->setValue(mins);
            if (m.setSizeBarColour) m.setSizeBarColour(255);
            label(m.lblDataSize, QStringLiteral("Data is to big (more then 80 min). Please remove some tracks."));
            if (m.setDataSizeBold) m.setDataSizeBold(true);
        } else {
            if (m.prgSize) m.prgSize->setValue(mins);
            label(m.lblDataSize, QStringLiteral("Data Size: ") + QString::number(n) + QStringLiteral(" files, ") +
                                     QString::number(mins) + m80);
        }
        copyMarked();
    } else {  // "MP3 CD Maker", "WMA CD Maker"
        const bool mp3 = key == QLatin1String("MP3 CD Maker");
        label(m.lblTitle, key);
        if (m.setCaption) m.setCaption(key);
        phrase();
        if (m.cboTargetFormat)
            m.cboTargetFormat->setText(mp3 ? QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)")
                                           : QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
        secsTotal();
        panels();
        if (m.txtCDName) m.txtCDName->setText(folderName);
        copyMarked();
    }

    // 7, 8. Shown modally with the CD drive poll off.
    if (!showWithoutCDPoll(step, tool, node)) return false;
    setBusy(false);
    return true;
}

// A tool shown modally with the CD drive poll off; the poll comes back for a CD node. False when
// the program ended while the tool was up, so the caller touches nothing more.
bool MainWindow::showWithoutCDPoll(platform::Steps& step, const commands::ToolWindow& tool, const cTreeViewNode* node) {
    setBusy(false);
    SetCDPoll(false);
    step([&] { tool.show(true); });
    if (m_unloaded) return false;
    if (node && ListsTree::IsCDNode(node->Key())) SetCDPoll(true);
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
    platform::Steps step;
    commands::ToolMembers m;
    step.assign(m, [&] { return tool.load(); });
    int32_t secs = 0;
    step.assign(secs, [&] { return int32_t(std::nearbyint(m_lists->GetTotalTime(true).toDouble())); });
    if (m.lblFilesToConvert) m.lblFilesToConvert->setCaption(QString::number(n) + QStringLiteral(" items to convert."));
    if (m.g_ltmrItemSecsTotal) *m.g_ltmrItemSecsTotal = secs;
    if (m.cStatusBar1) {
        step([&] { m.cStatusBar1->setPanelText(kTotalSize, QStringLiteral("Total Time: ") + mdlFunctions::SecondsToTime(secs)); });
        step([&] { m.cStatusBar1->setPanelText(kTotalTime, QStringLiteral("Total Size: ") + m_lists->GetTotalSize(true)); });
    }
    if (m.txtUndeForlder) m.txtUndeForlder->setText(mdlFunctions::SanitizeFileName(node->Text()));
    // The whole disc listing, each row with its own number and mark.
    if (m.cGrid1) step([&] { m_lists->CopyGridRows(*m.cGrid1, false); });
    // The drive choice, locked to the selected drive.
    if (m.cboDevices) {
        const QString drive = ListsTree::GetCDNameNode(node->Key());
        for (int32_t i = 0; i <= m.cboDevices->ListCount(); ++i)
            if (!drive.isEmpty() && m.cboDevices->ListItem(i).startsWith(drive)) m.cboDevices->setListIndex(i);
        m.cboDevices->setEnabled(false);
    }
    if (m.cmdOpenCD) m.cmdOpenCD->setEnabled(false);
    if (!showWithoutCDPoll(step, tool, node)) return false;
    setBusy(false);
    return true;
}

bool MainWindow::launchAnalyser(const commands::ToolWindow& tool) {
    platform::Steps step;
    cTreeViewNode* node = cTreeView1.SelectedItem();
    // 1.
    setBusy(true);
    commands::ToolMembers m;
    step.assign(m, [&] { return tool.load(); });
    g_bAbortedAudioEditor = false;
    QString file;
    step.assign(file, [&] { return cGrid1.Cell(cGrid1.SelectedRow(), cGrid1.ColumnIndex(QStringLiteral("COL_FILE"))).Text(); });
    QString wave = file;
    // 2. Anything but a wave is converted into the temporary wave first. The old one goes
    // beforehand, so that a failed or stopped conversion never leaves a stale file to open;
    // only a conversion that reports it is done opens the analyser.
    if (mdlFunctions::GetLastDotPart(file).toUpper() != QLatin1String("WAV")) {
        setBusy(true);
        wave = platform::system::programFolder() + QStringLiteral("/tmpeditor.wav");
        mdlFileSystem::DeleteFile(wave);
        const commands::ToolWindow* conversion = commands::FindTool(commands::kAnalyserConversion);
        int32_t result = 0;
        if (conversion) {
            commands::ToolMembers c;
            step.assign(c, [&] { return conversion->load(); });
            if (c.ConvertFile) step([&] { c.ConvertFile(file, wave); });
            setBusy(false);
            step.assign(result, [&] { return conversion->show(true); });
            if (m_unloaded) return false;
        }
        g_bAbortedAudioEditor = result != commands::kConversionDone;
    }
    // 4.
    if (!g_bAbortedAudioEditor) {
        if (m.txtWavFile) m.txtWavFile->setText(wave);
        if (m.OpenFile) step([&] { m.OpenFile(wave); });
        if (m.setCaption)
            step([&] { m.setCaption(cGrid1.Cell(cGrid1.SelectedRow(), cGrid1.ColumnIndex(QStringLiteral("Item Name"))).Text()); });
        if (!showWithoutCDPoll(step, tool, node)) return false;
    }
    // 5.
    setBusy(false);
    return true;
}

bool MainWindow::launchSimple(const QString& key, const commands::ToolWindow& tool) {
    platform::Steps step;
    const cTreeViewNode* node = cTreeView1.SelectedItem();
    if (key == QLatin1String("Audio CD Duplicator")) {
        SetCDPoll(false);
        setBusy(true);
        step([&] { tool.load(); });
        step([&] { tool.show(true); });
        if (m_unloaded) return false;
        setBusy(false);
        if (node && ListsTree::IsCDNode(node->Key())) SetCDPoll(true);
        return true;
    }
    if (key == QLatin1String("Audio Recorder")) {
        setBusy(true);
        step([&] { tool.load(); });
        setBusy(false);
        step([&] { tool.show(true); });
        return !m_unloaded;
    }
    if (key == QLatin1String("Text To Speech")) {
        setBusy(true);
        step([&] { tool.load(); });
        step([&] { tool.show(true); });
        if (m_unloaded) return false;
        setBusy(false);
        return true;
    }
    // "MP3 Tags Editor": modeless; the command goes on at once.
    leaveTopmost();
    setBusy(true);
    step([&] { tool.load(); });
    setBusy(false);
    step([&] { tool.show(false); });
    return !m_unloaded;
}
