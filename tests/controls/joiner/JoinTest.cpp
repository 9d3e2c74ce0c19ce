// The joining control: seams, ranges, layouts and tags checked with ffmpeg and ffprobe; the
// event order; what an abort, a bad source or a bad destination leaves behind.
#include "controls/joiner/cAudioJoin.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace cvtest;

namespace {

// One list entry: start and length are in seconds (the range test slices 30 * rate frames for
// start 30); both -1, the default, join the whole file, as {a} does.
struct Entry {
    QString path;
    int32_t start = -1, length = -1;
};

// What one join reported: every event as text in arrival order, the Progress pairs (entry number,
// percent) alone, and the code and text of the last Error.
struct JoinOutcome {
    QStringList events;  // "Progress 1 50", "Done", "Aborted", "Error 1"
    QList<QPair<int32_t, int32_t>> progress;
    int32_t code = 0;
    QString text;
    // True once the latest event is an end event rather than Progress; false while nothing has
    // come.
    bool ended() const { return !events.isEmpty() && !events.last().startsWith(QLatin1String("Progress")); }
    // Every end event received, so a second Done, Aborted or Error after the first shows up in the
    // count.
    QStringList ends() const { return events.filter(QRegularExpression(QStringLiteral("^(Done|Aborted|Error)"))); }
};

// The slots use &j as their context object, which lets join() remove them all with one disconnect;
// they write into o by reference, so o must outlive the connections.
void record(cAudioJoin& j, JoinOutcome& o) {
    QObject::connect(&j, &cAudioJoin::Progress, &j, [&o](int32_t item, int32_t percent) {
        o.events << QStringLiteral("Progress %1 %2").arg(item).arg(percent);
        o.progress << qMakePair(item, percent);
    });
    QObject::connect(&j, &cAudioJoin::Done, &j, [&o] { o.events << QStringLiteral("Done"); });
    QObject::connect(&j, &cAudioJoin::Aborted, &j, [&o] { o.events << QStringLiteral("Aborted"); });
    QObject::connect(&j, &cAudioJoin::Error, &j, [&o](int32_t code, const QString& text) {
        o.events << QStringLiteral("Error %1").arg(code);
        o.code = code;
        o.text = text;
    });
}

// Entries are numbered from 1; removing entry 1 until none are left empties any list a reused
// control still holds.
void fill(cAudioJoin& j, const QList<Entry>& entries) {
    while (j.FileCount() > 0) j.RemoveFile(1);
    for (const Entry& e : entries) j.AddFile(e.path, e.start, e.length);
}

// Joins the entries into `dest` and waits for the end; checks that no event came from inside
// StartJoin and that exactly one end event came.
JoinOutcome join(cAudioJoin& j, const QList<Entry>& entries, const QString& dest) {
    JoinOutcome o;
    record(j, o);
    fill(j, entries);
    j.setDestFile(dest);
    // StartJoin returns 0 even for the failing cases below; their errors come as events
    // afterwards.
    EXPECT_EQ(j.StartJoin(), 0);
    EXPECT_TRUE(o.events.isEmpty()) << "an event came from inside StartJoin";
    EXPECT_TRUE(QTest::qWaitFor([&] { return o.ended(); }, 120000)) << "no end event";
    // A short extra wait lets a late second end event arrive before the count is checked.
    QTest::qWait(30);
    EXPECT_EQ(o.ends().size(), 1) << o.events.join(' ').toStdString();
    EXPECT_FALSE(j.IsJoining());
    // Without this the next join on the same control would also write into this o, a local that
    // ends on return.
    QObject::disconnect(&j, nullptr, &j, nullptr);
    return o;
}

QString out(const QString& name) { return qvtest::scratchDir() + QLatin1Char('/') + name; }

// 16-bit interleaved PCM of `frames` frames from frame `start` (to the end when it runs out).
QByteArray slice(const QByteArray& pcm, int channels, int64_t start, int64_t frames) {
    // Bytes per frame: 2 per 16-bit sample times channels. Example: mono, start 30 s at 8000 Hz is
    // frame 240000, byte 480000; QByteArray::mid stops at the end when the slice runs past it.
    const int64_t fb = 2 * channels;
    return pcm.mid(qsizetype(start * fb), qsizetype(frames * fb));
}

// Largest difference between two 16-bit PCM buffers of one length.
int maxDiff(const QByteArray& a, const QByteArray& b) {
    int worst = 0;
    const auto* x = reinterpret_cast<const int16_t*>(a.constData());
    const auto* y = reinterpret_cast<const int16_t*>(b.constData());
    // Only the samples both buffers hold are compared; each int16 difference is taken in int, so
    // it cannot overflow.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()) / 2; ++i) worst = std::max(worst, std::abs(x[i] - y[i]));
    return worst;
}

}  // namespace

TEST(JoinerList, EntriesAreNumberedFromOneAndRemovedOrClearedByNumber) {
    cAudioJoin j;
    EXPECT_EQ(j.FileCount(), 0);
    j.AddFile(QStringLiteral("/a.wav"), -1, -1);
    j.AddFile(QStringLiteral("/b.mp3"), 30, 45);
    j.AddFile(QStringLiteral("/c.ogg"), -1, -1);
    EXPECT_EQ(j.FileCount(), 3);
    int32_t start = 0, length = 0;
    EXPECT_EQ(j.GetFile(2, start, length), QStringLiteral("/b.mp3"));
    EXPECT_EQ(start, 30);
    EXPECT_EQ(length, 45);
    // A number past the end gives an empty path and sets start to -1.
    EXPECT_EQ(j.GetFile(4, start, length), QString());
    EXPECT_EQ(start, -1);
    // Numbers 0 and 4 are outside 1..3, and the count shows both removals were ignored.
    j.RemoveFile(0);
    j.RemoveFile(4);
    EXPECT_EQ(j.FileCount(), 3);
    for (int i = 0; i < 3; ++i) j.RemoveFile(1);  // as the joiner empties an old list
    EXPECT_EQ(j.FileCount(), 0);
    j.AddFile(QStringLiteral("/a.wav"), -1, -1);
    // ClearAfterAbort empties the list even when nothing was aborted.
    j.ClearAfterAbort();
    EXPECT_EQ(j.FileCount(), 0);
}

TEST(JoinerSeams, TwoWholeWavesEqualFfmpegsConcatAndTheEventsComeInOrder) {
    const QString a = tone(QStringLiteral("a.wav"), 2.3, 44100, 2);
    const QString b = tone(QStringLiteral("b.wav"), 1.7, 44100, 2);
    cAudioJoin j;
    // Format 1 is wave, as the layout test's case names show; 3 is MP3 and 5 is OGG.
    j.setDestFormat(1);
    j.SetWAVOptions(WavFormatParams{44100, 2, 16});
    const QString dest = out(QStringLiteral("joined.wav"));
    const JoinOutcome o = join(j, {{a}, {b}}, dest);
    ASSERT_EQ(o.events.last(), QStringLiteral("Done")) << o.text.toStdString();

    const QString list = out(QStringLiteral("list.txt"));
    // A list for ffmpeg's concat demuxer; -safe 0 lets it take absolute paths, and the reference
    // is decoded as raw s16le to stdout.
    ASSERT_TRUE(qvtest::writeFile(list, QStringLiteral("file '%1'\nfile '%2'\n").arg(a, b).toUtf8()));
    const auto concat = qvtest::run(QStringLiteral("ffmpeg"),
                                    {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-f", "s16le", "-"});
    ASSERT_EQ(concat.exitCode, 0) << concat.err.toStdString();
    const QByteArray joined = decodePcm(dest);
    EXPECT_EQ(joined.size(), concat.out.size());
    EXPECT_TRUE(joined == concat.out);
    EXPECT_EQ(probe(dest).codec, QStringLiteral("pcm_s16le"));

    // Entry 1's progress, then entry 2's, each rising, each entry ending at 100.
    ASSERT_FALSE(o.progress.isEmpty());
    EXPECT_EQ(o.progress.first(), qMakePair(1, 0));
    EXPECT_EQ(o.progress.last(), qMakePair(2, 100));
    for (int i = 1; i < o.progress.size(); ++i) {
        const auto [item, percent] = o.progress[i];
        const auto [prevItem, prevPercent] = o.progress[i - 1];
        // Each step either stays on the same entry with a percent that does not fall, or moves to
        // the next entry at 0 right after the previous one reached 100.
        EXPECT_TRUE(item == prevItem ? percent >= prevPercent : item == prevItem + 1 && prevPercent == 100 && percent == 0)
            << o.events.join(' ').toStdString();
    }
    // Nothing else is left in the scratch folder, so no working file survives a completed join.
    EXPECT_EQ(filesIn(qvtest::scratchDir()), (QStringList{"joined.wav", "list.txt"}));
}

TEST(JoinerRanges, RangesAreCutSampleExactlyAndARangePastTheEndStopsThere) {
    const int rate = 8000;
    const QString shortWave = tone(QStringLiteral("short.wav"), 1.5, rate, 1);
    const QString longWave = tone(QStringLiteral("long80.wav"), 80.0, rate, 1, {QStringLiteral("-af"), QStringLiteral("volume=0.7")});
    cAudioJoin j;
    j.setDestFormat(1);
    j.SetWAVOptions(WavFormatParams{rate, 1, 16});
    const QString dest = out(QStringLiteral("ranges.wav"));
    // Whole, 45 s from 30 s, and 20 s from 70 s (10 s of them are there).
    const JoinOutcome o = join(j, {{shortWave}, {longWave, 30, 45}, {longWave, 70, 20}}, dest);
    ASSERT_EQ(o.events.last(), QStringLiteral("Done")) << o.text.toStdString();
    const QByteArray src = decodePcm(longWave);
    // The last range is cut at the end of the 80 s file: from frame 70 * 8000 only 10 s, 80000
    // frames, remain.
    const QByteArray expected = decodePcm(shortWave) + slice(src, 1, 30 * rate, 45 * rate) + slice(src, 1, 70 * rate, 10 * rate);
    const QByteArray joined = decodePcm(dest);
    EXPECT_EQ(joined.size(), expected.size());
    EXPECT_TRUE(joined == expected);
    // 1.5 s at 8000 Hz is 12000 frames; (12000 + 360000 + 80000) frames of 2 bytes make 904000
    // bytes.
    EXPECT_EQ(joined.size(), (12000 + 45 * rate + 10 * rate) * 2);
}

TEST(JoinerRanges, ARangeOutsideTheAudioIsAnErrorNamingTheFile) {
    const QString first = tone(QStringLiteral("first.wav"), 1.0, 8000, 1);
    const QString longWave = tone(QStringLiteral("long80.wav"), 80.0, 8000, 1, {QStringLiteral("-af"), QStringLiteral("volume=0.7")});
    // Start 90 s lies past the 80 s file and ends in Error 1; a negative start, -5 or -1, ends in
    // Error 3, so a start of -1 with a length given is not taken as the whole file.
    const struct {
        int32_t start, length;
        const char* end;
    } cases[] = {{90, 5, "Error 1"}, {-5, 1, "Error 3"}, {-1, 10, "Error 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " s + " << c.length << " s");
        cAudioJoin j;
        const JoinOutcome o = join(j, {{first}, {longWave, c.start, c.length}}, out(QStringLiteral("late.wav")));
        EXPECT_EQ(o.events.last(), QLatin1String(c.end));
        EXPECT_TRUE(o.text.contains(QStringLiteral("long80.wav"))) << o.text.toStdString();
        // A failed join leaves no output, not even a partial one, in the scratch folder.
        EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
    }
}

TEST(JoinerSeams, CompressedEntriesJoinedIntoWaveMatchFfmpegsDecodesInARow) {
    // MP3 and OGG record their encoder delay: nothing is lost or added where two files meet.
    const struct {
        const char* ext;
        QStringList args;
    } cases[] = {{"mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}}, {"ogg", {"-c:a", "libvorbis", "-q:a", "4"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString ext = QLatin1String(c.ext);
        const QString a = tone(QStringLiteral("seam1.") + ext, 2.2, 44100, 2, c.args);
        const QString b = tone(QStringLiteral("seam2.") + ext, 1.3, 44100, 2, c.args);
        cAudioJoin j;
        j.setDestFormat(1);
        j.SetWAVOptions(WavFormatParams{44100, 2, 16});
        const QString dest = out(QStringLiteral("seams-%1.wav").arg(ext));
        const JoinOutcome o = join(j, {{a}, {b}}, dest);
        ASSERT_EQ(o.events.last(), QStringLiteral("Done")) << o.text.toStdString();
        // Each file decoded on its own and put end to end; equal sizes show no samples were added
        // or lost at the seam, and samples may differ by at most 1.
        const QByteArray expected = decodePcm(a) + decodePcm(b);
        const QByteArray joined = decodePcm(dest);
        EXPECT_EQ(joined.size(), expected.size());
        EXPECT_LE(maxDiff(joined, expected), 1);
    }
}

TEST(JoinerLayouts, MixedRatesAndChannelsTakeTheLayoutTheEncoderAsksForFromTheFirstEntry) {
    const QString mono22 = tone(QStringLiteral("m22.wav"), 1.0, 22050, 1);
    const QString stereo44 = tone(QStringLiteral("s44.wav"), 2.0, 44100, 2);
    const QString stereo48 = tone(QStringLiteral("s48.flac"), 1.0, 48000, 2);
    struct Case {
        const char* name;
        int32_t format;
        int lameMode;  // MP3 only
        int rate, channels;
    };
    // Wave takes its own options, 32000 Hz mono; MP3 takes 44100 Hz with the first entry's single
    // channel; OGG takes the first entry's 22050 Hz mono.
    const Case cases[] = {
        {"wave at its options", 1, 0, 32000, 1},
        {"MP3 from the first entry's channels", 3, 4, 44100, 1},
        {"OGG", 5, 0, 22050, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cAudioJoin j;
        j.setDestFormat(c.format);
        j.SetWAVOptions(WavFormatParams{32000, 1, 16});
        Mp3FormatParams mp3 = converter::EncoderSettings::defaultMp3();
        mp3.lMode = c.lameMode;
        j.SetMP3Options(mp3);
        // Format 3 gets .mp3, 5 gets .ogg, anything else .wav.
        const QString dest = out(QStringLiteral("mixed%1.%2").arg(c.format).arg(c.format == 3 ? "mp3" : c.format == 5 ? "ogg" : "wav"));
        const JoinOutcome o = join(j, {{mono22}, {stereo44}, {stereo48}}, dest);
        ASSERT_EQ(o.events.last(), QStringLiteral("Done")) << o.text.toStdString();
        const Probe p = probe(dest, true);
        EXPECT_EQ(p.sampleRate, c.rate);
        EXPECT_EQ(p.channels, c.channels);
        // The entries last 1 + 2 + 1 = 4 s; wave must match within 1 ms, the compressed formats
        // within 60 ms.
        EXPECT_NEAR(p.decoded, 4.0, c.format == 1 ? 0.001 : 0.06);
    }
}

TEST(JoinerTags, TheJoinedMp3CarriesTheTagsSet) {
    const QString a = tone(QStringLiteral("t1.wav"), 1.0, 44100, 2);
    const QString b = tone(QStringLiteral("t2.mp3"), 1.0, 44100, 2);
    cAudioJoin j;
    j.setDestFormat(3);
    j.setTagAlbum(QStringLiteral("Album"));
    j.setTagArtist(QStringLiteral("Artist"));
    j.setTagComment(QStringLiteral("Comment"));
    j.setTagGenre(QStringLiteral("Blues"));
    j.setTagTitle(QStringLiteral("Joined Title"));
    j.setTagTrack(QStringLiteral("1"));
    j.setTagYear(QStringLiteral("2001"));
    const QString dest = out(QStringLiteral("tagged.mp3"));
    const JoinOutcome o = join(j, {{a}, {b}}, dest);
    ASSERT_EQ(o.events.last(), QStringLiteral("Done")) << o.text.toStdString();
    const Probe p = probe(dest, true);
    EXPECT_EQ(p.codec, QStringLiteral("mp3"));
    EXPECT_EQ(p.tags.value(QStringLiteral("title")).toString(), QStringLiteral("Joined Title"));
    EXPECT_EQ(p.tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist"));
    EXPECT_EQ(p.tags.value(QStringLiteral("album")).toString(), QStringLiteral("Album"));
    EXPECT_EQ(p.tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Blues"));
    EXPECT_EQ(p.tags.value(QStringLiteral("track")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(p.tags.value(QStringLiteral("date")).toString().startsWith(QStringLiteral("2001")));
    // Two 1 s entries, one wave and one MP3, give about 2 s.
    EXPECT_NEAR(p.decoded, 2.0, 0.06);
}

TEST(JoinerEnds, AnAbortLeavesNoFileAndAnOlderFileUntouched) {
    const QString a = tone(QStringLiteral("long60.wav"), 60.0, 44100, 2);
    const QString dest = out(QStringLiteral("aborted.mp3"));
    // An older file under the destination name, whose bytes must survive the abort.
    ASSERT_TRUE(qvtest::writeFile(dest, "older"));
    cAudioJoin j;
    j.setDestFormat(3);
    JoinOutcome o;
    record(j, o);
    // A second Progress slot aborts from inside the event once entry 1 reaches 5 %, and clears the
    // list at once.
    QObject::connect(&j, &cAudioJoin::Progress, &j, [&](int32_t item, int32_t percent) {
        if (item == 1 && percent >= 5) {
            j.AbortJoin();
            j.ClearAfterAbort();
        }
    });
    fill(j, {{a}, {a}, {a}});
    j.setDestFile(dest);
    ASSERT_EQ(j.StartJoin(), 0);
    EXPECT_EQ(j.StartJoin(), -1);  // one join at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return o.ended(); }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(o.ends(), QStringList{"Aborted"});
    EXPECT_EQ(j.FileCount(), 0);
    // The older file keeps its bytes and nothing else is written to the scratch folder.
    EXPECT_EQ(qvtest::readFile(dest), QByteArray("older"));
    EXPECT_EQ(filesIn(qvtest::scratchDir()), QStringList{"aborted.mp3"});
    j.AbortJoin();  // nothing runs: no event
    QTest::qWait(20);
    EXPECT_EQ(o.ends(), QStringList{"Aborted"});
}

TEST(JoinerEnds, AStartThatFailsAtOnceStillPostsOneError) {
    const QString a = tone(QStringLiteral("ok.wav"), 1.0, 8000, 1);
    const QString dir = qvtest::scratchDir();
    const QString plainFile = out(QStringLiteral("plain"));
    ASSERT_TRUE(qvtest::writeFile(plainFile, "x"));
    const struct {
        const char* name;
        QList<Entry> entries;
        QString dest;
        int32_t code;
        QString named;
    } cases[] = {
        {"missing source", {{a}, {dir + "/missing.wav"}}, dir + "/j.wav", converter::ErrorSource, "missing.wav"},
        {"no folder", {{a}}, dir + "/nofolder/j.wav", converter::ErrorDestination, "nofolder"},
        {"folder is a file", {{a}}, plainFile + "/j.wav", converter::ErrorDestination, "plain"},
        {"empty list", {}, dir + "/j.wav", converter::ErrorSource, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cAudioJoin j;
        const JoinOutcome o = join(j, c.entries, c.dest);
        // Exactly one event, the Error, with no Progress before it.
        EXPECT_EQ(o.events, QStringList{QStringLiteral("Error %1").arg(c.code)});
        EXPECT_TRUE(o.text.contains(c.named)) << o.text.toStdString();
        // Only the file made for the "folder is a file" case remains; no output is left by any
        // case.
        EXPECT_EQ(filesIn(dir), QStringList{"plain"});
    }
}

TEST(JoinerEnds, AJoinedFileNamedLikeOneOfItsSourcesIsRefusedAndTheSourcesStayAsTheyWere) {
    const QString dir = qvtest::scratchDir();
    ASSERT_TRUE(QFile::copy(tone(QStringLiteral("src1.wav"), 1.0, 8000, 1), dir + "/one.wav"));
    ASSERT_TRUE(QFile::copy(tone(QStringLiteral("src2.wav"), 1.0, 8000, 2), dir + "/two.wav"));
    // link.wav is a symbolic link to two.wav, so the last two cases reach one file under two
    // names.
    ASSERT_TRUE(QFile::link(dir + "/two.wav", dir + "/link.wav"));
    const QByteArray one = qvtest::readFile(dir + "/one.wav"), two = qvtest::readFile(dir + "/two.wav");
    // dir/../<folder name>/one.wav in the second case spells the first source by a different path
    // to the same file.
    const struct {
        const char* name;
        QList<Entry> entries;
        QString dest;
    } cases[] = {
        {"the second source by name", {{dir + "/one.wav"}, {dir + "/two.wav"}}, dir + "/two.wav"},
        {"a range of the first source", {{dir + "/one.wav", 0, 1}, {dir + "/two.wav"}}, dir + "/../" + QFileInfo(dir).fileName() + "/one.wav"},
        {"through a link to a source", {{dir + "/one.wav"}, {dir + "/two.wav"}}, dir + "/link.wav"},
        {"a source given through a link", {{dir + "/one.wav"}, {dir + "/link.wav"}}, dir + "/two.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cAudioJoin j;
        const JoinOutcome o = join(j, c.entries, c.dest);
        // Each case is refused with ErrorSameFile alone, the sources keep their bytes and the link
        // stays a link.
        EXPECT_EQ(o.events, QStringList{QStringLiteral("Error %1").arg(converter::ErrorSameFile)});
        EXPECT_EQ(qvtest::readFile(dir + "/one.wav"), one);
        EXPECT_EQ(qvtest::readFile(dir + "/two.wav"), two);
        EXPECT_TRUE(QFileInfo(dir + "/link.wav").isSymLink());
        EXPECT_EQ(filesIn(dir), (QStringList{"link.wav", "one.wav", "two.wav"}));
    }
}

TEST(JoinerEnds, DeInitStopsAJoinSilentlyAndTheControlJoinsAgain) {
    const QString a = tone(QStringLiteral("long60.wav"), 60.0, 44100, 2);
    auto j = std::make_unique<cAudioJoin>();
    j->setDestFormat(3);
    JoinOutcome o;
    record(*j, o);
    fill(*j, {{a}, {a}});
    j->setDestFile(out(QStringLiteral("x.mp3")));
    ASSERT_EQ(j->StartJoin(), 0);
    // The first event shows the join is under way before DeInit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !o.events.isEmpty(); }, 20000));
    j->DeInit();
    QTest::qWait(50);
    // DeInit stops it with no end event, an emptied list and no file left.
    EXPECT_FALSE(o.ended());
    EXPECT_EQ(j->FileCount(), 0);
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
    // Destroying the control mid-join stops the join too.
    fill(*j, {{a}});
    // The same control takes a new list and starts again after DeInit.
    ASSERT_EQ(j->StartJoin(), 0);
    j.reset();
    QTest::qWait(20);
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
}
