// The audio CD burning control on image recorders: tracks decoded from WAV and MP3 items,
// ripped back with the ripping control and compared with the items' own PCM, the CUE sheet
// read by cd-info, the order of the events, abort and a burn started inside a burn.
#include "controls/burner/cAudioBurner.h"
#include "controls/cdrom/cAudioCDRipper.h"
#include "tests/common/QvTest.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Bytes in one CD audio sector; the tests expect every burned track to fill whole sectors.
constexpr qsizetype kSector = 2352;

// Rounds up with zero bytes, with at least one sector. For example, 5000 bytes need 3 sectors, so
// 2056 zeros make 7056 bytes, and empty PCM becomes 2352 zeros.
QByteArray padded(QByteArray pcm) {
    const qsizetype sectors = std::max<qsizetype>(1, (pcm.size() + kSector - 1) / kSector);
    pcm.append(QByteArray(sectors * kSector - pcm.size(), '\0'));
    return pcm;
}

// Takes everything after the first "data" bytes and the 4-byte size that follows them. A file
// without them, including the "<missing>" answer of readFile, gives empty bytes.
QByteArray wavData(const QString& path) {
    const QByteArray file = qvtest::readFile(path);
    const qsizetype at = file.indexOf("data");
    return at < 0 ? QByteArray() : file.mid(at + 8);
}

// What ffmpeg makes of an item as CD audio.
QByteArray ffmpegCdPcm(const QString& path) {
    // Decodes to raw signed 16-bit little-endian stereo at 44100 Hz on stdout, the layout of a
    // ripped track, so the two compare byte for byte once padded.
    const auto r = qvtest::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                                          QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"),
                                                          QStringLiteral("2"), QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

// Hidden files are listed too, so a leftover dot-file in the recorder's folder also shows.
QStringList folderFiles(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

// Every event, BufferProgress apart; a run of Progress events of one track counts once.
struct Events {
    // Event names in the order they came; code and text keep the last Error, and onBuffer and
    // onProgress let a test act from inside a handler while the burn runs.
    QStringList list;
    int buffers = 0;
    int32_t code = 0;
    QString text;
    std::function<void()> onBuffer;
    std::function<void()> onProgress;
};

// The handlers hold e's address, so a later e = Events{} clears it without reconnecting. The tests
// read e right after Burn returns, so they expect every event to have arrived by then.
void record(cAudioBurner& b, Events& e) {
    QObject::connect(&b, &cAudioBurner::BufferProgress, [&e](int16_t percent, int16_t) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        ++e.buffers;
        if (e.onBuffer) e.onBuffer();
    });
    QObject::connect(&b, &cAudioBurner::Progress, [&e](int16_t percent, int16_t track) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        const QString item = QStringLiteral("Progress %1").arg(track);
        // For example, Progress events for tracks 1, 1, 1, 2 record "Progress 1" then "Progress
        // 2".
        if (e.list.isEmpty() || e.list.last() != item) e.list << item;
        if (e.onProgress) e.onProgress();
    });
    QObject::connect(&b, &cAudioBurner::CachingTrack, [&e] { e.list << QStringLiteral("Caching"); });
    QObject::connect(&b, &cAudioBurner::WritingTrack, [&e] { e.list << QStringLiteral("Writing"); });
    QObject::connect(&b, &cAudioBurner::ClosingTrack, [&e](int32_t) { e.list << QStringLiteral("ClosingTrack"); });
    QObject::connect(&b, &cAudioBurner::ClosingSession, [&e] { e.list << QStringLiteral("ClosingSession"); });
    QObject::connect(&b, &cAudioBurner::Finished, [&e] { e.list << QStringLiteral("Finished"); });
    QObject::connect(&b, &cAudioBurner::Error, [&e](int32_t code, const QString& text) {
        e.list << QStringLiteral("Error");
        e.code = code;
        e.text = text;
    });
}

// For example, expectedOrder(2) gives Caching, Writing, Progress 1, ClosingTrack, Caching,
// Writing, Progress 2, ClosingTrack, ClosingSession, Finished.
QStringList expectedOrder(int tracks) {
    QStringList out;
    for (int t = 1; t <= tracks; ++t)
        out << QStringLiteral("Caching") << QStringLiteral("Writing") << QStringLiteral("Progress %1").arg(t) << QStringLiteral("ClosingTrack");
    out << QStringLiteral("ClosingSession") << QStringLiteral("Finished");
    return out;
}

class AudioBurnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qvtest::scratchDir();
        QDir().mkpath(dir + QStringLiteral("/rec"));
        QDir().mkpath(dir + QStringLiteral("/rips"));
        recorder = dir + QStringLiteral("/rec/disc.iso");
        // Kept empty here and set only inside ripBack, so the CUE sheet is offered as a disc image
        // only while a track is ripped back.
        qputenv("QUILLVOX_CD_IMAGES", "");
        qputenv("QUILLVOX_RECORDERS", recorder.toUtf8());
        // The recorder's letter follows the real optical drives counted from D: with two drives
        // present it is F.
        letter = QString(QChar(char16_t('D' + cdrom::opticalDevices().size())));
        cue = dir + QStringLiteral("/rec/disc.cue");
        bin = dir + QStringLiteral("/rec/disc.bin");

        // The 44100 Hz stereo WAV is expected back byte for byte, the MP3 must be decoded, and the
        // 22050 Hz mono WAV must be resampled. text carries an .mp3 name but no frames, and
        // missing is never created.
        wav = cvtest::tone(QStringLiteral("burn_44k.wav"), 3.3, 44100, 2);
        mp3 = cvtest::tone(QStringLiteral("burn_44k.mp3"), 2.5, 44100, 2, {QStringLiteral("-b:a"), QStringLiteral("128k")});
        mono = cvtest::tone(QStringLiteral("burn_22k_mono.wav"), 2.0, 22050, 1);
        text = dir + QStringLiteral("/notes.mp3");
        qvtest::writeFile(text, "These are not MPEG frames.\n");
        missing = dir + QStringLiteral("/gone.wav");
    }

    // Rips a track of the recorder's CUE sheet back to WAV and returns its PCM.
    QByteArray ripBack(int32_t track) {
        qputenv("QUILLVOX_CD_IMAGES", cue.toUtf8());
        cAudioCDRipper r;
        EXPECT_GT(r.DriveCount(), 0);
        r.setDriveIndex(int32_t(cdrom::opticalDevices().size()));
        r.setDestFormat(1);
        r.SetWAVOptions({44100, 2, 16});
        r.setTrackNumber(track);
        const QString dest = dir + QStringLiteral("/rips/t%1.wav").arg(track);
        r.setDestFile(dest);
        bool done = false;
        QObject::connect(&r, &cAudioCDRipper::Done, [&] { done = true; });
        QObject::connect(&r, &cAudioCDRipper::Error, [&](int32_t, const QString& t) {
            ADD_FAILURE() << t.toStdString();
            done = true;
        });
        EXPECT_EQ(r.StartRip(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
        // Cleared again so that a following burn does not see the image as a disc.
        qputenv("QUILLVOX_CD_IMAGES", "");
        return wavData(dest);
    }

    QString dir, recorder, cue, bin, letter;
    QString wav, mp3, mono, text, missing;
};

}  // namespace

TEST_F(AudioBurnerTest, ListsTheImageRecorderAsABlankEightyMinuteDisc) {
    cAudioBurner b;
    const int32_t count = b.DriveCount();
    ASSERT_GE(count, 1);
    // Drive indexes count from 1, and the last one is the image recorder; 0 and count + 1 are out
    // of range and give empty names.
    EXPECT_EQ(b.DriveName(count), letter + QStringLiteral(": disc.iso"));
    EXPECT_EQ(b.DriveName(0), QString());
    EXPECT_EQ(b.DriveName(count + 1), QString());
    QString drive = letter;
    EXPECT_EQ(b.SpeedCount(drive), 0);
    EXPECT_EQ(b.DriveState(letter), QString());
    EXPECT_EQ(b.DiscCapacity(letter), 737280000);
    EXPECT_EQ(b.DiscSizeText(letter), 360000);
    EXPECT_FALSE(b.Eject(letter));  // a file has no tray

    // Any one of its files holding data makes it a used disc.
    for (const QString& f : {recorder, cue, bin}) {
        SCOPED_TRACE(f.toStdString());
        // Each file is written in turn and removed afterwards, so the next one is tried on a blank
        // recorder.
        qvtest::writeFile(f, "x");
        EXPECT_EQ(b.DriveState(letter), QStringLiteral("The disc is not blank."));
        EXPECT_EQ(b.DiscCapacity(letter), 0);
        QFile::remove(f);
    }
    EXPECT_EQ(b.DriveState(QStringLiteral("Z")), QStringLiteral("No recorder."));
    EXPECT_TRUE(b.DeInit());
}

TEST_F(AudioBurnerTest, TracksRipBackAsTheItemsPcmPaddedToWholeSectors) {
    struct Case {
        const char* name;
        QStringList items;
        std::vector<bool> added;
    };
    // Each added vector runs parallel to its items and says whether AddTrack must accept that
    // item.
    const std::vector<Case> cases = {
        {"wav mp3 resampled", {wav, mp3, mono}, {true, true, true}},
        {"refused files left out", {text, mp3, missing, wav}, {false, true, false, true}},
        {"one resampled track", {mono}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cue);
        QFile::remove(bin);
        cAudioBurner b;
        b.DriveCount();
        QStringList burned;
        for (int i = 0; i < c.items.size(); ++i) {
            // Refused items are left out, so the remaining tracks keep the order in which they
            // were added.
            EXPECT_EQ(b.AddTrack(c.items[i]), c.added[size_t(i)]) << c.items[i].toStdString();
            if (c.added[size_t(i)]) burned << c.items[i];
        }
        ASSERT_EQ(b.TrackCount(), burned.size());
        Events e;
        record(b, e);
        QString drive = letter;
        ASSERT_EQ(b.Burn(drive, cAudioBurner::kMaxSpeed), 0) << e.text.toStdString();
        EXPECT_EQ(e.list, expectedOrder(int(burned.size())));
        EXPECT_GE(e.buffers, 1);
        // Only the CUE sheet and the BIN are written; no file by the recorder's own .iso name is
        // made.
        EXPECT_EQ(folderFiles(dir + QStringLiteral("/rec")), (QStringList{QStringLiteral("disc.bin"), QStringLiteral("disc.cue")}));

        const std::vector<cdtest::InfoTrack> info = cdtest::cdInfo(cue);
        // cd-info reports one entry more than the tracks; its lsn is checked against the total
        // length at the end.
        ASSERT_EQ(info.size(), size_t(burned.size() + 1));
        // Running start sector: each track must begin where the one before ended. If the WAV holds
        // exactly 3.3 s, its 582120 bytes fill 248 sectors, so track 2 starts at lsn 248.
        int lsn = 0;
        for (int t = 1; t <= burned.size(); ++t) {
            SCOPED_TRACE(t);
            const QString item = burned[t - 1];
            EXPECT_EQ(info[size_t(t - 1)].type, QStringLiteral("audio"));
            EXPECT_EQ(info[size_t(t - 1)].lsn, lsn);
            const QByteArray got = ripBack(t);
            if (item == wav) {
                EXPECT_TRUE(got == padded(wavData(wav)));
            } else if (item == mp3) {
                // Sizes are compared first so a length mismatch fails plainly before the byte
                // comparison.
                const QByteArray want = padded(ffmpegCdPcm(mp3));
                ASSERT_EQ(got.size(), want.size());
                EXPECT_TRUE(got == want);
            } else {
                // 2 s resampled to 44.1 kHz stereo, within a sector of its length.
                EXPECT_LE(std::abs(got.size() - 2 * 44100 * 4), kSector);
                EXPECT_EQ(got.size() % kSector, 0);
            }
            lsn += int(got.size() / kSector);
        }
        EXPECT_EQ(info.back().lsn, lsn);
        // The BIN holds the tracks' sectors back to back, with no gap or header.
        EXPECT_EQ(QFileInfo(bin).size(), qint64(lsn) * kSector);
    }
}

TEST_F(AudioBurnerTest, AbortFromABufferHandlerStopsTheBurnAndLeavesTheRecorderBlank) {
    cAudioBurner b;
    b.DriveCount();
    ASSERT_TRUE(b.AddTrack(wav));
    ASSERT_TRUE(b.AddTrack(mp3));
    Events e;
    record(b, e);
    // Aborted at the first buffer report: Burn must return nonzero with exactly one Error and
    // remove both image files.
    e.onBuffer = [&] { b.AbortBurn(); };
    QString drive = letter;
    EXPECT_NE(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    EXPECT_FALSE(e.list.contains(QStringLiteral("Finished")));
    EXPECT_EQ(e.list.count(QStringLiteral("Error")), 1);
    EXPECT_TRUE(folderFiles(dir + QStringLiteral("/rec")).isEmpty());
    EXPECT_EQ(b.DriveState(letter), QString());

    // Stopped in the middle of a track, the same.
    e = Events{};
    e.onProgress = [&] { b.AbortBurn(); };
    EXPECT_NE(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    EXPECT_FALSE(e.list.contains(QStringLiteral("Finished")));
    // Error must be the last event, after whatever Progress events came before the abort.
    EXPECT_EQ(e.list.last(), QStringLiteral("Error"));
    EXPECT_TRUE(folderFiles(dir + QStringLiteral("/rec")).isEmpty());

    // AbortBurn with no burn running does nothing: the next burn succeeds.
    b.AbortBurn();
    e = Events{};
    // The same burner keeps its tracks through both aborts and still completes a burn.
    EXPECT_EQ(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    EXPECT_EQ(e.list.last(), QStringLiteral("Finished"));
}

TEST_F(AudioBurnerTest, BurnAndDeInitAreRefusedInsideABurn) {
    cAudioBurner b;
    b.DriveCount();
    ASSERT_TRUE(b.AddTrack(wav));
    Events e;
    record(b, e);
    int32_t inner = 0;
    bool deinit = true;
    e.onBuffer = [&] {
        // Only the first buffer report tries the nested calls; after that inner holds kBurnRunning
        // and later reports return at once.
        if (inner != 0) return;
        QString again = letter;
        inner = b.Burn(again, cAudioBurner::kMaxSpeed);
        deinit = b.DeInit();
    };
    QString drive = letter;
    EXPECT_EQ(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    EXPECT_EQ(inner, cAudioBurner::kBurnRunning);
    EXPECT_FALSE(deinit);
    EXPECT_EQ(e.list.count(QStringLiteral("Finished")), 1);
    // Because DeInit was refused, the added track is still there after the burn.
    EXPECT_EQ(b.TrackCount(), 1);
}

TEST_F(AudioBurnerTest, AUsedRecorderEndsInErrorAndKeepsItsFiles) {
    // A BIN holding data marks the recorder as used before anything is burned.
    qvtest::writeFile(bin, "old data");
    cAudioBurner b;
    b.DriveCount();
    ASSERT_TRUE(b.AddTrack(wav));
    Events e;
    record(b, e);
    QString drive = letter;
    EXPECT_NE(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    // The refusal comes before any Caching event, and the old BIN is left as it was.
    EXPECT_EQ(e.list, QStringList{QStringLiteral("Error")});
    EXPECT_EQ(e.text, QStringLiteral("The disc is not blank."));
    EXPECT_EQ(qvtest::readFile(bin), QByteArray("old data"));
    EXPECT_FALSE(QFile::exists(cue));

    // Nothing added, or no such recorder: an Error, no write.
    QFile::remove(bin);
    b.ClearTracks();
    e = Events{};
    EXPECT_NE(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
    EXPECT_EQ(e.list, QStringList{QStringLiteral("Error")});
    ASSERT_TRUE(b.AddTrack(wav));
    e = Events{};
    // "Z" names no recorder, as the DriveState check in the first test shows.
    QString none = QStringLiteral("Z");
    EXPECT_NE(b.Burn(none, cAudioBurner::kMaxSpeed), 0);
    EXPECT_EQ(e.list, QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(folderFiles(dir + QStringLiteral("/rec")).isEmpty());
}

// A track that holds less audio than its header announces, or that is cut while the burn runs,
// fails the burn in an error that names it, and leaves nothing in the recorder's folder.
TEST_F(AudioBurnerTest, AShortTrackFailsTheBurnAndLeavesNoImage) {
    const QString tenSeconds = cvtest::tone(QStringLiteral("burn_10s.wav"), 10.0, 44100, 2);
    const QString victim = dir + QStringLiteral("/short.wav");
    struct Case {
        const char* name;
        bool cutWhileBurning;
    };
    for (const Case& c : {Case{"header claims 10 s, holds 1 s", false}, Case{"cut to a fifth while the burn runs", true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(cue);
        QFile::remove(bin);
        QFile::remove(victim);
        ASSERT_TRUE(QFile::copy(tenSeconds, victim));
        const qint64 full = QFileInfo(victim).size();
        if (!c.cutWhileBurning) {
            // Cut to a tenth before it is added, so a file of about 10 s keeps about 1 s of audio
            // while its header still claims 10 s.
            ASSERT_TRUE(QFile::resize(victim, full / 10));
        }
        cAudioBurner b;
        b.DriveCount();
        ASSERT_TRUE(b.AddTrack(wav));
        ASSERT_TRUE(b.AddTrack(victim));
        Events e;
        record(b, e);
        // The first buffer report comes as the burn starts.
        if (c.cutWhileBurning) {
            e.onBuffer = [&] {
                // Only the first report finds the full size; after the cut the sizes differ, so
                // later reports leave the file alone.
                if (QFileInfo(victim).size() == full) QFile::resize(victim, full / 5);
            };
        }
        QString drive = letter;
        EXPECT_NE(b.Burn(drive, cAudioBurner::kMaxSpeed), 0);
        EXPECT_FALSE(e.list.contains(QStringLiteral("Finished")));
        EXPECT_EQ(e.list.count(QStringLiteral("Error")), 1);
        // The error text must name the short file, not only report a failure.
        EXPECT_TRUE(e.text.contains(QStringLiteral("short.wav"))) << e.text.toStdString();
        const QStringList left = folderFiles(dir + QStringLiteral("/rec"));
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        EXPECT_EQ(b.DriveState(letter), QString());
    }
}

// The CUE sheet and BIN of a burn take the mode that the user's umask gives new files.
TEST_F(AudioBurnerTest, ImagesTakeTheModeOfTheUsersNewFiles) {
    // Each mask gives its own expected mode: 022 gives 0644 and 027 gives 0640.
    for (const mode_t mask : {mode_t(022), mode_t(027)}) {
        SCOPED_TRACE(mask);
        QFile::remove(cue);
        QFile::remove(bin);
        cAudioBurner b;
        b.DriveCount();
        ASSERT_TRUE(b.AddTrack(wav));
        // The umask is changed only around Burn and restored before any ASSERT, because an ASSERT
        // returns from the test and would leave the process's umask changed.
        const mode_t old = ::umask(mask);
        QString drive = letter;
        const int32_t burned = b.Burn(drive, cAudioBurner::kMaxSpeed);
        ::umask(old);
        ASSERT_EQ(burned, 0);
        for (const QString& f : {cue, bin}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
            // For example, 0666 & ~027 is 0640.
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << f.toStdString();
        }
    }
}
