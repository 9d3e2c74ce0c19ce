// The CD ripper window under Qt's offscreen platform and the "full" edition, with the real ripping
// control on CUE/BIN discs that the test writes from sox PCM: marked tracks only, bit-exact WAV,
// the drive check, the overwrite answers, errors and the end-of-job actions against fakes.
#include "controls/cdrom/DriveTable.h"
#include "main/cd/widgets/frmCDRipper.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "main/settings/SettingsWindows.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/common/RecordingFrameServices.h"
#include "tests/common/ScriptedConversionControl.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/ImageDrives.h"
#include "tests/main/cd/widgets/CDWindowTest.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace pu = platform::ui;

namespace {

// The target format's full list text, used both as the default format option and as the text
// chosen in the window's format box.
const QString kWAV = QStringLiteral("WAV - Waveform Audio Format (*.wav)");

// Returns the bytes after the first "data" tag in the file, skipping the 4-byte tag and the 4-byte
// size that follows it. For example, a tag at offset 36 gives the bytes from offset 44 on. A file
// with no tag gives an empty array, which then cannot equal any expected track.
QByteArray wavData(const QString& path) {
    const QByteArray file = qvtest::readFile(path);
    const qsizetype at = file.indexOf("data");
    return at < 0 ? QByteArray() : file.mid(at + 8);
}

// Fixture for one ripper window per test, over image drives that tests fill with useImages(). The
// window is owned through `window` and deleted in TearDown.
class RipperWindow : public CDWindowTest {
protected:
    void SetUp() override {
        // This edition hides the ripper; the full one offers it with every format.
        CDWindowTest::SetUp();
        // These WAV settings (44100, 1 channel, 16) stay the same for every test, so each WAV rip
        // has the same layout.
        ProgramOptions.g_sDefaultTargetFormat = kWAV;
        TargetAudioFormat.g_lSamplesWAV = 44100;
        TargetAudioFormat.g_lChannelsWAV = 1;
        TargetAudioFormat.g_lBitrateWAV = 16;
        out = dir + QStringLiteral("/Rips");  // no "/" at its end
        // The folder is created up front, so ripped() lists an existing, empty folder before any
        // rip.
        QDir().mkpath(out);
        useRecorders({});
    }
    void TearDown() override {
        // The window goes first because the base TearDown expects that order. Deleting a null
        // pointer does nothing, so a test that already deleted the window and set it to null is
        // fine.
        delete window;
        CDWindowTest::TearDown();
    }

    // Built on first use only, since an empty cue path means no disc has been made yet in this
    // test. None of the eight tracks sets the third field, which the data and mixed discs set on
    // the tracks the ripper rejects.
    const cdtest::Disc& eightTracks() {
        if (eight.cue.isEmpty())
            eight = cdtest::makeDisc(dir, QStringLiteral("eight"),
                                     {{2, 0, false}, {1.5, 0, false}, {2, 0, false}, {1, 0, false}, {2.2, 0, false},
                                      {1, 0, false}, {1, 0, false}, {1, 0, false}});
        return eight;
    }

    // The window as the main window opens it: every track of the disc in drive `drive`, with
    // the marks given.
    CDRipperWindow& open(const QString& drive, int tracks, std::initializer_list<int> marked) {
        // The factory lambda gives the window its logic over the recording fakes, so end-of-job
        // actions and balloons land in `actions` and `balloons` instead of reaching the system.
        window = new frmCDRipper([this](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                        controls::gui::StatusBarModel& s, controls::gui::RangeModel& a,
                                        controls::gui::RangeModel& b, QWidget*) -> std::unique_ptr<ToolWindowFrame> {
            return std::make_unique<CDRipperWindow>(c, t, s, a, b, fakes());
        });
        // Turned off so that window->close() cannot delete the window under the fixture, which
        // still owns it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        commands::ToolJob job;
        job.key = QStringLiteral("Audio CD Ripper");
        // The hand-over text counts the marks. For example, {2, 5} gives "2 items to convert.",
        // which the label shows until Rip is pressed.
        job.handOverText = QString::number(marked.size()) + QStringLiteral(" items to convert.");
        job.subFolder = QStringLiteral("Audio CD");
        job.drive = drive;
        // Rows are numbered from 1 and named Track01.cda onward. Each row claims 00:04:35 and
        // carries the title tag "T[TRACK_NUM]", which the MP3 test expects as "T3" and "T7".
        for (int i = 1; i <= tracks; ++i) {
            commands::ItemRecord r;
            const QString name = QStringLiteral("Track%1.cda").arg(i, 2, 10, QLatin1Char('0'));
            r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kFile, ItemsGrid::kRangeAll, ItemsGrid::kTagTitle};
            r.values = {name, QStringLiteral("00:04:35"), drive + u'/' + name, QStringLiteral("1"), QStringLiteral("T[TRACK_NUM]")};
            r.marked = std::find(marked.begin(), marked.end(), i) != marked.end();
            job.rows << r;
        }
        CDRipperWindow& l = window->ripperLogic();
        // Open() runs first, then the path, format, name pattern and turn-off box are set over
        // what it filled in. With turn-off set to 1, a clean run records "shutdown:30".
        l.Open(job);
        l.txtToPath.setText(out);
        l.cboTargetFormat.setText(kWAV);
        l.cboFileName.setText(QStringLiteral("[123].[dest_extension]"));
        l.chkTurnOffComputer.setValue(1);
        // The window must be shown and exposed before clickButton() can press its buttons.
        qvtest::showExposed(window);
        return l;
    }
    FrameServices fakes() { return recording.services(); }
    // Presses "Rip" and waits for the run's end.
    void rip() {
        CDRipperWindow& l = window->ripperLogic();
        // Rip stays disabled while the run lasts, so waiting up to 120 s for it to be enabled
        // again waits for the end. The extra 20 ms lets the end-of-job events run.
        ASSERT_TRUE(qvtest::clickButton(window, QStringLiteral("Rip")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled(); }, 120000));
        QTest::qWait(20);
    }
    QStringList logMessages() const {
        QStringList lines;
        // Each log line is split off at CRLF. section(':', 3) drops everything up to the third
        // colon and keeps the rest. For example, "a:b:c: Preparing to rip: 8 tracks." becomes
        // "Preparing to rip: 8 tracks.", with its own colon kept.
        for (const QString& line : window->logic().txtLog.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.section(u':', 3).trimmed();
        return lines;
    }
    // Hidden files are listed too, so dot-named outputs are counted.
    QStringList ripped() const { return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    qvtest::RecordingMainWindow main;
    pu::ScriptedMsgBox boxes;
    frmCDRipper* window = nullptr;
    QString out;
    cdtest::Disc eight;
    qvtest::RecordingFrameServices recording;
    // These references are declared after `recording`, so they are bound only once it exists.
    QStringList& actions = recording.actions;
    QStringList& balloons = recording.balloons;
};

}  // namespace

TEST_F(RipperWindow, RipsOnlyTheMarkedTracksBitExactAndEjectsAtTheEnd) {
    const cdtest::Disc& disc = eightTracks();
    useImages({disc.cue});
    // Track 2 and track 5 of eight are marked.
    CDRipperWindow& l = open(letter(0), 8, {2, 5});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio CD Ripper"));
    // The job's drive is chosen and locked; its check reads the disc.
    EXPECT_EQ(l.cboDevices.ListIndex(), firstImage);
    EXPECT_FALSE(l.cboDevices.Enabled());
    EXPECT_FALSE(l.cmdOpenCD.Enabled());
    EXPECT_EQ(l.lblCDStatus.Caption(), QStringLiteral("OK: 8 CDA tracks"));
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("2 items to convert."));

    ASSERT_TRUE(qvtest::clickButton(window, QStringLiteral("Rip")));
    // The caption shows the current row out of all rows, not out of the marked rows.
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Files: 2/8"));
    // 4 × 60 + 35 = 275 seconds, taken from the row's time.
    EXPECT_EQ(l.g_ltmrItemSecs, 275);  // "00:04:35"
    // 100 per row over all 8 rows: 8 × 100 = 800.
    EXPECT_EQ(l.prgTotal.Max(), 800);
    // Closing is refused while a track rips.
    window->close();
    // The window is still visible after close(), because the close was refused.
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled(); }, 120000));
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Files: 5/8"));

    EXPECT_EQ(ripped(), QStringList({"2.wav", "5.wav"}));
    // The PCM after the WAV header must match the disc's own samples for that track.
    for (int t : {2, 5}) EXPECT_EQ(wavData(out + QStringLiteral("/%1.wav").arg(t)), cdtest::expectedTrack(disc, t)) << t;
    EXPECT_EQ(logMessages(), QStringList({"Preparing to rip: 8 tracks.", "Destination format: WAV",
                                          "Start to rip: Track02.cda...", "Done.", "Start to rip: Track05.cda...", "Done."}));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done."));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Done."));
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_EQ(actions, QStringList({"shutdown:30"}));
    // "Eject the CD door" took the disc out of the image drive.
    EXPECT_TRUE(cdrom::isImageEjected(disc.cue));
    // The ejected state stays with the image path, so the disc is put back before the window is
    // asked to unload.
    cdrom::setImageEjected(disc.cue, false);
    EXPECT_TRUE(l.QueryUnload());
}

TEST_F(RipperWindow, MarkedTracksBecomeTaggedMp3s) {
    const cdtest::Disc& disc = eightTracks();
    useImages({disc.cue});
    // MP3 settings are set before open(), so they are in place when the window is built.
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Quality = 5;
    CDRipperWindow& l = open(letter(0), 8, {3, 7});
    // setText() returns whether the text was found in the list, and the full edition lists MP3.
    ASSERT_TRUE(l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)")));
    // With the sub-folder box set, files go under the job's "Audio CD" folder.
    l.chkCreateSubFolder.setValue(1);
    // The converters' row placeholders are no placeholders here: they stay as typed.
    QVector<JobRow> rows = l.Rows();
    for (int32_t r : {3, 7}) {
        // Rows are indexed from 0, so track r is rows[r - 1]. tags[0] is the album and tags[1] is
        // the artist.
        rows[r - 1].tags[0] = QStringLiteral("[RANGE]");                    // album
        rows[r - 1].tags[1] = QStringLiteral("[SOURCE_NAME] [ITEM_NAME]");  // artist
    }
    l.setRows(rows);
    rip();
    // The sub-folder is the main window's CD name; each file carries its own row's tags.
    const QString folder = out + QStringLiteral("/Audio CD/");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"3.mp3", "7.mp3"}));
    for (int t : {3, 7}) {
        const cvtest::Probe p = cvtest::probe(folder + QStringLiteral("%1.mp3").arg(t));
        ASSERT_TRUE(p.ok) << t;
        EXPECT_EQ(p.codec, QStringLiteral("mp3"));
        // "[TRACK_NUM]" is filled in with the track's number, while the other placeholders are
        // left as typed.
        EXPECT_EQ(p.tags.value(QStringLiteral("title")).toString(), QStringLiteral("T%1").arg(t));
        EXPECT_EQ(p.tags.value(QStringLiteral("artist")).toString(), QStringLiteral("[SOURCE_NAME] [ITEM_NAME]"));
        EXPECT_EQ(p.tags.value(QStringLiteral("album")).toString(), QStringLiteral("[RANGE]"));
    }
    EXPECT_TRUE(logMessages().contains(QStringLiteral("Destination format: MP3")));
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Done);
    cdrom::setImageEjected(disc.cue, false);
}

TEST_F(RipperWindow, TheDriveCheckShowsWhatIsInEachDrive) {
    const cdtest::Disc& disc = eightTracks();
    // One track with the third field set gives a disc the check reports as not an Audio CD.
    const cdtest::Disc data = cdtest::makeDisc(dir, QStringLiteral("data"), {{2, 0, true}});
    // The third image names a cue file that does not exist, so that drive has no readable disc.
    useImages({disc.cue, data.cue, dir + QStringLiteral("/missing.cue")});
    // With an empty job drive and one row, the test only looks at the drive check.
    CDRipperWindow& l = open(QString(), 1, {1});
    // The drive choice is locked for the window's own use; its check still follows a choice.
    EXPECT_FALSE(l.cboDevices.Enabled());
    EXPECT_EQ(l.cboDevices.ListCount(), firstImage + 3);
    const struct {
        int image;
        QString text;
        int32_t colour;
    } cases[] = {
        {1, u'\'' + letter(1) + QStringLiteral("\\' is not an Audio CD."), RipperDevices::kRed},
        {2, u'\'' + letter(2) + QStringLiteral("\\' is not an Audio CD."), RipperDevices::kRed},
        {0, QStringLiteral("OK: 8 CDA tracks"), RipperDevices::kBlack},
    };
    for (const auto& c : cases) {
        // userSelected() acts as a user's pick and runs the check even though the box is disabled.
        // The disc in image 0 is checked last, so it ends with a good result.
        l.cboDevices.userSelected(firstImage + c.image);
        EXPECT_EQ(l.lblCDStatus.Caption(), c.text);
        EXPECT_EQ(l.lblCDStatus.ForeColor(), c.colour);
        // The shown QLabel must carry the same text as the model's caption.
        EXPECT_EQ(qvtest::findControl<QLabel>(window, QStringLiteral("lblCDStatus"))->text(), c.text);
    }
    // The job's drive chooses the last entry that begins with it.
    EXPECT_TRUE(l.cboDevices.ListItem(firstImage + 1).startsWith(letter(1)));
}

TEST_F(RipperWindow, OverwriteAnswersAndTheLastRowSkipped) {
    const cdtest::Disc& disc = eightTracks();
    useImages({disc.cue});
    // Dot-named outputs count as existing files.
    const QString pattern = QStringLiteral(".[123].[dest_extension]");
    const struct {
        const char* name;
        std::vector<int32_t> answers;
        QStringList rewritten;  // outputs ripped anew
        const char* end;
        QStringList tail;  // the log's last lines
    } cases[] = {
        {"Yes, Yes", {pu::vbYes, pu::vbYes}, {".2.wav", ".5.wav"}, "Done.",
         {"Overwrite it...", "Done."}},
        // A skipped last row is handled: the run is done, with its end-of-job actions.
        {"Yes, No", {pu::vbYes, pu::vbNo}, {".2.wav"}, "Done.",
         {"Done.", "Start to rip: Track05.cda...", "File already exists."}},
        {"Cancel", {pu::vbCancel}, {}, "Aborted.", {"File already exists.", "Aborted."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all cases, so it is cleared for each one.
        actions.clear();
        balloons.clear();
        // Both files are written as "old" before each case, so an earlier case's rewrite does not
        // carry over.
        for (const char* f : {".2.wav", ".5.wav"}) ASSERT_TRUE(qvtest::writeFile(out + u'/' + QLatin1String(f), "old"));
        CDRipperWindow& l = open(letter(0), 8, {2, 5});
        l.cboFileName.AddItem(pattern);
        l.cboFileName.setText(pattern);
        // The drive door stays shut, so the image is still loaded for the next case.
        l.chkOpenCDdrive.setValue(0);
        for (int32_t a : c.answers) boxes.answer(a);
        rip();
        // No answer is left over, which shows that each answer was asked for.
        EXPECT_EQ(boxes.pendingAnswers(), 0);
        EXPECT_EQ(boxes.requests().last().prompt,
                  QStringLiteral("The file: '") + out + QStringLiteral("/.%1.wav' already exists.\r\n\r\nOverwrite it?")
                      .arg(c.answers.size() == 1 ? 2 : 5));
        for (const char* f : {".2.wav", ".5.wav"}) {
            const bool anew = c.rewritten.contains(QLatin1String(f));
            // A file counts as rewritten exactly when its content is no longer "old".
            EXPECT_EQ(qvtest::readFile(out + u'/' + QLatin1String(f)) != "old", anew) << f;
        }
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QLatin1String(c.end));
        EXPECT_EQ(balloons, QStringList({QLatin1String(c.end)}));
        EXPECT_EQ(actions, QLatin1String(c.end) == QLatin1String("Done.") ? QStringList({"shutdown:30"}) : QStringList());
        EXPECT_EQ(logMessages().mid(logMessages().size() - c.tail.size()), c.tail);
        EXPECT_EQ(l.Outcome().result, QLatin1String(c.end) == QLatin1String("Done.") ? commands::ToolResult::Done
                                                                                      : commands::ToolResult::Aborted);
        // The window is set back to null so TearDown does not delete it twice, and the next open()
        // builds a fresh one.
        delete window;
        window = nullptr;
    }
}

TEST_F(RipperWindow, AnErrorGoesOnWithTheNextRowAndKeepsTheComputerOn) {
    const cdtest::Disc& disc = eightTracks();
    // Track 2 of this disc sets the third field, so ripping it fails while tracks 1 and 3 still
    // rip.
    const cdtest::Disc mixed = cdtest::makeDisc(dir, QStringLiteral("mixed"), {{1, 0, false}, {2, 0, true}, {1.5, 0, false}});
    useImages({disc.cue, mixed.cue});
    CDRipperWindow& l = open(letter(1), 3, {1, 2, 3});
    // letter(1) names the second image drive, which is one entry after firstImage.
    EXPECT_EQ(l.cboDevices.ListIndex(), firstImage + 1);
    rip();
    EXPECT_EQ(ripped(), QStringList({"1.wav", "3.wav"}));
    const QStringList log = logMessages();
    // The eight lines are: prepare, format, then start and result for each of the three tracks.
    // The error line is the sixth, at index 5.
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[4], QStringLiteral("Start to rip: Track02.cda..."));
    EXPECT_TRUE(log[5].startsWith(QLatin1String("Error: "))) << log[5].toStdString();
    EXPECT_TRUE(log[5].endsWith(QLatin1String("(1)"))) << log[5].toStdString();
    // Mended: the end says that a track failed.
    const QString end = QStringLiteral("Done. 1 of 3 items failed: see the Log.");
    EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
    EXPECT_EQ(balloons, QStringList({end}));
    // No turn-off after an error; the disc is ejected all the same.
    EXPECT_EQ(actions, QStringList());
    // Ejecting does not depend on success, while turning off the computer does.
    EXPECT_TRUE(cdrom::isImageEjected(mixed.cue));
    cdrom::setImageEjected(mixed.cue, false);
    EXPECT_EQ(window->logic().Outcome().result, commands::ToolResult::Error);
}

TEST_F(RipperWindow, ProgressArithmetic) {
    useImages({});
    // Three rows, all marked. No image drives are needed because the run is started by hand.
    CDRipperWindow& l = open(QString(), 3, {1, 2, 3});
    // The window's row run as the rip drives it, over a control that only records.
    qvtest::ScriptedControl control;
    // The row run drives the window's logic over a control that only records, so progress reports
    // can be fed in directly.
    RowRun rows(control, l, l.progress());
    ConversionRun& run = rows;
    RowRun::Hooks hooks = l.RowHooks();
    // The source hook is replaced with one that does nothing, so starting does not run the
    // window's own source step.
    hooks.source = [](const JobRow&) {};
    l.m_lCurRow = 1;
    rows.start(l.Rows(), l.RowSetup(), hooks);
    const struct {
        int32_t row, percent, itemSecs;
        const char* caption;
        int32_t done;
    } cases[] = {
        {2, 50, 275, "Converting... [ 50% / 50% ]", 138},
        {1, 10, 275, "Converting... [ 10% / 3.33333333333333% ]", 28},
    };
    for (const auto& c : cases) {
        l.m_lCurRow = c.row;
        l.g_ltmrItemSecs = c.itemSecs;
        run.Progress(c.percent);
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(l.g_ltmrCurItemSecs, c.done);
        // A report of 0 changes nothing.
        run.Progress(0);
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.caption));
    }
}
