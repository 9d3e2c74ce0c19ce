// The CD tool windows' frame under Qt's offscreen platform: the four windows' frames, and a run
// over a scripted control that passes over unmarked rows and ejects the disc among the
// end-of-job actions.
#include "controls/gui/widgets/cTabControl.h"
#include "main/jobs/widgets/frmCDToolFrame.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "main/settings/SettingsWindows.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Icons.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/common/ScriptedConversionControl.h"
#include "tests/common/RecordingFrameServices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fixture under the default edition, whose frames run over a scripted control. No window is shown,
// so the frame's logic is driven directly.
class CDToolFrameTest : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile();
        ProgramOptions = tProgramOptions{};
        ProgramOptions.g_bTurnOffComputer = true;
        TargetAudioFormat = tTargetAudioFormat{};
        setSettingsWindows(&dialogs);
        // Only a path is built here. The scripted control writes no files, so the folder is never
        // created.
        out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Out"));
    }
    void TearDown() override {
        // The settings windows are unhooked before the commands and options are reset.
        setSettingsWindows(nullptr);
        commands::Clear();
        ProgramOptions = tProgramOptions{};
    }

    std::unique_ptr<frmCDToolFrame> frame(const ToolFrameConfig& config) {
        return std::make_unique<frmCDToolFrame>(config, [this](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                                               controls::gui::StatusBarModel& s,
                                                               controls::gui::RangeModel& a, controls::gui::RangeModel& b,
                                                               QWidget*) -> std::unique_ptr<ToolWindowFrame> {
            // The raw pointer is kept before ownership moves into the logic. It stays valid only
            // while that frame lives.
            auto control = std::make_unique<qvtest::ScriptedControl>();
            scripted = control.get();
            auto logic = std::make_unique<CDToolFrame>(c, t, s, a, b, std::move(control), recording.services());
            // Ejecting is replaced by a record in `actions`, so its place among the other
            // end-of-job actions can be checked.
            logic->ejectDisc = [this] { actions << QStringLiteral("eject"); };
            return logic;
        });
    }

    // Eight tracks of a disc, with the marks given.
    static commands::ToolJob disc(std::initializer_list<int> marked) {
        commands::ToolJob j;
        // The hand-over text is fixed whatever the marks are. Each row claims 00:00:10 on drive
        // D:/.
        j.handOverText = QStringLiteral("2 items to convert.");
        j.subFolder = QStringLiteral("Disc");
        for (int i = 1; i <= 8; ++i) {
            commands::ItemRecord r;
            const QString name = QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0'));
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kFile, ItemsGrid::kRangeAll};
            r.values = {name, QStringLiteral("00:00:10"), QStringLiteral("D:/") + name, QStringLiteral("1")};
            r.marked = std::find(marked.begin(), marked.end(), i) != marked.end();
            j.rows << r;
        }
        return j;
    }
    QStringList logMessages(const ToolWindowFrame& l) const {
        QStringList lines;
        // Same parsing as the ripper test: the text after the third colon, trimmed.
        for (const QString& line : l.txtLog.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.section(u':', 3).trimmed();
        return lines;
    }

    NoDialogs dialogs;
    qvtest::RecordingMainWindow main;
    platform::ui::ScriptedMsgBox boxes;
    qvtest::ScriptedControl* scripted = nullptr;
    qvtest::RecordingFrameServices recording;
    QStringList& actions = recording.actions;
    QStringList& balloons = recording.balloons;
    QString out;
};

}  // namespace

TEST_F(CDToolFrameTest, TheFourWindowsFrames) {
    const struct {
        ToolFrameConfig config;
        QSize size;          // pixels, 15 twips each
        const char* tab;
        const char* run;
        int buttonsTop;      // pixels
        bool timeLeft;
        const char* eject;
        bool ejectBold;
    } cases[] = {
        {DataBurnerConfig(), {545, 573}, "Options        ", "Burn", 512, true, "Eject the CD door", true},
        {AudioBurnerConfig(), {482, 485}, "Burner Options   ", "Burn", 424, false, "Open the CD drive", false},
        {CDRipperConfig(), {538, 534}, "Ripper Options    ", "Rip", 472, true, "Eject the CD door", true},
        {DuplicatorConfig(), {545, 534}, "Duplicator Options    ", "Duplicate", 472, true, "Eject the CD door", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config.caption.toStdString());
        // Each frame runs with real logic over the converter control, given the case's eject-box
        // text and boldness.
        frmCDToolFrame w(c.config, RealLogic<CDToolFrame>(MakeConverterControl, {main, forwardingSettingsWindows()}),
                         {QLatin1String(c.eject), c.ejectBold});
        EXPECT_EQ(w.windowTitle(), c.config.caption);
        EXPECT_EQ(w.size(), c.size);
        controls::gui::cTabControl* tabs = w.cTabControl1();
        // Tabs are counted from 1, and the texts include their trailing spaces, which must match
        // exactly.
        ASSERT_EQ(tabs->TabCount(), 3);
        EXPECT_EQ(tabs->TabText(1), QLatin1String(c.tab));
        EXPECT_EQ(tabs->TabText(2), QStringLiteral("Events        "));
        EXPECT_EQ(tabs->TabText(3), QStringLiteral("Log             "));
        const QPushButton* run = qvtest::findControl<QPushButton>(&w, QStringLiteral("cmdConvert"));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->text(), QLatin1String(c.run));
        EXPECT_EQ(run->y(), c.buttonsTop);
        // Every button inside the window.
        for (const QPushButton* b : w.findChildren<QPushButton*>())
            if (b->parentWidget() == &w) {
                EXPECT_LE(b->geometry().right(), w.width()) << b->text().toStdString();
            }
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTimeLeft")) != nullptr, c.timeLeft);
        EXPECT_EQ(w.chkOpenCDdrive()->text(), QLatin1String(c.eject));
        EXPECT_EQ(w.chkOpenCDdrive()->font().bold(), c.ejectBold);
        EXPECT_TRUE(w.chkOpenCDdrive()->isChecked());
        // The events link sits below the disc box.
        const QLabel* link = w.findChild<QLabel*>(QStringLiteral("lblEventsSettings"));
        ASSERT_NE(link, nullptr);
        EXPECT_GT(link->y(), w.chkOpenCDdrive()->geometry().bottom());
        // Mended: the destination link shows the menu's open folder; the log is only read.
        w.addOutputControls();
        const QLabel* folder = w.findChild<QLabel*>(QStringLiteral("imgOpenDestFolder"));
        ASSERT_NE(folder, nullptr);
        // The link must show the fifth icon (index 4) of the "imgMenu" list at 16 × 16.
        EXPECT_EQ(folder->pixmap().toImage(),
                  platform::ui::ImageListIcons(QStringLiteral("imgMenu")).value(4).pixmap(16, 16).toImage());
        EXPECT_TRUE(w.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->isReadOnly());
        // The run members under the CD tools' names are the frame's own.
        CDToolFrame& l = w.cdLogic();
        // Writing the run members must show through the CD names, which proves that both names
        // share the same storage.
        l.m_lCurRow = 4;
        l.m_bHadError = true;
        EXPECT_EQ(l.g_lCurrentRow, 4);
        EXPECT_TRUE(l.g_bError);
    }
}

TEST_F(CDToolFrameTest, ARunTakesOnlyTheMarkedRowsAndEjectsAtTheEnd) {
    for (const bool withError : {false, true}) {
        SCOPED_TRACE(withError ? "an error on row 2" : "no error");
        actions.clear();
        balloons.clear();
        // A new frame is built for each case and freed at the end of the loop body.
        auto w = frame(CDRipperConfig());
        CDToolFrame& l = w->cdLogic();
        l.Open(disc({2, 5}));
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("2 items to convert."));
        EXPECT_EQ(ItemsGrid::CountMarkedItems(l.cGrid1), 2);
        l.txtToPath.setText(out);  // no "/" at its end
        l.cboFileName.setText(QStringLiteral("[123].[dest_extension]"));
        l.cboTargetFormat.setText(QStringLiteral("WAV - Waveform Audio Format (*.wav)"));
        l.chkPlaySound.setValue(1);
        l.chkOpenDestFolder.setValue(1);
        l.chkNoticeApp.setValue(1);
        l.chkTurnOffComputer.setValue(1);

        // Only the first marked row starts: row 2, shown as "Files: 2/8".
        l.cmdConvert_Click();
        EXPECT_EQ(scripted->started, 1);
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Files: 2/8"));
        EXPECT_FALSE(l.cmdExit.Enabled());
        // While a row runs, Exit is disabled and unloading is refused.
        EXPECT_FALSE(l.QueryUnload());
        // Ending row 2, by error or done, moves on to row 5 and skips rows 3 and 4.
        if (withError) scripted->Error(7, QStringLiteral("Cannot read"));
        else scripted->Done();
        EXPECT_EQ(scripted->started, 2);
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Files: 5/8"));
        // After row 5 no new start happens, because rows 6 to 8 are unmarked and the run ends.
        scripted->Done();
        EXPECT_EQ(scripted->started, 2);
        EXPECT_EQ(scripted->of(QStringLiteral("DestFile=")),
                  QStringList({"DestFile=" + out + "/2.wav", "DestFile=" + out + "/5.wav"}));

        const QStringList log = logMessages(l);
        ASSERT_GE(log.size(), 3);
        EXPECT_EQ(log[0], QStringLiteral("Preparing to rip: 8 tracks."));
        EXPECT_EQ(log[2], QStringLiteral("Start to rip: Track02.cda..."));
        // Of the two marked rows one failed: the end says so.
        const QString end = withError ? QStringLiteral("Done. 1 of 2 items failed: see the Log.") : QStringLiteral("Done.");
        EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
        EXPECT_EQ(balloons, QStringList({end}));
        EXPECT_TRUE(l.QueryUnload());
        // The disc box ejects after the external program; an error keeps the computer on.
        QStringList expected{"sound:", "folder:" + out + "/", "notice", "eject"};
        if (!withError) expected << QStringLiteral("shutdown:30");
        EXPECT_EQ(actions, expected);
    }
}
