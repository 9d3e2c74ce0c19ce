// The Audio Converter window on the job frame, driven through its widgets under Qt's offscreen
// platform: loading, the links, closing, and the job run against a scripted conversion control
// whose events the test raises; the end-of-job actions against fakes; and whole jobs through the
// real control, checked with ffprobe.
#include "controls/gui/widgets/cTabControl.h"
#include "main/conversion/widgets/frmConverter.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "main/settings/SettingsWindows.h"
#include "platform/registry/Registry.h"
#include "platform/system/System.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Icons.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/main/conversion/widgets/ToolWindowFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using platform::ui::ScriptedMsgBox;
using qvtest::ScriptedControl;
namespace pu = platform::ui;

namespace {

// The format list's entries as whole texts: tests compare the combo's Text() and the stored
// default target format against these strings, so they must match the list's wording to the
// character.
const QString kMP3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kWAV = QStringLiteral("WAV - Waveform Audio Format (*.wav)");
const QString kOGG = QStringLiteral("OGG - Ogg Media Format (*.ogg)");

// Fixture for the converter window on the job frame; window, out, main, boxes, dialogs, balloons,
// actions, click(), log() and logMessages() are used here but not declared, so they come from
// ToolWindowTest.
class ConverterWindow : public ToolWindowTest {
protected:
    // This edition's three destination formats.
    ConverterWindow() { edition = mdlModes::ThisEdition(); }

    // The window over a scripted control (or the real one) and recording services.
    frmToolFrame* open(int rows) { return open(job(rows)); }
    // Builds the window through a factory that the frame calls with its own models; only the
    // control differs between the two modes, while fakes() gives every window the same recording
    // services, so end-of-job actions show up in actions instead of being carried out.
    frmToolFrame* open(const commands::ToolJob& j, bool realControl = false) {
        window = new frmToolFrame(ConverterConfig(), [this, realControl](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                                                         controls::gui::StatusBarModel& s,
                                                                         controls::gui::RangeModel& a,
                                                                         controls::gui::RangeModel& b, QWidget*) {
            std::unique_ptr<ConversionControl> control;
            if (realControl) {
                control = MakeConverterControl();
            } else {
                auto made = std::make_unique<ScriptedControl>();
                // A non-owning pointer: the frame takes the control, so scripted is valid only
                // while window lives, and it is left as it was when the real control is chosen.
                scripted = made.get();
                control = std::move(made);
            }
            return std::make_unique<ToolWindowFrame>(c, t, s, a, b, std::move(control), fakes());
        });
        // Exit and the close box then only hide the window, so logic(), its outcome and
        // scripted->deInits can still be read after closing; the window is deleted by hand
        // instead.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Open fills the job first; the destination and name template are set after it so that
        // they replace whatever Open and the stored defaults chose, which makes dest()
        // predictable.
        logic().Open(j);
        logic().txtToPath.setText(out);
        logic().cboFileName.setText(QStringLiteral("[file_name].[dest_extension]"));
        // Waits until the window is really exposed, so clicks, the wait cursor and isVisible()
        // checks act on a shown window.
        qvtest::showExposed(window);
        return window;
    }
    // The job as the main window hands it over: totalSeconds is 10 per row, so open(2) gives
    // g_ltmrItemSecsTotal 20; keys and values are parallel lists, and tests edit values[0] (name),
    // values[1] (time) and values[3] (file) by these positions.
    commands::ToolJob job(int rows) {
        commands::ToolJob j;
        j.key = QStringLiteral("Audio Converter");
        j.handOverText = QString::number(rows) + QStringLiteral(" items to convert.");
        j.totalTimeText = QStringLiteral("Total Time: 0:00:30");
        j.totalSizeText = QStringLiteral("Total Size: 1 MB");
        j.subFolder = QStringLiteral("Talks");
        j.totalSeconds = 10 * rows;
        for (int i = 1; i <= rows; ++i) {
            commands::ItemRecord r;
            const QString name = QStringLiteral("song%1.wav").arg(i);
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kRange, ItemsGrid::kFile, ItemsGrid::kRangeAll,
                      ItemsGrid::kTagArtist, ItemsGrid::kTagTitle};
            r.values = {name, QStringLiteral("00:00:10"), QStringLiteral("All"), QStringLiteral("/src/") + name,
                        QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("[ITEM_NAME] #[TRACK_NUM]")};
            j.rows << r;
        }
        return j;
    }
    // The path the window should choose for a row with the test's "[file_name].[dest_extension]"
    // template and the default MP3 format: dest(2) is out + "/song2.mp3".
    QString dest(int row) const { return out + QStringLiteral("/song%1.mp3").arg(row); }
    // Puts a one-byte file in the way; an ASSERT inside a void helper only leaves the helper, so
    // the calling test goes on even if the write fails.
    void touch(const QString& path) { ASSERT_TRUE(qvtest::writeFile(path, "x")); }
    QLabel* linkLabel(const char* name) { return qvtest::findControl<QLabel>(window, QLatin1String(name)); }

    // Refreshed by each open() over a scripted control; tests drive the job by raising its
    // Progress, Done, Error and Aborted events.
    ScriptedControl* scripted = nullptr;
};

}  // namespace

TEST_F(ConverterWindow, LoadsWithTheFrameTextsAndDefaults) {
    open(2);
    ToolWindowFrame& l = logic();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Converter"));
    EXPECT_EQ(window->size(), QSize(545, 502));  // 8175 x 7530 twips
    controls::gui::cTabControl* tabs = window->cTabControl1();
    ASSERT_EQ(tabs->TabCount(), 3);
    EXPECT_EQ(tabs->TabText(1), QStringLiteral("Converter        "));
    EXPECT_EQ(tabs->TabText(2), QStringLiteral("Events        "));
    EXPECT_EQ(tabs->TabText(3), QStringLiteral("Log             "));
    EXPECT_TRUE(l.TabSettings.Visible());
    EXPECT_FALSE(l.TabEvents.Visible());
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("2 items to convert."));
    // The panel keyed "Total Size" shows the job's time text and "Total Time" the size text; the
    // test pins where each text lands as the window does it.
    EXPECT_EQ(l.cStatusBar1.PanelText(QStringLiteral("Total Size")), QStringLiteral("Total Time: 0:00:30"));
    EXPECT_EQ(l.cStatusBar1.PanelText(QStringLiteral("Total Time")), QStringLiteral("Total Size: 1 MB"));
    EXPECT_EQ(l.txtUndeForlder.Text(), QStringLiteral("Talks"));
    EXPECT_FALSE(l.txtUndeForlder.Enabled());
    // 20 comes from job(2): 10 seconds for each of the two rows.
    EXPECT_EQ(l.g_ltmrItemSecsTotal, 20);
    // The job grid: the main window's columns, the rows by key, "Inc" left empty.
    EXPECT_EQ(l.cGrid1.Columns(), 19);
    EXPECT_EQ(l.cGrid1.Rows(), 2);
    EXPECT_EQ(l.cGrid1.Cell(2, l.cGrid1.ColumnIndex(ItemsGrid::kFile)).Text(), QStringLiteral("/src/song2.wav"));
    // Grid rows and columns are 1-based here, while Rows() below is a 0-based vector of the same
    // records.
    EXPECT_EQ(l.cGrid1.Cell(1, l.cGrid1.ColumnIndex(ItemsGrid::kInc)).Text(), QString());
    // The rows the run takes, typed from the same records.
    ASSERT_EQ(l.Rows().size(), 2);
    // Rows()[1] is the second record, so its number is 2 and its file the second source.
    EXPECT_EQ(l.Rows()[1].file, QStringLiteral("/src/song2.wav"));
    EXPECT_EQ(l.Rows()[1].number, 2);
    EXPECT_NE(qvtest::findButton(window, QStringLiteral("Convert")), nullptr);
    EXPECT_EQ(qvtest::findControl<QCheckBox>(window, QStringLiteral("chkNoticeApp"))->text(),
              QStringLiteral("Execute external program "));
    // Mended: "Open destination folder" shows the menu's open folder, not the Options picture.
    const QImage folder = qvtest::findControl<QLabel>(window, QStringLiteral("imgOpenDestFolder"))->pixmap().toImage();
    const QList<QIcon> menu = pu::ImageListIcons(QStringLiteral("imgMenu"));
    EXPECT_EQ(folder, menu.value(4).pixmap(16, 16).toImage());
    EXPECT_NE(folder, menu.value(9).pixmap(16, 16).toImage());

    // Pages switch by the tab's key.
    tabs->tabBar()->setCurrentIndex(1);
    EXPECT_TRUE(l.TabEvents.Visible());
    EXPECT_FALSE(l.TabSettings.Visible());
    tabs->tabBar()->setCurrentIndex(2);
    EXPECT_TRUE(l.TabLog.Visible());
    EXPECT_FALSE(l.TabEvents.Visible());
}

TEST_F(ConverterWindow, EmptyHistoryAndTheDefaultTemplateAndFormat) {
    // The destination the window falls back to without a path history: the program folder's Main
    // folder, with its trailing slash.
    const QString main = platform::system::programFolder() + QStringLiteral("/Main/");
    const QString tmplFile = platform::system::programFolder() + QStringLiteral("/FileNameFormats.txt");
    // templateIndex and formatIndex are -1 when nothing is chosen; templates is the entry count:
    // six built-in templates without a file, otherwise one per line of the file, so an empty file
    // leaves none.
    const struct {
        const char* storedTemplate;
        const char* file;  // FileNameFormats.txt, or null for none
        QString storedFormat;
        int32_t templateIndex;
        int32_t templates;
        int32_t formatIndex;
    } cases[] = {
        {"", nullptr, kMP3, 1, 6, 1},
        {"[123].[dest_extension]", nullptr, kWAV, 4, 6, 0},
        {"[nothing].[dest_extension]", nullptr, kMP3, -1, 6, 1},
        {"", "[file_name]-x.[dest_extension]\r\n", kMP3, -1, 1, 1},
        {"", "", kMP3, -1, 0, 1},
        // This edition offers no OGG: nothing is chosen in its place.
        {"", nullptr, kOGG, 1, 6, -1},
    };
    for (const auto& c : cases) {
        // Removed each round so a case without a file never sees the one the case before wrote.
        QFile::remove(tmplFile);
        if (c.file) {
            ASSERT_TRUE(qvtest::writeFile(tmplFile, c.file));
        }
        ProgramOptions.g_sDefaultFileNameFormat = QLatin1String(c.storedTemplate);
        ProgramOptions.g_sDefaultTargetFormat = c.storedFormat;
        // Built directly, without open(), so the window reads its defaults itself; this->main is
        // the fixture's main window, not the local folder string of the same name.
        frmToolFrame w(ConverterConfig(), {this->main, forwardingSettingsWindows()});
        ToolWindowFrame& l = w.logic();
        EXPECT_EQ(l.txtToPath.Text(), main);
        EXPECT_EQ(l.txtToPath.ListCount(), 0);
        EXPECT_EQ(l.cboFileName.ListCount(), c.templates) << c.storedTemplate;
        EXPECT_EQ(l.cboFileName.ListIndex(), c.templateIndex) << c.storedTemplate;
        EXPECT_EQ(l.cboTargetFormat.ListIndex(), c.formatIndex) << c.storedFormat.toStdString();
        EXPECT_EQ(l.cboTargetFormat.ListCount(), 3);
        // A list left without a choice keeps its link enabled; a stored choice disables it.
        EXPECT_EQ(l.lblSetAsDefaultFormat.Enabled(), c.formatIndex < 0);
    }
}

// The stored value as another process reads it ("" when it is missing).
QString queried(const QString& name) {
    // Asks the separate qvreg tool, so the value is read as another process sees it; a failed
    // query and a missing value both give "", and tests use contains() because the output may
    // carry more than the value.
    const auto r = qvtest::run(QStringLiteral(QV_BINARY_DIR "/tools/qvreg/qvreg"),
                               {QStringLiteral("query"), QStringLiteral("HKLM\\SOFTWARE\\Brisklane\\Quillvox\\General"),
                                name});
    return r.exitCode == 0 ? QString::fromUtf8(r.out) : QString();
}

TEST_F(ConverterWindow, LinksFollowTheirListsAndStoreDefaults) {
    const QString history = platform::system::programFolder() + QStringLiteral("/PathHistory");
    // The history file holds one path per CRLF-ended line, newest first.
    ASSERT_TRUE(qvtest::writeFile(history, "/a/\r\n/b/\r\n"));
    frmToolFrame w(ConverterConfig(), {main, forwardingSettingsWindows()});
    ToolWindowFrame& l = w.logic();
    // Destination: the newest entry is chosen and its link is off; an older one turns it on.
    EXPECT_EQ(l.txtToPath.Text(), QStringLiteral("/a/"));
    EXPECT_FALSE(l.lblSetAsDefaultDestination.Enabled());
    // Choosing the older entry "/b/" makes it not the stored default, which enables its link.
    l.txtToPath.userSelected(1);
    EXPECT_TRUE(l.lblSetAsDefaultDestination.Enabled());
    // Storing moves "/b/" to the top of the list and rewrites the history file in that order.
    l.lblSetAsDefaultDestination.userClicked();
    EXPECT_FALSE(l.lblSetAsDefaultDestination.Enabled());
    EXPECT_EQ(l.txtToPath.List(), QStringList({"/b/", "/a/"}));
    EXPECT_EQ(qvtest::readFile(history), QByteArray("/b/\r\n/a/\r\n"));

    // Format: the default disables its link, another format enables it, the link stores it.
    EXPECT_EQ(l.cboTargetFormat.Text(), kMP3);
    EXPECT_FALSE(l.lblSetAsDefaultFormat.Enabled());
    // Index 0 is the WAV entry, which differs from the stored MP3 default.
    l.cboTargetFormat.userSelected(0);
    EXPECT_TRUE(l.lblSetAsDefaultFormat.Enabled());
    l.lblSetAsDefaultFormat.userClicked();
    EXPECT_FALSE(l.lblSetAsDefaultFormat.Enabled());
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, kWAV);
    EXPECT_TRUE(queried(QStringLiteral("cboTargetFormat")).contains(kWAV));

    // File name: the same with its own value.
    EXPECT_FALSE(queried(QStringLiteral("cboFileName")).contains(QStringLiteral("[123]")));
    // Index 4 is the built-in "[123].[dest_extension]" template.
    l.cboFileName.userSelected(4);
    EXPECT_TRUE(l.lblSetAsDefaultFileName.Enabled());
    l.lblSetAsDefaultFileName.userClicked();
    EXPECT_TRUE(queried(QStringLiteral("cboFileName")).contains(QStringLiteral("[123].[dest_extension]")));
    EXPECT_EQ(ProgramOptions.g_sDefaultFileNameFormat, QStringLiteral("[123].[dest_extension]"));

    // The folder picker: cancelled changes nothing; a choice gets its "/" and goes first.
    l.services().browseForFolder = [this](const QString&, const QString&) { return picked; };
    l.cmdSelectPath_Click();
    EXPECT_EQ(l.txtToPath.Text(), QStringLiteral("/b/"));
    picked = QStringLiteral("/c");
    // "/c" comes back as "/c/" at the top of the history, and since the newest entry is the chosen
    // one its link is off again.
    l.cmdSelectPath_Click();
    EXPECT_EQ(l.txtToPath.Text(), QStringLiteral("/c/"));
    EXPECT_EQ(l.txtToPath.List(), QStringList({"/c/", "/b/", "/a/"}));
    EXPECT_FALSE(l.lblSetAsDefaultDestination.Enabled());
    // dialogs records the settings windows the window asks for, as text, instead of showing them.
    EXPECT_EQ(dialogs.shown, QStringList());
    l.lblParameters.userClicked();
    EXPECT_EQ(dialogs.shown, QStringList({"Parameters:2"}));
}

TEST_F(ConverterWindow, AMissingSettingsKeyStaysMissing) {
    namespace reg = platform::registry;
    // The settings key is deleted first so the link meets a missing key.
    ASSERT_TRUE(reg::deleteKey(reg::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Brisklane\\Quillvox\\General")));
    frmToolFrame w(ConverterConfig(), {main, forwardingSettingsWindows()});
    ToolWindowFrame& l = w.logic();
    // Index 0 is WAV, a change from the default, so the link is enabled to be clicked.
    l.cboTargetFormat.userSelected(0);
    l.lblSetAsDefaultFormat.userClicked();
    // The program goes on with the new default; the key is not made for it.
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, kWAV);
    EXPECT_FALSE(reg::keyExists(reg::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Brisklane\\Quillvox\\General")));
    // Empty because qvreg finds neither key nor value.
    EXPECT_EQ(queried(QStringLiteral("cboTargetFormat")), QString());
}

TEST_F(ConverterWindow, AnEmptyChoiceIsNeverStoredAsTheDefault) {
    // Mended: with nothing in the lists, "Set as default" stores no empty text.
    ASSERT_TRUE(qvtest::writeFile(platform::system::programFolder() + QStringLiteral("/FileNameFormats.txt"), ""));
    ProgramOptions.g_sDefaultTargetFormat = kOGG;
    ProgramOptions.g_sDefaultFileNameFormat = QStringLiteral("[123].[dest_extension]");
    frmToolFrame w(ConverterConfig(), {main, forwardingSettingsWindows()});
    ToolWindowFrame& l = w.logic();
    ASSERT_EQ(l.cboFileName.Text(), QString());
    ASSERT_EQ(l.cboTargetFormat.Text(), QString());
    // Both links are clicked with empty text; the checks below show neither the stored values nor
    // the in-memory defaults change.
    l.lblSetAsDefaultFileName.userClicked();
    l.lblSetAsDefaultFormat.userClicked();
    // "Edit", then Exit: the Options dialog is not there to give a format back.
    l.cmdEditTargetFormat_Click();
    EXPECT_EQ(queried(QStringLiteral("cboFileName")), QString());
    EXPECT_EQ(queried(QStringLiteral("cboTargetFormat")), QString());
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, kOGG);
    EXPECT_EQ(ProgramOptions.g_sDefaultFileNameFormat, QStringLiteral("[123].[dest_extension]"));
}

TEST_F(ConverterWindow, EventsOptionsCancelledResetsTheBoxes) {
    // The Events boxes start from these options; the settings link later reloads them from the
    // same options.
    ProgramOptions.g_bPlaySound = true;
    ProgramOptions.g_bTurnOffComputer = false;
    open(1);
    auto* sound = qvtest::findControl<QCheckBox>(window, QStringLiteral("chkPlaySound"));
    ASSERT_TRUE(sound->isChecked());
    // The user's changes: sound off and turn-off on, both only in the boxes.
    logic().chkPlaySound.userClicked();
    logic().chkTurnOffComputer.userClicked();
    EXPECT_FALSE(sound->isChecked());
    // The options dialog is only recorded, so the options are unchanged and the boxes reset to
    // them: sound checked again and turn-off back to 0.
    logic().lblEventsSettings.userClicked();
    EXPECT_EQ(dialogs.shown, QStringList({"Options:Events"}));
    EXPECT_TRUE(sound->isChecked());
    EXPECT_EQ(logic().chkTurnOffComputer.Value(), 0);
}

TEST_F(ConverterWindow, TwoRowsConvertedLogInOrderAndEndOnce) {
    ProgramOptions.g_bPlaySound = true;
    ProgramOptions.g_sPlayAtEnd = QStringLiteral("/snd/end.wav");
    open(2);
    // Convert shows the Log page and disables Convert and Exit until the job ends.
    click(QStringLiteral("Convert"));
    ToolWindowFrame& l = logic();
    EXPECT_TRUE(l.TabLog.Visible());
    EXPECT_FALSE(qvtest::findButton(window, QStringLiteral("Convert"))->isEnabled());
    EXPECT_FALSE(qvtest::findButton(window, QStringLiteral("Exit"))->isEnabled());
    // Busy and the wait cursor hold until the first progress above zero arrives.
    EXPECT_TRUE(l.Busy());
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    // The line under the bars names the file in work.
    EXPECT_EQ(qvtest::findControl<QLabel>(window, QStringLiteral("lblCurrentTrack"))->text(), QStringLiteral("song1.wav"));
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + dest(1)}));
    // The tags of the row in work, in their order, none carried over.
    EXPECT_EQ(scripted->of("Tag"), QStringList({"TagAlbum=", "TagArtist=Ann", "TagComment=", "TagGenre=",
                                                 "TagTitle=song1.wav #1", "TagTrack=", "TagYear="}));
    // The close box is refused while the job runs.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    // Progress(50) on row 1 of 2: the row reads 50% and the job (0 + 50) / 2 = 25%.
    scripted->Progress(50);
    EXPECT_FALSE(l.Busy());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Converting... [ 50% / 25% ]"));
    // Row 1's Done starts row 2 inside the same event, so its destination is already recorded and
    // the counter reads 2/2.
    scripted->Done();
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + dest(1), "DestFile=" + dest(2)}));
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Files: 2/2"));
    // The last row's Done ends the job: one balloon, the end sound, a stopped timer and a Done
    // outcome.
    scripted->Done();

    EXPECT_EQ(logMessages(), QStringList({"Preparing to convert: 2 tracks.", "Destination format: MP3",
                                          "Start to convert: song1.wav...", "Done.", "Start to convert: song2.wav...",
                                          "Done."}));
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_EQ(actions, QStringList({"sound:/snd/end.wav"}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Done."));
    // Two finished rows leave the total bar at 200, 100 for each.
    EXPECT_EQ(l.prgTotal.Value(), 200);
    EXPECT_FALSE(l.TimerOn());
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Done);

    // A second job separates its lines with an empty one; Exit then closes and releases the control.
    click(QStringLiteral("Convert"));
    // The second job's first line follows a blank line after the first job's last "Done.".
    EXPECT_TRUE(log().contains(QStringLiteral("Done.\r\n\r\n")));
    scripted->Done();
    scripted->Done();
    click(QStringLiteral("Exit"));
    EXPECT_FALSE(window->isVisible());
    // The control is released once, on Exit, not at the end of each job.
    EXPECT_EQ(scripted->deInits, 1);
}

TEST_F(ConverterWindow, CancelAtRowKAbortsAndSkippingTheLastRowIsDone) {
    open(3);
    // A file at row 2's destination makes the window ask before starting that row.
    touch(dest(2));
    click(QStringLiteral("Convert"));
    // The question for row 2 is asked inside row 1's Done event.
    boxes.answer(pu::vbCancel);
    scripted->Done();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt,
              QStringLiteral("The file: '") + dest(2) + QStringLiteral("' already exists.\r\n\r\nOverwrite it?"));
    // Only row 1 was started; Cancel stops the job before row 2.
    EXPECT_EQ(scripted->started, 1);
    // mid(4) skips the preparing line, the format line and row 1's two lines.
    EXPECT_EQ(logMessages().mid(4), QStringList({"Start to convert: song2.wav...", "File already exists.", "Aborted."}));
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    // An aborted job runs none of the end-of-job actions.
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_TRUE(qvtest::findButton(window, QStringLiteral("Convert"))->isEnabled());
    EXPECT_FALSE(logic().Busy());

    // Mended: the last row skipped with No is a handled row; the job ends done with its actions.
    logic().chkOpenDestFolder.setValue(1);
    // dest(2) is still there from the first job, so both row 2 and row 3 are asked about.
    touch(dest(3));
    balloons.clear();
    click(QStringLiteral("Convert"));
    boxes.answer(pu::vbYes);  // row 2: overwrite
    scripted->Done();
    boxes.answer(pu::vbNo);  // row 3: skip
    scripted->Done();
    EXPECT_EQ(boxes.unanswered(), 0);
    // started counts across both jobs: 1 from the aborted one plus rows 1 and 2 of this one; row 3
    // was skipped and never started.
    EXPECT_EQ(scripted->started, 3);
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Done."));
    // The folder action gets the destination with a trailing "/".
    EXPECT_EQ(actions, QStringList({"folder:" + out + u'/'}));
    EXPECT_FALSE(logic().Busy());
}

TEST_F(ConverterWindow, AnErrorOnTheLastRowEndsSayingSoWithoutTheCountdown) {
    open(2);
    // Every box is ticked except sub-folder and overwrite, so the ending has sound, folder, notice
    // and countdown to run; the sound path is empty since none is set.
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->objectName() != QLatin1String("chkCreateSubFolder") && box->objectName() != QLatin1String("chkOverWrite"))
            box->click();
    click(QStringLiteral("Convert"));
    scripted->Done();
    // Error code 7 with its text on the last row; the log line reads "Error: Cannot write(7)".
    scripted->Error(7, QStringLiteral("Cannot write"));
    EXPECT_TRUE(log().contains(QStringLiteral("Error: Cannot write(7)")));
    // Mended: a run with a failed row does not end as a plain "Done.".
    const QString end = QStringLiteral("Done. 1 of 2 items failed: see the Log.");
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), end);
    EXPECT_EQ(window->windowTitle(), end);
    EXPECT_EQ(balloons, QStringList({end}));
    // Every action but the countdown, in their order.
    EXPECT_EQ(actions, QStringList({"sound:", "folder:" + out + QStringLiteral("/"), "notice"}));
    // The outcome carries the failed row's log line as its text.
    EXPECT_EQ(logic().Outcome().result, commands::ToolResult::Error);
    EXPECT_EQ(logic().Outcome().text, QStringLiteral("Error: Cannot write(7)"));

    // A clean job ends as it always did and runs the countdown last.
    actions.clear();
    balloons.clear();
    click(QStringLiteral("Convert"));
    scripted->Done();
    scripted->Done();
    // With no failed row the countdown runs, 30 seconds, after the other actions.
    EXPECT_EQ(actions, QStringList({"sound:", "folder:" + out + QStringLiteral("/"), "notice", "shutdown:30"}));
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), QStringLiteral("Done."));
}

TEST_F(ConverterWindow, TheLogIsReadOnlyAndGrowsByItsNewLinesOnly) {
    open(2);
    auto* box = qvtest::findControl<QPlainTextEdit>(window, QStringLiteral("txtLog"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    // Every change the box sees: where, how much went, how much came.
    struct Change {
        // One change of the document: position, characters removed and characters added.
        int at, removed, added;
    };
    QList<Change> changes;
    QObject::connect(box->document(), &QTextDocument::contentsChange,
                     [&](int at, int removed, int added) { changes.append({at, removed, added}); });
    click(QStringLiteral("Convert"));
    scripted->Done();
    scripted->Done();
    click(QStringLiteral("Convert"));
    scripted->Done();
    // Two jobs, the second stopped after its first row, write at least nine lines.
    ASSERT_GE(changes.size(), 9);
    // Mended: each line is added at the end; nothing shown is taken away and set again.
    for (const Change& c : changes) EXPECT_EQ(c.removed, 0) << c.at << " " << c.added;
    QString shown = log();
    // log() separates lines with CRLF while the box holds LF, so the two are compared after
    // replacing.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(box->toPlainText(), shown);
    // Typed keys change nothing.
    box->setFocus();
    // Typed characters and a backspace must leave the read-only box's text unchanged.
    QTest::keyClicks(box, QStringLiteral("typed"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText(), shown);
}

TEST_F(ConverterWindow, RowsOfOneNameNeverReplaceEachOthersOutput) {
    // Three rows of one file name from three folders; a file of the second name is there already.
    commands::ToolJob j = job(3);
    // values[0] is the item name and values[3] the source file, per job()'s record order.
    for (int i = 0; i < 3; ++i) {
        j.rows[i].values[0] = QStringLiteral("song.wav");
        j.rows[i].values[3] = QStringLiteral("/src%1/song.wav").arg(i);
    }
    // The scripted control writes no files, so only this file is on disk; the names below come
    // from what the run itself chose plus this one.
    touch(out + QStringLiteral("/song (2).mp3"));
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        open(j);
        logic().chkOverWrite.setValue(overwrite ? 1 : 0);
        click(QStringLiteral("Convert"));
        for (int row = 1; row <= 3; ++row) scripted->Done();
        // Mended: the later rows take numbered names, past one that was there before the run,
        // and nothing is asked about a file this run wrote.
        EXPECT_EQ(scripted->of("DestFile="),
                  QStringList({"DestFile=" + out + "/song.mp3", "DestFile=" + out + "/song (3).mp3",
                               "DestFile=" + out + "/song (4).mp3"}));
        EXPECT_TRUE(boxes.requests().isEmpty());
        EXPECT_EQ(balloons, QStringList({"Done."}));
        balloons.clear();
        // The window does not delete itself on close, so it is deleted here and the pointer
        // cleared before the next open().
        delete window;
        window = nullptr;
    }
}

TEST_F(ConverterWindow, AbortAnsweredNoAndYesAndAProgressOfZero) {
    open(2);
    // No job: no question.
    click(QStringLiteral("Abort"));
    EXPECT_TRUE(boxes.requests().isEmpty());

    click(QStringLiteral("Convert"));
    const QString caption = window->windowTitle();
    // A progress of zero changes neither Busy, the title nor the row bar.
    scripted->Progress(0);
    EXPECT_TRUE(logic().Busy());
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(logic().prgCurrnet.Value(), 0);

    // No keeps the job: no AbortConversion reaches the control and the timer keeps running.
    boxes.answer(pu::vbNo);
    click(QStringLiteral("Abort"));
    ASSERT_EQ(boxes.requests().size(), 1);
    // The prompt is padded with 38 spaces after its text.
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Abort operation?") + QString(38, u' '));
    EXPECT_TRUE(scripted->of("AbortConversion").isEmpty());
    EXPECT_TRUE(logic().TimerOn());

    boxes.answer(pu::vbYes);
    // Yes sends one AbortConversion and shows the balloon at once; the title waits for the
    // control's Aborted event below.
    click(QStringLiteral("Abort"));
    EXPECT_EQ(scripted->of("AbortConversion").size(), 1);
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_FALSE(logic().TimerOn());
    scripted->Aborted();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aborted."));
    EXPECT_TRUE(qvtest::findButton(window, QStringLiteral("Exit"))->isEnabled());
    EXPECT_EQ(scripted->started, 1);
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(logic().Outcome().result, commands::ToolResult::Aborted);
}

TEST_F(ConverterWindow, TimeLeftFollowsTheRowsProgress) {
    open(3);
    // Set explicitly so the estimate works from 30 job seconds, 10 per row.
    logic().g_ltmrItemSecsTotal = 30;
    click(QStringLiteral("Convert"));
    logic().Timer1_Timer();  // no progress yet: nothing estimated
    EXPECT_EQ(logic().lblTimeLeft.Caption(), QStringLiteral("Time Left: 00:00:00"));
    scripted->Progress(50);  // 5 of 10 seconds
    logic().Timer1_Timer();  // 3 s elapsed for 5: 3 / 5 * 25 = 15
    EXPECT_EQ(logic().lblTimeLeft.Caption(), QStringLiteral("Time Left: 00:00:15"));
}

TEST_F(ConverterWindow, TheOverwriteQuestionSeesDotNamedFilesButNotFolders) {
    open(2);
    // Mended: a hidden (dot-named) file is in the way as well; a folder of that name is not asked about.
    logic().cboFileName.setList({QStringLiteral(".[file_name]_[123]")});
    logic().cboFileName.setListIndex(0);
    touch(out + QStringLiteral("/.song1_1"));
    QDir(out).mkdir(QStringLiteral(".song2_2"));
    boxes.answer(pu::vbYes);
    click(QStringLiteral("Convert"));
    scripted->Done();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("/.song1_1'")));
    // Both rows ran: the dot-named file was asked about and answered Yes, and the folder named
    // like row 2's output raised no question.
    EXPECT_EQ(scripted->started, 2);
}

TEST_F(ConverterWindow, TheExternalProgramGetsAnItemNameAsOneArgument) {
    // The real start of the external program, over a grid whose last item has a hostile name.
    const QString folder = qvtest::scratchDir();
    const QString script = folder + QStringLiteral("/record.sh");
    // The script writes its argument count and first argument, one per line, to args.txt beside
    // itself.
    ASSERT_TRUE(qvtest::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.txt\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    controls::gui::GridModel items;
    ItemsGrid::SetupItemsGrid(items);
    // The only item, and so the last, has a name with a space and a semicolon.
    items.CellDetails(1, items.ColumnIndex(ItemsGrid::kItemName), QStringLiteral("a b; touch x"));
    open(1);
    // The working folder is kept to check that no "x" was made there either.
    const QString cwd = QDir::currentPath();
    // The real StartNoticeApp runs over the local grid; "[FILE_RECORDED]" takes the last item's
    // name.
    logic().services().startNotice = [&] { return OutputNames::StartNoticeApp(script + QStringLiteral(" [FILE_RECORDED]"), &items); };
    logic().chkNoticeApp.setValue(1);
    click(QStringLiteral("Convert"));
    scripted->Done();
    const QString args = folder + QStringLiteral("/args.txt");
    // The program runs on its own, so the test waits up to 10 seconds for its output.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(args) && QFile(args).size() > 0; }, 10000));
    // "1" first: the whole name arrived as a single argument.
    EXPECT_EQ(qvtest::readFile(args), QByteArray("1\na b; touch x\n"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(cwd + QStringLiteral("/x")));
}

TEST_F(ConverterWindow, TheSystemServicesUseTheListAndTrayTheyAreGiven) {
    // The setting's external program over the given list's last item, the balloon on the given
    // tray: never the main window installed at the time.
    const QString folder = qvtest::scratchDir();
    const QString script = folder + QStringLiteral("/record.sh");
    const QString args = folder + QStringLiteral("/args.txt");
    QFile::remove(args);
    // The script writes args.part and then renames it, so args.txt appears only when complete and
    // the wait below never reads half a file.
    ASSERT_TRUE(qvtest::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.part\"\n"
                                          "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A tray that only records each balloon as text|title|icon|seconds.
    struct Tray : TrayBalloon {
        QStringList shown;
        void ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t seconds) override {
            shown << text + u'|' + title + u'|' + QString::number(icon) + u'|' + QString::number(seconds);
        }
    } tray;
    ItemsGrid::SetupItemsGrid(main.grid);
    main.grid.CellDetails(1, main.grid.ColumnIndex(ItemsGrid::kItemName), QStringLiteral("first take.wav"));
    main.grid.CellDetails(2, main.grid.ColumnIndex(ItemsGrid::kItemName), QStringLiteral("last take.wav"));
    // A main window installed beside the given one; the balloon check below shows the services
    // never reached it.
    qvtest::RecordingMainWindow installed;
    // The script path is quoted in the setting; "[PROG_NAME]" becomes the application name.
    ProgramOptions.g_sAppNotice = QLatin1Char('"') + script + QStringLiteral("\" [FILE_RECORDED] [PROG_NAME]");

    const FrameServices given = SystemFrameServices(nullptr, main, tray);
    ASSERT_TRUE(given.startNotice());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(args); }, 10000));
    // Two arguments: the given list's last item and the application name.
    EXPECT_EQ(qvtest::readFile(args), ("2\nlast take.wav\n" + g_sAppName + "\n").toUtf8());
    given.balloon(QStringLiteral("Done."));
    // The given tray gets the balloon with the application name and version as title, icon 1, for
    // 30 seconds.
    EXPECT_EQ(tray.shown, QStringList({"Done.|" + g_sAppName + u' ' + g_sAppVersion + "|1|30"}));
    EXPECT_TRUE(main.calls.filter(QStringLiteral("ShowBalloon")).isEmpty());
    EXPECT_TRUE(installed.calls.filter(QStringLiteral("ShowBalloon")).isEmpty());

    // A list without a grid (no main window) leaves the item's placeholder as written.
    QFile::remove(args);
    // A list with no grid has no item to put in place of "[FILE_RECORDED]".
    CurrentList none;
    ASSERT_TRUE(SystemFrameServices(nullptr, none, tray).startNotice());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(args); }, 10000));
    EXPECT_EQ(qvtest::readFile(args), ("2\n[FILE_RECORDED]\n" + g_sAppName + "\n").toUtf8());
}

namespace {

// A tone written by ffmpeg.
QString tone(const QString& path, int seconds) {
    // A 440 Hz stereo sine at 44100 Hz; -y lets the file be written again, and the path is
    // returned even when ffmpeg fails so the caller's own checks report it.
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                                          QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                                                          "-ac", "2", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

// ffprobe's view of a file: its format's bit rate and tags.
QJsonObject probe(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_format", "-show_streams", "-of", "json", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // An output that is not JSON gives an empty object, so the field checks fail instead of
    // crashing.
    return QJsonDocument::fromJson(r.out).object();
}

}  // namespace

TEST_F(ConverterWindow, AnOutputNamedLikeItsSourceEndsInErrorAndKeepsTheSource) {
    // The source lies in the destination folder, so with the WAV format and
    // "[file_name].[dest_extension]" the output path is the source itself.
    const QString source = tone(out + QStringLiteral("/song.wav"), 1);
    const QByteArray before = qvtest::readFile(source);
    // Built without open(), so the window runs the real conversion control.
    frmToolFrame w(ConverterConfig(), {main, forwardingSettingsWindows()});
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ToolWindowFrame& l = w.logic();
    commands::ToolJob j;
    commands::ItemRecord r;
    r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kFile, ItemsGrid::kRangeAll};
    r.values = {QStringLiteral("song.wav"), QStringLiteral("00:00:01"), source, QStringLiteral("1")};
    j.rows << r;
    l.Open(j);
    l.txtToPath.setText(out);
    l.cboTargetFormat.setText(kWAV);
    l.cboFileName.setText(QStringLiteral("[file_name].[dest_extension]"));
    // The overwrite question is answered Yes, so the conversion is attempted onto its own source.
    boxes.answer(pu::vbYes);  // "already exists": overwrite it
    qvtest::showExposed(&w);
    qvtest::clickButton(&w, QStringLiteral("Convert"));
    // Convert is enabled again only when the job has ended, which marks its end here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled(); }, 20000));
    EXPECT_TRUE(l.txtLog.Text().contains(QStringLiteral("Error: "))) << l.txtLog.Text().toStdString();
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Error);
    // The source bytes are checked unchanged after the failed job.
    EXPECT_EQ(qvtest::readFile(source), before);
}

TEST_F(ConverterWindow, OpenedOnAJobItConvertsEveryRowWithItsNameAndTags) {
    // The job's three items, as the main window hands them over.
    commands::ToolJob j = job(3);
    for (int i = 0; i < 3; ++i) {
        const QString file = tone(QDir(qvtest::scratchDir()).filePath(QStringLiteral("song%1.wav").arg(i + 1)), 2);
        j.rows[i].values[3] = file;
    }
    // Without open() the window takes its destination from the history, so its only line points
    // the job at out.
    ASSERT_TRUE(qvtest::writeFile(platform::system::programFolder() + QStringLiteral("/PathHistory"), (out + "\r\n").toUtf8()));
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Quality = 5;
    // With this template row 1's output is song1_1.mp3: name without extension, an underscore, the
    // row number.
    ProgramOptions.g_sDefaultFileNameFormat = QStringLiteral("[file_name]_[123].[dest_extension]");
    RegisterConverter({main, forwardingSettingsWindows()});
    const commands::ToolWindow* tool = commands::FindTool(QStringLiteral("Audio Converter"));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->open);
    bool ran = false;
    // tool->open blocks until the window closes, so the driving runs from a zero-delay timer
    // inside its loop.
    QTimer::singleShot(0, [&] {
        frmConverter* f = g_frmConverter.get();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        EXPECT_EQ(f->logic().lblFilesToConvert.Caption(), QStringLiteral("3 items to convert."));
        qvtest::clickButton(f, QStringLiteral("Convert"));
        // Waits up to a minute for the real conversions to finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->logic().Caption() == QLatin1String("Done."); }, 60000));
        ran = true;
        // Exit closes the window and lets tool->open return.
        qvtest::clickButton(f, QStringLiteral("Exit"));
    });
    const commands::ToolOutcome outcome = tool->open(j);
    // ran proves the timer body reached its end, not just that open returned.
    ASSERT_TRUE(ran);
    EXPECT_EQ(outcome.result, commands::ToolResult::Done);
    EXPECT_EQ(main.calls.filter(QStringLiteral("ShowBalloon")), QStringList({"ShowBalloon:Done.|Quillvox 1.2|1|30"}));
    for (int i = 1; i <= 3; ++i) {
        // Both %1 take i, giving song1_1.mp3 and so on.
        const QString path = out + QStringLiteral("/song%1_%1.mp3").arg(i);
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        const QJsonObject p = probe(path);
        const QJsonObject stream = p[QStringLiteral("streams")].toArray().at(0).toObject();
        EXPECT_EQ(stream[QStringLiteral("codec_name")].toString(), QStringLiteral("mp3"));
        // The 128 set above, as ffprobe reports bits per second.
        EXPECT_EQ(stream[QStringLiteral("bit_rate")].toString(), QStringLiteral("128000"));
        const QJsonObject tags = p[QStringLiteral("format")].toObject()[QStringLiteral("tags")].toObject();
        EXPECT_EQ(tags[QStringLiteral("artist")].toString(), QStringLiteral("Ann"));
        // The title template expanded for each row: "song2.wav #2" for the second.
        EXPECT_EQ(tags[QStringLiteral("title")].toString(), QStringLiteral("song%1.wav #%1").arg(i));
    }
}

TEST_F(ConverterWindow, SameNamedSourcesGiveTwoFilesAndRowsThatFailAreCounted) {
    // Two items named song.wav from two folders, with "Overwrite existing files" ticked, beside a
    // file of the numbered name that was there before.
    commands::ToolJob j = job(2);
    for (int i = 0; i < 2; ++i) {
        const QString folder = QDir(qvtest::scratchDir()).filePath(QStringLiteral("from%1").arg(i));
        QDir().mkpath(folder);
        j.rows[i].values[0] = QStringLiteral("song.wav");
        // Row times of one and two seconds match the tones, so each output can be told apart by
        // its length.
        j.rows[i].values[1] = QStringLiteral("00:00:0%1").arg(i + 1);
        j.rows[i].values[3] = tone(folder + QStringLiteral("/song.wav"), i + 1);
    }
    const QString before = out + QStringLiteral("/song (2).wav");
    touch(before);
    TargetAudioFormat.g_lBitrateWAV = 16;
    TargetAudioFormat.g_lSamplesWAV = 44100;
    TargetAudioFormat.g_lChannelsWAV = 1;
    // The real control, with WAV at 16 bits, 44100 Hz and one channel.
    open(j, true);
    logic().cboTargetFormat.setText(kWAV);
    logic().chkOverWrite.setValue(1);
    // Only the countdown is ticked, so it is the single action a clean job runs.
    logic().chkTurnOffComputer.setValue(1);
    click(QStringLiteral("Convert"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic().cmdConvert.Enabled(); }, 60000));
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), QStringLiteral("Done.")) << log().toStdString();
    // Mended: the second row's file sits beside the first's instead of replacing it.
    const auto seconds = [](const QString& path) {
        return probe(path)[QStringLiteral("format")].toObject()[QStringLiteral("duration")].toString().toDouble();
    };
    // Row 1 keeps song.wav at one second; row 2 skips the existing "(2)" and writes song (3).wav
    // at two seconds.
    EXPECT_NEAR(seconds(out + QStringLiteral("/song.wav")), 1.0, 0.01);
    EXPECT_NEAR(seconds(out + QStringLiteral("/song (3).wav")), 2.0, 0.01);
    // The earlier file is untouched although overwrite is ticked.
    EXPECT_EQ(qvtest::readFile(before), QByteArray("x"));
    EXPECT_EQ(actions, QStringList({"shutdown:30"}));

    // A destination that does not exist, no sub-folder: every row fails, and the end says so.
    actions.clear();
    // A destination folder that does not exist, with no sub-folder asked for.
    logic().txtToPath.setText(out + QStringLiteral("/missing/"));
    click(QStringLiteral("Convert"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic().cmdConvert.Enabled(); }, 60000));
    const QString end = QStringLiteral("Done. 2 of 2 items failed: see the Log.");
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), end) << log().toStdString();
    EXPECT_EQ(balloons.last(), end);
    // With failed rows the countdown is not run, and no other action was ticked.
    EXPECT_TRUE(actions.isEmpty());
    // The failing job does not create the missing folder.
    EXPECT_FALSE(QDir(out + QStringLiteral("/missing")).exists());
}
