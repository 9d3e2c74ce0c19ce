// The wave editor control, headless: what it reads of a file, its overview against a full
// decode, the view and selection, and saved selections against the source's samples.
#include "controls/converter/ConversionJob.h"
#include "controls/editor/cAudioEditor.h"
#include "tests/controls/converter/ConverterTestUtil.h"
#include "tests/controls/player/PlayerFixtures.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace cvtest;
using playertest::noise;
using playertest::writeWave;

namespace {

// A zero in any field means ffprobe printed no value for it.
struct Info {
    int rate = 0, bits = 0, channels = 0;
    int64_t samples = 0;
};

// What ffprobe says of a wave's first stream.
Info ffprobeInfo(const QString& path) {
    // The options ask for one key=value line per field of the first audio stream, without section
    // wrappers.
    const auto r = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                                           "stream=sample_rate,channels,bits_per_sample,duration_ts",
                                                           "-of", "default=nw=1", path});
    Info i;
    // Lines are matched by key, so their order does not matter. An empty line, such as the one
    // after the final newline, matches no key and changes nothing.
    for (const QByteArray& line : r.out.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "sample_rate") i.rate = value.toInt();
        if (key == "channels") i.channels = value.toInt();
        if (key == "bits_per_sample") i.bits = value.toInt();
        // duration_ts is compared with the editor's frame count. When it is missing, samples stays
        // 0 and the opening test falls back to TotalFrames.
        if (key == "duration_ts") i.samples = value.toLongLong();
    }
    return i;
}

// The sample bytes of a plain PCM wave (a 44-byte header), as its data chunk states them.
QByteArray dataOf(const QString& path) {
    const QByteArray file = qvtest::readFile(path);
    // Offset 40 holds the data chunk's length in the 44-byte header. mid stops at the file's end
    // if that length is larger than what follows.
    return file.mid(44, qFromLittleEndian<quint32>(file.constData() + 40));
}

// Records the editor's events in order; text keeps the message of the last Error.
struct SaveEvents {
    QStringList events;  // "Progress", "SaveDone", "Aborted", "Error 4"
    QString text;
    // Only the events that end a save are kept, so a check does not depend on how many Progress
    // entries there were.
    QStringList ends() const { return events.filter(QRegularExpression(QStringLiteral("^(SaveDone|Aborted|Error)"))); }
};

// Every connection uses e as its context object, so disconnect(&e, nullptr, &e, nullptr) removes
// them all. The lambdas hold s by reference, so s must outlive them or be disconnected first.
void record(cAudioEditor& e, SaveEvents& s) {
    // Runs of Progress collapse into one entry, so a save reads as {"Progress", "SaveDone"}
    // however many steps it reported.
    QObject::connect(&e, &cAudioEditor::Progress, &e, [&s](int32_t) {
        if (s.events.isEmpty() || s.events.last() != QLatin1String("Progress")) s.events << QStringLiteral("Progress");
    });
    QObject::connect(&e, &cAudioEditor::SaveDone, &e, [&s] { s.events << QStringLiteral("SaveDone"); });
    QObject::connect(&e, &cAudioEditor::Aborted, &e, [&s] { s.events << QStringLiteral("Aborted"); });
    QObject::connect(&e, &cAudioEditor::Error, &e, [&s](int32_t code, const QString& text) {
        s.events << QStringLiteral("Error %1").arg(code);
        s.text = text;
    });
}

// Sets source, destination, start and length in milliseconds in that order, then returns
// SaveSelection's code. The events it raised are already in any recorder by the time it returns.
int32_t save(cAudioEditor& e, const QString& source, const QString& dest, int32_t startMs, int32_t lengthMs) {
    e.OpenSource(source);
    e.setDestFile(dest);
    e.setSelStart(startMs);
    e.setSelLength(lengthMs);
    return e.SaveSelection();
}

QString scratch(const QString& name) { return qvtest::scratchDir() + QLatin1Char('/') + name; }

}  // namespace

// FileInfo must fire once before OpenFile returns, with rate, bits, channels, whole seconds and
// frames at indices 0 to 4. For example, the 8-bit case has 16537 frames at 11025 Hz, which is 1
// whole second.
TEST(EditorOpening, FileInfoComesBeforeOpenFileReturnsAndAgreesWithFfprobe) {
    const QString dir = fixtureDir();
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"8-bit mono", writeWave(QStringLiteral("u8.wav"), noise(11025 * 3 / 2, 8, 1), 1, 11025, 8)},
        {"16-bit stereo", writeWave(QStringLiteral("s16.wav"), noise(44100 * 2 * 5 / 2, 16, 2), 2, 44100, 16)},
        {"16-bit mono", writeWave(QStringLiteral("s16m.wav"), noise(22050 * 5, 16, 3), 1, 22050, 16)},
        {"24-bit stereo", writeWave(QStringLiteral("s24.wav"), noise(48000 * 2, 24, 4), 2, 48000, 24)},
        {"IMA ADPCM", tone(QStringLiteral("ima.wav"), 3.3, 22050, 2, {QStringLiteral("-c:a"), QStringLiteral("adpcm_ima_wav")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Info expected = ffprobeInfo(c.path);
        ASSERT_GT(expected.rate, 0);
        cAudioEditor e;
        QSignalSpy info(&e, &cAudioEditor::FileInfo);
        ASSERT_EQ(e.OpenFile(c.path), 0);
        ASSERT_EQ(info.count(), 1);
        const QList<QVariant> a = info.takeFirst();
        EXPECT_EQ(a[0].toInt(), expected.rate);
        EXPECT_EQ(a[1].toInt(), expected.bits);
        EXPECT_EQ(a[2].toInt(), expected.channels);
        // Where ffprobe gives no duration_ts, the editor's own frame count is taken as the
        // expected value.
        EXPECT_EQ(a[4].toLongLong(), expected.samples > 0 ? expected.samples : e.TotalFrames());
        EXPECT_EQ(a[3].toInt(), int(a[4].toLongLong() / expected.rate));  // whole seconds
        EXPECT_EQ(e.TotalFrames(), a[4].toLongLong());
    }
    // IMA ADPCM states 4 bits; its length is what ffmpeg decodes.
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(tone(QStringLiteral("ima.wav"), 3.3, 22050, 2, {"-c:a", "adpcm_ima_wav"})), 0);
    // TotalFrames times 2 channels times 2 bytes must equal the size of the 16-bit stereo decode
    // of the same tone. The frame count therefore comes from decoding, not from the 4 bits the
    // header states.
    EXPECT_EQ(e.TotalFrames() * 2 * 2, decodePcm(tone(QStringLiteral("ima.wav"), 3.3, 22050, 2)).size());
}

// Both a file of 1000 'x' bytes and a file that does not exist must fail to open with one Error
// and no FileInfo.
TEST(EditorOpening, AnUnreadableFileRaisesErrorWithItsCause) {
    const QString junk = scratch(QStringLiteral("junk.wav"));
    ASSERT_TRUE(qvtest::writeFile(junk, QByteArray(1000, 'x')));
    for (const QString& path : {junk, scratch(QStringLiteral("missing.wav"))}) {
        cAudioEditor e;
        QSignalSpy info(&e, &cAudioEditor::FileInfo);
        QSignalSpy error(&e, &cAudioEditor::Error);
        EXPECT_NE(e.OpenFile(path), 0);
        EXPECT_EQ(info.count(), 0);
        ASSERT_EQ(error.count(), 1);
        const QString text = error.at(0).at(1).toString();
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        // The message must be at least 20 characters longer than the full path, so it carries a
        // cause and not just the file's name.
        EXPECT_GT(text.size(), path.size() + 20) << "no cause: " << text.toStdString();
        EXPECT_EQ(e.Channels(), 0);
        // A failed open must leave the editor empty: no channels and no columns to draw.
        EXPECT_TRUE(e.viewColumns(100).isEmpty());
    }
}

TEST(EditorOverview, EveryLevelHoldsTheMinimumAndMaximumOfAFullDecode) {
    const int rate = 44100, channels = 2;
    const int64_t frames = 300000;  // not a whole number of blocks at any level
    const QByteArray data = noise(frames * channels, 16, 11);
    const QString path = writeWave(QStringLiteral("peaks.wav"), data, channels, rate, 16);
    const auto* s = reinterpret_cast<const int16_t*>(data.constData());
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    // The overview is built after OpenFile returns, so the test polls for up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.peaksFinished(); }, 20000));
    EXPECT_EQ(e.peaks().framesDone(), frames);
    auto expect = [&](int64_t from, int64_t to, int c) {
        editor::MinMax m;
        // Brute-force reference: every frame's sample for channel c is read from the interleaved
        // data at index f * channels + c. The range is clipped to the wave's end so the last,
        // partial block is handled.
        for (int64_t f = from; f < std::min(to, frames); ++f) m.add(s[f * channels + c], s[f * channels + c]);
        return m;
    };
    QRandomGenerator random(5);
    for (int level = 0; level < editor::PeakPyramid::kLevels; ++level) {
        const int64_t size = editor::PeakPyramid::blockFrames(level);
        // This is a ceiling division, so the last block is partial. With a 4096-frame block, for
        // example, 300000 frames would give 74 blocks, the last holding 992 frames.
        const int64_t blocks = (frames + size - 1) / size;
        // The first and last blocks are always checked, plus 10 random ones. Seed 5 makes the
        // picks the same on every run.
        QList<int64_t> picks{0, blocks - 1};
        for (int i = 0; i < 10; ++i) picks << random.bounded(int(blocks));
        for (int64_t b : picks)
            for (int c = 0; c < channels; ++c) {
                SCOPED_TRACE(testing::Message() << "level " << level << " block " << b << " channel " << c);
                const editor::MinMax got = e.peaks().block(level, c, b);
                const editor::MinMax want = expect(b * size, (b + 1) * size, c);
                ASSERT_TRUE(got.valid);
                EXPECT_EQ(got.min, want.min);
                EXPECT_EQ(got.max, want.max);
            }
        // One block past the last must come back invalid rather than empty or stale.
        EXPECT_FALSE(e.peaks().block(level, 0, blocks).valid);
    }
    // The whole view from the overview, and a close view read from the file, column by column.
    for (const auto& [from, to, width] : {std::tuple<int64_t, int64_t, int>{0, frames, 537}, {1000, 1000 + 2000, 400},
                                          {123456, 123456 + 100, 400}}) {
        SCOPED_TRACE(testing::Message() << "view " << from << ".." << to);
        e.setSelection(from, to);
        // Only the narrower views need Zoom; the whole view is already what opening shows.
        if (from > 0) e.Zoom();
        ASSERT_EQ(e.viewStart(), from);
        ASSERT_EQ(e.viewFrames(), to - from);
        const QVector<editor::MinMax> cols = e.viewColumns(width);
        ASSERT_EQ(cols.size(), channels * width);
        for (int x : {0, 1, width / 3, width - 1})
            for (int c = 0; c < channels; ++c) {
                const editor::MinMax& got = cols[c * width + x];
                // b is at least a + 1, so a column always covers a frame. With 100 frames over 400
                // columns, frameAt advances a quarter frame per column and neighbours can share a
                // start.
                const int64_t a = e.frameAt(x, width), b = std::max(e.frameAt(x + 1, width), a + 1);
                const editor::MinMax want = expect(a, b, c);
                ASSERT_TRUE(got.valid);
                // The overview may take in the blocks that only touch a column's edges.
                if (to - from >= width * editor::PeakPyramid::kBaseBlock) {
                    EXPECT_LE(got.min, want.min);
                    EXPECT_GE(got.max, want.max);
                } else {
                    EXPECT_EQ(got.min, want.min);
                    EXPECT_EQ(got.max, want.max);
                }
            }
    }
}

// The test uses 10 s of mono at 8000 Hz, so the view starts as 80000 frames.
TEST(EditorView, SelectionZoomAndRestore) {
    const int rate = 8000;
    const QString path = writeWave(QStringLiteral("view.wav"), noise(rate * 10, 16, 12), 1, rate, 16);
    cAudioEditor e;
    QSignalSpy changed(&e, &cAudioEditor::SelectionChanged);
    ASSERT_EQ(e.OpenFile(path), 0);
    EXPECT_EQ(e.viewStart(), 0);
    EXPECT_EQ(e.viewFrames(), rate * 10);
    e.Zoom();  // nothing selected: the view stays
    EXPECT_EQ(e.viewFrames(), rate * 10);

    e.setSelection(20000, 12000);  // either order
    ASSERT_EQ(changed.count(), 1);
    // The event carries start and end frames, then start and end in ms. At 8000 Hz, 12000 and
    // 20000 frames are 1500 and 2500 ms.
    EXPECT_EQ(changed.at(0), (QList<QVariant>{12000, 20000, 1500, 2500}));
    e.setSelection(12000, 20000);  // no change, no event
    EXPECT_EQ(changed.count(), 1);
    e.Zoom();
    EXPECT_EQ(e.viewStart(), 12000);
    EXPECT_EQ(e.viewFrames(), 8000);
    EXPECT_EQ(e.frameAt(0, 400), 12000);
    // Column 200 of 400 is halfway through the 8000-frame view: 12000 + 4000 = 16000.
    EXPECT_EQ(e.frameAt(200, 400), 16000);
    e.setSelection(13000, 13004);
    e.Zoom();  // a view is never narrower than a few frames
    EXPECT_EQ(e.viewStart(), 13000);
    // A 4-frame selection is widened to 16 frames, kept at its start.
    EXPECT_EQ(e.viewFrames(), 16);
    // Each ZoomRestore goes back one Zoom, in reverse order, until the whole wave is shown.
    e.ZoomRestore();
    EXPECT_EQ(e.viewStart(), 12000);
    EXPECT_EQ(e.viewFrames(), 8000);
    e.ZoomRestore();
    EXPECT_EQ(e.viewStart(), 0);
    EXPECT_EQ(e.viewFrames(), rate * 10);
    e.ZoomRestore();  // nothing left to restore
    EXPECT_EQ(e.viewFrames(), rate * 10);
    // Both ends are clamped: -50 becomes 0 and 160000 becomes 80000, the wave's length.
    e.setSelection(-50, rate * 20);  // kept inside the wave
    EXPECT_EQ(e.selectionStart(), 0);
    EXPECT_EQ(e.selectionEnd(), rate * 10);
}

TEST(EditorSaving, SavedSelectionsAreTheSourcesSamplesFromTheFirstFrameOfTheirStart) {
    struct Source {
        const char* name;
        int rate, channels, bits;
    };
    const Source sources[] = {{"16-bit stereo", 44100, 2, 16}, {"8-bit mono", 11025, 1, 8}, {"24-bit stereo", 48000, 2, 24}};
    for (const Source& src : sources) {
        SCOPED_TRACE(src.name);
        // The extra 17 frames keep the length off a whole number of milliseconds.
        const int64_t frames = int64_t(src.rate) * 3 + 17;
        const QByteArray data = noise(frames * src.channels, src.bits, 21);
        const QString path = writeWave(QStringLiteral("src%1.wav").arg(src.bits), data, src.channels, src.rate, src.bits);
        const int frameBytes = src.channels * src.bits / 8;
        cAudioEditor e;
        ASSERT_EQ(e.OpenFile(path), 0);
        const struct {
            int32_t startMs, lengthMs;
        } cuts[] = {{1000, 500}, {333, 1}, {2500, 5000}, {0, 3000}, {2999, 1}};
        for (const auto& cut : cuts) {
            SCOPED_TRACE(testing::Message() << cut.startMs << " ms + " << cut.lengthMs << " ms");
            const QString dest = scratch(QStringLiteral("cut.wav"));
            SaveEvents ev;
            // Each cut records into its own loop-local ev and disconnects after it, so no lambda
            // refers to an ev that has gone.
            record(e, ev);
            ASSERT_EQ(save(e, path, dest, cut.startMs, cut.lengthMs), 0) << ev.text.toStdString();
            EXPECT_EQ(ev.events, (QStringList{"Progress", "SaveDone"}));  // all before the call returned
            QObject::disconnect(&e, nullptr, &e, nullptr);
            // Frames come from ms by truncation. For example, 333 ms at 11025 Hz is 3671.3, which
            // gives frame 3671. The end is clamped to the wave, so 7500 ms gives frames.
            const int64_t first = int64_t(cut.startMs) * src.rate / 1000;
            const int64_t end = std::min(frames, int64_t(cut.startMs + cut.lengthMs) * src.rate / 1000);
            const QByteArray expected = data.mid(first * frameBytes, (end - first) * frameBytes);
            const QByteArray saved = dataOf(dest);
            EXPECT_EQ(saved.size(), expected.size());
            EXPECT_TRUE(saved == expected);
            const Info info = ffprobeInfo(dest);
            EXPECT_EQ(info.rate, src.rate);
            EXPECT_EQ(info.channels, src.channels);
            EXPECT_EQ(info.bits, src.bits);
            // cut.wav is the only file whose name contains "cut": no partial or side file is left
            // next to it.
            EXPECT_TRUE(filesIn(qvtest::scratchDir()).filter(QStringLiteral("cut")) == QStringList{"cut.wav"});
        }
    }
    // A compressed wave is saved as 16-bit PCM of what it decodes to.
    const QString ima = tone(QStringLiteral("ima.wav"), 3.3, 22050, 2, {"-c:a", "adpcm_ima_wav"});
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(ima), 0);
    const QString dest = scratch(QStringLiteral("ima-cut.wav"));
    ASSERT_EQ(save(e, ima, dest, 1200, 700), 0);
    const Info info = ffprobeInfo(dest);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.rate, 22050);
    const QByteArray decoded = decodePcm(ima);
    // 1200 ms gives frame 26460 and 1900 ms gives frame 41895. Each frame of the 16-bit stereo
    // decode is 4 bytes.
    const int64_t first = 1200 * 22050 / 1000, end = 1900 * 22050 / 1000;
    // Compressed samples are found by counting from the file's start, not by a seek's estimate.
    const QByteArray want = decoded.mid(first * 4, (end - first) * 4);
    EXPECT_EQ(playertest::firstDifference(dataOf(dest), want), -1);
}

TEST(EditorSaving, TheAnalysedWaveItselfIsRefusedAndStaysAsItWas) {
    const QString dir = qvtest::scratchDir();
    const QString path = writeWave(QStringLiteral("self.wav"), noise(8000 * 2, 16, 31), 1, 8000, 16);
    // QFile::link makes a symbolic link on this platform, checked below with isSymLink.
    ASSERT_TRUE(QFile::link(path, dir + "/link.wav"));
    const QString other = writeWave(QStringLiteral("other.wav"), noise(8000, 16, 32), 1, 8000, 16);
    const QByteArray before = qvtest::readFile(path);
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(path), 0);
    const struct {
        const char* name;
        QString source, dest;
    } cases[] = {
        {"the same name", path, path},
        {"through a link", path, dir + "/link.wav"},
        {"another spelling", path, dir + "/../" + QFileInfo(dir).fileName() + "/self.wav"},
        {"another source, onto the analysed wave", other, path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveEvents ev;
        record(e, ev);
        // Whatever the name given, writing onto the analysed wave must return ErrorSameFile with a
        // single Error event and nothing else.
        EXPECT_EQ(save(e, c.source, c.dest, 0, 1000), converter::ErrorSameFile);
        EXPECT_EQ(ev.events, QStringList{QStringLiteral("Error %1").arg(converter::ErrorSameFile)});
        QObject::disconnect(&e, nullptr, &e, nullptr);
        EXPECT_EQ(qvtest::readFile(path), before);
        EXPECT_TRUE(QFileInfo(dir + "/link.wav").isSymLink());
        // The link must still be a link and no file may appear, so the refusal happened before
        // anything was written.
        EXPECT_EQ(filesIn(dir), (QStringList{"link.wav", "other.wav", "self.wav"}));
    }
}

TEST(EditorSaving, AnAbortedOrFailedSaveLeavesNoFileAndAnOlderOneUntouched) {
    const QString big = tone(QStringLiteral("five-minutes.wav"), 300.0, 44100, 2);
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(big), 0);
    const QString dest = scratch(QStringLiteral("older.wav"));
    ASSERT_TRUE(qvtest::writeFile(dest, "older file"));

    // Aborted at its first progress. A save that a loaded machine let run to its end before its
    // progress was seen does not show the abort, and is tried again.
    SaveEvents ev;
    record(e, ev);
    // Progress is raised inside the SaveSelection call, so this Abort reaches a save that is still
    // running.
    const auto abortOnProgress = QObject::connect(&e, &cAudioEditor::Progress, &e, [&] { e.Abort(); });
    // An attempt that finished anyway is retried, up to 5 times. The older file is written again
    // first, so each attempt starts the same way.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Assigning a new value keeps the same object that record's lambdas refer to, so the
        // recording goes on.
        ev = {};
        ASSERT_TRUE(qvtest::writeFile(dest, "older file"));
        const int32_t result = save(e, big, dest, 0, 300000);
        if (ev.ends() == QStringList{"SaveDone"}) continue;
        EXPECT_NE(result, 0);
        break;
    }
    EXPECT_EQ(ev.ends(), QStringList{"Aborted"});
    QObject::disconnect(abortOnProgress);
    // After the abort the destination keeps its old content and no other file remains in the
    // folder.
    EXPECT_EQ(qvtest::readFile(dest), QByteArray("older file"));
    EXPECT_EQ(filesIn(qvtest::scratchDir()), QStringList{"older.wav"});

    // A disc that fills up part way.
    ev = {};
    {
        // While limit is in scope, files are capped at 1 << 20 = 1048576 bytes. 60 s of 44100 Hz
        // stereo is 5292000 samples, more than that at one byte or more per sample, so the write
        // fails part way.
        qvtest::FileSizeLimit limit(1 << 20);
        EXPECT_EQ(save(e, big, dest, 0, 60000), converter::ErrorDestination);
    }
    EXPECT_EQ(ev.ends(), QStringList{QStringLiteral("Error %1").arg(converter::ErrorDestination)});
    // The error text names the destination. The older file there must survive the failed save
    // unchanged.
    EXPECT_TRUE(ev.text.contains(QStringLiteral("older.wav"))) << ev.text.toStdString();
    EXPECT_EQ(qvtest::readFile(dest), QByteArray("older file"));
    EXPECT_EQ(filesIn(qvtest::scratchDir()), QStringList{"older.wav"});

    // A selection that starts after the end writes nothing.
    ev = {};
    // A 400000 ms start lies past the 300 s wave, so the save fails with ErrorSource and creates
    // no late.wav.
    EXPECT_EQ(save(e, big, scratch(QStringLiteral("late.wav")), 400000, 1000), converter::ErrorSource);
    EXPECT_EQ(ev.ends(), QStringList{QStringLiteral("Error %1").arg(converter::ErrorSource)});
    EXPECT_EQ(filesIn(qvtest::scratchDir()), QStringList{"older.wav"});
}

// A save that cannot be what was asked for is refused and writes nothing: a selection that starts
// before the wave, and a wave cut short (its header claims 4 GB, it holds one second).
TEST(EditorSaving, ANegativeStartOrATruncatedWaveIsAnErrorAndWritesNothing) {
    const QString whole = writeWave(QStringLiteral("whole.wav"), noise(8000, 16, 41), 1, 8000, 16);
    const QString cut = scratch(QStringLiteral("cut-short.wav"));
    // After the header come only 8000 frames (16000 bytes), far fewer than the header's data
    // length claims.
    ASSERT_TRUE(qvtest::writeFile(cut, platform::audio::pcmWaveHeader(1, 8000, 16, 0xFFFFFF00u) + noise(8000, 16, 42)));
    const struct {
        const char* name;
        QString source;
        int32_t startMs, lengthMs, code;
        const char* says;
    } cases[] = {
        {"a negative start", whole, -5, 500, converter::ErrorOptions, "-5 ms"},
        {"a truncated wave", cut, 0, 1000, converter::ErrorSource, "truncated"},
        {"a truncated wave, part of it", cut, 200, 300, converter::ErrorSource, "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cAudioEditor e;
        SaveEvents ev;
        record(e, ev);
        ASSERT_EQ(e.OpenFile(c.source), 0);
        // For the short file, opening itself reports the truncation through the overview's
        // reading. ev is then cleared so the save's own events are checked alone.
        if (c.source == cut) {
            // The overview's reading has found it cut short.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ev.events.isEmpty(); }, 30000));
            EXPECT_EQ(ev.events, QStringList{QStringLiteral("Error %1").arg(converter::ErrorSource)});
            EXPECT_TRUE(ev.text.contains(QStringLiteral("truncated"))) << ev.text.toStdString();
            ev = {};
        }
        const QString dest = scratch(QStringLiteral("saved.wav"));
        // A negative start fails as ErrorOptions, with "-5 ms" in its text. The truncated file
        // fails as ErrorSource even when the requested 200–500 ms lies inside the second it really
        // holds.
        EXPECT_EQ(save(e, c.source, dest, c.startMs, c.lengthMs), c.code);
        EXPECT_EQ(ev.ends(), QStringList{QStringLiteral("Error %1").arg(c.code)});
        EXPECT_TRUE(ev.text.contains(QLatin1String(c.says))) << ev.text.toStdString();
        EXPECT_FALSE(QFile::exists(dest));
        // Only the two source files may remain, so no saved.wav and no partial file.
        EXPECT_EQ(filesIn(qvtest::scratchDir()), (QStringList{"cut-short.wav", "whole.wav"}));
    }
}

TEST(EditorSaving, ASaveIsNotEnteredTwiceAndDeInitWaitsForItsEnd) {
    const QString big = tone(QStringLiteral("five-minutes.wav"), 300.0, 44100, 2);
    cAudioEditor e;
    ASSERT_EQ(e.OpenFile(big), 0);
    SaveEvents ev;
    record(e, ev);
    int32_t nested = 0;
    bool deInitDuringSave = false;
    // Runs once, at the first Progress. deInitDuringSave both guards the re-entry and records that
    // the DeInit has happened.
    const auto once = QObject::connect(&e, &cAudioEditor::Progress, &e, [&] {
        if (deInitDuringSave) return;
        deInitDuringSave = true;
        nested = e.SaveSelection();  // as a second click would during the save
        e.DeInit();                  // as closing the window would
        EXPECT_TRUE(e.IsSaving());
        // DeInit during a save must not free the file in use: FileName still reads as the source
        // until the save has ended.
        EXPECT_EQ(e.FileName(), big) << "released inside the save";
    });
    EXPECT_NE(save(e, big, scratch(QStringLiteral("x.wav")), 0, 300000), 0);
    QObject::disconnect(once);
    // The nested SaveSelection is refused with -1, and the outer save ends Aborted because of the
    // DeInit.
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(ev.ends(), QStringList{"Aborted"});
    EXPECT_FALSE(e.IsSaving());
    EXPECT_EQ(e.FileName(), QString());  // released once the save had ended
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
    // The control works again.
    ASSERT_EQ(e.OpenFile(big), 0);
    ev = {};
    EXPECT_EQ(save(e, big, scratch(QStringLiteral("y.wav")), 1000, 10), 0);
    EXPECT_EQ(ev.ends(), QStringList{"SaveDone"});
}

TEST(EditorSaving, DestroyingTheControlDuringASaveEndsTheCall) {
    const QString big = tone(QStringLiteral("five-minutes.wav"), 300.0, 44100, 2);
    auto e = std::make_unique<cAudioEditor>();
    ASSERT_EQ(e->OpenFile(big), 0);
    // The reset is queued on the application, so it runs from the event processing the save does,
    // and the editor is destroyed while SaveSelection is still running.
    QObject::connect(e.get(), &cAudioEditor::Progress, e.get(), [&] { QMetaObject::invokeMethod(qApp, [&] { e.reset(); }, Qt::QueuedConnection); });
    cAudioEditor* raw = e.get();
    // The save is called through raw, taken before the reset, and must return -1 once its editor
    // is gone.
    EXPECT_EQ(save(*raw, big, scratch(QStringLiteral("z.wav")), 0, 300000), -1);
    EXPECT_EQ(e, nullptr);
    EXPECT_TRUE(filesIn(qvtest::scratchDir()).isEmpty());
}
