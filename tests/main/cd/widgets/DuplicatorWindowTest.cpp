// The audio CD duplicator under Qt's offscreen platform, end to end: a CUE/BIN disc (a pregap
// inside, a track that is not whole sectors) ripped by the real ripping control and burned by the
// real burning control onto an image recorder, and the ways a run can stop short.
#include "controls/cdrom/DriveTable.h"
#include "controls/cdrom/cAudioCDRipper.h"
#include "main/cd/widgets/frmAudioCDDuplicator.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/settings/SettingsWindows.h"
#include "platform/system/System.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingFrameServices.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/ImageDrives.h"
#include "tests/main/cd/widgets/CDWindowTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace pu = platform::ui;

namespace {

// The real burning control, with the tray requests it gets written down.
class TrayRecordingBurner : public AudioBurnerControl {
public:
    explicit TrayRecordingBurner(QStringList& trays) : m_trays(trays), m_real(MakeAudioBurnerControl()) {
        AudioBurnerControl& r = *m_real;
        r.Progress = [this](int16_t p, int16_t t) { Progress(p, t); };
        r.BufferProgress = [this](int16_t p) { BufferProgress(p); };
        r.ClosingSession = [this] { ClosingSession(); };
        r.ClosingTrack = [this] { ClosingTrack(); };
        r.CachingTrack = [this] { CachingTrack(); };
        r.WritingTrack = [this] { WritingTrack(); };
        r.Finished = [this] { Finished(); };
        r.Error = [this](int32_t c, const QString& t) { Error(c, t); };
    }
    int32_t DriveCount() override { return m_real->DriveCount(); }
    QString DriveName(int32_t i) override { return m_real->DriveName(i); }
    int32_t SpeedCount(QString& d) override { return m_real->SpeedCount(d); }
    int32_t SpeedValue(int32_t i) override { return m_real->SpeedValue(i); }
    int64_t DiscSizeText(const QString& d) override { return m_real->DiscSizeText(d); }
    int64_t DiscCapacity(const QString& d) override { return m_real->DiscCapacity(d); }
    QString DriveState(const QString& d) override { return m_real->DriveState(d); }
    bool Eject(const QString& d) override {
        m_trays << "eject " + d;
        return m_real->Eject(d);
    }
    bool CloseTray(const QString& d) override {
        m_trays << "close " + d;
        return m_real->CloseTray(d);
    }
    bool AddTrack(const QString& f) override { return m_real->AddTrack(f); }
    int32_t TrackCount() override { return m_real->TrackCount(); }
    void ClearTracks() override { m_real->ClearTracks(); }
    void setTestWriteOff(bool v) override { m_real->setTestWriteOff(v); }
    int32_t Burn(QString& d, int32_t s) override { return m_real->Burn(d, s); }
    void AbortBurn() override { m_real->AbortBurn(); }
    bool DeInit() override { return m_real->DeInit(); }

private:
    QStringList& m_trays;
    std::unique_ptr<AudioBurnerControl> m_real;
};

QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

class DuplicatorWindowTest : public CDWindowTest {
protected:
    void SetUp() override {
        CDWindowTest::SetUp();
        source = cdtest::threeTrackDisc(dir);
        useImages({source.cue});
        useRecorders({dir + QStringLiteral("/rec/copy.iso")});
        cue = dir + QStringLiteral("/rec/copy.cue");
        bin = dir + QStringLiteral("/rec/copy.bin");
        recorderLetter = letter(1).left(1);
        work = platform::system::programFolder() + QStringLiteral("/duptmp");
    }
    void TearDown() override {
        if (window) delete window.data();
        CDWindowTest::TearDown();
    }

    void open() {
        window = new frmAudioCDDuplicator([this] { return std::make_unique<TrayRecordingBurner>(trays); },
                                          [this](QWidget*) { return recording.services(); });
        window->closed = [this](const commands::ToolOutcome& o) { closedWith = o; };
        ASSERT_TRUE(qvtest::showExposed(window));
    }
    AudioCDDuplicatorWindow& logic() { return window->duplicatorLogic(); }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }
    bool logEndsWith(const QString& text) { return logic().txtLog.Text().endsWith(text + QStringLiteral("\r\n")); }
    // Waits for the run to end: the window closed, or its controls enabled again.
    bool runEnded() {
        return QTest::qWaitFor([&] { return window.isNull() || !logic().RunGoing(); }, 120000);
    }

    pu::ScriptedMsgBox boxes;
    QPointer<frmAudioCDDuplicator> window;
    cdtest::Disc source;
    QString cue, bin, work, recorderLetter;
    qvtest::RecordingFrameServices recording;
    QStringList& balloons = recording.balloons;
    QStringList trays;
    // How the window's work ended, as it said when it closed.
    std::optional<commands::ToolOutcome> closedWith;
    int abortQuestions() const { return boxes.shown(QStringLiteral("Abort operation?")); }
};

}  // namespace

TEST_F(DuplicatorWindowTest, CopiesTheDiscByteForByteAndClosesAfterDone) {
    open();
    EXPECT_EQ(logic().lblCDStatus.Caption(), QStringLiteral("OK: 3 CDA tracks"));
    EXPECT_EQ(logic().lblFilesToConvert.Caption(), QStringLiteral("OK: 3 CDA tracks"));
    EXPECT_EQ(logic().cGrid1.Rows(), 3);
    EXPECT_TRUE(logic().StateTimerOn());
    EXPECT_EQ(logic().cboDrv.Text().left(1), recorderLetter);
    button("cmdConvert")->click();
    EXPECT_FALSE(button("cmdExit")->isEnabled());
    // The fixed format of the rips is logged before the first rip starts.
    QStringList started;
    for (const QString& line : logic().txtLog.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        started << line.section(u':', 3).trimmed();
    EXPECT_EQ(started, (QStringList{"Preparing to copy: 3 tracks.", "Destination format: PCM WAV 44100 16 Stereo.",
                                    "Start to rip: Track01.cda..."}));
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(window.isNull() || QTest::qWaitFor([&] { return window.isNull(); }, 5000));

    EXPECT_TRUE(qvtest::readFile(bin) == qvtest::readFile(source.bin));
    const auto copied = cdtest::cdInfo(cue);
    const auto original = cdtest::cdInfo(source.cue);
    ASSERT_EQ(copied.size(), original.size());
    for (size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i].lsn, original[i].lsn) << i;
    EXPECT_TRUE(files(work).isEmpty());
    EXPECT_EQ(balloons, QStringList{QStringLiteral("Done.")});
    ASSERT_FALSE(boxes.requests().isEmpty());
    EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Done.") + QString(19, u' '));
    EXPECT_TRUE(trays.contains("eject " + recorderLetter));  // the written disc comes out
    ASSERT_TRUE(closedWith);
    EXPECT_EQ(closedWith->result, commands::ToolResult::Done);
}

TEST_F(DuplicatorWindowTest, RunsThatStopShortSaySoAndKeepTheWindowOpen) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // before Duplicate
        QString outcome;                // the last box and log line
        QStringList workFiles;          // left in the work folder until the window closes
    };
    int ripsDone = 0;
    int buffers = 0;
    const std::vector<Case> cases = {
        {"a recorder holding data, Cancel at the prompt",
         [&] {
             ASSERT_TRUE(qvtest::writeFile(bin, "earlier data"));
             boxes.answer(pu::vbCancel);
         },
         QStringLiteral("Aborted."),
         {"1.wav", "2.wav", "3.wav"}},
        {"abort while ripping",
         [&] {
             // A rip left by an earlier stopped run goes when the run starts: it is no track of this disc.
             QDir().mkpath(work);
             ASSERT_TRUE(qvtest::writeFile(work + QStringLiteral("/3.wav"), QByteArray(44 + 2352 * 10, '\1')));
             // Right after the first rip's Done has started the second one.
             QObject::connect(&logic().ripper(), &cAudioCDRipper::Done, window, [&] {
                 if (++ripsDone != 1) return;
                 boxes.answer(pu::vbYes);
                 button("cmdAbort")->click();
             });
         },
         QStringLiteral("Aborted."),
         {"1.wav"}},
        {"abort while burning",
         [&] {
             AudioBurnerControl& b = logic().burner();
             const auto buffer = b.BufferProgress;
             b.BufferProgress = [&, buffer](int16_t p) {
                 buffer(p);
                 if (++buffers != 1) return;
                 boxes.answer(pu::vbYes);
                 button("cmdAbort")->click();
             };
         },
         QStringLiteral("Aborted."),
         {"1.wav", "2.wav", "3.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin);
        QFile::remove(cue);
        balloons.clear();
        trays.clear();
        ripsDone = 0;
        buffers = 0;
        open();
        c.arrange();
        const int asked = abortQuestions();
        button("cmdConvert")->click();
        ASSERT_TRUE(runEnded());
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(logEndsWith(c.outcome)) << logic().txtLog.Text().right(200).toStdString();
        EXPECT_NE(logic().lblCurrentTrack.Caption(), QStringLiteral("Done."));
        if (c.outcome == QLatin1String("Aborted.")) {
            EXPECT_EQ(balloons, QStringList{QStringLiteral("Aborted.")});
        }
        EXPECT_FALSE(balloons.contains(QStringLiteral("Done.")));
        EXPECT_TRUE(button("cmdExit")->isEnabled());
        EXPECT_TRUE(button("cmdConvert")->isEnabled());
        EXPECT_EQ(logic().Outcome().result, commands::ToolResult::Aborted);
        EXPECT_EQ(abortQuestions() - asked, std::string(c.name).find("abort") == 0 ? 1 : 0);
        EXPECT_EQ(files(work), c.workFiles);
        // The recorder keeps what it held: the earlier data, or nothing.
        EXPECT_FALSE(QFile::exists(cue));
        if (QFile::exists(bin)) {
            EXPECT_EQ(qvtest::readFile(bin), QByteArray("earlier data"));
        }
        if (std::string(c.name).find("holding") != std::string::npos) {
            EXPECT_TRUE(trays.contains("eject " + recorderLetter));
            EXPECT_TRUE(boxes.requests().size() >= 2);
            EXPECT_TRUE(boxes.requests()[boxes.requests().size() - 2].prompt.startsWith(
                QStringLiteral("Insert an empty media to drive ") + recorderLetter));
        }
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
        EXPECT_TRUE(files(work).isEmpty());
    }
}

// Mended: a track that failed was left off the copy, the rest burned and "Done." said, and the
// window closed with the log, the only place the error was.
TEST_F(DuplicatorWindowTest, ACopyThatWouldLackATrackIsNotBurned) {
    int ripsDone = 0;
    const auto afterTrack2 = [&](const std::function<void()>& change) {
        // The ripper's Done of track 2, once the window has started track 3.
        QObject::connect(&logic().ripper(), &cAudioCDRipper::Done, window, [&, change] {
            if (++ripsDone == 2) change();
        });
    };
    const QString track2 = work + QStringLiteral("/2.wav");
    const struct {
        const char* name;
        std::function<void()> arrange;  // before Duplicate
        QString logged;                 // the line that names the failure
    } cases[] = {
        // A folder where track 2's rip goes: the rip fails.
        {"a track that fails to rip", [&] { QDir().mkpath(track2); }, QStringLiteral("Error: ")},
        {"a rip that vanishes before the burn", [&] { afterTrack2([&] { QFile::remove(track2); }); },
         QStringLiteral("Cannot add 2.wav")},
        {"a rip the recorder refuses", [&] { afterTrack2([&] { qvtest::writeFile(track2, "no wave"); }); },
         QStringLiteral("Cannot add 2.wav")},
    };
    const QString end = QStringLiteral("Nothing was burned. 1 of 3 items failed: see the Log.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        balloons.clear();
        ripsDone = 0;
        open();
        logic().chkTurnOffComputer.setValue(1);
        c.arrange();
        const qsizetype before = boxes.requests().size();
        button("cmdConvert")->click();
        ASSERT_TRUE(runEnded());
        ASSERT_FALSE(window.isNull());
        const QStringList lines = logic().txtLog.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.filter(QStringLiteral(":") + c.logged).size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(logEndsWith(end)) << logic().txtLog.Text().right(300).toStdString();
        EXPECT_EQ(logic().lblCurrentTrack.Caption(), end);
        EXPECT_EQ(logic().Outcome().result, commands::ToolResult::Error);
        EXPECT_EQ(balloons, QStringList{end});
        ASSERT_GT(boxes.requests().size(), before);
        EXPECT_EQ(boxes.requests().last().prompt, end);
        // The recorder was never asked to burn; the window stays with its log and the disc's tracks.
        EXPECT_FALSE(QFile::exists(cue));
        EXPECT_FALSE(QFile::exists(bin));
        EXPECT_TRUE(button("cmdExit")->isEnabled());
        EXPECT_TRUE(button("cmdConvert")->isEnabled());
        EXPECT_EQ(logic().cGrid1.Rows(), 3);
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
        QDir(track2).removeRecursively();
    }
}

TEST_F(DuplicatorWindowTest, TheSourceCheckFollowsTheDisc) {
    open();
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
    cdrom::setImageEjected(source.cue, true);
    logic().tmrState_Timer();
    EXPECT_FALSE(button("cmdConvert")->isEnabled());
    EXPECT_EQ(logic().lblCDStatus.ForeColor(), 0x0000FF);
    EXPECT_EQ(logic().cGrid1.Rows(), 0);
    cdrom::setImageEjected(source.cue, false);
    logic().tmrState_Timer();
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
    EXPECT_EQ(logic().cGrid1.Rows(), 3);
    EXPECT_EQ(logic().cGrid1.Cell(1, logic().cGrid1.ColumnIndex(QStringLiteral("COL_FILE"))).Text(),
              logic().cboDevices.Text().left(2) + QStringLiteral("\\Track01.cda"));
    // A track's tag texts keep the converters' row placeholders as typed.
    EXPECT_EQ(logic().CreateID3TagsString(QStringLiteral("[SOURCE_NAME]|[ITEM_NAME]|[RANGE]|[TRACK_NUM]"), logic().Rows()[1]),
              QStringLiteral("[SOURCE_NAME]|[ITEM_NAME]|[RANGE]|2"));
    // "Close CD" closes the recorder's tray, "Open CD" opens it.
    button("cmdClose")->click();
    button("cmdOpenDestCD")->click();
    EXPECT_EQ(trays, (QStringList{"close " + recorderLetter, "eject " + recorderLetter}));
    // Exit with no run going closes the window.
    button("cmdExit")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}
