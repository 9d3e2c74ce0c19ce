// The main window as the program loads it: its menus, toolbars and panels, the dispatcher with
// its window commands, keys that await their handlers, the command line and the notes summary.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "controls/gui/ToolbarModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/gui/widgets/cCommandMenu.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cSysTray.h"
#include "controls/gui/widgets/cToolbar.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/mdlTransparent.h"
#include "main/mainwindow/MainMenus.h"
#include "main/core/RegistryRoutines.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Icons.h"

#include <QDir>
#include <QLabel>
#include <QMap>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

using namespace platform::ui;
using controls::gui::CommandMenuModel;
using controls::gui::ToolbarModel;

namespace {

// The items of a group as "caption|key|image" ("-" for a separator, its key only).
QStringList group(const CommandMenuModel& menu, const QString& key) {
    // Builds one string per child of the item found by `key`, in the order ChildrenOf gives, so
    // the expected lists below check the menu's order as well as its contents. A separator is
    // recognised by its caption "-" alone and reported only by its key, so its image never enters
    // the comparison.
    QStringList out;
    for (int32_t i : menu.ChildrenOf(menu.IndexForKey(key))) {
        const auto& it = menu.item(i);
        out << (it.caption == QLatin1String("-") ? QStringLiteral("-|") + it.key
                                                 : it.caption + u'|' + it.key + u'|' + QString::number(it.image));
    }
    return out;
}

// Toolbar buttons are indexed from 0 here, while menu items and status panels are indexed from 1
// in these tests. A separator becomes a bare "-". Any other button gives key, caption, tool tip,
// image and style, the last two as numbers.
QStringList buttons(const ToolbarModel& bar) {
    QStringList out;
    for (int32_t i = 0; i < bar.ButtonCount(); ++i) {
        const auto& b = bar.button(i);
        out << (b.style == controls::gui::tbsSeparator ? QStringLiteral("-")
                                                       : b.key + u'|' + b.caption + u'|' + b.toolTip + u'|' +
                                                             QString::number(b.image) + u'|' + QString::number(b.style));
    }
    return out;
}

// Sets the fourteen edition flags listed here to `on`. BuildMenus and the Build*Toolbar calls are
// made after it, so they read the new values.
void allFlags(int32_t on) {
    for (int32_t* f : {&lAppIncConverter, &lAppIncJoin, &lAppIncSplit, &lAppIncMicRec, &lAppIncEditor, &lAppIncAudioBurner,
                       &lAppIncCDRipper, &lAppIncTagsEditor, &lAppIncMP3Burner, &lAppIncWMABurner, &lAppIncACMConverter,
                       &lAppIncItemsList, &lAppIncTTS, &lAppIncCDDuplicator})
        *f = on;
}

// A program on PATH that writes its arguments, one a line, into `log`.
QString stubProgram(const QString& name, const QString& log) {
    // The stub goes in a "bin" folder under the scratch directory, made on first use.
    const QString bin = QDir(qvtest::scratchDir()).filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString path = bin + u'/' + name;
    // The script writes the log under a ".tmp" name and then renames it. A test polling
    // QFile::exists on the log therefore never reads a half-written file.
    qvtest::writeFile(path, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                .arg(log)
                                .toUtf8());
    // Without the owner-execute bit the shell could not run the script when the window starts it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Prepending the folder makes the stub win over any real program of the same name further
    // along PATH.
    qputenv("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    return path;
}

}  // namespace

TEST_F(MainWindowTest, MenusOfThisEditionAndWithEveryFlagOn) {
    CommandMenuModel menu;
    // The menu built for the edition flags as the fixture leaves them, with false as the second
    // argument.
    MainMenus::BuildMenus(menu, false);
    QStringList groups;
    // The top-level groups are the children of index 0. Hidden ones get "|hidden" appended, which
    // tells apart the two groups captioned "Options" (mnuOptionsTop shown, Options hidden).
    for (int32_t i : menu.ChildrenOf(0)) groups << menu.Caption(i) + u'|' + menu.ItemKey(i) + (menu.ItemVisible(i) ? "" : "|hidden");
    EXPECT_EQ(groups, (QStringList{"File|mnuFileTop", "Edit|mnuEditTop", "Tools|Tools", "Options|mnuOptionsTop", "Mode|Mode",
                                   "Options|Options|hidden", "Help|Help|hidden", "mnuSysTry|mnuSysTry|hidden",
                                   "Player|Player|hidden", "mnuProjects|mnuProjects|hidden",
                                   "mnuFilesList|mnuFilesList|hidden", "mnuAdd|mnuAdd|hidden"}));
    // The Tools group in this edition. The separators, all keyed mnuFile(4), are listed even where
    // two come in a row.
    EXPECT_EQ(group(menu, "Tools"),
              (QStringList{"-|mnuFile(4)", "Audio Converter|Audio Converter|60", "-|mnuFile(4)", "Audio Analyser|Audio Analyser|62",
                           "Audio Recorder|Audio Recorder|70", "-|mnuFile(4)", "WMA CD Maker|WMA CD Maker|72", "-|mnuFile(4)",
                           "-|mnuFile(4)", "Text To Speech|Text To Speech|82", "-|mnuFile(4)", "Master Volume|Master Volume|79",
                           "-|mnuFile(4)", "Notes|Notes|8"}));
    EXPECT_EQ(group(menu, "Options"), (QStringList{"General                     |General|9", "-|Options Line1", "Events|Events|10",
                                                   "View|View|11", "-|Options Line2", "ID3 Tags|ID3 Tags|18", "-|Options Line2",
                                                   "Advanced|Advanced|59"}));
    EXPECT_EQ(group(menu, "Help"), (QStringList{"Help Topics     |HelpTopic|12", "Support|Support|-1", "-|mnuFile(4)", "About|About|22"}));
    EXPECT_EQ(group(menu, "mnuSysTry"), (QStringList{"Exit                      |RC Exit|27", "-|st1", "Hide|RC Open|-1"}));
    EXPECT_EQ(group(menu, "Mode"), (QStringList{"Transparent|Transparent|11", "On Top|On Top|53", "-|mnuFile(4)", "Minimize|Minimize|76",
                                                "Go to SysTray|GoSysTray|77", "-|mnuFile(4)", "Exit|Exit|78"}));
    // The file list offers "Audio Analyser" but no FreeDB item unless every flag is on (see
    // further down).
    const QStringList files = group(menu, "mnuFilesList");
    EXPECT_TRUE(files.contains("Audio Analyser|Audio Analyser|62"));
    EXPECT_FALSE(files.join(u',').contains("FreeDB"));
    EXPECT_EQ(files.first(), "Mark/Unmark All|MarkUnmark All|74");
    // The first item keyed "Exit" is the File menu's.
    EXPECT_EQ(menu.ItemParent(menu.IndexForKey("Exit")), menu.IndexForKey("mnuFileTop"));
    // Right after building, no item from 1 to Count is disabled or checked.
    for (int32_t i = 1; i <= menu.Count(); ++i) {
        EXPECT_TRUE(menu.ItemEnabled(i));
        EXPECT_FALSE(menu.Checked(i));
    }

    // With every flag on and true as the second argument, MenuStyle becomes 1. Tools grows to 24
    // entries. The file list ends with separator st1 and FreeDB at positions 16 and 17, so it has
    // 18 entries.
    allFlags(1);
    CommandMenuModel every;
    MainMenus::BuildMenus(every, true);
    EXPECT_EQ(every.MenuStyle, 1);
    EXPECT_EQ(group(every, "Tools").size(), 24);
    EXPECT_EQ(group(every, "mnuFilesList").mid(16), (QStringList{"-|st1", "FreeDB|FreeDB|22"}));
    // The separator before the CD items follows the CD maker and ripper alone.
    allFlags(0);
    // Only the duplicator flag is on. Tools then opens with the duplicator and one separator, and
    // no other CD separator comes before it.
    lAppIncCDDuplicator = 1;
    CommandMenuModel duplicator;
    MainMenus::BuildMenus(duplicator, false);
    EXPECT_EQ(group(duplicator, "Tools").mid(0, 2), (QStringList{"Audio CD Duplicator|Audio CD Duplicator|83", "-|mnuFile(4)"}));
}

TEST_F(MainWindowTest, ToolbarsAndPanelsAsTheEditionBuildsThem) {
    frmMain* f = load();
    // The recorder toolbar of the loaded window: Play is padded with blanks in its caption, and
    // Play and Tools have style 8 while Pause has style 2.
    EXPECT_EQ(buttons(*f->tlbrRecorder),
              (QStringList{"Play|   Play   |Play|13|8", "-", "Pause|Pause|Pause|16|2", "-", "Stop|Stop|Stop|14|0", "-",
                           "Text To Speech|TTS|Text To Speech|28|0", "-", "Tools|Tools|Tools|10|8", "-"}));
    // The main toolbar uses different image numbers for Tools (19) and Text To Speech (82) than
    // the recorder bar (10 and 28).
    EXPECT_EQ(buttons(*f->tlbrTop),
              (QStringList{"Add|  Add File(s)  |Add Files(s) to The Items List|2|0", "-", "Items List|Items List|Items List|39|8", "-",
                           "Text To Speech|TTS|Text To Speech|82|0", "Tools|Tools|Tools|19|8", "-", "Options|Options|Options|9|8", "-",
                           "Mode|Mode|Modes|45|8", "Help|Help|Help|12|8"}));
    // The items-list toolbar buttons have empty captions and show only a picture and a tool tip.
    EXPECT_EQ(buttons(*f->tlbrProjects),
              (QStringList{"New Items List||New Items List|48|0", "Rename Items List||Rename Items List|49|0",
                           "Remove Items List||Remove Items List|50|0", "-", "Items List Properties||Items List Properties|51|0"}));
    const QStringList list = buttons(*f->tlbrList);
    EXPECT_EQ(list.first(), "Add Files||Add File(s)|2|0");
    EXPECT_EQ(list.last(), "Clear the List||Remove All|27|0");
    // Sixteen entries in all, separators included, running from "Add Files" to "Clear the List".
    EXPECT_EQ(list.size(), 16);

    const controls::gui::cStatusBar& bar = *f->cStatusBar1;
    // ASSERT rather than EXPECT, so the loop below never asks for a panel that is not there.
    ASSERT_EQ(bar.PanelCount(), 4);
    QStringList panels;
    for (int32_t i = 1; i <= 4; ++i) {
        const auto& p = bar.panel(i);
        panels << p.key + u'|' + p.text + u'|' + p.toolTip + u'|' + QString::number(p.image) + u'|' + QString::number(p.minWidth);
    }
    // The status panels in their order, as key|text|toolTip|image|minWidth. The Items List
    // Properties panel starts at zero items and zero time and has image -1.
    EXPECT_EQ(panels, (QStringList{"Main|Ready.||47|120", "Items List Properties|0 Items, 0 KB, 00:00:00||-1|180", "Notes|Notes [ Empty ]|Notes|8|250",
                                   "Master Volume|Master Volume||79|64"}));
    // No toolbar picture in this edition: no background file.
    EXPECT_FALSE(QFile::exists(qvtest::homeDir() + "/tbbg.bmp"));
    // The tray's picture is installed with the resources and reads as an icon.
    const QImage icon(QV_SOURCE_DIR "/resources/SysIcon/systrayicon.ico");
    // QImage reads the .ico through Qt's image format plugins, so a non-null image means the file
    // is readable as an icon.
    EXPECT_FALSE(icon.isNull());
    // The window title and the title label carry the same text.
    EXPECT_EQ(f->windowTitle(), "Quillvox 1.2");
    EXPECT_EQ(f->lblTitle->text(), "Quillvox 1.2");
}

// Every picture that a menu, a toolbar, a status panel or the Options tree shows says its command:
// none is the page picture given to numbers nothing uses, and the player's buttons are solid.
TEST_F(MainWindowTest, EveryPictureShownIsThatOfItsCommand) {
    // Renders each icon at 16×16 in ARGB32, so two pictures compare pixel by pixel whatever their
    // source format.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    const QList<QIcon> menuIcons = ImageListIcons("imgMenu");
    const QList<QIcon> general = ImageListIcons("imgGeneral");
    // Number 13 of imgMenu is used nowhere: it has the page picture.
    const QImage page = image(menuIcons.value(13));

    // Every flag is on, so each menu item that can exist adds its image number.
    allFlags(1);
    CommandMenuModel menu;
    MainMenus::BuildMenus(menu, false);
    QMap<int32_t, QString> used;
    // Keyed by image number, so a picture used by several commands is checked once. The value
    // keeps the last key seen, for the failure message. Items with a negative image are skipped.
    for (int32_t i = 1; i <= menu.Count(); ++i)
        if (menu.item(i).image >= 0) used.insert(menu.item(i).image, menu.ItemKey(i));
    ToolbarModel top, lists, grid, player;
    MainMenus::BuildMainToolbar(top);
    MainMenus::BuildListsToolbar(lists);
    MainMenus::BuildGridToolbar(grid);
    for (const ToolbarModel* bar : {&top, &lists, &grid})
        for (int32_t i = 0; i < bar->ButtonCount(); ++i)
            if (bar->button(i).image >= 0) used.insert(bar->button(i).image, bar->button(i).key);
    // The status panels, the Options tree, the lists tree and the Text To Speech buttons.
    for (const int32_t n : {47, 8, 79, 9, 10, 11, 6, 59, 17, 42, 43, 71, 25, 38, 84, 41, 2, 5}) used.insert(n, used.value(n, "other"));
    // Guards against a map so small that the loop below would prove little.
    ASSERT_GT(used.size(), 40);
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        EXPECT_NE(image(menuIcons.value(it.key())), page) << it.key() << " " << qPrintable(it.value());
    }

    // The player toolbar draws from imgGeneral rather than imgMenu, so its numbers are checked
    // against that list.
    MainMenus::BuildPlayerToolbar(player);
    for (int32_t i = 0; i < player.ButtonCount(); ++i) {
        if (player.button(i).image < 0) continue;
        EXPECT_NE(image(general.value(player.button(i).image)), page) << qPrintable(player.button(i).key);
    }
    // Play, Pause and Stop, on the player and on the recorder: solid colour at the picture's
    // heart, not a pale outline; three different pictures.
    QList<QImage> media;
    // Play, Pause and Stop are 13, 16 and 14 in imgGeneral, as the recorder toolbar above uses
    // them. These are followed by the MediaIcon pictures for Play, Stop and Record.
    for (const QIcon& icon : {general.value(13), general.value(16), general.value(14), MediaIcon(MediaButton::Play),
                              MediaIcon(MediaButton::Stop), MediaIcon(MediaButton::Record)}) {
        const QImage shown = image(icon);
        // On a 16×16 picture this samples pixel (5, 8), three pixels left of centre. It must be
        // fully opaque and have HSV saturation above 100 of 255, which rules out grey or pale
        // outlines.
        const QColor heart = shown.pixelColor(shown.width() / 2 - 3, shown.height() / 2);
        EXPECT_EQ(heart.alpha(), 255);
        EXPECT_GT(heart.hsvSaturation(), 100);
        media << shown;
    }
    // The toolbar's Play, Pause and Stop differ from each other. Its Play and Stop match the
    // MediaIcon ones exactly.
    EXPECT_NE(media[0], media[1]);
    EXPECT_NE(media[1], media[2]);
    EXPECT_EQ(media[0], media[3]);
    EXPECT_EQ(media[2], media[4]);
}

TEST_F(MainWindowTest, WithoutItemsListsThereIsNoAddButton) {
    // With items lists off, the Add button is left out of both toolbars below.
    lAppIncItemsList = 0;
    ToolbarModel top, grid;
    MainMenus::BuildMainToolbar(top);
    MainMenus::BuildGridToolbar(grid);
    // The main toolbar then opens with "Items List", and the grid toolbar opens with "MarkUnmark
    // All".
    EXPECT_EQ(buttons(top).first(), "Items List|Items List|Items List|39|8");
    EXPECT_EQ(buttons(grid).first(), "MarkUnmark All||Mark/Unmark All|74|0");
    // The separator after the featured button follows the converter flag alone.
    lAppIncConverter = 0;
    ToolbarModel player;
    MainMenus::BuildPlayerToolbar(player);
    // With the converter flag off, positions 6 and 7 are Text To Speech and then Tools. The loaded
    // window's recorder bar above has a separator at position 7 between them.
    EXPECT_EQ(buttons(player).mid(6, 2), (QStringList{"Text To Speech|TTS|Text To Speech|28|0", "Tools|Tools|Tools|10|8"}));
}

TEST_F(MainWindowTest, KeysAwaitTheirHandlersDisabledAndRegisteringEnablesThem) {
    frmMain* f = load();
    // The index of the menu item keyed "Save As", reused after each change of its handler.
    const int32_t saveAs = index("Save As");
    // The lists carry "Save As" out; without their handler the key awaits one.
    EXPECT_TRUE(menu().ItemEnabled(saveAs));
    // Unregistering disables both the menu item and the list toolbar button that share the key.
    commands::Unregister("Save As");
    EXPECT_FALSE(menu().ItemEnabled(saveAs));
    EXPECT_FALSE(f->tlbrList->ButtonEnabled(QString("Save As")));
    // "Add" runs "Add Files", which the lists code carries out.
    EXPECT_TRUE(f->tlbrTop->ButtonEnabled(QString("Add")));
    // The player bar carries out the player's buttons.
    EXPECT_TRUE(f->tlbrRecorder->ButtonEnabled(QString("Play")));
    EXPECT_TRUE(menu().ItemEnabled(index("Notes")));
    EXPECT_TRUE(menu().ItemEnabled(index("Remove")));
    // The key then shows up among those awaiting a handler.
    EXPECT_TRUE(MainWindow::KeysAwaitingHandler().contains("Save As"));

    // Awaiting: the dispatch ends after stopping the player, without the closing refresh.
    g_frmMain->cGridInfo->CellDetails(1, 1, QStringLiteral("marker"));
    m->m_cMenu_Click(saveAs);
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 1);

    int runs = 0;
    // Registering re-enables the key at once. The handler's return value decides whether the
    // refresh follows.
    commands::Register("Save As", [&] {
        ++runs;
        return true;
    });
    EXPECT_TRUE(menu().ItemEnabled(saveAs));
    EXPECT_TRUE(f->tlbrList->ButtonEnabled(QString("Save As")));
    // A real mouse click on the button's face, so the toolbar's own click path reaches the
    // dispatcher.
    QTest::mouseClick(f->tlbrList->faceOf(f->tlbrList->ButtonIndex("Save As")), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 0);  // the closing refresh ran

    // A handler that ends early skips the refresh.
    commands::Register("Save As", [&] {
        ++runs;
        return false;
    });
    g_frmMain->cGridInfo->CellDetails(1, 1, QStringLiteral("marker"));
    // RunKey dispatches by key, with no menu index involved.
    m->RunKey("Save As");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 1);
    // A key without a command only refreshes; index 0 does nothing at all.
    m->RunKey("Remove");
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 0);
    g_frmMain->cGridInfo->CellDetails(1, 1, QStringLiteral("marker"));
    // Neither index 0 nor "Burn From List" clears the marker set on the line above.
    m->m_cMenu_Click(0);
    m->RunKey("Burn From List");
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 1);
    // The enabled state follows registration in both directions.
    commands::Unregister("Save As");
    EXPECT_FALSE(menu().ItemEnabled(saveAs));
}

TEST_F(MainWindowTest, WindowModesKeepTheirCheckMarks) {
    frmMain* f = load();
    // The modes are checked on a window that is shown and exposed.
    ASSERT_TRUE(qvtest::showExposed(f));
    m->RunKey("Transparent");
    EXPECT_TRUE(menu().Checked(index("Transparent")));
    EXPECT_TRUE(mdlTransparent::IsTranslucent(f));
    // Transparent mode sets the opacity to 90/255, about 0.353. The 0.002 tolerance allows for the
    // opacity being rounded.
    EXPECT_NEAR(f->windowOpacity(), 90 / 255.0, 0.002);
    // A second run toggles the mode off again, mark and all, and restores full opacity.
    m->RunKey("Transparent");
    EXPECT_FALSE(menu().Checked(index("Transparent")));
    EXPECT_FALSE(mdlTransparent::IsTranslucent(f));
    EXPECT_DOUBLE_EQ(f->windowOpacity(), 1.0);

    m->RunKey("On Top");
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(menu().Checked(index("On Top")));
    EXPECT_TRUE(f->isVisible());
    // "Notes" leaves topmost mode and keeps the mark.
    m->RunKey("Notes");
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(menu().Checked(index("On Top")));
    EXPECT_TRUE(g_frmNotes.IsLoaded());
    // A button of the grid toolbar turns the mode off, mark and all.
    m->RunKey("On Top");
    m->RunKey("On Top");
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Pressing MarkUnmark All on the grid toolbar clears the topmost flag and the mark together.
    m->tlbrList_ButtonClick(f->tlbrList->ButtonIndex("MarkUnmark All"));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(menu().Checked(index("On Top")));

    m->RunKey("Minimize");
    EXPECT_TRUE(f->isMinimized());
}

TEST_F(MainWindowTest, ProgramsStartWithTheirArgumentsWhole) {
    const QString volumeLog = qvtest::scratchDir() + "/volume.log";
    const QString openLog = qvtest::scratchDir() + "/open.log";
    stubProgram("pavucontrol", volumeLog);
    stubProgram("xdg-open", openLog);
    // A program folder with a blank in its name.
    const QString home = qvtest::scratchDir() + "/My Programs/Quillvox";
    QDir().mkpath(home);
    qputenv("QUILLVOX_HOME", home.toLocal8Bit());
    load();
    m->RunKey("Master Volume");
    // The programs start asynchronously, so the test waits up to five seconds for each log to
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(volumeLog); }, 5000));
    // An empty log means the volume control was started with no arguments.
    EXPECT_EQ(qvtest::readFile(volumeLog), "");
    m->RunKey("HelpTopic");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(openLog); }, 5000));
    // The stub writes one line per argument, so a single line holding the whole path means the
    // path was not split at its blank.
    EXPECT_EQ(QString::fromUtf8(qvtest::readFile(openLog)), home + "/Help.html\n");
    // Removing the log makes the next wait see only the Support run's output.
    QFile::remove(openLog);
    m->RunKey("Support");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(openLog); }, 5000));
    EXPECT_EQ(QString::fromUtf8(qvtest::readFile(openLog)), g_sSupportURL + "\n");
}

// "Master Volume" starts the first volume control the desktop has: PulseAudio's, PipeWire's, then
// a desktop's sound settings; where there is none, it says so.
TEST_F(MainWindowTest, MasterVolumeStartsTheFirstVolumeControlThereIs) {
    load();
    const struct {
        QStringList installed;
        QString started;  // the program and its arguments, as it was started
    } cases[] = {
        {{"gnome-control-center", "pwvucontrol", "pavucontrol"}, "pavucontrol"},
        {{"gnome-control-center", "pwvucontrol"}, "pwvucontrol"},
        {{"mate-volume-control", "gnome-control-center"}, "gnome-control-center sound"},
        {{"systemsettings"}, "systemsettings kcm_pulseaudio"},
        {{}, ""},
    };
    // PATH is saved here and restored after each case's RunKey.
    const QByteArray path = qgetenv("PATH");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(u',').toStdString());
        platform::ui::ScriptedMsgBox boxes;
        // Each case gets its own folder (mixers1, mixers2, …) and its own log, so nothing carries
        // over between cases.
        const QString bin = QDir(qvtest::scratchDir()).filePath(QStringLiteral("mixers%1").arg(++n));
        const QString log = bin + QStringLiteral(".log");
        QDir().mkpath(bin);
        for (const QString& program : c.installed) {
            ASSERT_TRUE(qvtest::writeFile(bin + u'/' + program,
                                          QStringLiteral("#!/bin/sh\necho %1 \"$@\" > '%2'\n").arg(program, log).toUtf8()));
            QFile::setPermissions(bin + u'/' + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Only these programs are there to be found.
        qputenv("PATH", bin.toLocal8Bit());
        m->RunKey("Master Volume");
        qputenv("PATH", path);
        // The empty case: one message box and no program started.
        if (c.started.isEmpty()) {
            ASSERT_EQ(boxes.requests().size(), 1);
            EXPECT_EQ(boxes.requests()[0].prompt,
                      "No volume control was found (pavucontrol, pwvucontrol or the desktop's sound settings).");
            EXPECT_FALSE(QFile::exists(log));
        } else {
            // Case one shows that pavucontrol is picked although listed last. The order of
            // preference is the code's own, not the order the programs were installed in.
            EXPECT_TRUE(QTest::qWaitFor([&] { return qvtest::readFile(log) == (c.started + u'\n').toUtf8(); }, 5000))
                << qvtest::readFile(log).toStdString();
            EXPECT_TRUE(boxes.requests().isEmpty());
        }
    }
}

TEST_F(MainWindowTest, CommandLineAndPanelClicks) {
    load();
    int adds = 0;
    commands::Register("Add Files", [&] {
        ++adds;
        return true;
    });
    // Only "-addfiles" on its own runs "Add Files", in either letter case. Trailing text, a "/"
    // prefix, another switch or an empty line run nothing.
    for (const auto& [line, expected] : std::initializer_list<std::pair<const char*, int>>{
             {"-addfiles", 1}, {"-ADDFILES", 1}, {"-addfiles x", 0}, {"/addfiles", 0}, {"-st", 0}, {"", 0}}) {
        adds = 0;
        m->CommandLine = QString::fromLatin1(line);
        m->ProcessCommandLine();
        EXPECT_EQ(adds, expected) << line;
    }

    // Clicking the Notes panel opens the notes window. It is closed again so the rest of the test
    // starts without it.
    m->cStatusBar1_PanelClick(g_frmMain->cStatusBar1->PanelIndex("Notes"));
    EXPECT_TRUE(g_frmNotes.IsLoaded());
    g_frmNotes.Unload();
    g_frmMain->cGridInfo->CellDetails(1, 1, QStringLiteral("marker"));
    // Clicking the Main panel leaves the marker row in place, so no refresh runs.
    m->cStatusBar1_PanelClick(g_frmMain->cStatusBar1->PanelIndex("Main"));
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 1);
    // Panel 9 is past the four panels; the click changes nothing.
    m->cStatusBar1_PanelClick(9);
    EXPECT_EQ(g_frmMain->cGridInfo->Rows(), 1);
}

TEST(MainWindowNotes, TheSummaryOfTheNotesFile) {
    const QString file = qvtest::homeDir() + "/Notes";
    // Before the notes file is written, the summary reads as empty.
    EXPECT_EQ(MainWindow::GetNotesToStatus(), "Notes [ Empty ]");
    // A lone CRLF counts as empty, and lines are joined with single blanks. A line of 36
    // characters fits whole. One of 37 is cut to 35 characters plus "...", 38 in all.
    const std::pair<QByteArray, QString> cases[] = {
        {"", "Notes [ Empty ]"},
        {"\r\n", "Notes [ Empty ]"},
        {"one\r\ntwo\r\n", "Notes [ one two ]"},
        {QByteArray(36, 'a') + "\r\n", "Notes [ " + QString(36, u'a') + " ]"},
        {QByteArray(37, 'a') + "\r\n", "Notes [ " + QString(35, u'a') + "... ]"},
    };
    for (const auto& [bytes, expected] : cases) {
        // The same file is overwritten for each case, so every case is read from fresh content.
        ASSERT_TRUE(qvtest::writeFile(file, bytes));
        EXPECT_EQ(MainWindow::GetNotesToStatus(), expected) << bytes.toStdString();
    }
}

namespace {

QString query(const QString& value) {
    // Reads a value back through the external registry tool and trims its output, so the check
    // does not depend on the window's own reading code.
    const qvtest::RunResult r = qvtest::run(QStringLiteral(QV_QVREG_BIN),
                                            {"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisklane\\Quillvox\\General", value});
    return QString::fromUtf8(r.out).trimmed();
}

void storeSize(const QVariant& width, const QVariant& height) {
    RegistryRoutines general = SettingsKey::Open("General");
    // Both values are deleted first, so an invalid QVariant leaves the value absent rather than
    // stale.
    general.DeleteValue("lWidth");
    general.DeleteValue("lHeight");
    // Numbers are stored as REG_SZ strings, the same way the unusable "abc" and "" are.
    if (width.isValid()) general.SetRegistryValue("lWidth", width.toString(), REG_SZ);
    if (height.isValid()) general.SetRegistryValue("lHeight", height.toString(), REG_SZ);
}

}  // namespace

TEST_F(MainWindowTest, TheStoredSizeWithItsThresholds) {
    const struct {
        QVariant width, height;
        int32_t w, h;
    } cases[] = {{{}, {}, 13140, 7440},           {"2999", "999", 13740, 7440}, {"3000", "1000", 3000, 1000},
                 {"abc", "", 13740, 7440},        {"15000", "9000", 15000, 9000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width.toString().toStdString());
        storeSize(c.width, c.height);
        frmMain* f = load();
        // Within the pixel that the twips round to.
        EXPECT_NEAR(f->outerWidth(), c.w, 15);
        EXPECT_NEAR(f->outerHeight(), c.h, 15);
        // Unloading, then delivering the deferred deletes, leaves no old window behind when the
        // next case loads.
        g_frmMain.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Where the lists tree shows, the widths put in for a missing or unusable value make room
    // for the tree and its splitter bar.
    lAppShowTree = 1;
    for (const auto& c : cases) {
        if (c.w != 13140 && c.w != 13740) continue;
        SCOPED_TRACE(c.width.toString().toStdString());
        storeSize(c.width, c.height);
        load();
        EXPECT_NEAR(g_frmMain->outerWidth(), c.w + 2535 + 100, 15);
        g_frmMain.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowTest, DecliningTheExitKeepsEverything) {
    // Asking before exit is switched on, and the scripted box answers No.
    ProgramOptions.g_bDisplayMSGWhenExit = true;
    ScriptedMsgBox boxes;
    boxes.answer(vbNo);
    frmMain* f = load();
    m->RunKey("Notes");
    // Unload returns false and the window object is unchanged. The notes window, the tray icon and
    // the installed services all stay.
    EXPECT_FALSE(g_frmMain.Unload());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, "Are you sure you want to exit 'Quillvox 1.2' ?");
    // The question uses vbInformation | vbYesNo as its buttons.
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation | vbYesNo);
    EXPECT_EQ(g_frmMain.get(), f);
    EXPECT_FALSE(g_bAppExiting);
    EXPECT_TRUE(g_frmNotes.IsLoaded());
    EXPECT_TRUE(f->cSysTray1->IconShown());
    EXPECT_EQ(installedMainWindowServices(), m);
}

TEST_F(MainWindowTest, TheUnloadClosesEveryWindowAndKeepsTheSize) {
    ScriptedMsgBox boxes;
    // No stored size, so the size read back afterwards can only be the one set here.
    storeSize(QVariant(), QVariant());
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    // The outer size set here is what the unload writes back: 12000 wide and 6000 high.
    f->setOuterSize(12000, 6000);
    m->RunKey("Notes");
    // Two temporary wave files are written so their deletion during unload can be seen.
    for (const char* name : {"/tmpeditor.wav", "/tmptts.wav"}) ASSERT_TRUE(qvtest::writeFile(qvtest::homeDir() + name, "RIFF"));
    // A QPointer is used because the tray belongs to the window being unloaded.
    QPointer<controls::gui::cSysTray> tray = f->cSysTray1;
    bool unloaded = false;
    // By the time Unloaded is emitted, the tray icon is already hidden.
    QObject::connect(f, &frmMain::Unloaded, [&] {
        unloaded = true;
        EXPECT_FALSE(tray->IconShown());
    });
    EXPECT_TRUE(g_frmMain.Unload());
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(g_bAppExiting);
    EXPECT_FALSE(g_frmNotes.IsLoaded());
    EXPECT_FALSE(QFile::exists(qvtest::homeDir() + "/tmpeditor.wav"));
    EXPECT_FALSE(QFile::exists(qvtest::homeDir() + "/tmptts.wav"));
    // The size is checked as the external tool reports it. The stream shows the raw output on
    // failure.
    EXPECT_TRUE(query("lHeight").contains("6000")) << query("lHeight").toStdString();
    EXPECT_TRUE(query("lWidth").contains("12000")) << query("lWidth").toStdString();
    // After unloading, no services remain installed and no exit question was asked.
    EXPECT_EQ(installedMainWindowServices(), nullptr);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(MainWindowTest, ClearOnExitEmptiesOnlyAnItemsList) {
    // With clear-on-exit set, unloading empties the list file that is selected at that moment.
    ProgramOptions.g_bClearOnExit = true;
    load();
    // The selected node after load is an items list, and its key is the list's file path.
    controls::gui::cTreeViewNode* list = g_frmMain->cTreeView1->SelectedItem();
    ASSERT_NE(list, nullptr);
    const QString file = list->Key();
    ASSERT_TRUE(qvtest::writeFile(file, "kept"));
    // A root's key is no path: nothing is emptied (nor made) for it.
    list->Parent()->setSelected(true);
    const QString rootKey = list->Parent()->Key();
    g_frmMain.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(qvtest::readFile(file), "kept");
    EXPECT_FALSE(QFile::exists(rootKey));

    // The second load selects the list again, and this unload empties its file to a single CRLF.
    load();
    ASSERT_TRUE(qvtest::writeFile(file, "emptied"));
    g_frmMain.Unload();
    EXPECT_EQ(qvtest::readFile(file), "\r\n");
}

TEST_F(MainWindowTest, ANewListsFolderOpensItsFirstList) {
    load();
    // The old row must be gone once the new folder's first list is read.
    addRow("old.mp3", 10, 10, true);
    const QString folder = qvtest::scratchDir() + "/lists/";
    QDir().mkpath(folder);
    // Two empty list files; "Alpha" sorts first.
    for (const char* name : {"Alpha.flst", "Beta.flst"}) ASSERT_TRUE(qvtest::writeFile(folder + name, ""));
    ProgramOptions.g_sItemsListMainDir = folder;
    // Changing the folder option and then notifying the services triggers the reload. waitLoaded
    // waits for the list to be read.
    mainWindowServices().ListsFolderChanged();
    waitLoaded();
    ASSERT_NE(g_frmMain->cTreeView1->SelectedItem(), nullptr);
    EXPECT_EQ(g_frmMain->cTreeView1->SelectedItem()->Key(), folder + "Alpha.flst");
    EXPECT_EQ(grid().Rows(), 0);
    // The list name label shows the file name without ".flst".
    EXPECT_EQ(g_frmMain->lblListName->text(), "Alpha");
}
