// The Audio Joiner window under the offscreen platform: the join list, the question, the events
// and the abort against a scripted joining control, and real joins through the real control
// checked with ffmpeg and ffprobe.
#include "main/settings/SettingsWindows.h"
#include "main/conversion/widgets/frmJoiner.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "tests/controls/converter/ConverterTestUtil.h"
#include "tests/main/conversion/widgets/ToolWindowFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

namespace pu = platform::ui;

namespace {

class JoinerWindowTest : public ToolWindowTest {
protected:
    // Builds the Joiner over a ScriptedJoin; the window owns it and `scripted` only points to it.
    // The hand-over text counts the rows, so two rows give "2 items to join.". The name pattern
    // makes the destination out/joined.mp3 when the format is MP3, which dest() expects.
    frmJoiner* open(const QVector<commands::ItemRecord>& rows) {
        auto control = std::make_unique<ScriptedJoin>();
        scripted = control.get();
        commands::ToolJob job;
        job.handOverText = QString::number(rows.size()) + QStringLiteral(" items to join.");
        job.rows = rows;
        frmJoiner* w = build<frmJoiner, JoinerWindow>(std::move(control), job);
        w->joiner().txtJoinedFileName.setText(QStringLiteral("joined.[dest_extension]"));
        return w;
    }
    frmJoiner* openTwo() { return open({row(QStringLiteral("/src/a.mp3")), row(QStringLiteral("/src/b.wav"))}); }
    // The joiner logic behind whichever frmJoiner `window` currently holds.
    JoinerWindow& join() { return static_cast<frmJoiner*>(window)->joiner(); }
    QString dest() const { return out + QStringLiteral("/joined.mp3"); }
    ScriptedJoin* scripted = nullptr;
};

}  // namespace

TEST_F(JoinerWindowTest, OpensWithItsTextsAndNoOverwriteBox) {
    openTwo();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Joiner"));
    EXPECT_EQ(window->size(), QSize(556, 519));  // 8340 x 7785 twips
    EXPECT_NE(qvtest::findButton(window, QStringLiteral("Join")), nullptr);
    // The joiner has no overwrite box; an existing destination brings up a question instead, as
    // the question test shows.
    EXPECT_EQ(qvtest::findControl<QCheckBox>(window, QStringLiteral("chkOverWrite")), nullptr);
    EXPECT_EQ(qvtest::findControl<QCheckBox>(window, QStringLiteral("chkNoticeApp"))->text(), QStringLiteral("Notice application "));
    EXPECT_EQ(qvtest::findControl<QCheckBox>(window, QStringLiteral("chkPlaySound"))->text(), QStringLiteral("Play sound"));
    EXPECT_EQ(join().lblFilesToConvert.Caption(), QStringLiteral("2 items to join."));
    // The window is deleted before a fresh frmJoiner is built on the stack. open() overwrote the
    // name box, and the fresh window still shows the default pattern.
    delete window;
    window = nullptr;
    frmJoiner fresh({main, forwardingSettingsWindows()});
    EXPECT_EQ(qvtest::findControl<QLineEdit>(&fresh, QStringLiteral("txtJoinedFileName"))->text(),
              QStringLiteral("Joined_File-[date]-[time].[dest_extension]"));
}

TEST_F(JoinerWindowTest, EveryRowBecomesOneEntryAfterTheOldListIsEmptied) {
    // Row 1 has no range, row 2 the range 30, 45, and row 3 the range 5, 10 with an empty last
    // cell.
    open({row(QStringLiteral("/src/a.mp3")), row(QStringLiteral("/src/b.mp3"), 30, 45, QStringLiteral("0")),
          row(QStringLiteral("/src/c.mp3"), 5, 10, QString())});
    // Three entries left by an earlier Join.
    scripted->entries = {{"x", -1, -1}, {"y", -1, -1}, {"z", -1, -1}};
    click(QStringLiteral("Join"));
    // Each RemoveFile=1 drops the current first entry, so three removals at index 1 empty the
    // three-entry list before any AddFile.
    EXPECT_EQ(scripted->of("RemoveFile="), QStringList({"RemoveFile=1", "RemoveFile=1", "RemoveFile=1"}));
    // A row without a range is added as -1,-1, the whole file. Ranges pass through as start and
    // length, so row 2 covers seconds 30 to 75.
    EXPECT_EQ(scripted->of("AddFile="),
              QStringList({"AddFile=/src/a.mp3,-1,-1", "AddFile=/src/b.mp3,30,45", "AddFile=/src/c.mp3,5,10"}));
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + dest()}));
    EXPECT_EQ(scripted->started, 1);
    // The total bar allows 100 per entry, so three entries give 300.
    EXPECT_EQ(join().prgTotal.Max(), 300);
    EXPECT_EQ(join().lblCurrentTrack.Caption(), QStringLiteral("Processing..."));
    // Join and Exit stay disabled while the join runs.
    EXPECT_FALSE(enabled(QStringLiteral("Join")));
    EXPECT_FALSE(enabled(QStringLiteral("Exit")));
    EXPECT_TRUE(join().TabLog.Visible());
    // Row 1's tags in the short form, "[TRACK_NUM]" 1.
    EXPECT_EQ(scripted->of("TagTitle="), QStringList({"TagTitle=1 [ITEM_NAME] Quillvox"}));
    // Only the preparing line and the format line are logged before progress arrives.
    EXPECT_EQ(logMessages(), QStringList({"Preparing to join: 3 tracks.", "Destination format: MP3"}));
}

TEST_F(JoinerWindowTest, TheJoinedNameTakesTheWrittenExtensionAndTheFirstSources) {
    const struct {
        const char* format;
        const char* pattern;
        const char* name;
    } cases[] = {
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "j.[source_extension].[dest_extension]", "j.flac.mp3"},
        // Mended: the ACM entry writes wave files.
        {"ACM - Waveform ACM Codecs (*.wav)", "j.[dest_extension]", "j.wav"},
        {"", "j.[dest_extension]", "j.[dest_extension]"},
        {"WAV - Waveform Audio Format (*.wav)", "[file_name]-[123].[convert_extension]", "[file_name]-[123].[convert_extension]"},
        {"OGG - Ogg Media Format (*.ogg)", "[date]_[time].[dest_extension]", "12-13-2024_14-05-09.ogg"},
    };
    // The first row's extension is upper case. The first case shows [source_extension] taking it
    // in lower case: "flac".
    open({row(QStringLiteral("/src/Track.FLAC")), row(QStringLiteral("/src/b.wav"))});
    // A fixed clock and a US locale make the [date]_[time] case give one exact string, with the
    // month before the day.
    join().locale = QLocale(QLocale::English, QLocale::UnitedStates);
    join().now = [] { return QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9)); };
    for (const auto& c : cases) {
        // The empty format name selects no entry, and [dest_extension] then stays literal. Tags
        // the builder does not know, such as [file_name], [123] and [convert_extension], also stay
        // as written.
        join().cboTargetFormat.setListIndex(join().cboTargetFormat.indexOf(QLatin1String(c.format)));
        EXPECT_EQ(join().BuildJoinedFileName(QLatin1String(c.pattern)), QLatin1String(c.name)) << c.pattern;
    }
}

TEST_F(JoinerWindowTest, ProgressMovesTheBarsAndAnnouncesEachEntryOnce) {
    openTwo();
    JoinerWindow& l = join();
    click(QStringLiteral("Join"));
    const struct {
        int32_t item, percent, total;
        const char* files;
    } steps[] = {{1, 50, 50, "Files: 1/2"}, {1, 80, 80, "Files: 1/2"}, {2, 10, 110, "Files: 2/2"}};
    // A 0% report leaves the title and the file label unchanged. The loop below shows the first
    // nonzero report changing both.
    scripted->Progress(1, 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Joiner"));
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("2 items to join."));
    // The total is (item − 1) × 100 + percent, so item 2 at 10% gives 110. The label shows the
    // item number over the row count.
    for (const auto& s : steps) {
        scripted->Progress(s.item, s.percent);
        EXPECT_EQ(l.prgTotal.Value(), s.total);
        EXPECT_EQ(l.prgCurrnet.Value(), s.percent);
        EXPECT_EQ(l.lblFilesToConvert.Caption(), QLatin1String(s.files));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvox 1.2"));
    }
    // Item 1 reported twice but logged its Add line once. mid(2) skips the two preparing lines.
    EXPECT_EQ(logMessages().mid(2), QStringList({"Add a.mp3...", "Add b.wav..."}));

    // Done: the balloon, the end actions, then "Done." and full bars.
    logic().chkOpenDestFolder.setValue(1);
    QString lastLineAtEndActions;
    // Records the log's last line at the moment the folder opens. This shows the end actions run
    // before "Done." is logged.
    logic().services().openFolder = [&](const QString& f) {
        actions << "folder:" + f;
        lastLineAtEndActions = logMessages().last();
    };
    scripted->Done();
    EXPECT_EQ(balloons, QStringList({"Done."}));
    // The folder is the output path with a trailing slash.
    EXPECT_EQ(actions, QStringList({"folder:" + out + u'/'}));
    EXPECT_EQ(lastLineAtEndActions, QStringLiteral("Add b.wav..."));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Done."));
    // Full bars: 2 entries × 100 = 200 on the total bar, 100 on the current bar.
    EXPECT_EQ(l.prgTotal.Value(), 200);
    EXPECT_EQ(l.prgCurrnet.Value(), 100);
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done."));
    EXPECT_TRUE(enabled(QStringLiteral("Join")));

    // The last announced entry is kept: a new job's first progress for entry 2 writes no line,
    // entry 1 does.
    const int lines = logMessages().size();
    // Removed so that no existing destination brings up the overwrite question on the second Join.
    QFile::remove(dest());
    click(QStringLiteral("Join"));
    scripted->Progress(2, 5);
    // Only the new job's two opening lines are added. Entry 2 was the last one announced, so its
    // progress writes nothing.
    EXPECT_EQ(logMessages().size(), lines + 2);
    scripted->Progress(1, 5);
    EXPECT_EQ(logMessages().last(), QStringLiteral("Add a.mp3..."));
}

TEST_F(JoinerWindowTest, TheQuestionComesAtEveryJoinAndOnlyYesStartsIt) {
    openTwo();
    // With the destination on disk every Join asks. ScriptedJoin writes no file, so the file is
    // still there for all three presses.
    ASSERT_TRUE(qvtest::writeFile(dest(), "x"));
    const int answers[] = {pu::vbNo, pu::vbCancel, pu::vbYes};
    for (const int answer : answers) {
        const int before = scripted->started;
        boxes.answer(answer);
        click(QStringLiteral("Join"));
        EXPECT_EQ(boxes.requests().last().prompt, "The file: '" + dest() + "' already exists.\r\n\r\nOverwrite it?");
        // Only Yes starts the join. No and Cancel both log "File already exists.", leave Join
        // enabled and put the label back to "Ready.".
        EXPECT_EQ(scripted->started - before, answer == pu::vbYes ? 1 : 0);
        EXPECT_EQ(logMessages().last(), answer == pu::vbYes ? QStringLiteral("Overwrite it...") : QStringLiteral("File already exists."));
        EXPECT_EQ(enabled(QStringLiteral("Join")), answer != pu::vbYes);
        EXPECT_EQ(join().lblCurrentTrack.Caption(), answer == pu::vbYes ? QStringLiteral("Processing...") : QStringLiteral("Ready."));
    }
    // Three presses, three questions: the answer never suppresses the next question.
    EXPECT_EQ(boxes.requests().size(), 3);
}

TEST_F(JoinerWindowTest, AnErrorIsLoggedAndADoneAfterItSkipsTheCountdown) {
    openTwo();
    // Clicks every checkbox except the subfolder one, which turns on the end actions checked
    // below.
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->objectName() != QLatin1String("chkCreateSubFolder")) box->click();
    click(QStringLiteral("Join"));
    // After an Error, Join and Exit are enabled again, but the label still reads "Processing..."
    // and no balloon or end action fires yet.
    scripted->Error(5, QStringLiteral("Cannot open"));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Error: Cannot open(5)"));
    EXPECT_TRUE(enabled(QStringLiteral("Join")));
    EXPECT_TRUE(enabled(QStringLiteral("Exit")));
    EXPECT_EQ(join().lblCurrentTrack.Caption(), QStringLiteral("Processing..."));
    EXPECT_TRUE(balloons.isEmpty());
    EXPECT_TRUE(actions.isEmpty());
    // The Done that follows runs sound, folder and notice in that order. It leaves out the
    // shutdown countdown because this job had an error.
    scripted->Done();
    EXPECT_EQ(actions, QStringList({"sound:", "folder:" + out + u'/', "notice"}));

    // A clean job runs the countdown.
    actions.clear();
    QFile::remove(dest());
    click(QStringLiteral("Join"));
    scripted->Done();
    // A job without an error ends with the countdown, recorded as shutdown:30.
    EXPECT_EQ(actions.last(), QStringLiteral("shutdown:30"));
}

TEST_F(JoinerWindowTest, AbortStopsTheJoinAndEmptiesItsList) {
    openTwo();
    // Abort while nothing runs asks nothing and does nothing.
    click(QStringLiteral("Abort"));
    EXPECT_TRUE(boxes.requests().isEmpty());
    click(QStringLiteral("Join"));
    boxes.answer(pu::vbNo);
    click(QStringLiteral("Abort"));
    // No keeps the join running: AbortJoin is never called.
    EXPECT_TRUE(scripted->of("AbortJoin").isEmpty());
    boxes.answer(pu::vbYes);
    click(QStringLiteral("Abort"));
    // The prompt carries 38 trailing spaces, and the comparison is exact.
    EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Abort operation?") + QString(38, u' '));
    // Yes calls AbortJoin and then ClearAfterAbort, and shows the Aborted balloon at once. Join
    // stays disabled until the control's Aborted event arrives.
    EXPECT_EQ(scripted->calls.mid(scripted->calls.size() - 2), QStringList({"AbortJoin", "ClearAfterAbort"}));
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_FALSE(enabled(QStringLiteral("Join")));
    scripted->Aborted();
    EXPECT_TRUE(enabled(QStringLiteral("Join")));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Aborted."));
    EXPECT_EQ(join().lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    // An aborted join runs no end actions.
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(JoinerWindowTest, ATickedSubFolderIsMadeAndTakesTheFile) {
    openTwo();
    // New does not exist yet; mkpath makes New and New/Mix in one call.
    logic().txtToPath.setText(out + QStringLiteral("/New"));
    logic().chkCreateSubFolder.setValue(1);
    logic().txtUndeForlder.setText(QStringLiteral("Mix"));
    FrameServices& s = logic().services();
    // The fake returns 0 when the folder exists afterwards and 1 otherwise.
    s.createPath = [](const QString& folder) { return QDir().mkpath(folder) ? 0 : 1; };
    click(QStringLiteral("Join"));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/New/Mix")).isDir());
    // The joined file goes into the subfolder, not into the folder typed in txtToPath.
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + out + QStringLiteral("/New/Mix/joined.mp3")}));
}

// ---- Real joins -------------------------------------------------------------------------------

namespace {

class RealJoinTest : public ToolWindowTest {
protected:
    // Joins the rows into `name` in `format` through the real control; the log when it failed.
    QString realJoin(const QVector<commands::ItemRecord>& rows, const QString& format, const QString& name) {
        commands::ToolJob job;
        job.rows = rows;
        // The real joining control, so the output can be decoded and compared.
        auto* w = build<frmJoiner, JoinerWindow>(MakeJoinControl(), job);
        JoinerWindow& l = w->joiner();
        l.cboTargetFormat.setText(format);
        l.txtJoinedFileName.setText(name);
        // Yes is queued in case the destination already exists and the question comes.
        boxes.answer(pu::vbYes);
        click(QStringLiteral("Join"));
        // Waits up to 60 s for the join to finish. On error the log is returned, so an EXPECT_EQ
        // against an empty string prints it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.Running(); }, 60000));
        return l.g_bError ? log() : QString();
    }
    // The WAV target settings the real joins and the round trip share.
    void wave() {
        TargetAudioFormat.g_lBitrateWAV = 16;
        TargetAudioFormat.g_lSamplesWAV = 44100;
        TargetAudioFormat.g_lChannelsWAV = 1;
    }
};

}  // namespace

TEST_F(RealJoinTest, WholeFilesAndARangeJoinIntoOneGaplessWave) {
    wave();
    // Two tones at 44100 Hz: one of 3.3 s and one of 80 s, long enough for the range 30 + 45 = 75
    // s.
    const QString a = cvtest::tone(QStringLiteral("join-a.wav"), 3.3, 44100, 2);
    const QString b = cvtest::tone(QStringLiteral("join-b.wav"), 80, 44100, 2);
    EXPECT_EQ(realJoin({row(a), row(b, 30, 45, QStringLiteral("0")), row(a)}, kWAV, QStringLiteral("j.[dest_extension]")), QString());
    const QString joined = out + QStringLiteral("/j.wav");
    const QByteArray pa = cvtest::decodePcm(a), pb = cvtest::decodePcm(b);
    // At 4 bytes per frame, second 30 starts at byte 30 × 44100 × 4 = 5,292,000 and 45 s span
    // 7,938,000 bytes. Expected is a plain concatenation, so any gap or overlap in the join fails.
    const QByteArray expected = pa + pb.mid(30 * 44100 * 4, 45 * 44100 * 4) + pa;
    const QByteArray got = cvtest::decodePcm(joined);
    // The sizes are compared first, so a length mismatch reports two numbers instead of only
    // false.
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(logMessages().mid(2, 3), QStringList({"Add join-a.wav...", "Add join-b.wav...", "Add join-a.wav..."}));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Done."));
}

TEST_F(RealJoinTest, TheJoinedMp3CarriesRowOnesTags) {
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Quality = 5;
    const QString a = cvtest::tone(QStringLiteral("tag-a.wav"), 2, 44100, 2);
    // Two 2-second sources, so the joined file must last about 4 s.
    const QString b = cvtest::tone(QStringLiteral("tag-b.wav"), 2, 44100, 1);
    EXPECT_EQ(realJoin({row(a), row(b)}, kMP3, QStringLiteral("tagged.mp3")), QString());
    const cvtest::Probe p = cvtest::probe(out + QStringLiteral("/tagged.mp3"));
    EXPECT_EQ(p.codec, QStringLiteral("mp3"));
    EXPECT_NEAR(p.duration, 4.0, 0.1);
    // The tags come from row 1 alone; the title placeholder is left as written.
    EXPECT_EQ(p.tags[QStringLiteral("artist")].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(p.tags[QStringLiteral("title")].toString(), QStringLiteral("1 [ITEM_NAME] Quillvox"));
}

TEST_F(RealJoinTest, AJoinedFileNamedLikeASourceEndsInErrorAndKeepsTheSource) {
    wave();
    // The first source is copied into the output folder, so the joined name a.wav points at it.
    const QString a = out + QStringLiteral("/a.wav");
    QFile::copy(cvtest::tone(QStringLiteral("same-a.wav"), 1, 44100, 2), a);
    const QString b = cvtest::tone(QStringLiteral("same-b.wav"), 1, 44100, 2);
    const QByteArray before = qvtest::readFile(a);
    const QString failure = realJoin({row(a), row(b)}, kWAV, QStringLiteral("a.wav"));
    EXPECT_TRUE(failure.contains(QStringLiteral("Error: "))) << log().toStdString();
    // The failed join leaves the source's bytes unchanged.
    EXPECT_EQ(qvtest::readFile(a), before);
    EXPECT_EQ(logic().Outcome().result, commands::ToolResult::Error);
}

TEST_F(RealJoinTest, AWaveSplitIntoPartsAndJoinedAgainIsTheSource) {
    wave();
    // 23.7 s split every 5 s gives parts starting at 0, 5, 10, 15 and 20: five parts.
    const QString source = cvtest::tone(QStringLiteral("round.wav"), 23.7, 44100, 2);
    // Split every 5 seconds through the splitter window.
    commands::ToolJob job;
    job.rows << row(source);
    auto* s = build<frmSplitter, SplitterWindow>(MakeConverterControl(), job);
    s->splitter().cboTargetFormat.setText(kWAV);
    s->splitter().ptnSplitBySecs.setValue(true);
    s->splitter().txtSplitSecs.setText(QStringLiteral("5"));
    click(QStringLiteral("Split"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->splitter().lblCurrentTrack.Caption() == QLatin1String("Done."); }, 60000));
    QVector<commands::ItemRecord> parts;
    // The splitter names parts Part_n_ plus the source name, with the extension in upper case.
    for (int n = 1; n <= 5; ++n) parts << row(out + QStringLiteral("/Part_%1_round.WAV").arg(n));
    ASSERT_TRUE(QFile::exists(parts.last().cell(ItemsGrid::kFile)));
    // Confirms there are exactly five parts.
    ASSERT_FALSE(QFile::exists(out + QStringLiteral("/Part_6_round.WAV")));
    // The splitter window is deleted before realJoin builds the joiner window.
    delete window;
    window = nullptr;
    EXPECT_EQ(realJoin(parts, kWAV, QStringLiteral("back.wav")), QString());
    // The parts joined back decode to exactly the source's samples.
    EXPECT_TRUE(cvtest::decodePcm(out + QStringLiteral("/back.wav")) == cvtest::decodePcm(source));
}
