// The ripping control on CUE/BIN image drives: drives, queries against cd-info, eject, rips
// checked sample for sample against the PCM the disc was made from, abort and errors.
#include "controls/cdrom/cAudioCDRipper.h"
#include "platform/Error.h"
#include "tests/common/QvTest.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/converter/ConverterTestUtil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using cdtest::Disc;

namespace {

// Records the ripper's signals as text. A rip has ended once the last line is anything but
// Progress, and code and text keep the last Error's values.
struct Events {
    QStringList list;
    int32_t code = 0;
    QString text;
    bool ended() const { return !list.isEmpty() && !list.last().startsWith(QLatin1String("Progress")); }
};

void record(cAudioCDRipper& r, Events& e) {
    // Each Progress value becomes "Progress N", while an Error adds only its code to the list.
    QObject::connect(&r, &cAudioCDRipper::Progress, [&e](int32_t p) { e.list << QStringLiteral("Progress %1").arg(p); });
    QObject::connect(&r, &cAudioCDRipper::Done, [&e] { e.list << QStringLiteral("Done"); });
    QObject::connect(&r, &cAudioCDRipper::Aborted, [&e] { e.list << QStringLiteral("Aborted"); });
    QObject::connect(&r, &cAudioCDRipper::Error, [&e](int32_t code, const QString& text) {
        e.list << QStringLiteral("Error %1").arg(code);
        e.code = code;
        e.text = text;
    });
}

// Progress from 1 up to 100 and then Done, or no 100 and one other end; nothing after the end.
void expectWellFormed(const Events& e) {
    ASSERT_TRUE(e.ended()) << e.list.join(QLatin1Char(',')).toStdString();
    int last = 0;
    for (int i = 0; i + 1 < e.list.size(); ++i) {
        ASSERT_TRUE(e.list[i].startsWith(QLatin1String("Progress "))) << e.list.join(QLatin1Char(',')).toStdString();
        // "Progress " is 9 characters, so mid(9) is the number.
        const int p = e.list[i].mid(9).toInt();
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 100);
        // Each value must exceed the one before, so a repeated percentage fails.
        EXPECT_GT(p, last);
        last = p;
    }
    // Only Done requires the last progress to have reached 100. An error or abort may stop
    // anywhere.
    if (e.list.last() == QLatin1String("Done")) {
        EXPECT_EQ(last, 100);
    }
}

// Takes the samples after the first "data" tag, skipping the tag and its 4-byte size. A file
// without the tag gives an empty array.
QByteArray wavData(const QString& path) {
    const QByteArray file = qvtest::readFile(path);
    const qsizetype at = file.indexOf("data");
    return at < 0 ? QByteArray() : file.mid(at + 8);
}

// Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
QStringList folderFiles(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

class RipperTest : public ::testing::Test {
protected:
    // No recorders are used, and firstImage counts the machine's own optical devices, so image
    // drive indexes start right after them.
    void SetUp() override {
        dir = qvtest::scratchDir();
        out = dir + QStringLiteral("/out");
        QDir().mkpath(out);
        qputenv("QUILLVOX_RECORDERS", "");
        firstImage = int32_t(cdrom::opticalDevices().size());
    }
    // The sheets are joined with ':' in the order given, which is the order of their drives.
    void useImages(const QStringList& cues) { qputenv("QUILLVOX_CD_IMAGES", cues.join(QLatin1Char(':')).toUtf8()); }

    // Rips one track and waits for its end; `setup` sets what the row sets.
    Events rip(cAudioCDRipper& r, int32_t track, const QString& dest, const std::function<void(cAudioCDRipper&)>& setup = {}) {
        Events e;
        QObject context;
        record(r, e);
        r.setTrackNumber(track);
        if (setup) setup(r);
        r.setDestFile(dest);
        // StartRip returns 0 once the rip is under way. Its result comes only through signals.
        EXPECT_EQ(r.StartRip(), 0);
        EXPECT_TRUE(e.list.isEmpty()) << "an event came from inside StartRip";
        // Allows up to 120 s, enough for the slowest encoder runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.ended(); }, 120000));
        QTest::qWait(20);  // nothing may follow the end
        // The recording lambdas hold a reference to e, which ends with this call, so they are cut
        // before returning. A later rip then does not report twice.
        QObject::disconnect(&r, nullptr, nullptr, nullptr);
        return e;
    }

    QString dir, out;
    int32_t firstImage = 0;
};

}  // namespace

TEST_F(RipperTest, DrivesAndQueriesAgreeWithCdInfo) {
    const Disc three = cdtest::threeTrackDisc(dir);
    // A disc whose third track is MODE1 data, next to audio-only discs.
    const Disc mixed = cdtest::makeDisc(dir, QStringLiteral("mixed"), {{4.0, 0, false}, {3.0, 0, false}, {2.0, 0, true}});
    const Disc eight = cdtest::makeDisc(dir, QStringLiteral("eight"),
                                        {{3, 0, false}, {2, 0, false}, {2.5, 0, false}, {2, 0, false}, {4, 0, false}, {2, 0, false}, {3, 0, false}, {2, 0, false}});
    // The missing sheet still gets a drive, the fourth after firstImage.
    useImages({three.cue, mixed.cue, eight.cue, dir + QStringLiteral("/missing.cue")});
    cAudioCDRipper r;
    ASSERT_EQ(r.DriveCount(), firstImage + 4);
    const QChar letter(char16_t('D' + firstImage));
    // DriveName is the letter, a colon, a blank and the sheet's file name.
    EXPECT_EQ(r.DriveName(firstImage), QString(letter) + QStringLiteral(": three.cue"));
    EXPECT_EQ(r.DriveName(firstImage + 3), QString(QChar(char16_t(letter.unicode() + 3))) + QStringLiteral(": missing.cue"));
    // An index one past the last drive has no name, and SelectDrive rejects it just as it rejects
    // -1.
    EXPECT_EQ(r.DriveName(firstImage + 4), QString());
    EXPECT_FALSE(r.SelectDrive(-1));
    EXPECT_FALSE(r.SelectDrive(firstImage + 4));

    for (const Disc* disc : {&three, &mixed, &eight}) {
        SCOPED_TRACE(disc->cue.toStdString());
        // The discs sit at firstImage, +1 and +2, in the order given to useImages.
        ASSERT_TRUE(r.SelectDrive(disc == &three ? firstImage : disc == &mixed ? firstImage + 1 : firstImage + 2));
        // The mixed disc, with a data track last, is still reported as an audio CD.
        EXPECT_TRUE(r.IsAudioCD());
        const std::vector<cdtest::InfoTrack> info = cdtest::cdInfo(disc->cue);
        // cd-info lists the lead-out as an extra entry, numbered 170.
        ASSERT_EQ(int32_t(info.size()), r.TrackCount() + 1);
        const cdrom::DiscToc toc = r.Toc();
        EXPECT_EQ(info.back().number, 170);
        EXPECT_EQ(info.back().lsn, toc.leadoutLsn);
        EXPECT_EQ(toc.leadoutLsn, disc->leadoutLsn);
        for (int32_t t = 1; t <= r.TrackCount(); ++t) {
            SCOPED_TRACE(t);
            const cdtest::InfoTrack& i = info[size_t(t - 1)];
            EXPECT_EQ(i.number, t);
            EXPECT_EQ(i.lsn, toc.tracks[size_t(t - 1)].startLsn);
            EXPECT_EQ(i.lsn, disc->startLsn[size_t(t - 1)]);
            // TrackType is 1 for audio and 2 for data.
            EXPECT_EQ(r.TrackType(t), i.type == QLatin1String("audio") ? 1 : 2);
            const int next = size_t(t) < info.size() ? info[size_t(t)].lsn : toc.leadoutLsn;
            // TrackLength is in whole seconds, truncated: 398 sectors / 75 = 5.
            EXPECT_EQ(r.TrackLength(t), (next - i.lsn) / 75);
        }
        // A track past the last has length 0, and track 0 has type 0.
        EXPECT_EQ(r.TrackLength(r.TrackCount() + 1), 0);
        EXPECT_EQ(r.TrackType(0), 0);
    }
    ASSERT_TRUE(r.SelectDrive(firstImage));
    EXPECT_EQ(r.TrackCount(), 3);
    EXPECT_EQ(r.TrackLength(1), 10);  // 8 s and the next track's 2 s pregap
    EXPECT_EQ(r.TrackLength(2), 5);   // 398 sectors
    EXPECT_EQ(r.TrackLength(3), 6);
    ASSERT_TRUE(r.SelectDrive(firstImage + 1));
    EXPECT_EQ(r.TrackType(3), 2);

    // A drive without a disc answers at once: no disc, no tracks; a track query raises 91.
    ASSERT_TRUE(r.SelectDrive(firstImage + 3));
    EXPECT_FALSE(r.IsAudioCD());
    EXPECT_EQ(r.TrackCount(), 0);
    // On an empty drive a track query throws platform::RaisedError instead of returning a value.
    try {
        r.TrackLength(1);
        ADD_FAILURE() << "no error raised";
    } catch (const platform::RaisedError& e) {
        EXPECT_EQ(e.number(), 91);
        EXPECT_EQ(e.description(), QStringLiteral("There is no CD in the drive."));
    }
}

// Ejecting an image drive is state kept for that image and shared by every control. The image
// files themselves do not change.
TEST_F(RipperTest, EjectOnAnImageDriveHoldsForEveryControlUntilCloseTray) {
    const Disc three = cdtest::threeTrackDisc(dir);
    useImages({three.cue});
    // A hash of both files, taken to show later that eject and close wrote nothing to them.
    const QByteArray before = QCryptographicHash::hash(qvtest::readFile(three.bin) + qvtest::readFile(three.cue), QCryptographicHash::Sha1);
    cAudioCDRipper a, b;
    ASSERT_EQ(a.DriveCount(), firstImage + 1);
    ASSERT_TRUE(a.SelectDrive(firstImage));
    ASSERT_TRUE(b.SelectDrive(firstImage));
    ASSERT_EQ(b.TrackCount(), 3);
    // b, which selected the same drive on its own, sees the disc gone at once.
    ASSERT_TRUE(a.Eject());
    EXPECT_EQ(b.TrackCount(), 0);
    EXPECT_FALSE(b.IsAudioCD());
    EXPECT_EQ(a.TrackCount(), 0);
    // A rip from the ejected drive still starts with 0, then ends with Error 91 and the same text
    // as the thrown error.
    Events e = rip(b, 1, out + QStringLiteral("/ejected.wav"));
    EXPECT_EQ(e.list.last(), QStringLiteral("Error 91"));
    EXPECT_EQ(e.text, QStringLiteral("There is no CD in the drive."));
    // Either control can close the tray, and a then sees the disc again.
    ASSERT_TRUE(b.CloseTray());
    EXPECT_EQ(a.TrackCount(), 3);
    // DeInit may be repeated, and the tray still works after it.
    a.DeInit();
    a.DeInit();
    EXPECT_TRUE(a.Eject());
    EXPECT_EQ(b.TrackCount(), 0);
    EXPECT_TRUE(a.CloseTray());
    EXPECT_EQ(b.TrackCount(), 3);
    // The BIN and CUE hash as before.
    EXPECT_EQ(QCryptographicHash::hash(qvtest::readFile(three.bin) + qvtest::readFile(three.cue), QCryptographicHash::Sha1), before);
    // The failed rip left no WAV behind.
    EXPECT_TRUE(folderFiles(out).isEmpty());
}

TEST_F(RipperTest, TracksRipSampleExactAndTaggedThroughTheChosenEncoder) {
    const Disc three = cdtest::threeTrackDisc(dir);
    useImages({three.cue});
    cAudioCDRipper r;
    ASSERT_EQ(r.DriveCount(), firstImage + 1);
    // Format 1 writes WAV. The options below match the disc's own 44.1 kHz, stereo, 16 bit, so the
    // data chunk can be compared byte for byte.
    r.setDriveIndex(firstImage);
    r.setDestFormat(1);
    r.SetWAVOptions({44100, 2, 16});

    // Each track whole to WAV: its PCM, zeros to the end of the sector, the next pregap.
    for (int32_t t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        const QString dest = out + QStringLiteral("/track%1.wav").arg(t);
        const Events e = rip(r, t, dest);
        expectWellFormed(e);
        ASSERT_EQ(e.list.last(), QStringLiteral("Done")) << e.text.toStdString();
        const QByteArray got = wavData(dest);
        // For track 1: 8 s of PCM fills 600 sectors exactly, plus the 2 s pregap gives 750
        // sectors, 1764000 bytes.
        const QByteArray want = cdtest::expectedTrack(three, t);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
    }

    // A 3 s range from 2 s is exactly that slice; the next row, a new track number, rips whole.
    const QString part = out + QStringLiteral("/part.wav");
    // 176400 bytes are one second (44100 frames of 4 bytes). The slice therefore starts at byte
    // 352800 and holds 132300 frames, 529200 bytes.
    Events e = rip(r, 1, part, [](cAudioCDRipper& c) {
        c.setRangeStart(2);
        c.setRangeLength(3);
    });
    ASSERT_EQ(e.list.last(), QStringLiteral("Done")) << e.text.toStdString();
    const QByteArray slice = wavData(part);
    EXPECT_EQ(slice.size(), 132300 * 4);
    EXPECT_TRUE(slice == three.pcm[0].mid(2 * 176400, 3 * 176400));
    // rip sets the track number again, and the range of the previous rip does not carry over, so
    // this gives track 1 whole.
    e = rip(r, 1, out + QStringLiteral("/whole.wav"));
    ASSERT_EQ(e.list.last(), QStringLiteral("Done"));
    EXPECT_TRUE(wavData(out + QStringLiteral("/whole.wav")) == cdtest::expectedTrack(three, 1));
    // A length whose sectors pass what 32 bits hold runs to the end of the track.
    e = rip(r, 1, out + QStringLiteral("/rest.wav"), [](cAudioCDRipper& c) {
        c.setRangeStart(2);
        c.setRangeLength(28633116);
    });
    ASSERT_EQ(e.list.last(), QStringLiteral("Done")) << e.text.toStdString();
    // The rest of track 1 from byte 352800: 1764000 − 352800 = 1411200 bytes.
    EXPECT_TRUE(wavData(out + QStringLiteral("/rest.wav")) == cdtest::expectedTrack(three, 1).mid(2 * 176400));

    // MP3 and OGG carry the tags, at the length of the track.
    struct Row {
        int32_t format;
        const char* file;
        const char* codec;
    };
    // Format 3 writes MP3 and format 5 writes Ogg Vorbis. The probe reports the codec names mp3
    // and vorbis.
    for (const Row& row : {Row{3, "t2.mp3", "mp3"}, Row{5, "t2.ogg", "vorbis"}}) {
        SCOPED_TRACE(row.file);
        r.setDestFormat(row.format);
        const QString dest = out + QLatin1Char('/') + QLatin1String(row.file);
        e = rip(r, 2, dest, [](cAudioCDRipper& c) {
            c.setTagTitle(QStringLiteral("Zweiter Titel"));
            c.setTagArtist(QStringLiteral("Künstler"));
            c.setTagAlbum(QStringLiteral("Album"));
            c.setTagYear(QStringLiteral("2001"));
            c.setTagTrack(QStringLiteral("2"));
            c.setTagGenre(QStringLiteral("Rock"));
            c.setTagComment(QStringLiteral("ripped"));
        });
        expectWellFormed(e);
        ASSERT_EQ(e.list.last(), QStringLiteral("Done")) << e.text.toStdString();
        const cvtest::Probe p = cvtest::probe(dest);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.codec, QLatin1String(row.codec));
        // Track 2 is 398 sectors, 5.31 s, and is allowed within 0.1 s.
        EXPECT_NEAR(p.duration, 398.0 / 75, 0.1);
        EXPECT_EQ(p.tags.value(QStringLiteral("title")).toString(), QStringLiteral("Zweiter Titel"));
        EXPECT_EQ(p.tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Künstler"));
        EXPECT_EQ(p.tags.value(QStringLiteral("album")).toString(), QStringLiteral("Album"));
        EXPECT_EQ(p.tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Rock"));
    }
    // Nothing but the finished files.
    EXPECT_EQ(folderFiles(out), (QStringList{"part.wav", "rest.wav", "t2.mp3", "t2.ogg", "track1.wav", "track2.wav", "track3.wav", "whole.wav"}));
}

TEST_F(RipperTest, AbortAndErrorsLeaveNothingAndNameTheTrack) {
    const Disc three = cdtest::threeTrackDisc(dir);
    const Disc longDisc = cdtest::makeDisc(dir, QStringLiteral("long"), {{90.0, 0, false}});
    const Disc mixed = cdtest::makeDisc(dir, QStringLiteral("mixed"), {{4.0, 0, false}, {3.0, 0, false}, {2.0, 0, true}});
    // Track 2 starts before track 1: the sectors between belong to no track.
    const QString backwards = dir + QStringLiteral("/backwards.cue");
    ASSERT_TRUE(QFile::copy(three.bin, dir + QStringLiteral("/backwards.bin")));
    // INDEX times are minutes:seconds:frames. Track 1 at 00:05:00 is sector 375, and track 2 at
    // 00:02:00 is sector 150, before it.
    ASSERT_TRUE(qvtest::writeFile(backwards, "FILE \"backwards.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:05:00\r\n"
                                             "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n"));
    useImages({three.cue, longDisc.cue, mixed.cue, backwards});
    cAudioCDRipper r;
    ASSERT_EQ(r.DriveCount(), firstImage + 4);
    // A sheet with its starts out of order gives a drive with no readable disc: not audio, and no
    // tracks.
    ASSERT_TRUE(r.SelectDrive(firstImage + 3));
    EXPECT_FALSE(r.IsAudioCD());
    EXPECT_EQ(r.TrackCount(), 0);

    // AbortRip while idle does nothing.
    {
        Events idle;
        record(r, idle);
        // No rip runs, so nothing is reported, not even Aborted.
        r.AbortRip();
        QTest::qWait(50);
        EXPECT_TRUE(idle.list.isEmpty());
        QObject::disconnect(&r, nullptr, nullptr, nullptr);
    }

    // Abort in the middle of a track: Aborted, and neither the file nor a temporary file.
    r.setDriveIndex(firstImage + 1);
    r.setDestFormat(3);
    {
        Events e;
        record(r, e);
        r.setTrackNumber(1);
        r.setDestFile(out + QStringLiteral("/aborted.mp3"));
        ASSERT_EQ(r.StartRip(), 0);
        // The first Progress shows the rip is under way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.list.isEmpty(); }, 60000));
        EXPECT_EQ(r.StartRip(), -1);  // one rip at a time
        r.AbortRip();
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.ended(); }, 60000));
        QTest::qWait(20);
        EXPECT_EQ(e.list.last(), QStringLiteral("Aborted")) << e.list.join(QLatin1Char(',')).toStdString();
        // Progress never reached 100 before the abort took effect.
        EXPECT_FALSE(e.list.contains(QStringLiteral("Progress 100")));
        EXPECT_TRUE(folderFiles(out).isEmpty()) << folderFiles(out).join(QLatin1Char(',')).toStdString();
        QObject::disconnect(&r, nullptr, nullptr, nullptr);
    }

    // The errors: each names its track and cause, and leaves no file.
    const bool root = ::geteuid() == 0;
    const QString readOnly = root ? QStringLiteral("/proc") : dir + QStringLiteral("/ro");
    if (!root) {
        QDir().mkpath(readOnly);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    }
    r.setDestFormat(1);
    struct Case {
        const char* name;
        int32_t drive;
        int32_t track;
        QString dest;
        int32_t code;
        QString text;
        int32_t rangeStart = -1;  // -1: the whole track
    };
    // Codes: 1 for the track or table of contents, 2 for the destination, and 3 for the range.
    // Track 3 is 6 s, so a start at 7 s is past it. 28633116 s overflows 32 bits of sectors, and
    // 2147483647 s is the largest int, on the 10 s track 1. Both are still reported as starts past
    // the end.
    const std::vector<Case> cases = {
        {"track 9 of 3", firstImage, 9, out + "/t9.wav", 1, "Cannot rip track 9: the disc has 3 tracks."},
        {"data track", firstImage + 2, 3, out + "/t3.wav", 1, "Cannot rip track 3: it is a data track, not an audio track."},
        {"read-only folder", firstImage, 1, readOnly + "/t1.wav", 2, "Cannot rip track 1 to \"" + readOnly + "/t1.wav\": the file cannot be created"},
        {"missing folder", firstImage, 2, out + "/none/t2.wav", 2, "Cannot rip track 2 to \"" + out + "/none/t2.wav\": the folder " + out + "/none does not exist."},
        {"range past the end", firstImage, 3, out + "/t3r.wav", 3, "Cannot rip track 3: the range starts at 7 s, after the end of the track (6 s).", 7},
        {"range start past 32 bits of sectors", firstImage, 3, out + "/t3w.wav", 3,
         "Cannot rip track 3: the range starts at 28633116 s, after the end of the track (6 s).", 28633116},
        {"range start at the largest number", firstImage, 1, out + "/t1w.wav", 3,
         "Cannot rip track 1: the range starts at 2147483647 s, after the end of the track (10 s).", 2147483647},
        {"INDEX times running backwards", firstImage + 3, 1, out + "/b1.wav", 1,
         "Cannot rip track 1: the disc's table of contents cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.setDriveIndex(c.drive);
        const Events e = rip(r, c.track, c.dest, [&](cAudioCDRipper& x) {
            // rangeStart -1 leaves the range unset, so the rip covers the whole track.
            if (c.rangeStart >= 0) x.setRangeStart(c.rangeStart);
        });
        expectWellFormed(e);
        EXPECT_EQ(e.list.last(), QStringLiteral("Error %1").arg(c.code));
        EXPECT_TRUE(e.text.startsWith(c.text)) << e.text.toStdString();
        // The destination is not created, not even empty.
        EXPECT_FALSE(QFileInfo::exists(c.dest));
    }
    EXPECT_TRUE(folderFiles(out).isEmpty()) << folderFiles(out).join(QLatin1Char(',')).toStdString();
}

// Going from drive to drive asks each for its media state only: a table of contents is read
// again only once the disc may have changed.
TEST_F(RipperTest, ATableOfContentsIsReadAgainOnlyAfterAChange) {
    const Disc one = cdtest::makeDisc(dir, QStringLiteral("one"), {{2.0, 0, false}, {2.0, 0, false}});
    const Disc other = cdtest::makeDisc(dir, QStringLiteral("other"), {{1.0, 0, false}});
    useImages({one.cue, other.cue});
    cAudioCDRipper r;
    ASSERT_EQ(r.DriveCount(), firstImage + 2);
    ASSERT_TRUE(r.SelectDrive(firstImage));
    // Reading a length here makes the control read this disc's table of contents.
    ASSERT_EQ(r.TrackLength(1), 2);
    ASSERT_TRUE(r.SelectDrive(firstImage + 1));
    ASSERT_EQ(r.TrackCount(), 1);

    // The sheet says otherwise now, but its size and time are as they were: no change is seen,
    // so the table of contents is not read again.
    QByteArray cue = qvtest::readFile(one.cue);
    // Track 2's INDEX 01 is at 2 s. Replacing it with 00:03:00 swaps 17 characters for 17, so the
    // sheet's size stays the same.
    const qsizetype at = cue.lastIndexOf("INDEX 01 00:02:00");
    ASSERT_GE(at, 0);
    cue.replace(at, 17, "INDEX 01 00:03:00");
    QFile file(one.cue);
    // The old modification time is saved before the write so it can be put back.
    const QDateTime written = QFileInfo(one.cue).lastModified();
    ASSERT_TRUE(qvtest::writeFile(one.cue, cue));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // With size and time as before, the next selection sees no change.
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(r.SelectDrive(firstImage));
    // Track 1 is still the earlier 2 s, though the sheet now says 3.
    EXPECT_EQ(r.TrackLength(1), 2);

    // A new time: the sheet is read again.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A time 10 s later marks the sheet as changed.
    ASSERT_TRUE(file.setFileTime(written.addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    // Going to the other drive and back makes the control check the first drive's media again.
    ASSERT_TRUE(r.SelectDrive(firstImage + 1));
    ASSERT_TRUE(r.SelectDrive(firstImage));
    // Track 1 now runs to 00:03:00, which is 3 s.
    EXPECT_EQ(r.TrackLength(1), 3);
}

// The disc's own files, by name or through a link, are never written.
TEST_F(RipperTest, TheDiscsOwnFilesAreNeverADestination) {
    const Disc three = cdtest::threeTrackDisc(dir);
    useImages({three.cue});
    const QByteArray bin = qvtest::readFile(three.bin), cue = qvtest::readFile(three.cue);
    // Symbolic links in out point at the CUE and the BIN, and a hard link below shares the BIN's
    // file under another name.
    ASSERT_TRUE(QFile::link(three.cue, out + QStringLiteral("/cue-link.wav")));
    ASSERT_TRUE(QFile::link(three.bin, out + QStringLiteral("/bin-link.wav")));
    ASSERT_EQ(::link(QFile::encodeName(three.bin).constData(), QFile::encodeName(out + QStringLiteral("/bin-hard.wav")).constData()), 0);
    cAudioCDRipper r;
    ASSERT_EQ(r.DriveCount(), firstImage + 1);
    r.setDriveIndex(firstImage);
    r.setDestFormat(1);
    for (const QString& dest : {three.bin, three.cue, out + QStringLiteral("/cue-link.wav"), out + QStringLiteral("/bin-link.wav"),
                                out + QStringLiteral("/bin-hard.wav")}) {
        SCOPED_TRACE(dest.toStdString());
        const Events e = rip(r, 1, dest);
        expectWellFormed(e);
        // Error 4 covers a destination that is one of the disc's files, whether reached by its own
        // name or through either kind of link.
        EXPECT_EQ(e.list.last(), QStringLiteral("Error 4"));
        EXPECT_EQ(e.text, QStringLiteral("Cannot rip track 1 to \"%1\": the destination is a file of the disc itself.").arg(dest));
        EXPECT_TRUE(qvtest::readFile(three.bin) == bin);
        EXPECT_TRUE(qvtest::readFile(three.cue) == cue);
    }
    // The links are left as links, not replaced by files.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/cue-link.wav")).isSymLink());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/bin-link.wav")).isSymLink());
    EXPECT_EQ(folderFiles(out), (QStringList{"bin-hard.wav", "bin-link.wav", "cue-link.wav"}));
    // Nothing was written next to the disc. out is a folder, so only the disc's two files are
    // listed.
    EXPECT_EQ(folderFiles(dir), (QStringList{"three.bin", "three.cue"}));
}

// The BIN is cut to half its length once the rip has begun to read it: the rest of the track
// cannot be read. Left alone, the rip ends with an error at the cut; aborted, or deleted with its
// control, once it has reached the cut, it ends too; in every case no file is left.
TEST_F(RipperTest, ARipOverAnUnreadableStretchAlwaysEnds) {
    // 240 s of audio, cut at 120 s.
    const int seconds = 240, cutSeconds = 120;
    const Disc disc = cdtest::makeDisc(dir, QStringLiteral("long"), {{double(seconds), 0, false}});
    const QString whole = dir + QStringLiteral("/whole.bin");
    // A full copy is kept so that each pass starts from the whole BIN.
    ASSERT_TRUE(QFile::copy(disc.bin, whole));
    useImages({disc.cue});
    enum class Then { LeaveIt, Abort, Delete };
    for (const Then then : {Then::LeaveIt, Then::Abort, Then::Delete}) {
        SCOPED_TRACE(int(then));
        // The previous pass truncated the BIN, so it is replaced by the full copy.
        ASSERT_TRUE(QFile::remove(disc.bin));
        ASSERT_TRUE(QFile::copy(whole, disc.bin));
        auto r = std::make_unique<cAudioCDRipper>();
        ASSERT_EQ(r->DriveCount(), firstImage + 1);
        r->setDriveIndex(firstImage);
        r->setDestFormat(1);
        r->setTrackNumber(1);
        r->setDestFile(out + QStringLiteral("/cut.wav"));
        Events e;
        record(*r, e);
        QElapsedTimer sinceProgress;
        // Restarts at each Progress, so elapsed() tells how long progress has stood still.
        QObject::connect(r.get(), &cAudioCDRipper::Progress, [&sinceProgress] { sinceProgress.start(); });
        ASSERT_EQ(r->StartRip(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.list.isEmpty(); }, 60000));
        // The rip has started reading the BIN before the cut is made.
        ASSERT_EQ(e.list.first(), QStringLiteral("Progress 1"));
        // 120 s × 75 sectors × 2352 bytes = 21168000 bytes stay, the first half of the track.
        ASSERT_EQ(::truncate(QFile::encodeName(disc.bin).constData(), off_t(cutSeconds) * 75 * 2352), 0);
        if (then != Then::LeaveIt) {
            // At the cut: the progress has passed the sectors before it and then stopped.
            const QString beforeCut = QStringLiteral("Progress %1").arg(cutSeconds * 100 / seconds - 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return e.ended() || e.list.contains(beforeCut); }, 60000));
            // 300 ms without progress means the rip stands at the cut, unless it has already
            // ended.
            ASSERT_TRUE(QTest::qWaitFor([&] { return e.ended() || sinceProgress.elapsed() > 300; }, 60000));
            if (then == Then::Abort) r->AbortRip();
            if (then == Then::Delete) {
                // Destroying the control while its rip stands at the cut must return and leave no
                // unfinished file behind.
                r.reset();
                EXPECT_TRUE(folderFiles(out).isEmpty()) << folderFiles(out).join(QLatin1Char(',')).toStdString();
                // The control is gone, so the checks on its events are skipped.
                continue;
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.ended(); }, 60000)) << e.list.join(QLatin1Char(',')).toStdString();
        QTest::qWait(20);
        expectWellFormed(e);
        // The rip may already have ended with its error when Abort arrives, so the Abort pass
        // accepts either end. Only that pass may give Aborted.
        if (e.list.last() == QLatin1String("Aborted")) {
            EXPECT_EQ(then, Then::Abort);
        } else {
            // The error names the track and the time of the first sector it could not read.
            ASSERT_EQ(e.list.last(), QStringLiteral("Error 1")) << e.text.toStdString();
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^Cannot rip track 1: the disc cannot be read at (\\d+):(\\d\\d)\\.$")).match(e.text);
            ASSERT_TRUE(m.hasMatch()) << e.text.toStdString();
            // The m:ss time is turned into seconds. The first unreadable sector lies at 120 s, and
            // up to 122 is allowed.
            const int at = m.captured(1).toInt() * 60 + m.captured(2).toInt();
            EXPECT_GE(at, cutSeconds);
            EXPECT_LE(at, cutSeconds + 2);
        }
        EXPECT_TRUE(folderFiles(out).isEmpty()) << folderFiles(out).join(QLatin1Char(',')).toStdString();
    }
}
