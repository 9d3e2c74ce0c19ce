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
    EXPECT_TRUE(fake.jobs.isEmpty());
    addRow("b.mp3", 20, 200, true);
    m->RunKey("Audio Joiner");
    ASSERT_EQ(fake.jobs.size(), 1);
    EXPECT_EQ(fake.job().handOverText, "2 items to join.");
}

// Each list tool is opened once, on a job that carries the launch's texts as they are shown.
TEST_F(Launch, TheLaunchTextsReachEachToolInItsJob) {
    list->setText("Talks: part/one");
    addRow("a.mp3", 3600, 1048576, true);
    addRow("b.wav", 90, 2048, false);
    addRow("c.ogg", 30, 1024, true);
    grid().setSelectedRow(2);
    const QString time = "Total Time: " + mdlFunctions::SecondsToTime(3630);
    const QString size = "Total Size: " + ItemsGrid::GetTotalSize(grid(), true);
    const QStringList marked{"a.mp3", "c.ogg"};
    const struct {
        const char* key;
        QString handOver, firstPanel, secondPanel;
        QStringList rows;
    } cases[] = {
        {"Audio Converter", "2 items to convert.", time, size, marked},
        {"ACM Converter", "2 items to convert.", time, size, marked},
        {"Audio Joiner", "2 items to join.", time, size, marked},
        // The marks only gate the splitter: it gets the selected row, its own time and size.
        {"Audio Splitter", "Split: b.wav", "Total Time: " + ItemsGrid::DurationText(90), "Total Size: 2.00 KB", {"b.wav"}},
        // The audio CD maker makes its own hand-over line from the totals.
        {"Audio CD Maker", "", time, size, marked},
        {"MP3 CD Maker", "2 items to burn.", time, size, marked},
        {"WMA CD Maker", "2 items to burn.", time, size, marked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FakeTool t;
        commands::RegisterTool(c.key, t.window());
        m->RunKey(c.key);
        ASSERT_EQ(t.jobs.size(), 1);
        const commands::ToolJob& job = t.job();
        EXPECT_EQ(job.key, c.key);
        EXPECT_EQ(job.handOverText, c.handOver);
        EXPECT_EQ(job.totalTimeText, c.firstPanel);
        EXPECT_EQ(job.totalSizeText, c.secondPanel);
        EXPECT_EQ(job.title, "");
        EXPECT_EQ(job.targetFormat, "");
        QStringList names;
        for (const commands::ItemRecord& r : job.rows) names << r.cell("Item Name");
        EXPECT_EQ(names, c.rows);
        EXPECT_EQ(job.listName, "Talks: part/one");
        EXPECT_EQ(job.subFolder, mdlFunctions::SanitizeFileName("Talks: part/one"));
        EXPECT_NE(job.subFolder, "Talks: part/one");
        EXPECT_EQ(job.markedCount, 2);
        EXPECT_EQ(job.totalSeconds, 3630);
        EXPECT_EQ(job.totalBytes, 1048576 + 1024);
        // The ACM converter offers every item of the list, the selected one chosen.
        EXPECT_EQ(job.listFiles, (QStringList{"/music/a.mp3", "/music/b.wav", "/music/c.ogg"}));
        EXPECT_EQ(job.selectedFile, "/music/b.wav");
        EXPECT_EQ(job.drive, "");
        // The poll is off while the tool shows, and stays off for a list.
        EXPECT_FALSE(t.pollWhileShown);
        EXPECT_FALSE(m->CDPoll());
    }
    EXPECT_TRUE(prompts().isEmpty());
}

// A tool's job grid made from the records holds what a copy of the marked rows held.
TEST_F(Launch, TheRecordsMakeTheJobGridACopyOfTheRowsWouldMake) {
    tool("Audio Converter");
    addRow("a.mp3", 3600, 1048576, true);
    addRow("b.wav", 90, 2048, false);
    addRow("c.ogg", 30, 1024, true);
    m->RunKey("Audio Converter");
    ASSERT_EQ(fake.jobs.size(), 1);
    controls::gui::GridModel filled, copied;
    ItemsGrid::SetupItemsGrid(filled);
    ItemsGrid::SetupItemsGrid(copied);
    EXPECT_EQ(ItemsGrid::FillJobGrid(filled, fake.job().rows, false), 2);
    ASSERT_EQ(ItemsGrid::CopyGridRows(grid(), copied, true), 2);
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= copied.Columns(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            EXPECT_EQ(filled.cellData(r, c).value.toString(), copied.cellData(r, c).value.toString());
            EXPECT_EQ(filled.cellData(r, c).icon, copied.cellData(r, c).icon);
        }
}

// The audio CD maker gets the totals its gauge is made from, and opens whatever their length.
TEST_F(Launch, TheCDMakerOpensOnItsTotalsAt4800And4801And5430Seconds) {
    for (const int32_t secs : {4800, 4801, 5430}) {
        SCOPED_TRACE(secs);
        FakeTool maker;
        commands::RegisterTool("Audio CD Maker", maker.window());
        grid().Clear();
        addRow("a.wav", secs - 1, 10, true);
        addRow("b.wav", 1, 10, true);
        m->RunKey("Audio CD Maker");
        ASSERT_EQ(maker.jobs.size(), 1);
        EXPECT_EQ(maker.job().totalSeconds, secs);
        EXPECT_EQ(maker.job().markedCount, 2);
    }
}

TEST_F(Launch, TheDataCDMakerAndTheRipper) {
    tool("WMA CD Maker");
    addRow("a.wma", 100, 10, true);
    m->RunKey("WMA CD Maker");
    ASSERT_EQ(fake.jobs.size(), 1);
    EXPECT_EQ(fake.job().subFolder, mdlFunctions::SanitizeFileName("New Items List 1"));

    FakeTool ripper;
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
    ASSERT_EQ(ripper.jobs.size(), 1);
    const commands::ToolJob& job = ripper.job();
    // Every row, each with its mark; the drive that the window's drive choice locks to.
    ASSERT_EQ(job.rows.size(), 2);
    EXPECT_FALSE(job.rows[0].marked);
    EXPECT_TRUE(job.rows[1].marked);
    EXPECT_EQ(job.drive, "E:");
    EXPECT_EQ(job.handOverText, "1 items to convert.");
    EXPECT_EQ(job.totalTimeText, "Total Time: " + mdlFunctions::SecondsToTime(200));
    EXPECT_EQ(job.subFolder, "E-");
    controls::gui::GridModel jobGrid;
    ItemsGrid::SetupItemsGrid(jobGrid);
    ItemsGrid::FillJobGrid(jobGrid, job.rows, true);
    EXPECT_EQ(jobGrid.cellData(1, 1).icon, 0);
    EXPECT_EQ(jobGrid.cellData(2, 1).icon, 1);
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
    ASSERT_EQ(fake.jobs.size(), 1);
    EXPECT_EQ(fake.job().waveFile, "/music/a.WaV");
    EXPECT_EQ(fake.job().title, "a.WaV");
    EXPECT_TRUE(conversion.jobs.isEmpty());

    // An MP3 is converted first into a plain wave; a stale wave from before never reaches the
    // analyser, and only a conversion that was done opens it.
    addRow("b.mp3", 10, 10, true);
    grid().setSelectedRow(2);
    conversion.whileShown = [&] { EXPECT_FALSE(QFile::exists(temp)); };
    for (const commands::ToolOutcome& outcome :
         {commands::ToolOutcome::aborted(), commands::ToolOutcome::error("Failed(1)"), commands::ToolOutcome::done()}) {
        SCOPED_TRACE(int(outcome.result));
        fake.jobs.clear();
        conversion.jobs.clear();
        conversion.outcome = outcome;
        ASSERT_TRUE(qvtest::writeFile(temp, "stale"));
        m->RunKey("Audio Analyser");
        ASSERT_EQ(conversion.jobs.size(), 1);
        EXPECT_EQ(conversion.job().selectedFile, "/music/b.mp3");
        EXPECT_EQ(conversion.job().destFile, temp);
        EXPECT_TRUE(conversion.job().plainWave);
        if (!outcome.isDone()) {
            EXPECT_TRUE(fake.jobs.isEmpty());
            continue;
        }
        ASSERT_EQ(fake.jobs.size(), 1);
        EXPECT_EQ(fake.job().waveFile, temp);
        EXPECT_EQ(fake.job().title, "b.mp3");
    }
}

TEST_F(Launch, ToolsWithoutAListOpenOnTheirKeyAlone) {
    for (const char* key : {"Text To Speech", "Audio Recorder", "MP3 Tags Editor", "Audio CD Duplicator"}) tool(key);
    list->Parent()->setSelected(true);  // they need no list
    for (const char* key : {"Text To Speech", "Audio Recorder", "MP3 Tags Editor", "Audio CD Duplicator"}) {
        m->RunKey(key);
        ASSERT_FALSE(fake.jobs.isEmpty());
        EXPECT_EQ(fake.job().key, key);
        EXPECT_TRUE(fake.job().rows.isEmpty());
    }
    EXPECT_EQ(fake.jobs.size(), 4);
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

// A later start's command line: the window comes forward from the tray or the task bar, active,
// and runs the switch as at start; "-st" leaves it as it is.
TEST_F(Launch, ACommandLineHandedOverBringsTheWindowForwardAndRunsItsSwitch) {
    frmMain::s_trayAvailable = true;
    frmMain* f = g_frmMain.get();
    m->Show();
    QWidget other;
    other.show();
    const auto state = [&] {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(f->isVisible() ? "shown" : "hidden", f->isMinimized() ? "min" : "normal", m->m_bInSysTray ? "tray" : "-",
                 menu().Caption(index("RC Open")));
    };
    const struct {
        const char* before;
        const char* line;
        const char* after;
        int adds;
    } cases[] = {
        {"GoSysTray", "", "shown normal - Hide", 0},
        {"GoSysTray", "-addfiles", "shown normal - Hide", 1},
        {"GoSysTray", "-st", "hidden min tray Show", 0},
        {"Minimize", "-ADDFILES", "shown normal - Hide", 1},
        {"Minimize", "-st", "shown min - Hide", 0},
        {"", "-addfiles x", "shown normal - Hide", 0},
        {"", "-st", "shown normal - Hide", 0},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1 then \"%2\"").arg(c.before, c.line);
        if (m->m_bInSysTray) m->RunKey("RC Open");
        f->showNormal();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000)) << name.toStdString();
        if (*c.before) m->RunKey(c.before);
        adds = 0;
        mainWindowServices().TakeCommandLine(QString::fromLatin1(c.line));
        EXPECT_EQ(state(), c.after) << name.toStdString();
        EXPECT_EQ(adds, c.adds) << name.toStdString();
        if (QString::fromLatin1(c.line) == "-st")
            EXPECT_EQ(QApplication::activeWindow(), &other) << name.toStdString();
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f; }, 5000)) << name.toStdString();
    }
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
