// Opening the tools: the checks, the hand-over, the job grid, the CD drive poll; the tray; the
// window's size and its unload, also from inside a modal window.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "controls/gui/TreeModel.h"
#include "controls/gui/widgets/cSysTray.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ListsTree.h"
#include "main/settings/widgets/frmOptions.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimer>

using namespace platform::ui;
using controls::gui::cTreeViewNode;

namespace {

const QString kSelectList = QStringLiteral("Select the Items List.") + QString(40, u' ');
QString marks(const char* verb) { return QStringLiteral("Mark the items to %1.").arg(QLatin1String(verb)) + QString(29, u' '); }

class Launch : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Every tool on, so that each has its menu item.
        for (int32_t* f : {&lAppIncConverter, &lAppIncJoin, &lAppIncSplit, &lAppIncMicRec, &lAppIncEditor, &lAppIncAudioBurner,
                           &lAppIncCDRipper, &lAppIncTagsEditor, &lAppIncMP3Burner, &lAppIncWMABurner, &lAppIncACMConverter,
                           &lAppIncTTS, &lAppIncCDDuplicator})
            *f = 1;
        load();
        list = g_frmMain->cTreeView1->SelectedItem();
        ASSERT_NE(list, nullptr);
        commands::Register("Add Files", [this] {
            ++adds;
            return true;
        });
    }
    void tool(const QString& key) { commands::RegisterTool(key, fake.window()); }
    QStringList prompts() const {
        QStringList out;
        for (const auto& r : boxes.requests()) out << r.prompt;
        return out;
    }
    // An "Audio CDs" root with one drive, its disc listed in the grid.
    cTreeViewNode* cdDrive() {
        auto& tree = *g_frmMain->cTreeView1;
        const QString key = QStringLiteral("##MAINCDSAudio CDs");
        cTreeViewNode* root = tree.Nodes().Exists(key) ? tree.Nodes().Item(key) : tree.Nodes().Add(nullptr, 0, key, "Audio CDs");
        cTreeViewNode* drive = root->Children().Add(root, 4, "##CDE: QEMU DVD", "E:");
        drive->setSelected(true);
        grid().Clear();
        return drive;
    }

    ScriptedMsgBox boxes;
    FakeTool fake;
    cTreeViewNode* list = nullptr;
    int adds = 0;
};

}  // namespace

TEST_F(Launch, ChecksComeFirstEachWithItsText) {
    for (const char* key : {"Audio Converter", "Audio Joiner", "Audio Splitter", "Audio CD Maker", "WMA CD Maker"}) tool(key);
    // A root selected: the first list under it opens instead.
    list->Parent()->setSelected(true);
    m->RunKey("Audio Converter");
    EXPECT_EQ(prompts(), QStringList{kSelectList});
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation | vbOKOnly);
    EXPECT_EQ(boxes.requests()[0].title, "Quillvox 1.2");
    waitLoaded();
    EXPECT_EQ(g_frmMain->cTreeView1->SelectedItem(), list);
    // An empty list asks for files and opens nothing.
    m->RunKey("Audio Converter");
    EXPECT_EQ(adds, 1);
    // No marks: each verb.
    addRow("a.mp3", 10, 100, false);
    const std::pair<const char*, const char*> verbs[] = {
        {"Audio Converter", "convert"}, {"Audio Joiner", "join"}, {"Audio Splitter", "split"}, {"Audio CD Maker", "burn"}, {"WMA CD Maker", "burn"}};
    for (const auto& [key, verb] : verbs) {
        m->RunKey(key);
        EXPECT_EQ(prompts().last(), marks(verb)) << key;
    }
    // The joiner needs two.
    grid().Cell(1, 1).setIconIndex(1);
    m->RunKey("Audio Joiner");
    EXPECT_EQ(prompts().last(), "Nothing to join." + QString(55, u' ') + "\r\n\r\n");
    EXPECT_EQ(fake.shownModal, 0);
    addRow("b.mp3", 20, 200, true);
    m->RunKey("Audio Joiner");
    EXPECT_EQ(fake.shownModal, 1);
    EXPECT_EQ(fake.lblFilesToConvert.Caption(), "2 items to join.");
}

TEST_F(Launch, TheConverterGetsTheMarkedRowsAndTheTotals) {
    tool("Audio Converter");
    tool("ACM Converter");
    list->setText("Talks: part/one");
    addRow("a.mp3", 3600, 1048576, true);
    addRow("b.wav", 90, 2048, false);
    addRow("c.ogg", 30, 1024, true);
    grid().setSelectedRow(2);
    m->RunKey("Audio Converter");
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(fake.shownModal, 1);
    EXPECT_EQ(fake.lblFilesToConvert.Caption(), "2 items to convert.");
    EXPECT_EQ(fake.g_ltmrItemSecsTotal, 3630);
    // The time in the panel keyed "Total Size", the size in the one keyed "Total Time".
    EXPECT_EQ(fake.cStatusBar1.PanelText("Total Size"), "Total Time: " + mdlFunctions::SecondsToTime(3630));
    EXPECT_EQ(fake.cStatusBar1.PanelText("Total Time"), "Total Size: " + ItemsGrid::GetTotalSize(grid(), true));
    EXPECT_EQ(fake.txtUndeForlder.Text(), mdlFunctions::SanitizeFileName("Talks: part/one"));
    EXPECT_NE(fake.txtUndeForlder.Text(), "Talks: part/one");
    ASSERT_EQ(fake.cGrid1.Rows(), 2);
    EXPECT_EQ(fake.cGrid1.Cell(2, fake.cGrid1.ColumnIndex("Item Name")).Text(), "c.ogg");
    // The poll is off while the tool shows, and stays off for a list.
    EXPECT_FALSE(fake.pollWhileShown);
    EXPECT_FALSE(m->CDPoll());

    // The ACM converter offers every item, marked or not, sorted, the selected one chosen.
    FakeTool acm;
    commands::RegisterTool("ACM Converter", acm.window());
    m->RunKey("ACM Converter");
    EXPECT_EQ(acm.cboBestAccordItem.List(), (QStringList{"/music/a.mp3", "/music/b.wav", "/music/c.ogg", "All ACM Codecs"}));
    EXPECT_EQ(acm.cboBestAccordItem.Text(), "/music/b.wav");
    EXPECT_EQ(acm.g_ltmrItemSecsTotal, 3630);
}

TEST_F(Launch, TheSplitterCutsTheSelectedRow) {
    tool("Audio Splitter");
    addRow("one.mp3", 60, 1000, false);
    addRow("two.mp3", 125, 1536, false);
    addRow("three.mp3", 10, 10, true);
    addRow("four.mp3", 10, 10, true);
    grid().setSelectedRow(2);
    m->RunKey("Audio Splitter");
    EXPECT_EQ(fake.lblFilesToConvert.Caption(), "Split: two.mp3");
    EXPECT_EQ(fake.g_sFileToSplit, "/music/two.mp3");
    EXPECT_EQ(fake.cStatusBar1.PanelText("Total Size"), "Total Time: " + ItemsGrid::DurationText(125));
    EXPECT_EQ(fake.cStatusBar1.PanelText("Total Time"), QStringLiteral("Total Size: 1.50 KB"));
    ASSERT_EQ(fake.cGrid1.Rows(), 1);
    EXPECT_EQ(fake.cGrid1.Cell(1, fake.cGrid1.ColumnIndex("Item Name")).Text(), "two.mp3");
}

TEST_F(Launch, TheCDMakerGaugeAt4800And4801And5430Seconds) {
    tool("Audio CD Maker");
    const struct {
        int32_t secs;
        int32_t minutes;
        bool tooBig;
    } cases[] = {{4800, 80, false}, {4801, 80, true}, {5430, 90, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secs);
        FakeTool maker;
        commands::RegisterTool("Audio CD Maker", maker.window());
        grid().Clear();
        addRow("a.wav", c.secs - 1, 10, true);
        addRow("b.wav", 1, 10, true);
        m->RunKey("Audio CD Maker");
        EXPECT_EQ(maker.lblFilesToConvert.Caption(), QStringLiteral("2 items to burn (%1 minutes).").arg(c.minutes));
        EXPECT_EQ(maker.cStatusBar1.PanelText("Total Size"), QStringLiteral("%1 Min / 80 Min.").arg(c.minutes));
        EXPECT_EQ(maker.cStatusBar1.PanelText("Total Time"), "");
        EXPECT_EQ(maker.prgSize.Max(), 83);
        EXPECT_EQ(maker.prgSize.Value(), c.minutes);
        EXPECT_EQ(maker.bold, c.tooBig);
        EXPECT_EQ(maker.barColour, c.tooBig ? 255 : 0);
        EXPECT_EQ(maker.lblDataSize.Caption(),
                  c.tooBig ? QStringLiteral("Data is to big (more then 80 min). Please remove some tracks.")
                           : QStringLiteral("Data Size: 2 files, 80 Min / 80 Min."));
        EXPECT_EQ(maker.shownModal, 1);
    }
}

TEST_F(Launch, TheDataCDMakerAndTheRipper) {
    tool("WMA CD Maker");
    addRow("a.wma", 100, 10, true);
    m->RunKey("WMA CD Maker");
    EXPECT_EQ(fake.lblTitle.Caption(), "WMA CD Maker");
    EXPECT_EQ(fake.caption, "WMA CD Maker");
    EXPECT_EQ(fake.cboTargetFormat.Text(), "WMA - Windows Media Audio files (*.wma)");
    EXPECT_EQ(fake.txtCDName.Text(), mdlFunctions::SanitizeFileName("New Items List 1"));
    EXPECT_EQ(fake.lblFilesToConvert.Caption(), "1 items to burn.");

    FakeTool ripper;
    ripper.cboDevices.setList({"D: Writer", "E: QEMU DVD"});
    commands::RegisterTool("Audio CD Ripper", ripper.window());
    m->RunKey("Audio CD Ripper");
    EXPECT_EQ(prompts().last(), "Select the the Audio CD device to rip from." + QString(40, u' '));
    cTreeViewNode* drive = cdDrive();
    m->RunKey("Audio CD Ripper");  // an empty disc listing is not refused for rows, but for marks
    EXPECT_EQ(prompts().last(), marks("rip"));
    addRow("Track 1", 100, 10, false);
    addRow("Track 2", 200, 10, true);
    m->SetCDPoll(true);
    m->RunKey("Audio CD Ripper");
    EXPECT_EQ(ripper.shownModal, 1);
    ASSERT_EQ(ripper.cGrid1.Rows(), 2);  // every row, with its mark
    EXPECT_EQ(ripper.cGrid1.cellData(2, 1).icon, 1);
    EXPECT_EQ(ripper.cGrid1.cellData(1, 1).icon, 0);
    EXPECT_EQ(ripper.cboDevices.ListIndex(), 1);
    EXPECT_FALSE(ripper.cboDevices.Enabled());
    EXPECT_FALSE(ripper.cmdOpenCD.Enabled());
    EXPECT_EQ(ripper.txtUndeForlder.Text(), "E-");
    // Off while shown, on again for a drive.
    EXPECT_FALSE(ripper.pollWhileShown);
    EXPECT_TRUE(m->CDPoll());
    EXPECT_EQ(g_frmMain->cTreeView1->SelectedItem(), drive);
}

TEST_F(Launch, TheAnalyserOpensWavesAndConvertsTheRest) {
    tool("Audio Analyser");
    FakeTool conversion;
    commands::RegisterTool(commands::kAnalyserConversion, conversion.window());
    const QString temp = qvtest::homeDir() + "/tmpeditor.wav";
    addRow("a.WaV", 10, 10, false, "/music/a.WaV");
    m->RunKey("Audio Analyser");
    EXPECT_EQ(prompts().last(), "Mark the item to edit." + QString(29, u' '));
    grid().Cell(1, 1).setIconIndex(1);
    m->RunKey("Audio Analyser");
    EXPECT_EQ(fake.opened, QStringList{"/music/a.WaV"});
    EXPECT_EQ(fake.txtWavFile.Text(), "/music/a.WaV");
    EXPECT_EQ(fake.caption, "a.WaV");
    EXPECT_TRUE(conversion.converted.isEmpty());

    // An MP3 is converted first; a stale wave from before never reaches the analyser.
    addRow("b.mp3", 10, 10, true);
    grid().setSelectedRow(2);
    conversion.whileShown = [&] { EXPECT_FALSE(QFile::exists(temp)); };
    for (const int32_t result : {0, 2, commands::kConversionDone}) {
        SCOPED_TRACE(result);
        fake.opened.clear();
        conversion.converted.clear();
        conversion.result = result;
        ASSERT_TRUE(qvtest::writeFile(temp, "stale"));
        m->RunKey("Audio Analyser");
        EXPECT_EQ(conversion.converted, (QStringList{"/music/b.mp3", temp}));
        EXPECT_EQ(m->g_bAbortedAudioEditor, result != commands::kConversionDone);
        EXPECT_EQ(fake.opened, result == commands::kConversionDone ? QStringList{temp} : QStringList{});
    }
}

TEST_F(Launch, ToolsWithoutAListAndTheModelessTagsEditor) {
    for (const char* key : {"Text To Speech", "Audio Recorder", "MP3 Tags Editor", "Audio CD Duplicator"}) tool(key);
    list->Parent()->setSelected(true);  // they need no list
    m->RunKey("Text To Speech");
    m->RunKey("Audio Recorder");
    m->RunKey("Audio CD Duplicator");
    EXPECT_EQ(fake.shownModal, 3);
    m->RunKey("MP3 Tags Editor");
    EXPECT_EQ(fake.shownModeless, 1);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(Launch, TheTrayShowsAndHidesTheWindow) {
    frmMain::s_trayAvailable = true;
    frmMain* f = g_frmMain.get();
    m->Show();
    const auto rcOpen = [&] { return menu().Caption(index("RC Open")); };
    const auto state = [&] {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(f->isVisible() ? "shown" : "hidden", f->isMinimized() ? "min" : "normal", m->m_bInSysTray ? "tray" : "-", rcOpen());
    };
    EXPECT_EQ(state(), "shown normal - Hide");
    m->cSysTray1_TrayClick(1);
    EXPECT_EQ(state(), "hidden min tray Show");
    m->cSysTray1_TrayClick(1);
    EXPECT_EQ(state(), "shown normal - Hide");
    m->RunKey("Minimize");
    EXPECT_EQ(state(), "shown min - Hide");
    m->cSysTray1_TrayClick(1);
    EXPECT_EQ(state(), "hidden min tray Show");
    m->RunKey("RC Open");
    EXPECT_EQ(state(), "shown normal - Hide");
    m->RunKey("GoSysTray");
    EXPECT_EQ(state(), "hidden min tray Show");
    m->cSysTray1_TrayClick(1);

    // The right click pops the tray menu at the pointer.
    QCursor::setPos(f->mapToGlobal(QPoint(200, 150)));
    QStringList seen;
    QPoint at;
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : popup->actions()) seen << a->text();
            at = popup->pos();
            popup->close();
        }
    });
    m->cSysTray1_TrayClick(2);
    EXPECT_EQ(seen, (QStringList{"Exit" + QString(22, u' '), "", "Hide"}));
    EXPECT_LE((at - QCursor::pos()).manhattanLength(), 2);

    // Without a tray the window is only minimised.
    frmMain::s_trayAvailable = false;
    m->RunKey("GoSysTray");
    EXPECT_EQ(state(), "shown min - Hide");
}

TEST_F(Launch, ExitDuringAModalWindowClosesEverythingAndTheCommandTouchesNothing) {
    tool("Text To Speech");
    QPointer<QDialog> dialog;
    fake.whileShown = [&] {
        // A loaded window of the program, as a tool window is.
        dialog = new QDialog;
        QDialog* d = dialog;
        FormRegistry::add(d, [d] { return UnloadWindow(d); });
        QTimer::singleShot(50, [] { mainWindowServices().RunCommand("RC Exit"); });
        dialog->exec();
    };
    QPointer<frmMain> f = g_frmMain.get();
    m->RunKey("Text To Speech");
    // The window unloaded inside the tool's modal loop and is gone once the command returned.
    EXPECT_FALSE(g_frmMain.IsLoaded());
    EXPECT_EQ(installedMainWindowServices(), nullptr);
    EXPECT_TRUE(g_bAppExiting);
    ASSERT_FALSE(f.isNull());  // still there while the command's stack unwinds
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(dialog.isNull());
}
