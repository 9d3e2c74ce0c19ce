// The data CD maker: its names, destination records and "Time Left" without a window; whole runs
// under Qt's offscreen platform with the real conversion control and both engines on image
// recorders, the discs read back by xorriso and ffprobe; copy mode; and the faults it mends.
#include "controls/burner/DataDiscBurn.h"
#include "main/cd/widgets/frmDataBurner3.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/lists/ItemsGrid.h"
#include "main/settings/SettingsWindows.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/NoDialogs.h"
#include "tests/common/Offscreen.h"
#include "tests/common/ScriptedConversionControl.h"
#include "tests/common/RecordingFrameServices.h"
#include "tests/controls/cdrom/ImageDrives.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonDocument>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstring>

using namespace platform::ui;

namespace {

// Records the bytes of the records the window hands over.
class RecordControl : public qvtest::ScriptedControl {
public:
    // Each field holds the raw bytes of the last record the window passed to the matching setter.
    // A field stays empty until that setter is called.
    QByteArray mp3, wma;
    // This copies the record's whole object representation, padding included, so a test can
    // compare it with a fixed byte string. The call is then forwarded so that the base control
    // still records it.
    void SetMP3Options(const Mp3FormatParams& p) override {
        mp3 = QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
        ScriptedControl::SetMP3Options(p);
    }
    void SetWMAOptions(const WmaFormatParams& p) override {
        wma = QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
        ScriptedControl::SetWMAOptions(p);
    }
    // Writes the file a conversion would, so that the run can go on.
    int32_t StartConversion() override {
        // of("DestFile=") gives every recorded line with that prefix. The last one is the
        // destination of the conversion now starting, and mid(9) drops the nine characters of
        // "DestFile=" to leave the bare path.
        const QString dest = of(QStringLiteral("DestFile=")).last().mid(9);
        // A file is written at the destination before the base class records the start, so that
        // the window's collection step finds an output for this row even though nothing was
        // converted.
        qvtest::writeFile(dest, "converted");
        return ScriptedControl::StartConversion();
    }
};

// Item is one row of the list handed to the window, filled by position in the order name, file,
// time, title, artist, album, track, year. The time defaults to two seconds and the tag fields
// default to empty.
struct Item {
    QString name;
    QString file;
    QString time = QStringLiteral("00:00:02");
    QString title = {}, artist = {}, album = {}, track = {}, year = {};
};

// The job says "N items to burn." for N rows and always uses the list folder "Tones- Test", which
// the window shows as the CD name. totalSeconds is two per row, whatever each row's own time is.
commands::ToolJob job(const QList<Item>& items, const QString& key = QStringLiteral("WMA CD Maker")) {
    commands::ToolJob j;
    j.key = key;
    j.handOverText = QString::number(items.size()) + QStringLiteral(" items to burn.");
    j.subFolder = QStringLiteral("Tones- Test");
    j.totalSeconds = 2 * items.size();
    for (const Item& i : items) {
        commands::ItemRecord r;
        // keys and values are parallel lists and must keep the same order. The range column is "1"
        // for every row.
        r.keys = {ItemsGrid::kItemName, ItemsGrid::kTime, ItemsGrid::kFile, ItemsGrid::kRangeAll, ItemsGrid::kTagTitle,
                  ItemsGrid::kTagArtist, ItemsGrid::kTagAlbum, ItemsGrid::kTagTrack, ItemsGrid::kTagYear};
        r.values = {i.name, i.time, i.file, QStringLiteral("1"), i.title, i.artist, i.album, i.track, i.year};
        j.rows << r;
    }
    return j;
}

// The log's messages without their time, a message of several lines as one.
QStringList messages(const QString& log) {
    // This matches the leading "h:m:s:" stamp that starts each new log message.
    static const QRegularExpression stamp(QStringLiteral("^\\d+:\\d+:\\d+:"));
    QStringList out;
    // The log separates lines with CRLF, and empty lines are dropped.
    for (const QString& line : log.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty()) continue;
        // A stamped line starts a new message; an unstamped one continues the previous message.
        // For example, "1:2:3:2 files to burn." followed by "0 dirs to burn." becomes "2 files to
        // burn.\n0 dirs to burn.". An unstamped first line still starts a message.
        if (stamp.match(line).hasMatch() || out.isEmpty())
            out << QString(line).remove(stamp);
        else
            out.last() += QStringLiteral("\n") + line;
    }
    return out;
}

// `expected` appear in `log` in this order (others may come between).
::testing::AssertionResult inOrder(const QStringList& log, const QStringList& expected) {
    // at is where the next search begins. A repeated entry in `expected` therefore needs a second,
    // later occurrence in `log`.
    qsizetype at = 0;
    for (const QString& e : expected) {
        // Searching from `at` means an earlier match is never reused, which is what enforces the
        // order.
        const qsizetype found = log.indexOf(e, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "missing or out of order: " << e.toStdString() << "\nlog:\n"
                                                 << log.join(u'\n').toStdString();
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

// Every test gets the offscreen platform, two image recorders and freshly reset global options and
// settings. TearDown undoes whatever the window, a mount or the command registry left behind.
class DataBurner : public Offscreen, protected cdtest::ImageDrives {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        // This sets the C library's locale for the whole process to UTF-8, for the library calls
        // that read it.
        std::setlocale(LC_ALL, "C.UTF-8");
        mdlModes::LoadEditionProfile();
        // The globals are reset so that options and formats changed by an earlier test do not
        // carry over into this one.
        ProgramOptions = tProgramOptions{};
        TargetAudioFormat = tTargetAudioFormat{};
        // Dialogs go to NoDialogs until TearDown sets the pointer back to null.
        setSettingsWindows(&dialogs);
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        useImages({});
        out = qvtest::scratchDir() + QStringLiteral("/out");
        // D: first.iso, E: disc.iso
        useRecorders({out + "/first.iso", out + "/disc.iso"});
        // Asserting here stops the test before any window is opened if mastering cannot start.
        ASSERT_TRUE(burner::StartMastering());
    }
    void TearDown() override {
        // The window is destroyed first, while the settings windows and the mount are still in
        // place.
        window.reset();
        // mounted is set only by the test that mounts a tmpfs over the work folder. It is
        // unmounted here even when that test failed partway through.
        if (!mounted.isEmpty()) qvtest::run(QStringLiteral("umount"), {mounted});
        setSettingsWindows(nullptr);
        commands::Clear();
        ProgramOptions = tProgramOptions{};
    }

    // The window over the real conversion control, or a recording one, with recorded services.
    DataBurnerWindow& open(const commands::ToolJob& j, bool realControl) {
        // The window calls this factory for its frame. With realControl the converter control is
        // real and `recorded` is null, so any test that reads `recorded` must open with false.
        window = std::make_unique<frmDataBurner3>([this, realControl](const ToolFrameConfig& c, controls::gui::TabModel& t,
                                                                      controls::gui::StatusBarModel& s,
                                                                      controls::gui::RangeModel& a,
                                                                      controls::gui::RangeModel& b, QWidget*)
                                                      -> std::unique_ptr<ToolWindowFrame> {
            std::unique_ptr<ConversionControl> control;
            if (realControl) {
                control = MakeConverterControl();
                recorded = nullptr;
            } else {
                auto r = std::make_unique<RecordControl>();
                recorded = r.get();
                control = std::move(r);
            }
            // The services come from `recording`, so folder openings, shutdowns and balloons land
            // in `actions` and `balloons` instead of taking effect.
            return std::make_unique<DataBurnerWindow>(c, t, s, a, b, std::move(control), recording.services());
        });
        // Open loads the job's rows and texts into the window's logic before any test reads them.
        DataBurnerWindow& l = window->burnerLogic();
        l.Open(j);
        return l;
    }

    // With no argument this gives the E: image; first.iso is the D: image.
    QString image(const QString& name = QStringLiteral("disc.iso")) const { return out + u'/' + name; }

    // Chooses the recorder E: of the engine at `engine`.
    void chooseEngine(DataBurnerWindow& l, int32_t engine) {
        // The engine is set first and the drive list is searched afterwards. The assertion below
        // fails if that engine offers no E: entry.
        l.cmbEngine.setListIndex(engine);
        // Any entry that begins with "E:" is selected, and if several do, the last one wins.
        for (int32_t i = 0; i < l.cboDrv.ListCount(); ++i)
            if (l.cboDrv.ListItem(i).startsWith(QLatin1String("E:"))) l.cboDrv.setListIndex(i);
        ASSERT_TRUE(l.cboDrv.Text().startsWith(QLatin1String("E:"))) << l.cboDrv.Text().toStdString();
    }

    // Clicks Burn and waits until the run and its burn have ended.
    void burn(DataBurnerWindow& l) {
        // Clicking the real button goes through the window's own signal path rather than calling
        // the handler directly.
        QPushButton* run = window->findChild<QPushButton*>(QStringLiteral("cmdConvert"));
        ASSERT_NE(run, nullptr);
        run->click();
        // Both conditions are needed because Burn can be enabled again while the engine's burn is
        // still running. The wait allows up to 120 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled() && !l.Burning(); }, 120000));
        // A short pause lets queued events, such as the last log lines and balloons, arrive before
        // the assertions read them.
        QTest::qWait(20);
    }

    // The counter makes every extraction folder unique, so reading the same image twice never
    // mixes the results. Options in `before` go ahead of the extraction arguments, for example to
    // choose the Joliet tree.
    QString extract(const QString& iso, const QStringList& before = {}) {
        const QString folder = qvtest::scratchDir() + QStringLiteral("/x-") + QFileInfo(iso).baseName() +
                               QString::number(++extractions);
        // xorriso copies the whole tree of the image into the folder, and a non-zero exit code
        // fails the current test.
        const qvtest::RunResult r = qvtest::run(QStringLiteral("xorriso"),
                                                before + QStringList{"-osirrox", "on", "-indev", iso, "-extract", "/", folder});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return folder;
    }

    // The fixture's boxes answer message boxes from a queue in the order they are asked, and
    // requests() keeps every box that was shown.
    NoDialogs dialogs;
    ScriptedMsgBox boxes;
    std::unique_ptr<frmDataBurner3> window;
    RecordControl* recorded = nullptr;
    qvtest::RecordingFrameServices recording;
    // actions and balloons are references into `recording`, so clearing them here clears what the
    // services have recorded.
    QStringList& actions = recording.actions;
    QStringList& balloons = recording.balloons;
    QString out;
    QString mounted;  // a small file system mounted by the test, unmounted after it
    int extractions = 0;

    // Copy mode over one.mp3, two.mp3 (from `two`) and three.mp3 with "Turn off computer" ticked:
    // the copy of two.mp3 fails, which the run says by name and counts; the disc holds the others.
    void copyRunLosingTheSecondFile(const QString& two) {
        // The source folder holds only one.mp3 and three.mp3. The second row's file comes from the
        // caller, either a path that does not exist or a file too large for the work disk.
        const QString src = qvtest::scratchDir() + QStringLiteral("/copy-src");
        QDir().mkpath(src);
        ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/one.mp3"), "first"));
        ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/three.mp3"), "third"));
        // Removing the image makes sure the disc that is read back was written by this run.
        QFile::remove(image());
        DataBurnerWindow& l = open(job({{"one.mp3", src + "/one.mp3"}, {"two.mp3", two}, {"three.mp3", src + "/three.mp3"}}),
                                   false);
        chooseEngine(l, 1);
        l.chkDoNotConvertSource.setValue(1);
        l.chkTurnOffComputer.setValue(1);
        l.cboFileName.setList({QStringLiteral("[file_name].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        // Two answers are queued: OK for the box about the failed copy, then OK for "Burn CD?".
        boxes.answer(vbOK);  // the file that could not be copied
        boxes.answer(vbOK);  // "Burn CD?"
        // before marks where this run's boxes start, so earlier requests are ignored.
        const qsizetype before = boxes.requests().size();
        burn(l);
        const QList<MsgBoxRequest> asked = boxes.requests().mid(before);
        ASSERT_EQ(asked.size(), 2);
        // The box names the full path in the work folder, while the log line below names only the
        // file.
        EXPECT_EQ(asked[0].prompt, QStringLiteral("Couldn't add the file ") + DataBurnerWindow::GetTempFolder() + QStringLiteral("two.mp3"));
        EXPECT_EQ(asked[0].title, QStringLiteral("Error"));
        EXPECT_EQ(asked[0].buttons, vbOKOnly | vbExclamation);
        const QString end = QStringLiteral("Done. 1 of 3 items failed: see the Log.");
        EXPECT_TRUE(inOrder(messages(l.txtLog.Text()), {"Preparing to burn: 3 tracks.", "Couldn't add the file two.mp3",
                                                        "2 files to burn.\n0 dirs to burn.", end}));
        EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
        EXPECT_EQ(balloons, QStringList({end}));
        // No shutdown is requested because one item failed, even though "Turn off computer" is
        // ticked.
        EXPECT_FALSE(actions.contains(QStringLiteral("shutdown:30")));
        // Only the two files that were copied are on the disc.
        EXPECT_EQ(QDir(extract(image())).entryList(QDir::Files, QDir::Name), QStringList({"one.mp3", "three.mp3"}));
    }
};

// The work folder path ends with a separator, because names are appended to it directly, as in
// workFolder() + "kept.wma".
QString workFolder() { return DataBurnerWindow::GetTempFolder(); }

QStringList workFiles() {
    // Hidden is included so that dot files such as ".left" count. The "." and ".." entries are
    // excluded so that an empty folder gives an empty list.
    return QDir(workFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// The command key names the window and chooses its format; the list's folder-safe name is the
// volume name.
TEST_F(DataBurner, TheKeyNamesTheWindowAndChoosesItsFormat) {
    const struct {
        const char* key;
        const char* format;
    } cases[] = {{"MP3 CD Maker", "MP3 - MPEG-1 Audio Layer 3 (*.mp3)"},
                 {"WMA CD Maker", "WMA - Windows Media Audio files (*.wma)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case opens a new window, and assigning the unique_ptr destroys the previous one.
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}}, QLatin1String(c.key)), false);
        EXPECT_EQ(l.lblTitle.Caption(), QLatin1String(c.key));
        EXPECT_EQ(l.Caption(), QLatin1String(c.key));
        EXPECT_EQ(l.cboTargetFormat.Text(), QLatin1String(c.format));
        // The format is checked in both the logic model and the real combo box, so the two must
        // agree.
        EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboTargetFormat"))->currentText(), QLatin1String(c.format));
        // The CD name is the job's list folder, "Tones- Test".
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("txtCDName"))->text(), QStringLiteral("Tones- Test"));
    }
}

// Names, tag texts, the destination records and "Time Left", computed without a window.
TEST_F(DataBurner, NamesRecordsAndTimeLeft) {
    // Row 1's name contains a slash, row 2 is named "..", and row 3 has a .wav name over a .flac
    // file. Each feeds a different naming rule below.
    DataBurnerWindow& l = open(job({{"AC/DC live.MP3", "/music/AC live.MP3"},
                                    {"..", "/music/dots.wav"},
                                    {"Second.wav", "/music/Second.flac"}}),
                               false);
    // A fixed clock and locale make "[time]" and "[date]" produce fixed text.
    l.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)); };
    l.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    struct NameCase {
        const char* pattern;
        int row;
        bool copy;
        const char* expected;
    };
    // Worked examples: "[item_name]" turns row 1's "AC/DC live.MP3" into "AC-DC live.MP3"; "[123]"
    // is the row number; "[source_extension]" is the file's extension in lower case. Row 2's ".."
    // is passed through unchanged, and IsUnusableName then rejects it.
    const NameCase names[] = {
        {"[file_name].[dest_extension]", 1, false, "AC live.wma"},
        {"[123] - [item_name].[convert_extension]", 1, false, "1 - AC-DC live.MP3.wma"},
        {"[item_name]", 1, false, "AC-DC live.MP3"},
        {"[source_extension]", 1, false, "mp3"},
        {"[item_name]", 2, false, ".."},
        {"[time] [date].[dest_extension]", 3, false, "14-05-09 12-13-2026.wma"},
        // A copied file keeps its own extension, in lower case.
        {"[file_name].[dest_extension]", 3, true, "Second.flac"},
        {"[123].[convert_extension]", 1, true, "1.mp3"},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.pattern);
        // Copy mode is set before each name is built because it decides the extension, as the last
        // two cases show.
        l.chkDoNotConvertSource.setValue(c.copy ? 1 : 0);
        l.cboFileName.setList({QLatin1String(c.pattern)});
        l.cboFileName.setListIndex(0);
        // Rows() is zero-based, so the case's row number minus one selects the row.
        EXPECT_EQ(l.BuildDestFileName(l.Rows()[c.row - 1]), QLatin1String(c.expected));
    }
    // Only "." and ".." are unusable; a name that merely begins with a dot is allowed.
    EXPECT_TRUE(DataBurnerWindow::IsUnusableName(QStringLiteral("..")));
    EXPECT_TRUE(DataBurnerWindow::IsUnusableName(QStringLiteral(".")));
    EXPECT_FALSE(DataBurnerWindow::IsUnusableName(QStringLiteral(".hidden.wma")));
    // Copy mode disables the format controls only.
    l.chkDoNotConvertSource.setValue(1);
    EXPECT_FALSE(l.cboTargetFormat.Enabled());
    EXPECT_FALSE(l.cmdEditTargetFormat.Enabled());
    EXPECT_FALSE(l.lblCDFormat.Enabled());
    EXPECT_TRUE(l.cboFileName.Enabled());
    l.chkDoNotConvertSource.setValue(0);
    EXPECT_TRUE(l.cboTargetFormat.Enabled());

    // Tag texts: "[TRACK_NUM]" is the row's number.
    EXPECT_EQ(l.CreateID3TagsString(QStringLiteral("[TRACK_NUM]/[YEAR]"), l.Rows()[1]), QStringLiteral("2/2026"));
    // The converters' row placeholders stay as typed.
    EXPECT_EQ(l.CreateID3TagsString(QStringLiteral("[SOURCE_NAME] [ITEM_NAME] [RANGE]"), l.Rows()[1]),
              QStringLiteral("[SOURCE_NAME] [ITEM_NAME] [RANGE]"));

    // The records handed over, byte for byte.
    TargetAudioFormat.g_lWMACodec = 1;
    // SetDestination reads these globals together with the format text and hands the matching
    // record to the control. Any change to the records' field types or order changes the expected
    // bytes.
    TargetAudioFormat.g_lWMAFormat = 3;
    l.cboTargetFormat.setText(QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    l.SetDestination();
    // The record is compared byte for byte with the bytes that RecordControl captured.
    EXPECT_EQ(recorded->wma, QByteArray::fromHex("0100000003000000"));
    TargetAudioFormat.g_lMP3ABRBitrate = 160;
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_bMP3Copyright = true;
    TargetAudioFormat.g_lMP3Mode = 1;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Quality = 2;
    TargetAudioFormat.g_bMP3VBRTag = true;
    TargetAudioFormat.g_bMP3ABR = true;
    TargetAudioFormat.g_lMP3MinBitrate = 3;
    TargetAudioFormat.g_lMP3MaxBitrate = 18;
    TargetAudioFormat.g_lMP3VBRQuality = 4;
    l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    l.SetDestination();
    EXPECT_EQ(recorded->mp3, QByteArray::fromHex("a0000000" "80000000" "ffff" "0000" "01000000" "0000" "0000"
                                                 "44ac0000" "02000000" "0000" "0000" "03000000" "0000" "0000"
                                                 "03000000" "12000000" "04000000" "ffff" "0000"));
    // One DestFormat line is recorded for each SetDestination call, in call order: WMA first, then
    // MP3.
    EXPECT_EQ(recorded->of(QStringLiteral("DestFormat=")), QStringList({"DestFormat=4", "DestFormat=3"}));
    const QStringList log = messages(l.txtLog.Text());
    EXPECT_EQ(log, QStringList({"Destination format: WMA", "Destination format: MP3"}));

    // "Time Left": elapsed seconds for the seconds done of the total.
    struct TimeCase {
        // cur and upTo add up to the seconds done, and total is the whole run. The expected
        // captions show that a tick adds one second to sces before the estimate is made.
        int sces, cur, upTo, total;
        bool idle;
        const char* expected;
    };
    // Worked examples: 9 becomes 10 seconds elapsed for 5 + 5 = 10 of 100 seconds, and 10 × 90 /
    // 10 gives 90 seconds, shown as 00:01:30. In the third case, 3600 × 50 / 50 gives 3600
    // seconds, shown as 01:00:00. With nothing done the caption is left as it was.
    const TimeCase times[] = {
        {9, 5, 5, 100, false, "Time Left: 00:01:30"},   // 10 s for 10 of 100 s
        {1, 0, 0, 100, false, "Time Left: 09:09:09"},   // nothing converted yet: unchanged
        {3599, 50, 0, 100, false, "Time Left: 01:00:00"},
        {9, 5, 5, 100, true, "Time Left: 00:00:00"},    // a tick after the run: back to zero
    };
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.expected);
        // The caption is reset to a marker before each case, so that the "unchanged" case shows
        // whether it was touched.
        l.lblTimeLeft.setCaption(QStringLiteral("Time Left: 09:09:09"));
        l.g_ltmrSces = c.sces;
        l.g_ltmrCurItemSecs = c.cur;
        l.g_ltmrUpToItemSecs = c.upTo;
        l.g_ltmrItemSecsTotal = c.total;
        // An enabled Burn button marks the window as idle. The timer then resets the caption to
        // zero instead of estimating.
        l.cmdConvert.setEnabled(c.idle);
        // The timer handler is called directly; no real timer runs here.
        l.Timer1_Timer();
        EXPECT_EQ(l.lblTimeLeft.Caption(), QLatin1String(c.expected));
    }
    // Burn is enabled again so that the window is left idle.
    l.cmdConvert.setEnabled(true);
}

// "WMA CD Maker" end to end with each engine: three tagged tone items converted by the real
// control, burned on an image recorder, and read back.
TEST_F(DataBurner, WmaCdMakerBurnsTaggedFilesWithEitherEngine) {
    // A and C are .wav tones and B is an .mp3, so the real control converts from two source
    // formats. C is made with different arguments from the other two.
    const QString a = cvtest::tone(QStringLiteral("burn-a.wav"), 1.0);
    const QString b = cvtest::tone(QStringLiteral("burn-b.mp3"), 1.0);
    const QString c = cvtest::tone(QStringLiteral("burn-c.wav"), 1.0, 22050, 1);
    // "[TRACK_NUM]" becomes the row number and "[YEAR]" the current year; other texts are written
    // as typed.
    const QList<Item> items = {
        {"Alpha.wav", a, "00:00:01", "First [TRACK_NUM]", "Tone Band", "Tones", "[TRACK_NUM]", "[YEAR]"},
        {"Beta.mp3", b, "00:00:01", "Second [TRACK_NUM]", "Tone Band", "Tones", "[TRACK_NUM]", "1999"},
        {"Gamma.wav", c, "00:00:01", "Third", "Tone Band", "Tones", "[TRACK_NUM]", "2001"},
    };
    // The year is read from the real date because this window keeps its own default clock.
    const QString year = QString::number(QDate::currentDate().year());
    // Each engine runs the same job in a new window, and both must produce the same disc.
    for (const int32_t engine : {0, 1}) {
        SCOPED_TRACE(engine);
        // The image and the recorded lists are cleared so that each engine's results stand alone.
        QFile::remove(image());
        actions.clear();
        balloons.clear();
        DataBurnerWindow& l = open(job(items), true);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("WMA CD Maker"));
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("3 items to burn."));
        chooseEngine(l, engine);
        l.cboFileName.setList({QStringLiteral("[123] - [item_name].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        l.chkOpenDestFolder.setValue(1);
        l.chkTurnOffComputer.setValue(1);
        boxes.answer(vbOK);  // "Burn CD?"
        const qsizetype before = boxes.requests().size();
        burn(l);

        ASSERT_EQ(boxes.requests().size(), before + 1);
        // The box text must match exactly, including 46 trailing spaces.
        EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Burn CD?") + QString(46, u' '));
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done.")) << l.txtLog.Text().toStdString();
        const QStringList log = messages(l.txtLog.Text());
        QStringList expected = {"Preparing to burn: 3 tracks.", "Destination format: WMA",
                                "Start to convert: burn-a.wav...", "Start to convert: burn-b.mp3...",
                                "Start to convert: burn-c.wav..."};
        // The middle of the log differs by engine: the first engine reports stages, while the
        // second reports each added file and its own events.
        if (engine == 0)
            expected << "Add files to burn." << "Start the burning process..." << "Closing session..." << "Finished";
        else
            expected << "Adding:1 - Alpha.wav.wma" << "Adding:2 - Beta.mp3.wma" << "Adding:3 - Gamma.wav.wma"
                     << "3 files to burn.\n0 dirs to burn." << "StartBurning..." << "BurnerInitializing..."
                     << "BurnerFinalization - Please wait..." << "BurnerCompleted." << "BurnerDoneBurn." << "BurnerEnd.";
        expected << "Erase temp files..." << "Done.";
        EXPECT_TRUE(inOrder(log, expected));
        EXPECT_EQ(balloons, QStringList({"Done."}));
        // The folder opened is `out`, where the image lies, and it is opened before the shutdown
        // request.
        EXPECT_EQ(actions, QStringList({"folder:" + out, "shutdown:30"}));
        EXPECT_EQ(l.Outcome().result, commands::ToolResult::Done);
        // The converted files are erased from the work folder after the burn.
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(u',').toStdString();
        // D: is never written, so the burn went only to the chosen recorder.
        EXPECT_FALSE(QFile::exists(image(QStringLiteral("first.iso"))));

        // The disc must hold exactly the three names built by "[123] -
        // [item_name].[dest_extension]".
        const QString disc = extract(image());
        EXPECT_EQ(QDir(disc).entryList(QDir::Files, QDir::Name),
                  QStringList({"1 - Alpha.wav.wma", "2 - Beta.mp3.wma", "3 - Gamma.wav.wma"}));
        const struct {
            const char* file;
            const char* title;
            const char* track;
            QString year;
        } tags[] = {{"1 - Alpha.wav.wma", "First 1", "1", year},
                    {"2 - Beta.mp3.wma", "Second 2", "2", QStringLiteral("1999")},
                    {"3 - Gamma.wav.wma", "Third", "3", QStringLiteral("2001")}};
        for (const auto& t : tags) {
            SCOPED_TRACE(t.file);
            const cvtest::Probe p = cvtest::probe(disc + u'/' + QLatin1String(t.file));
            ASSERT_TRUE(p.ok);
            EXPECT_TRUE(p.codec.startsWith(QLatin1String("wmav"))) << p.codec.toStdString();
            const QString dump = QString::fromUtf8(QJsonDocument(p.tags).toJson(QJsonDocument::Compact));
            EXPECT_EQ(p.tags.value(QStringLiteral("title")).toString(), QLatin1String(t.title)) << dump.toStdString();
            EXPECT_EQ(p.tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Tone Band")) << dump.toStdString();
            EXPECT_EQ(p.tags.value(QStringLiteral("album")).toString(), QStringLiteral("Tones")) << dump.toStdString();
            // The track is looked for as a quoted value anywhere in the tag dump rather than under
            // a single key.
            EXPECT_TRUE(dump.contains(QLatin1String("\"") + QLatin1String(t.track) + QLatin1String("\""))) << dump.toStdString();
            EXPECT_TRUE(dump.contains(t.year)) << dump.toStdString();
        }
        const qvtest::RunResult pvd = qvtest::run(QStringLiteral("xorriso"), {"-indev", image(), "-pvd_info"});
        // The volume name read from the primary volume descriptor must be the list folder name.
        EXPECT_TRUE(QString::fromUtf8(pvd.out + pvd.err).contains(QStringLiteral("Volume Id    : Tones- Test\n")));
        // Reading the disc again through the Joliet tree with Rock Ridge off checks that the names
        // exist in Joliet as well.
        const QString joliet = extract(image(), {"-rockridge", "off", "-joliet", "on"});
        EXPECT_TRUE(QFile::exists(joliet + QStringLiteral("/3 - Gamma.wav.wma")));

        // Closing saves the engine.
        EXPECT_TRUE(window->close());
        // The engine used is stored in the user settings when the window closes.
        EXPECT_EQ(UserSettingsStore::GetSetting(g_sAppName, QStringLiteral("BurnerEngine"), QStringLiteral("cmbEngine")),
                  QString::number(engine));
        // release rather than reset: the window deleted itself on close, so reset would delete it
        // a second time.
        window.release();  // deleted on close
    }
}

// The CD name holds no more than the disc's volume name takes, 32 characters: a longer list name
// comes in cut to that, typing adds nothing to it, and either engine burns the disc under it.
TEST_F(DataBurner, TheCdNameKeepsToWhatTheDiscTakes) {
    // The list name here is 37 characters; the disc takes 32.
    commands::ToolJob j = job({{"A.wav", "/x/A.wav"}});
    j.subFolder = QStringLiteral("The Long Summer Evening Songs of 2026");
    // This is the first 32 characters of the list name, which is exactly where the cut falls.
    const QString cut = QStringLiteral("The Long Summer Evening Songs of");
    for (const int32_t engine : {0, 1}) {
        SCOPED_TRACE(engine);
        QFile::remove(image());
        DataBurnerWindow& l = open(j, false);
        EXPECT_EQ(l.txtCDName.Text(), cut);
        auto* name = window->findChild<QLineEdit*>(QStringLiteral("txtCDName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), cut);
        // The cursor moves to the end without selecting, so the typed keys would be appended
        // rather than replace the text.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral(" 2026"));
        // The field is already full, so the typed " 2026" is dropped.
        EXPECT_EQ(l.txtCDName.Text(), cut);
        chooseEngine(l, engine);
        l.cboFileName.setList({QStringLiteral("[123].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        boxes.answer(vbOK);  // "Burn CD?"
        window->findChild<QPushButton*>(QStringLiteral("cmdConvert"))->click();
        // Done finishes the single recorded conversion, and the window then goes on to the burn.
        recorded->Done();
        ASSERT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled() && !l.Burning(); }, 60000));
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done.")) << l.txtLog.Text().toStdString();
        const qvtest::RunResult pvd = qvtest::run(QStringLiteral("xorriso"), {"-indev", image(), "-pvd_info"});
        EXPECT_TRUE(QString::fromUtf8(pvd.out + pvd.err).contains(QStringLiteral("Volume Id    : ") + cut + u'\n'))
            << (pvd.out + pvd.err).toStdString();
        window->close();
        // Close deleted the window, so it is released rather than reset.
        window.release();
    }
}

// Copy mode burns the sources byte for byte with their own extensions; a second row of the same
// name asks, and Yes, No and Cancel are kept.
TEST_F(DataBurner, CopyModeKeepsTheSourcesAndAsksForDuplicates) {
    // The sources are two different files named one.MP3 and two named .hidden.ogg in separate
    // folders, plus a 5000-byte flac. Each pair collides on the disc name.
    const QString src = qvtest::scratchDir() + QStringLiteral("/src");
    QDir().mkpath(src + QStringLiteral("/other"));
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/one.MP3"), "first one"));
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/other/one.MP3"), "second one"));
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/two.flac"), QByteArray(5000, 't')));
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/.hidden.ogg"), "dot"));
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/other/.hidden.ogg"), "dot two"));
    const QList<Item> items = {{"one.MP3", src + "/one.MP3"},          {"one.MP3", src + "/other/one.MP3"},
                               {"two.flac", src + "/two.flac"},        {".hidden.ogg", src + "/.hidden.ogg"},
                               {".hidden.ogg", src + "/other/.hidden.ogg"}};
    struct Case {
        int32_t answer;                  // to the duplicate question of row 2
        QMap<QString, QByteArray> disc;  // what the disc holds
    };
    // Yes keeps the second one.mp3, No keeps the first, and Cancel stops adding. With Cancel, only
    // what was already collected is burned, which is the first one.mp3.
    const Case cases[] = {
        {vbYes, {{"one.mp3", "second one"}, {"two.flac", QByteArray(5000, 't')}, {".hidden.ogg", "dot"}}},
        {vbNo, {{"one.mp3", "first one"}, {"two.flac", QByteArray(5000, 't')}, {".hidden.ogg", "dot"}}},
        {vbCancel, {{"one.mp3", "first one"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(image());
        DataBurnerWindow& l = open(job(items), false);
        chooseEngine(l, 1);
        l.chkDoNotConvertSource.setValue(1);
        l.cboFileName.setList({QStringLiteral("[file_name].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        boxes.answer(c.answer);
        // The dot-named duplicate is asked about only when row 2 was not cancelled, and it is
        // always answered No.
        if (c.answer != vbCancel) boxes.answer(vbNo);  // the dot-named duplicate
        boxes.answer(vbOK);                            // "Burn CD?"
        const qsizetype before = boxes.requests().size();
        burn(l);
        // Copy mode starts no conversion at all.
        EXPECT_EQ(recorded->started, 0);
        const QList<MsgBoxRequest> asked = boxes.requests().mid(before);
        ASSERT_GE(asked.size(), 2);
        // The prompt must match the window's text character for character.
        EXPECT_EQ(asked[0].prompt, QStringLiteral("The file name one.mp3 is already existed in the list to be burn. \r\n\r\nOverwtie it?"));
        if (c.answer != vbCancel) {
            EXPECT_EQ(asked[1].prompt,
                      QStringLiteral("The file name .hidden.ogg is already existed in the list to be burn. \r\n\r\nOverwtie it?"));
        }
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done.")) << l.txtLog.Text().toStdString();
        const QString disc = extract(image());
        QMap<QString, QByteArray> found;
        // Hidden is included so that .hidden.ogg is read back with the other files.
        for (const QString& f : QDir(disc).entryList(QDir::Files | QDir::Hidden)) found.insert(f, qvtest::readFile(disc + u'/' + f));
        EXPECT_EQ(found, c.disc);
        EXPECT_TRUE(workFiles().isEmpty());
        EXPECT_TRUE(window->close());
        window.release();
    }
}

// Errors and the faults the window mends, each on its own.
TEST_F(DataBurner, ErrorsAndMendedFaults) {
    // A conversion error on row 2 of 3: logged, the other two burned, the computer stays on.
    {
        SCOPED_TRACE("conversion error");
        const QString a = cvtest::tone(QStringLiteral("err-a.wav"), 0.5);
        const QString broken = qvtest::scratchDir() + QStringLiteral("/broken.wav");
        // The file holds text, not audio, so the real control fails on row 2.
        ASSERT_TRUE(qvtest::writeFile(broken, "no audio here"));
        DataBurnerWindow& l = open(job({{"A.wav", a}, {"B.wav", broken}, {"C.wav", a}}), true);
        chooseEngine(l, 1);
        l.cboFileName.setList({QStringLiteral("[123].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        l.chkTurnOffComputer.setValue(1);
        boxes.answer(vbOK);
        burn(l);
        const QStringList log = messages(l.txtLog.Text());
        EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^Error: "))).size(), 1) << log.join(u'\n').toStdString();
        // Mended: the end says that a row failed.
        const QString end = QStringLiteral("Done. 1 of 3 items failed: see the Log.");
        // The log names the sources (err-a.wav, broken.wav), not the item names, and the ending
        // comes after the two files are counted.
        EXPECT_TRUE(inOrder(log, {"Start to convert: broken.wav...", "Start to convert: err-a.wav...", "2 files to burn.\n0 dirs to burn.", end}));
        EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
        EXPECT_EQ(balloons.last(), end);
        // Names come from row numbers, so the failed row 2 leaves a gap between 1.wma and 3.wma.
        EXPECT_EQ(QDir(extract(image())).entryList(QDir::Files), QStringList({"1.wma", "3.wma"}));
        EXPECT_FALSE(actions.contains(QStringLiteral("shutdown:30")));
        // The outcome is Error and carries the same ending text as the caption.
        EXPECT_EQ(l.Outcome().result, commands::ToolResult::Error);
        EXPECT_EQ(l.Outcome().text, end);
        window->close();
        window.release();
    }
    // The first engine on a recorder that holds data: its lines and box, nothing collected.
    {
        SCOPED_TRACE("recorder holds data");
        // A non-empty image makes E: count as holding data for the first engine.
        ASSERT_TRUE(qvtest::writeFile(image(), "an earlier disc"));
        QDir().mkpath(workFolder());
        // A file placed in the work folder beforehand shows that a refused run neither collects
        // nor erases.
        ASSERT_TRUE(qvtest::writeFile(workFolder() + QStringLiteral("kept.wma"), "kept"));
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}}), false);
        chooseEngine(l, 0);
        const qsizetype before = boxes.requests().size();
        // The handler is called directly and returns once it has refused, so the checks follow
        // without waiting.
        l.cmdConvert_Click();
        EXPECT_EQ(messages(l.txtLog.Text()), QStringList({"Preparing to burn: 1 tracks.", "The CD drive 'E:' is not empty.", "Aborted."}));
        ASSERT_EQ(boxes.requests().size(), before + 1);
        EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Please insert an empty media into drive: E:"));
        // Only the earlier file remains: nothing was converted into the folder and nothing was
        // removed.
        EXPECT_EQ(workFiles(), QStringList({"kept.wma"}));
        EXPECT_EQ(recorded->started, 0);
        EXPECT_TRUE(l.cmdConvert.Enabled());
        // The image is removed so that the next blocks start with an empty recorder.
        QFile::remove(image());
    }
    // UDF on the second engine: the engine's error, Burn enabled again, no "Done.".
    {
        SCOPED_TRACE("UDF");
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}}), false);
        chooseEngine(l, 1);
        // With UDF ticked, the second engine ends the burn with its kUdfNotSupported status.
        l.chkUDF.setValue(1);
        boxes.answer(vbOK);
        window->findChild<QPushButton*>(QStringLiteral("cmdConvert"))->click();
        recorded->Done();
        // The wait is only for the burn to end; Burn being enabled again is checked afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !l.Burning(); }, 60000));
        // The caption is the status description followed by the status code in parentheses.
        const QString udf = burner::DescribeStatus(platform::mastering::kUdfNotSupported) + QStringLiteral(" (c0aa0301)");
        EXPECT_EQ(l.lblCurrentTrack.Caption(), udf);
        EXPECT_TRUE(messages(l.txtLog.Text()).contains(udf));
        EXPECT_FALSE(messages(l.txtLog.Text()).contains(QStringLiteral("Done.")));
        EXPECT_TRUE(l.cmdConvert.Enabled());
        EXPECT_TRUE(l.cmdExit.Enabled());
        EXPECT_TRUE(l.lblOpenCDDoor.Enabled());
        EXPECT_TRUE(l.cmdAbort.Enabled());
        // A failed burn writes no image.
        EXPECT_FALSE(QFile::exists(image()));
    }
    // "[time]" moving on between two files: the burn takes the files as they were collected.
    {
        SCOPED_TRACE("[time]");
        const QString src = qvtest::scratchDir() + QStringLiteral("/t");
        QDir().mkpath(src);
        for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) ASSERT_TRUE(qvtest::writeFile(src + u'/' + QLatin1String(n), n));
        DataBurnerWindow& l = open(job({{"a.mp3", src + "/a.mp3"}, {"b.mp3", src + "/b.mp3"}, {"c.mp3", src + "/c.mp3"}}), false);
        // The clock starts at 23:59:30 and each call adds 40 seconds. The three names take three
        // successive readings: 00:00:10, 00:00:50 and 00:01:30.
        QDateTime clock(QDate(2026, 12, 13), QTime(23, 59, 30));
        // The lambda holds `clock` by reference, so the window is released before this block ends.
        l.now = [&clock] {
            clock = clock.addSecs(40);
            return clock;
        };
        l.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        chooseEngine(l, 1);
        l.chkDoNotConvertSource.setValue(1);
        l.cboFileName.setList({QStringLiteral("[time] [file_name].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        boxes.answer(vbOK);
        burn(l);
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done.")) << l.txtLog.Text().toStdString();
        // The disc keeps the names given as each file was collected; the burn does not build them
        // again.
        EXPECT_EQ(QDir(extract(image())).entryList(QDir::Files, QDir::Name),
                  QStringList({"00-00-10 a.mp3", "00-00-50 b.mp3", "00-01-30 c.mp3"}));
        window->close();
        window.release();
        QFile::remove(image());
    }
    // The second engine burns on the recorder of the chosen entry, whatever its list position.
    {
        SCOPED_TRACE("recorder index");
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}}), false);
        // The engine is set directly, without chooseEngine, so both drive entries can be tried.
        l.cmbEngine.setListIndex(1);
        ASSERT_EQ(l.cboDrv.ListCount(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            l.cboDrv.setListIndex(i);
            // The chosen recorder is 0 when the entry's drive letter matches the first character
            // of DriveName(0), and 1 otherwise.
            EXPECT_EQ(l.ChosenRecorder(), l.cBurner1.DriveName(0).left(1) == l.cboDrv.Text().left(1) ? 0 : 1);
            EXPECT_TRUE(l.cboDrv.Text().startsWith(l.cBurner1.DriveName(l.ChosenRecorder())));
        }
    }
    // While the engine burns, Abort is disabled and asks nothing; Exit, closing and "Erase temp
    // files now." are refused while the window is busy.
    {
        SCOPED_TRACE("busy");
        // Two rows and no queued "Burn CD?" answer keep the window busy between steps that the
        // test controls.
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}, {"B.wav", "/x/B.wav"}}), false);
        chooseEngine(l, 1);
        l.cboFileName.setList({QStringLiteral("[123].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        // The first conversion starts, and it stays running until Done is called on the recording
        // control.
        l.cmdConvert_Click();
        ASSERT_EQ(recorded->started, 1);
        EXPECT_FALSE(l.cmdExit.Enabled());
        EXPECT_FALSE(l.lblErasetempfilesnow.Enabled());
        const qsizetype before = boxes.requests().size();
        // While the window is busy the erase link is refused silently: no box appears and the file
        // below stays.
        l.lblErasetempfilesnow_Click();
        EXPECT_EQ(boxes.requests().size(), before);
        // 1.wma is the file that RecordControl wrote when the first conversion started.
        EXPECT_EQ(workFiles(), QStringList({"1.wma"}));
        // Closing is refused while a conversion runs.
        EXPECT_FALSE(window->close());
        // The burn: the engine's events arrive later; Abort stays disabled until its end.
        boxes.answer(vbOK);
        // Finishing the first conversion starts the second. The "Burn CD?" answer is queued before
        // the last Done because that Done leads straight to the question.
        recorded->Done();
        ASSERT_EQ(recorded->started, 2);
        recorded->Done();
        // Burning is true as soon as the last Done returns, and the engine's events come later.
        ASSERT_TRUE(l.Burning());
        EXPECT_FALSE(l.cmdAbort.Enabled());
        const qsizetype asked = boxes.requests().size();
        // While the engine burns, Abort asks nothing and changes nothing.
        l.cmdAbort_Click();
        EXPECT_EQ(boxes.requests().size(), asked);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !l.Burning(); }, 60000));
        EXPECT_TRUE(l.cmdAbort.Enabled());
        EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done."));
        EXPECT_FALSE(messages(l.txtLog.Text()).contains(QStringLiteral("Aborted.")));
        // Idle again: the link works.
        ASSERT_TRUE(qvtest::writeFile(workFolder() + QStringLiteral(".left"), "x"));
        boxes.answer(vbOK);
        l.lblErasetempfilesnow_Click();
        // The closing box is "Done." padded with 28 spaces.
        EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Done.") + QString(28, u' '));
        EXPECT_TRUE(workFiles().isEmpty());
        window->close();
        window.release();
        QFile::remove(image());
    }
    // No on the last row skips it and asks "Burn CD?"; Cancel there leaves the files.
    {
        SCOPED_TRACE("No on the last row");
        balloons.clear();
        // Both rows build the same name, A.wav.wma, so the last row meets a file that already
        // exists.
        DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}, {"A.wav", "/y/A.wav"}}), false);
        chooseEngine(l, 1);
        l.cboFileName.setList({QStringLiteral("[item_name].[dest_extension]")});
        l.cboFileName.setListIndex(0);
        // What an earlier run counted does not count in this one.
        l.g_ltmrUpToItemSecs = 77;
        l.g_ltmrCurItemSecs = 5;
        l.cmdConvert_Click();
        EXPECT_EQ(l.g_ltmrUpToItemSecs, 0);
        EXPECT_EQ(l.g_ltmrCurItemSecs, 0);
        EXPECT_EQ(l.g_ltmrSces, 1);
        // No answers the question about the last row's existing file, and Cancel answers "Burn
        // CD?".
        boxes.answer(vbNo);
        boxes.answer(vbCancel);
        // The one Done finishes row 1. Row 2 is skipped, so no second conversion starts.
        recorded->Done();
        EXPECT_EQ(recorded->started, 1);
        EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Burn CD?") + QString(46, u' '));
        EXPECT_TRUE(messages(l.txtLog.Text()).contains(QStringLiteral("File already exists.")));
        EXPECT_TRUE(balloons.isEmpty());
        EXPECT_EQ(l.Caption(), QStringLiteral("Ready."));
        // After Cancel the row bar stays full and the total bar is reset.
        EXPECT_EQ(l.prgCurrnet.Value(), 100);
        EXPECT_EQ(l.prgTotal.Value(), 0);
        EXPECT_EQ(workFiles(), QStringList({"A.wav.wma"}));
        EXPECT_TRUE(l.cmdConvert.Enabled());
        // Closing the idle window empties the work folder whatever "Erase Temp files" says.
        l.chkEraseTempfiles.setValue(0);
        // The Erase Temp files box is unticked just before, yet closing the idle window still
        // empties the work folder.
        EXPECT_TRUE(window->close());
        window.release();
        EXPECT_TRUE(workFiles().isEmpty());
    }
}

// Converting, the line under the bars says what the log says of the row in work. A folder in the
// work folder under an output's name cannot be overwritten: the row is refused with a line that
// names the folder, the folder is left as it is, and the other rows go on.
TEST_F(DataBurner, ConvertingRowsSayWhatTheyDoAndAFolderInTheWayIsRefused) {
    // A folder named like row 2's output, with a file inside, stands in the way of that output.
    const QString folder = workFolder() + QStringLiteral("B.wav.wma");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(qvtest::writeFile(folder + QStringLiteral("/kept.txt"), "the user's"));
    DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}, {"B.wav", "/x/B.wav"}, {"C.wav", "/x/C.wav"}}), false);
    chooseEngine(l, 1);
    l.cboFileName.setList({QStringLiteral("[item_name].[dest_extension]")});
    l.cboFileName.setListIndex(0);
    auto* line = window->findChild<QLabel*>(QStringLiteral("lblCurrentTrack"));
    ASSERT_NE(line, nullptr);
    const qsizetype before = boxes.requests().size();
    // The click starts the first conversion before it returns.
    window->findChild<QPushButton*>(QStringLiteral("cmdConvert"))->click();
    ASSERT_EQ(recorded->started, 1);
    EXPECT_EQ(line->text(), QStringLiteral("Start to convert: A.wav..."));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), line->text());
    // This single Done finishes row 1, refuses row 2 and starts row 3.
    recorded->Done();
    // Row 2 is refused without a question; row 3 converts.
    ASSERT_EQ(recorded->started, 2);
    // Only rows 1 and 3 were handed to the control; row 2 never reached it.
    EXPECT_EQ(recorded->of(QStringLiteral("DestFile=")),
              QStringList({"DestFile=" + workFolder() + "A.wav.wma", "DestFile=" + workFolder() + "C.wav.wma"}));
    EXPECT_EQ(line->text(), QStringLiteral("Start to convert: C.wav..."));
    EXPECT_EQ(boxes.requests().size(), before);
    // The refusal line names the full path of the folder.
    const QString refused = QStringLiteral("Error: The folder '") + folder + QStringLiteral("' is in the way of the file.");
    EXPECT_TRUE(inOrder(messages(l.txtLog.Text()),
                        {"Start to convert: A.wav...", refused, "Start to convert: C.wav..."}));
    EXPECT_FALSE(messages(l.txtLog.Text()).contains(QStringLiteral("Start to convert: B.wav...")));
    // Cancelling "Burn CD?" leaves the run over with its files collected.
    boxes.answer(vbCancel);  // "Burn CD?"
    recorded->Done();
    ASSERT_EQ(boxes.requests().size(), before + 1);
    EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Burn CD?") + QString(46, u' '));
    EXPECT_EQ(l.FailedItems(), 1);
    // The collected outputs are listed in row order, without the refused row.
    EXPECT_EQ(l.CollectedFiles(), QStringList({workFolder() + "A.wav.wma", workFolder() + "C.wav.wma"}));
    EXPECT_EQ(qvtest::readFile(folder + QStringLiteral("/kept.txt")), QByteArray("the user's"));
    EXPECT_TRUE(window->close());
    window.release();
    // The folder created by this test is removed once its contents have been checked.
    QDir(folder).removeRecursively();
}

// Without the mastering layer the second engine offers the update and falls back to the first;
// the address opened is the setting's, and only a web address.
TEST_F(DataBurner, SecondEngineWithoutTheMasteringLayer) {
    DataBurnerWindow& l = open(job({{"A.wav", "/x/A.wav"}}), false);
    // Mastering reports that it failed to start, so the second engine is unavailable.
    l.services().masteringStarted = [] { return false; };
    struct Case {
        const char* address;
        int32_t answer;
        const char* opened;
    };
    // Only a web address is opened, and only after Yes. An empty address or a local path opens
    // nothing, and the prompt and fallback happen in every case.
    const Case cases[] = {
        {"", vbYes, nullptr},
        {"https://updates.example.org/mastering", vbYes, "folder:https://updates.example.org/mastering"},
        {"https://updates.example.org/mastering", vbNo, nullptr},
        {"/usr/bin/xterm", vbYes, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        actions.clear();
        // The address is written to the settings before the engine changes, so the prompt sees it.
        SettingsKey::Open(QStringLiteral("General")).SetRegistryValue(QStringLiteral("Imapi2UpdateAddress"), QLatin1String(c.address), REG_SZ);
        boxes.answer(c.answer);
        // Choosing the second engine asks the question and falls back to the first engine whatever
        // the answer.
        l.cmbEngine.setListIndex(1);
        EXPECT_EQ(boxes.requests().last().prompt,
                  QStringLiteral("Windows XP/2003 users - You need to install the IMAPI2 from Microsoft... \r\n\r\nContinue?"));
        EXPECT_EQ(l.cmbEngine.ListIndex(), 0);
        EXPECT_EQ(l.cmbEngine.Text(), QStringLiteral("IMAPI V1 - CDs only."));
        EXPECT_FALSE(l.chkISO.Visible());
        // After the fallback, the first engine's lists are back: both image recorders and a single
        // speed entry.
        EXPECT_EQ(l.cboDrv.List(), QStringList({"D: first.iso", "E: disc.iso"}));
        EXPECT_EQ(l.cboSpeed.List(), QStringList({"Max."}));
        EXPECT_EQ(l.ChosenSpeed(), 65535);
        EXPECT_EQ(actions, c.opened ? QStringList({QLatin1String(c.opened)}) : QStringList());
    }
}

// Mended: copy mode passed over a file it could not copy without a word, and ended "Done.".
TEST_F(DataBurner, CopyModeSaysWhichFileItCouldNotCopy) {
    // The item's file went away after the list was made.
    copyRunLosingTheSecondFile(qvtest::scratchDir() + QStringLiteral("/gone/two.mp3"));
}

TEST_F(DataBurner, CopyModeOnAFullWorkDiskSaysWhichFileDidNotFit) {
    QDir().mkpath(workFolder());
    // A 2 MiB tmpfs is mounted over the work folder. Mounting needs permission, so the test is
    // skipped where the mount fails.
    const qvtest::RunResult m =
        qvtest::run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=2m", "tmpfs", workFolder()});
    if (m.exitCode != 0) GTEST_SKIP() << "no tmpfs mount here: " << m.err.toStdString();
    // The mount point is recorded so that TearDown unmounts it even if the test fails.
    mounted = workFolder();
    const QString big = qvtest::scratchDir() + QStringLiteral("/big/two.mp3");
    QDir().mkpath(QFileInfo(big).path());
    // 3 << 20 is 3,145,728 bytes, larger than the 2 MiB disk, so copying this file fails.
    ASSERT_TRUE(qvtest::writeFile(big, QByteArray(3 << 20, 'b')));
    copyRunLosingTheSecondFile(big);
}

// Mended: copy mode copied on the window's thread, so a large file froze the window until it was
// copied. The window now answers while it copies, and Abort stops the run.
TEST_F(DataBurner, CopyModeLeavesTheWindowFreeAndAbortStopsIt) {
    // The source is a 256 MiB file, which keeps the copy running long enough for the window to be
    // tested while it works.
    const QString src = qvtest::scratchDir() + QStringLiteral("/large");
    QDir().mkpath(src);
    QFile large(src + QStringLiteral("/large.wav"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // resize sets the file's length without writing 256 MiB of data.
    ASSERT_TRUE(large.resize(qint64(256) << 20));
    large.close();
    ASSERT_TRUE(qvtest::writeFile(src + QStringLiteral("/small.mp3"), "small"));
    DataBurnerWindow& l = open(job({{"large.wav", src + "/large.wav"}, {"small.mp3", src + "/small.mp3"}}), false);
    chooseEngine(l, 1);
    l.chkDoNotConvertSource.setValue(1);
    l.cboFileName.setList({QStringLiteral("[file_name].[dest_extension]")});
    l.cboFileName.setListIndex(0);
    const qsizetype before = boxes.requests().size();
    window->findChild<QPushButton*>(QStringLiteral("cmdConvert"))->click();
    // The click is back while the copy goes on: the run is busy and the window takes the next click.
    ASSERT_TRUE(l.Running());
    // Closing is refused while the run is busy.
    EXPECT_FALSE(window->close());
    // Yes is queued for "Abort operation?" before Abort is clicked.
    boxes.answer(vbYes);
    window->findChild<QPushButton*>(QStringLiteral("cmdAbort"))->click();
    // The wait ends only when the stopped copy has let the run finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.Running(); }, 60000));
    const QList<MsgBoxRequest> asked = boxes.requests().mid(before);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Abort operation?") + QString(38, u' '));
    EXPECT_EQ(messages(l.txtLog.Text()).last(), QStringLiteral("Aborted."));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    // Both "Aborted." balloons are expected, so the list must hold the text twice.
    EXPECT_EQ(balloons, QStringList({"Aborted.", "Aborted."}));
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Aborted);
    // The partial copy is removed from the work folder after the abort.
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(u',').toStdString();
    EXPECT_TRUE(window->close());
    window.release();
}
