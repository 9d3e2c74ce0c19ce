// The Audio Splitter window under the offscreen platform: the split arithmetic and the part loop
// against a scripted conversion control, and real splits through the real control checked with
// ffmpeg and ffprobe.
#include "controls/gui/widgets/cTabControl.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "tests/controls/converter/ConverterTestUtil.h"
#include "tests/main/conversion/widgets/ToolWindowFixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace pu = platform::ui;

namespace {

class SplitterWindowTest : public ToolWindowTest {
protected:
    // `durationMs` is the source length the scripted control reports. The hand-over text is
    // "Split: " plus the last path section, for example "Split: song.mp3".
    frmSplitter* open(int32_t durationMs, const QString& file = QStringLiteral("/src/song.mp3")) {
        auto control = std::make_unique<ScriptedControl>();
        control->durationMs = durationMs;
        scripted = control.get();
        commands::ToolJob job;
        job.handOverText = QStringLiteral("Split: ") + file.section(u'/', -1);
        job.rows << row(file);
        return build<frmSplitter, SplitterWindow>(std::move(control), job);
    }
    SplitterWindow& split() { return static_cast<frmSplitter*>(window)->splitter(); }
    // Split by seconds (or by parts) with this text.
    void splitBy(bool parts, const QString& text) {
        (parts ? split().ptnSplitByParts : split().ptnSplitBySecs).setValue(true);
        (parts ? split().txtSplitParts : split().txtSplitSecs).setText(text);
        click(QStringLiteral("Split"));
    }
    // For example part(3) is out/Part_3_song.MP3.
    QString part(int n, const QString& ext = QStringLiteral("MP3")) const {
        return out + QStringLiteral("/Part_%1_song.%2").arg(n).arg(ext);
    }
    ScriptedControl* scripted = nullptr;
};

// The trailing spaces are part of the prompt and are compared exactly.
const QString kTooSmall = QStringLiteral("Source file length is to small.       ");

}  // namespace

TEST_F(SplitterWindowTest, OpensWithItsTextsAndTheCountBoxOnly) {
    open(60000);
    SplitterWindow& l = split();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Splitter"));
    EXPECT_EQ(window->size(), QSize(579, 528));  // 8685 x 7920 twips
    // Tab 1's caption is padded with spaces.
    EXPECT_EQ(window->cTabControl1()->TabText(1), QStringLiteral("Settings        "));
    EXPECT_NE(qvtest::findButton(window, QStringLiteral("Split")), nullptr);
    EXPECT_EQ(qvtest::findControl<QRadioButton>(window, QStringLiteral("ptnSplitByParts"))->text(),
              QStringLiteral("Split to") + QString(25, u' ') + QStringLiteral("parts"));
    EXPECT_EQ(qvtest::findControl<QRadioButton>(window, QStringLiteral("ptnSplitBySecs"))->text(),
              QStringLiteral("Split each") + QString(20, u' ') + QStringLiteral("seconds"));
    EXPECT_EQ(l.g_sFileToSplit, QStringLiteral("/src/song.mp3"));
    EXPECT_EQ(l.lblFilesToConvert.Caption(), QStringLiteral("Split: song.mp3"));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Ready."));
    // The splitter has no time-left label.
    EXPECT_EQ(qvtest::findControl<QLabel>(window, QStringLiteral("lblTimeLeft")), nullptr);
    EXPECT_EQ(l.cboTargetFormat.ListCount(), 6);  // the "full" edition's formats

    // The mode picks the box; the boxes drop the characters a name cannot hold.
    auto* parts = qvtest::findControl<QLineEdit>(window, QStringLiteral("txtSplitParts"));
    auto* secs = qvtest::findControl<QLineEdit>(window, QStringLiteral("txtSplitSecs"));
    // The parts mode is on at first: its box holds 6 and is enabled, and the seconds box is
    // disabled.
    EXPECT_EQ(parts->text(), QStringLiteral("6"));
    EXPECT_TRUE(parts->isEnabled());
    EXPECT_FALSE(secs->isEnabled());
    qvtest::findControl<QRadioButton>(window, QStringLiteral("ptnSplitBySecs"))->click();
    EXPECT_FALSE(parts->isEnabled());
    EXPECT_TRUE(secs->isEnabled());
    secs->clear();
    secs->setFocus();
    // The slash is dropped and the rest kept, so "2/.5-a" becomes "2.5-a". Letters and '-' get
    // through here; the table below shows such values getting the message at Split.
    QTest::keyClicks(secs, QStringLiteral("2/.5-a"));
    EXPECT_EQ(l.txtSplitSecs.Text(), QStringLiteral("2.5-a"));
}

namespace {

// `count` whole-second steps of `length` from `from`.
QList<int> steps(int from, int length, int count) {
    // For example steps(2, 1, 9) gives 2, 3, …, 10.
    QList<int> out;
    for (int i = 0; i < count; ++i) out << from + i * length;
    return out;
}

}  // namespace

TEST_F(SplitterWindowTest, PartsAndTheTotalBarFollowTheModeAndTheSourceLength) {
    // By seconds, parts start at whole-second steps, so 2.5 s steps start at 0, 2 and 4. The total
    // max follows length ÷ step × 100: 65.4 ÷ 10 gives 654, 60 ÷ 59 gives 102, 5 ÷ 2.5 gives 200.
    // By parts, the max is 100 per part. A step as long as the source (60 at 60 s) gets the
    // message, while 59 gives two parts.
    const struct {
        int32_t ms;
        bool parts;
        const char* text;
        QList<int> starts;   // empty: the message
        QList<int> lengths;  // of each part; one value: of every part
        int32_t max;
    } cases[] = {
        {65400, false, "10", {0, 10, 20, 30, 40, 50, 60}, {10}, 654},
        {60000, false, "60", {}, {}, 0},
        {60000, false, "59", {0, 59}, {59}, 102},
        {5000, false, "2.5", {0, 2, 4}, {2}, 200},
        {60000, false, "0", {}, {}, 0},
        {60000, false, "-1", {}, {}, 0},
        {60000, false, "abc", {}, {}, 0},
        {60000, false, "", {}, {}, 0},
        {65400, true, "6", {0, 11, 22, 33, 44, 55}, {11}, 600},
        {65400, true, "2.5", {0, 33}, {33}, 200},  // 2.5 parts round to 2
        {60000, true, "1", {0}, {60}, 100},
        {3000, true, "6", {}, {}, 0},
        {65400, true, "0", {}, {}, 0},
        {65400, true, "x", {}, {}, 0},
        {0, true, "6", {}, {}, 0},
        // Where parts of one length would come out fewer than asked, the later ones are a second
        // shorter: still as many parts as asked, from second 0 to the end.
        {10000, true, "6", {0, 2, 4, 6, 8, 9}, {2, 2, 2, 2, 1, 1}, 600},
        {10500, true, "10", QList<int>{0} + steps(2, 1, 9), QList<int>{2} + QList<int>(9, 1), 1000},
        {60000, true, "25", steps(0, 3, 11) + steps(33, 2, 14), QList<int>(11, 3) + QList<int>(14, 2), 2500},
    };
    // Each case opens a fresh window with its length. A case expecting the message first queues OK
    // for the too-small box.
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.ms) + (c.parts ? " parts " : " secs ") + c.text;
        open(c.ms);
        const qsizetype boxesBefore = boxes.requests().size();
        if (c.starts.isEmpty()) boxes.answer(pu::vbOK);
        splitBy(c.parts, QLatin1String(c.text));
        QList<int> starts, lengths;
        // Reads the range last given to the control, then ends that part with Done, which starts
        // the next part. The 30-pass cap ends the loop even if a job never stops; 25 parts is the
        // most here.
        for (int i = 0; i < 30 && split().Running(); ++i) {
            starts << scripted->of("RangeStart=").last().section(u'=', 1).toInt();
            lengths << scripted->of("RangeLength=").last().section(u'=', 1).toInt();
            scripted->Done();
        }
        EXPECT_EQ(starts, c.starts) << what;
        // A single length value stands for every part.
        EXPECT_EQ(lengths, c.lengths.size() == 1 ? QList<int>(c.starts.size(), c.lengths[0]) : c.lengths) << what;
        // Exactly one box for each message case, and none for the others.
        EXPECT_EQ(boxes.requests().size() - boxesBefore, c.starts.isEmpty() ? 1 : 0) << what;
        if (c.starts.isEmpty()) {
            EXPECT_EQ(boxes.requests().last().prompt, kTooSmall) << what;
            EXPECT_EQ(scripted->started, 0) << what;
            EXPECT_TRUE(enabled(QStringLiteral("Split"))) << what;
        } else {
            EXPECT_EQ(split().prgTotal.Max(), c.max) << what;
            // The Done balloon comes once the last part is done.
            EXPECT_EQ(balloons.last(), QStringLiteral("Done.")) << what;
        }
        delete window;
        window = nullptr;
    }
}

TEST_F(SplitterWindowTest, AThreePartJobLogsNamesTagsAndEndsDone) {
    // Turns on the sound end action, the only one this job should run.
    ProgramOptions.g_bPlaySound = true;
    open(30000);
    SplitterWindow& l = split();
    splitBy(false, QStringLiteral("10"));
    EXPECT_TRUE(l.TabLog.Visible());
    EXPECT_FALSE(enabled(QStringLiteral("Split")));
    EXPECT_FALSE(enabled(QStringLiteral("Exit")));
    // The first part opens the source and sets its tags before any progress arrives.
    EXPECT_EQ(scripted->of("OpenFile="), QStringList({"OpenFile=/src/song.mp3"}));
    // Row 1's tags in the short form, "[TRACK_NUM]" the part number.
    EXPECT_EQ(scripted->of("TagTitle="), QStringList({"TagTitle=1 [ITEM_NAME] Quillvox"}));
    EXPECT_EQ(scripted->of("SourceFile="), QStringList({"SourceFile=/src/song.mp3"}));
    EXPECT_FALSE(l.Busy());

    // 0% leaves the title alone; 40% replaces it.
    scripted->Progress(0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audio Splitter"));
    EXPECT_EQ(l.prgCurrnet.Value(), 0);
    scripted->Progress(40);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvox 1.2"));
    scripted->Done();
    // Part 1's Done starts part 2, whose title tag carries the part number 2.
    EXPECT_EQ(scripted->of("TagTitle=").last(), QStringLiteral("TagTitle=2 [ITEM_NAME] Quillvox"));
    scripted->Progress(50);
    // The total is 100 per finished part plus the current percent: part 2 at 50% gives 150.
    EXPECT_EQ(l.prgTotal.Value(), 150);
    scripted->Done();
    scripted->Done();

    // One destination per part, numbered 1 to 3.
    EXPECT_EQ(scripted->of("DestFile="), QStringList({"DestFile=" + part(1), "DestFile=" + part(2), "DestFile=" + part(3)}));
    // Each part logs a start line and "Done." after the two preparing lines.
    EXPECT_EQ(logMessages(), QStringList({"Preparing to split: song.mp3..", "Destination format: MP3",
                                          "Start to split: song.mp3...", "Done.", "Start to split: song.mp3...", "Done.",
                                          "Start to split: song.mp3...", "Done."}));
    EXPECT_EQ(balloons, QStringList({"Done."}));
    EXPECT_EQ(actions, QStringList({"sound:"}));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Done."));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillvox 1.2"));
    EXPECT_TRUE(enabled(QStringLiteral("Split")));
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Done);
}

TEST_F(SplitterWindowTest, NoOrCancelAtAPartEndsAbortedAndAnErrorGoesOnToTheNextPartAndIsCounted) {
    open(40000);
    SplitterWindow& l = split();
    // Part 3's file exists, so the question comes when part 3 would start.
    ASSERT_TRUE(qvtest::writeFile(part(3), "x"));
    // No at part 3: parts 1 and 2 stay, "Aborted." without a log line, no end actions.
    logic().chkOpenDestFolder.setValue(1);
    splitBy(false, QStringLiteral("10"));
    // This Done finishes part 1 and starts part 2 without a question. The next Done reaches part
    // 3, and the queued No answers the question.
    scripted->Done();
    boxes.answer(pu::vbNo);
    scripted->Done();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, "The file: '" + part(3) + "' already exists.\r\n\r\nOverwrite it?");
    // Part 3 never started.
    EXPECT_EQ(scripted->started, 2);
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    // No ends the job without an "Aborted." log line; Cancel below logs one.
    EXPECT_FALSE(logMessages().contains(QStringLiteral("Aborted.")));
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Aborted);

    // Cancel logs "Aborted." too.
    splitBy(false, QStringLiteral("10"));
    scripted->Done();
    boxes.answer(pu::vbCancel);
    scripted->Done();
    // Cancel logs the exists line and then "Aborted.".
    EXPECT_EQ(logMessages().mid(logMessages().size() - 3),
              QStringList({"Start to split: song.mp3...", "File already exists.", "Aborted."}));

    // An error in part 2 of 4: logged, parts 3 and 4 still cut, done without the countdown.
    QFile::remove(part(3));
    // Ticked, yet the end below shows no countdown because a part failed.
    logic().chkTurnOffComputer.setValue(1);
    balloons.clear();
    const int before = scripted->started;
    splitBy(false, QStringLiteral("10"));
    scripted->Done();
    // The Error for part 2 is logged and part 3 starts; the label shows the source's file name.
    scripted->Error(7, QStringLiteral("Cannot write"));
    EXPECT_TRUE(logMessages().contains(QStringLiteral("Error: Cannot write(7)")));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), QStringLiteral("song.mp3"));
    scripted->Done();
    scripted->Done();
    // All four parts of this job were started despite the error.
    EXPECT_EQ(scripted->started - before, 4);
    // Mended: the end says that a part failed.
    const QString end = QStringLiteral("Done. 1 of 4 items failed: see the Log.");
    EXPECT_EQ(balloons, QStringList({end}));
    EXPECT_EQ(l.lblCurrentTrack.Caption(), end);
    // The folder action still runs after a failed part.
    EXPECT_EQ(actions, QStringList({"folder:" + out + u'/'}));
    // Any failed part makes the outcome Error.
    EXPECT_EQ(l.Outcome().result, commands::ToolResult::Error);
}

TEST_F(SplitterWindowTest, AbortAsksWhileAPartRunsAndTheAbortedEventEndsTheJob) {
    open(40000);
    // Abort while nothing runs asks nothing.
    click(QStringLiteral("Abort"));
    EXPECT_TRUE(boxes.requests().isEmpty());
    splitBy(false, QStringLiteral("10"));
    boxes.answer(pu::vbNo);
    click(QStringLiteral("Abort"));
    // No keeps the part running: AbortConversion is never called.
    EXPECT_TRUE(scripted->of("AbortConversion").isEmpty());
    boxes.answer(pu::vbYes);
    click(QStringLiteral("Abort"));
    EXPECT_EQ(boxes.requests().last().prompt, QStringLiteral("Abort operation?") + QString(38, u' '));
    // Yes calls AbortConversion once and shows the balloon at once; the job ends only with the
    // Aborted event.
    EXPECT_EQ(scripted->of("AbortConversion").size(), 1);
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    scripted->Aborted();
    EXPECT_TRUE(enabled(QStringLiteral("Split")));
    EXPECT_EQ(logMessages().last(), QStringLiteral("Aborted."));
    EXPECT_EQ(split().lblCurrentTrack.Caption(), QStringLiteral("Aborted."));
    // Only part 1 ever started.
    EXPECT_EQ(scripted->started, 1);
}

// ---- Real splits ------------------------------------------------------------------------------

namespace {

class RealSplitTest : public SplitterWindowTest {
protected:
    // Splits `source` into `value` parts, or every `value` seconds, into `format` through the real
    // control; the parts' paths.
    QStringList realSplit(const QString& source, bool byParts, int value, const QString& format, const QString& ext) {
        commands::ToolJob job;
        job.rows << row(source);
        // The real conversion control, so the parts can be decoded.
        auto* w = build<frmSplitter, SplitterWindow>(MakeConverterControl(), job);
        SplitterWindow& l = w->splitter();
        l.cboTargetFormat.setText(format);
        // Overwrite is ticked, so existing part files bring up no question.
        l.chkOverWrite.setValue(1);
        (byParts ? l.ptnSplitByParts : l.ptnSplitBySecs).setValue(true);
        (byParts ? l.txtSplitParts : l.txtSplitSecs).setText(QString::number(value));
        click(QStringLiteral("Split"));
        // Waits up to 60 s for the "Done." caption, then checks that the job also stopped running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.lblCurrentTrack.Caption() == QLatin1String("Done."); }, 60000) &&
                    !l.Running());
        // On error, the log is printed with the failure.
        EXPECT_FALSE(l.g_bError) << log().toStdString();
        QStringList parts;
        const QString stem = QFileInfo(source).completeBaseName();
        // Collects Part_1, Part_2, and so on until the first missing number. The stem comes from
        // completeBaseName, so split-source.wav gives Part_1_split-source.WAV.
        for (int n = 1; QFile::exists(out + QStringLiteral("/Part_%1_%2.%3").arg(n).arg(stem, ext)); ++n)
            parts << out + QStringLiteral("/Part_%1_%2.%3").arg(n).arg(stem, ext);
        return parts;
    }
};

// ffmpeg's decode of samples [start, end) of a file.
QByteArray trimmed(const QString& path, int64_t start, int64_t end) {
    // ffmpeg cuts by sample index with atrim and writes raw s16le to stdout, so the result
    // compares directly with decodePcm's bytes.
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-af",
                                                          QStringLiteral("atrim=start_sample=%1:end_sample=%2").arg(start).arg(end),
                                                          "-f", "s16le", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

}  // namespace

TEST_F(RealSplitTest, WaveIntoWavePartsIsCutSampleExactly) {
    const QString source = cvtest::tone(QStringLiteral("split-source.wav"), 25.3, 44100, 2);
    TargetAudioFormat.g_lBitrateWAV = 16;
    TargetAudioFormat.g_lSamplesWAV = 44100;
    TargetAudioFormat.g_lChannelsWAV = 1;
    // 25.3 s in 10-second steps gives three parts: 10 s, 10 s and 5.3 s.
    const QStringList parts = realSplit(source, false, 10, kWAV, QStringLiteral("WAV"));
    ASSERT_EQ(parts.size(), 3);
    const QByteArray whole = cvtest::decodePcm(source);
    QByteArray joined;
    for (int i = 0; i < parts.size(); ++i) {
        const cvtest::Probe p = cvtest::probe(parts[i]);
        EXPECT_EQ(p.codec, QStringLiteral("pcm_s16le"));
        const QByteArray pcm = cvtest::decodePcm(parts[i]);
        // Part i starts at i × 441,000 samples. The last ends at the source's frame count, 25.3 ×
        // 44100 = 1,115,730.
        const int64_t start = int64_t(i) * 10 * 44100;
        EXPECT_EQ(pcm, trimmed(source, start, std::min<int64_t>(start + 10 * 44100, whole.size() / 4))) << i;
        joined += pcm;
    }
    EXPECT_EQ(joined.size(), whole.size());
    // The parts put back together equal the whole source, byte for byte.
    EXPECT_TRUE(joined == whole);
}

TEST_F(RealSplitTest, Mp3PartsDecodeToTheSourcesSampleCount) {
    const QString source = cvtest::tone(QStringLiteral("split-source.mp3"), 21.5, 44100, 2);
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    TargetAudioFormat.g_lMP3Quality = 5;
    // The LAME tag records each part's delay and padding, so that decoders drop them.
    TargetAudioFormat.g_bMP3VBRTag = true;
    // 21.5 s in 7-second steps gives parts starting at 0, 7, 14 and 21: four parts.
    const QStringList parts = realSplit(source, false, 7, kMP3, QStringLiteral("MP3"));
    ASSERT_EQ(parts.size(), 4);
    int64_t frames = 0;
    for (const QString& p : parts) {
        EXPECT_EQ(cvtest::probe(p).codec, QStringLiteral("mp3"));
        // 4 bytes per decoded frame, as in the PCM comparisons above.
        frames += cvtest::decodePcm(p).size() / 4;
    }
    // The sum over all parts must match the source's frame count exactly, with no frames gained or
    // lost at the cuts.
    EXPECT_EQ(frames, cvtest::decodePcm(source).size() / 4);
}

TEST_F(RealSplitTest, AsManyPartsAsAskedAddUpToTheSource) {
    TargetAudioFormat.g_lBitrateWAV = 16;
    TargetAudioFormat.g_lSamplesWAV = 8000;
    TargetAudioFormat.g_lChannelsWAV = 0;  // mono
    const struct {
        double seconds;
        int parts;
    } cases[] = {{10.0, 6}, {10.5, 10}, {60.0, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s into " << c.parts);
        const QString name = QStringLiteral("parts-%1-%2.wav").arg(c.seconds).arg(c.parts);
        // A mono tone at 8000 Hz, matching the target settings above.
        const QString source = cvtest::tone(name, c.seconds, 8000, 1);
        const QStringList parts = realSplit(source, true, c.parts, kWAV, QStringLiteral("WAV"));
        EXPECT_EQ(parts.size(), c.parts);
        int64_t frames = 0;
        QByteArray joined;
        for (const QString& p : parts) {
            // soxFrames counts each file's frames; the parts must add up to the source's count.
            frames += cvtest::soxFrames(p);
            joined += cvtest::decodePcm(p);
        }
        EXPECT_EQ(frames, cvtest::soxFrames(source));
        // For example 10.5 s × 8000 = 84,000 frames.
        EXPECT_EQ(frames, int64_t(c.seconds * 8000));
        // Joined in order, the parts decode to exactly the source.
        EXPECT_TRUE(joined == cvtest::decodePcm(source));
    }
}
