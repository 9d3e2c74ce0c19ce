// The audio CD maker under Qt's offscreen platform: items burned to an image recorder through
// the real burning control, Exit and Burn refused until the burn call has returned, a used disc,
// and the speed and capacity texts of a stand-in recorder.
#include "controls/gui/widgets/cValueControls.h"
#include "main/cd/widgets/frmCDBurner.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/OutputNames.h"
#include "main/settings/SettingsWindows.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingFrameServices.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/ImageDrives.h"
#include "tests/main/cd/widgets/CDWindowTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace pu = platform::ui;

namespace {

// Builds a 440 Hz stereo sine at 44.1 kHz with ffmpeg; `extra` goes before the path, so it acts as
// output options, and -y overwrites an earlier file. A failed run is only a non-fatal expectation,
// so the path is returned either way and the caller carries on with a file that may be missing.
QString tone(const QString& path, double seconds, const QStringList& extra = {}) {
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-ac", "2"};
    args << extra << path;
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

// A recorder that answers what it is told and burns nothing.
class StandInRecorder : public AudioBurnerControl {
public:
    // One drive by default; DriveName reads it with a 1-based index, and value() returns an empty
    // string for an index out of range.
    QStringList names{QStringLiteral("E: Stand-in")};
    std::vector<int32_t> speeds;
    int64_t capacity = 0;
    int32_t DriveCount() override { return int32_t(names.size()); }
    QString DriveName(int32_t i) override { return names.value(i - 1); }
    int32_t SpeedCount(QString&) override { return int32_t(speeds.size()); }
    // Speed indexes are 1-based like the drive indexes; at() throws when the window asks past the
    // list.
    int32_t SpeedValue(int32_t i) override { return speeds.at(size_t(i - 1)); }
    // Integer division by 2048, so any remainder of the capacity is dropped.
    int64_t DiscSizeText(const QString&) override { return capacity / 2048; }
    int64_t DiscCapacity(const QString&) override { return capacity; }
    QString DriveState(const QString&) override { return {}; }
    bool Eject(const QString&) override { return false; }
    bool CloseTray(const QString&) override { return false; }
    bool AddTrack(const QString&) override { return false; }
    int32_t TrackCount() override { return 0; }
    void ClearTracks() override {}
    void setTestWriteOff(bool) override {}
    // Returns -1 without firing Progress, Finished or Error, so the window only ever sees a
    // failing call from this recorder.
    int32_t Burn(QString&, int32_t) override { return -1; }
    void AbortBurn() override {}
    bool DeInit() override { return true; }
};

// Each test burns to an image recorder at dir/rec/disc.iso; `cue` and `bin` are the files the
// tests inspect or remove to make the disc blank again.
class CDBurnerWindowTest : public CDWindowTest {
protected:
    void SetUp() override {
        CDWindowTest::SetUp();
        useImages({});
        useRecorders({dir + QStringLiteral("/rec/disc.iso")});
        cue = dir + QStringLiteral("/rec/disc.cue");
        bin = dir + QStringLiteral("/rec/disc.bin");
    }
    void TearDown() override {
        // closeWindow() lets the window destroy itself, which nulls the QPointer, so only a window
        // still alive is deleted here.
        if (window) delete window.data();
        CDWindowTest::TearDown();
    }

    // The window over the real burning control (or `standIn`), with recording services.
    // The job's playing time is `seconds`.
    frmCDBurner* open(const QStringList& files, std::unique_ptr<AudioBurnerControl> standIn = {}, int64_t seconds = 60) {
        // The factory lambda must be copyable, so the owned recorder goes in as a raw pointer and
        // is wrapped again when the frame is built; null selects the real control from
        // MakeAudioBurnerControl.
        auto* made = standIn.release();
        window = new frmCDBurner([this, made](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                              controls::gui::StatusBarModel& s, controls::gui::RangeModel& a,
                                              controls::gui::RangeModel& b, QWidget*) -> std::unique_ptr<ToolWindowFrame> {
            // The recording services collect the end-of-job actions, balloons and notice calls
            // that the tests check.
            const FrameServices f = recording.services();
            std::unique_ptr<AudioBurnerControl> burner(made);
            if (!burner) burner = MakeAudioBurnerControl();
            return std::make_unique<CDBurnerWindow>(c, t, s, a, b, std::move(burner), f);
        });
        // The texts are fixed while totalSeconds varies; the gauge test shows the window computes
        // its minutes from the seconds and blanks the Total Time panel.
        commands::ToolJob job;
        job.key = QStringLiteral("Audio CD Maker");
        job.markedCount = int32_t(files.size());
        job.totalSeconds = seconds;
        job.totalTimeText = QStringLiteral("Total Time: 0:01:00");
        job.totalSizeText = QStringLiteral("Total Size: 1 MB");
        for (const QString& f : files) {
            commands::ItemRecord r;
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kFile};
            r.values = {QFileInfo(f).fileName(), f};
            job.rows << r;
        }
        // Open runs before the window is shown, so drive state and labels are already set when the
        // tests read them.
        window->logic().Open(job);
        EXPECT_TRUE(qvtest::showExposed(window));
        return window;
    }
    CDBurnerWindow& logic() { return window->burnerLogic(); }
    // Closes the window; true once it is gone.
    bool closeWindow() {
        window->close();
        // isNull() turns true only once the frmCDBurner is destroyed; the wait gives up after 5 s
        // and returns false.
        return QTest::qWaitFor([&] { return window.isNull(); }, 5000);
    }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    // The log's lines without their times.
    QStringList log() {
        // Splitting on CRLF with SkipEmptyParts drops the blank line between two burns, so tests
        // look at the raw text to see it.
        QStringList out;
        for (const QString& line : logic().txtLog.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << QString(line).remove(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d( [AP]M)?:")));
        return out;
    }

    // Answers message boxes and records each request, so no dialog blocks the test.
    pu::ScriptedMsgBox boxes;
    QPointer<frmCDBurner> window;
    QString cue, bin;
    qvtest::RecordingFrameServices recording;
    // These references alias members of `recording`, so they must be declared after it to bind to
    // a constructed object.
    QStringList& actions = recording.actions;
    QStringList& balloons = recording.balloons;
    std::function<bool()>& notice = recording.notice;
};

}  // namespace

TEST_F(CDBurnerWindowTest, ThreeItemsBurnInOrderAndRunTheEndOfJobActions) {
    const QStringList items{tone(dir + QStringLiteral("/one.wav"), 2.2), tone(dir + QStringLiteral("/two.mp3"), 1.5),
                            tone(dir + QStringLiteral("/three.wav"), 1.1)};
    const QString script = dir + QStringLiteral("/record.sh");
    // The script writes its argument count and then each argument on its own line to args.txt
    // beside itself, so "burned disc" arrives as two arguments.
    ASSERT_TRUE(qvtest::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"));
    // Without the owner-execute bit the notice program could not be started.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    controls::gui::GridModel grid;
    ItemsGrid::SetupItemsGrid(grid);
    // The notice hook starts the script with its arguments and hands StartNoticeApp's result back
    // to the recording services.
    notice = [&] { return OutputNames::StartNoticeApp(script + QStringLiteral(" burned disc"), &grid); };

    open(items);
    QCheckBox* eject = window->chkOpenCDdrive();
    EXPECT_EQ(eject->text(), QStringLiteral("Open the CD drive"));
    // Fresh settings leave the eject choice off; the click below turns it on, and closing stores
    // it as "1".
    EXPECT_FALSE(eject->isChecked());  // a new user
    EXPECT_EQ(logic().lblState.Caption(), QStringLiteral("OK - Ready to be burn."));
    EXPECT_EQ(logic().lblState.ForeColor(), 0x8000);
    EXPECT_EQ(logic().cboSpeed.Text(), QStringLiteral("Max."));
    logic().chkNoticeApp.setValue(1);
    logic().chkPlaySound.setValue(1);
    logic().chkOpenDestFolder.setValue(1);
    eject->click();

    QStringList files;
    AudioBurnerControl& b = logic().burner();
    // The original handler is kept and called first, so the window still updates; a caption is
    // recorded only when it differs from the last one, which merges the many progress events of a
    // track.
    const auto progress = b.Progress;
    b.Progress = [&, progress](int16_t p, int16_t t) {
        progress(p, t);
        const QString f = logic().lblFilesToConvert.Caption();
        if (files.isEmpty() || files.last() != f) files << f;
    };
    button("cmdConvert")->click();

    EXPECT_EQ(files, (QStringList{QStringLiteral("Files: 1/3"), QStringLiteral("Files: 2/3"), QStringLiteral("Files: 3/3")}));
    QStringList want{QStringLiteral("Preparing to burn: 3 tracks."), QStringLiteral("List the files to burn...")};
    for (int i = 0; i < 3; ++i)
        want << QStringLiteral("Caching track...") << QStringLiteral("Writing track...") << QStringLiteral("Closing track...");
    want << QStringLiteral("Closing session...") << QStringLiteral("Finished.");
    EXPECT_EQ(log(), want);
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), QStringLiteral("Finished."));
    EXPECT_EQ(logic().prgTotal.Value(), 3);
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
    EXPECT_TRUE(button("cmdExit")->isEnabled());
    const auto tracks = cdtest::cdInfo(cue);
    // Three audio tracks plus the lead-out.
    ASSERT_EQ(tracks.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tracks[size_t(i)].type, QStringLiteral("audio"));
    // The end of the job: the sound, the recorder's folder, the external program; no turn-off.
    EXPECT_EQ(actions, (QStringList{QStringLiteral("sound:"), "folder:" + dir + QStringLiteral("/rec/"), QStringLiteral("notice")}));
    const QString args = dir + QStringLiteral("/args.txt");
    // The script runs apart from the test, so this waits up to 10 s for a non-empty args file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(args) && QFile(args).size() > 0; }, 10000));
    EXPECT_EQ(qvtest::readFile(args), QByteArray("2\nburned\ndisc\n"));
    EXPECT_TRUE(balloons.isEmpty());

    // A second burn to a used disc starts its log after a blank line and its files from 1/3; the
    // eject choice is kept for the user.
    files.clear();
    // The image from the first burn is still there, so this burn finds a used disc.
    button("cmdConvert")->click();
    // The earlier "Finished." is followed by an empty line before the new run's lines.
    EXPECT_TRUE(logic().txtLog.Text().contains(QStringLiteral("Finished.\r\n\r\n")));
    EXPECT_TRUE(log().last().startsWith(QStringLiteral("Error:The disc is not blank.(")));
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(UserSettingsStore::GetSetting(g_sAppName, QStringLiteral("General"), QStringLiteral("chkOpenCDdrive")),
              QStringLiteral("1"));
}

// Mended: a disc that lacks a file the recorder could not take ended as any other, turning the
// computer off.
TEST_F(CDBurnerWindowTest, AFileLeftOffTheDiscIsCountedAtTheEnd) {
    // gone.wav is never created, so the recorder refuses it while the other two are added.
    open({tone(dir + QStringLiteral("/one.wav"), 1.0), dir + QStringLiteral("/gone.wav"),
          tone(dir + QStringLiteral("/three.wav"), 1.0)});
    logic().chkTurnOffComputer.setValue(1);
    button("cmdConvert")->click();
    const QString end = QStringLiteral("Done. 1 of 3 items failed: see the Log.");
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Cannot add gone.wav")));
    ASSERT_GE(lines.size(), 2);
    // The summary comes after the recorder's own "Finished." line.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("Finished."), end}));
    EXPECT_EQ(logic().lblCurrentTrack.Caption(), end);
    EXPECT_EQ(balloons, QStringList{end});
    // With an item failed, the turn-off choice is not acted on.
    EXPECT_FALSE(actions.contains(QStringLiteral("shutdown:30")));
    EXPECT_EQ(cdtest::cdInfo(cue).size(), 3u);  // two tracks and the lead-out

    // The next burn without the missing file ends as it always did.
    QFile::remove(bin);
    QFile::remove(cue);
    balloons.clear();
    ASSERT_TRUE(closeWindow());
    open({tone(dir + QStringLiteral("/one.wav"), 1.0)});
    logic().chkTurnOffComputer.setValue(1);
    button("cmdConvert")->click();
    EXPECT_EQ(log().last(), QStringLiteral("Finished."));
    EXPECT_TRUE(balloons.isEmpty());
    EXPECT_TRUE(actions.contains(QStringLiteral("shutdown:30")));
}

TEST_F(CDBurnerWindowTest, ExitAndBurnStayRefusedUntilTheBurnCallHasReturned) {
    open({tone(dir + QStringLiteral("/one.wav"), 2.0)});
    AudioBurnerControl& b = logic().burner();
    int buffers = 0;
    bool exitEnabledInside = true, burnEnabledInside = true, openInside = false;
    // The original handler runs first and yields to the event loop; the post-increment makes only
    // the first call (buffers 0) try Exit, Burn and close during the burn.
    const auto buffer = b.BufferProgress;
    b.BufferProgress = [&, buffer](int16_t p) {
        buffer(p);  // yields
        if (buffers++ > 0) return;
        button("cmdExit")->click();
        button("cmdConvert")->click();
        window->close();
    };
    const auto finished = b.Finished;
    // After the recorder's end and pending events, the buttons must still be off, and a close and
    // a second burn start from inside the call must be ignored.
    b.Finished = [&, finished] {
        finished();
        QCoreApplication::processEvents();
        exitEnabledInside = button("cmdExit")->isEnabled();
        burnEnabledInside = button("cmdConvert")->isEnabled();
        window->close();
        logic().cmdConvert_Click();
        openInside = window->isVisible();
    };
    button("cmdConvert")->click();
    // The window survived every close attempted during the burn.
    ASSERT_TRUE(window);
    EXPECT_GE(buffers, 1);
    EXPECT_FALSE(exitEnabledInside);
    EXPECT_FALSE(burnEnabledInside);
    EXPECT_TRUE(openInside);
    // One "Preparing" line shows the nested burn requests started nothing.
    EXPECT_EQ(log().count(QStringLiteral("Preparing to burn: 1 tracks.")), 1);
    EXPECT_EQ(log().last(), QStringLiteral("Finished."));
    EXPECT_TRUE(button("cmdExit")->isEnabled());

    // A confirmed Abort inside a buffer yield stops the burn, but the buttons wait for the call.
    QFile::remove(cue);
    QFile::remove(bin);
    buffers = 0;
    bool enabledAfterAbort = true;
    // The plain end handler is put back so only the abort path differs.
    b.Finished = finished;
    b.BufferProgress = [&, buffer](int16_t p) {
        buffer(p);
        if (buffers++ > 0) return;
        // The answer is queued before the click so the confirmation is answered Yes at once.
        boxes.answer(pu::vbYes);
        button("cmdAbort")->click();
        enabledAfterAbort = button("cmdConvert")->isEnabled() || button("cmdExit")->isEnabled();
    };
    button("cmdConvert")->click();
    EXPECT_FALSE(enabledAfterAbort);
    EXPECT_EQ(balloons, QStringList{QStringLiteral("Aborted.")});
    EXPECT_FALSE(log().contains(QStringLiteral("Finished.")) && log().last() == QStringLiteral("Finished."));
    // The aborted burn leaves no bin image behind.
    EXPECT_FALSE(QFile::exists(bin));
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
    EXPECT_TRUE(closeWindow());
}

TEST_F(CDBurnerWindowTest, ARecorderHoldingDataShowsRedAndBoldThenTheBurnErrs) {
    // Earlier bytes in the bin make the image recorder report a used disc as soon as the window
    // opens.
    ASSERT_TRUE(qvtest::writeFile(bin, "earlier data"));
    open({tone(dir + QStringLiteral("/one.wav"), 1.0), dir + QStringLiteral("/missing.wav")});
    EXPECT_EQ(logic().lblState.Caption(), QStringLiteral("The disc is not blank."));
    EXPECT_EQ(logic().lblState.ForeColor(), 255);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblState"))->font().bold());
    button("cmdConvert")->click();
    EXPECT_TRUE(log().contains(QStringLiteral("Cannot add missing.wav")));
    EXPECT_TRUE(log().last().startsWith(QStringLiteral("Error:The disc is not blank.("))) << log().last().toStdString();
    EXPECT_TRUE(logic().lblCurrentTrack.Caption().startsWith(QStringLiteral("Error:")));
    // The refused burn leaves the earlier bytes untouched.
    EXPECT_EQ(qvtest::readFile(bin), QByteArray("earlier data"));
    // No end-of-job action runs after an error.
    EXPECT_TRUE(actions.isEmpty());

    // Every file refused: "Nothing to burn." and no burn.
    ASSERT_TRUE(closeWindow());
    open({dir + QStringLiteral("/missing.wav")});
    button("cmdConvert")->click();
    // A single box is asked for and the burn does not start.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Nothing to burn."));
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
}

// The window makes its 80-minute gauge and texts from the job's playing time: the minutes are
// rounded (halves to even), and only time past 80 unrounded minutes turns the gauge red and bold.
TEST_F(CDBurnerWindowTest, TheGaugeFollowsTheHandedPlayingTime) {
    const QString tooBig = QStringLiteral("Data is to big (more then 80 min). Please remove some tracks.");
    const struct {
        int64_t seconds;
        int32_t minutes;
        bool tooBig;
    } cases[] = {{4799, 80, false}, {4800, 80, false}, {4801, 80, true}, {5430, 90, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        open({dir + QStringLiteral("/a.wav"), dir + QStringLiteral("/b.wav")}, {}, c.seconds);
        const QString mins = QString::number(c.minutes);
        EXPECT_EQ(logic().lblFilesToConvert.Caption(), "2 items to burn (" + mins + " minutes).");
        EXPECT_EQ(logic().cStatusBar1.PanelText(QStringLiteral("Total Size")), mins + " Min / 80 Min.");
        EXPECT_EQ(logic().cStatusBar1.PanelText(QStringLiteral("Total Time")), QString());
        const QString gauge = c.tooBig ? tooBig : "Data Size: 2 files, " + mins + " Min / 80 Min.";
        EXPECT_EQ(logic().lblDataSize.Caption(), gauge);
        auto* label = window->findChild<QLabel*>(QStringLiteral("lblDataSize"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), gauge);
        EXPECT_EQ(label->font().bold(), c.tooBig);
        auto* bar = window->findChild<controls::gui::cProgressBar*>(QStringLiteral("prgSize"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Value(), c.minutes);
        // The bar's range goes past 80 to 83, so a job somewhat over the limit still shows on the
        // bar.
        EXPECT_EQ(bar->Max(), 83);
        // -1 is the value when the size fits; 255 only once the time is past 80 minutes.
        EXPECT_EQ(logic().SizeBarColour(), c.tooBig ? 255 : -1);
        if (c.tooBig) EXPECT_EQ(bar->BarColour(), 255);
        ASSERT_TRUE(closeWindow());
    }
}

TEST_F(CDBurnerWindowTest, SpeedAndCapacityTextsOfAStandInRecorder) {
    struct Case {
        std::vector<int32_t> speeds;
        double minutes;
        QStringList list;
        QString capacity;
    };
    // The expected multiples fit whole-number division by 176: 175 gives 0x, 1411 gives 8x and
    // 7056 gives 40x. "Max." is always added last, so an empty speed list still offers it.
    const std::vector<Case> cases = {
        {{175, 176, 7056}, 80, {"175 KB/s (0x)", "176 KB/s (1x)", "7056 KB/s (40x)", "Max."}, "80 Min"},
        {{}, 74.5, {"Max."}, "74 Min"},
        {{1411}, 75.5, {"1411 KB/s (8x)", "Max."}, "76 Min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity.toStdString());
        auto standIn = std::make_unique<StandInRecorder>();
        standIn->speeds = c.speeds;
        // The capacity is built from minutes with the same factor as the check below; 74.5 shows
        // as 74 and 75.5 as 76, rounding halves to even.
        standIn->capacity = int64_t(c.minutes * 60 * 153535);
        open({}, std::move(standIn));
        EXPECT_EQ(logic().cboDrv.List(), QStringList{QStringLiteral("E: Stand-in")});
        EXPECT_EQ(logic().cboSpeed.List(), c.list);
        EXPECT_EQ(logic().cboSpeed.Text(), QStringLiteral("Max."));
        // Choosing "Max." stores 65535 as the recorder speed.
        EXPECT_EQ(logic().recorders.Speed(), 65535);
        EXPECT_EQ(logic().lblDiskCapacity.Caption(), c.capacity);
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboSpeed"))->currentText(), QStringLiteral("Max."));
        ASSERT_TRUE(closeWindow());
    }
    // A capacity past the 16-bit minute count leaves the label as it was.
    EXPECT_FALSE(RecorderChoice::CapacityMinutes(int64_t(40000) * 60 * 153535));
}

// The audio CD maker's burn ends as the recorder says: its end gives Done, its error Error, and an
// Abort confirmed once during the burn gives Aborted.
TEST_F(CDBurnerWindowTest, TheAbortQuestionIsAskedOnceAndTheBurnGivesItsOutcome) {
    // A recorder that takes every track and, inside its burn, reports one buffer and then its end.
    class Scripted : public StandInRecorder {
    public:
        // Burn fires one BufferProgress(50), runs the optional hook, then reports Finished for
        // Done or Error for Error; for Aborted it reports neither, so only the abort click can set
        // the outcome.
        commands::ToolResult ends = commands::ToolResult::Done;
        std::function<void()> onBuffer;
        int32_t tracks = 0;
        // Every track is taken; the count only rises, so the condition is true each time.
        bool AddTrack(const QString&) override { return ++tracks > 0; }
        int32_t TrackCount() override { return tracks; }
        void ClearTracks() override { tracks = 0; }
        int32_t Burn(QString&, int32_t) override {
            BufferProgress(50);
            if (onBuffer) onBuffer();
            if (ends == commands::ToolResult::Done) Finished();
            if (ends == commands::ToolResult::Error) Error(9, QStringLiteral("The disc is full."));
            // 0 is returned only for Done; the Error and Aborted runs both see -1 from the call.
            return ends == commands::ToolResult::Done ? 0 : -1;
        }
    };
    // Counts how often the abort confirmation has been shown in total, across windows.
    const auto abortQuestions = [&] { return boxes.shown(QStringLiteral("Abort operation?")); };
    for (const commands::ToolResult result :
         {commands::ToolResult::Done, commands::ToolResult::Error, commands::ToolResult::Aborted}) {
        SCOPED_TRACE(int(result));
        auto recorder = std::make_unique<Scripted>();
        Scripted* r = recorder.get();
        r->ends = result;
        open({dir + QStringLiteral("/a.wav")}, std::move(recorder));
        // `boxes` lives for the whole test, so each round compares against its own starting count.
        const int before = abortQuestions();
        if (result == commands::ToolResult::Aborted)
            r->onBuffer = [&] {
                boxes.answer(pu::vbYes);
                button("cmdAbort")->click();
            };
        button("cmdConvert")->click();
        // Only the Aborted round asks the question, and only once.
        EXPECT_EQ(abortQuestions(), before + (result == commands::ToolResult::Aborted ? 1 : 0));
        EXPECT_EQ(logic().Outcome().result, result);
        // Whatever the outcome, Burn is enabled again once the call has returned.
        EXPECT_TRUE(button("cmdConvert")->isEnabled());
        ASSERT_TRUE(closeWindow());
    }
}
