// Tags written here must read the same in other tools, and theirs here.
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"

#include "tests/common/QvTest.h"
#include "tests/main/speech_tools/ID3TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace id3test;

namespace {

void setV2(cMP3ID3v2& t) {
    t.setTitle("Sea Song");
    t.setArtist("The Tide");
    t.setAlbum("Shore");
    t.setYear("2003");
    t.setComment("Recorded at dawn");
    t.setTrack("5");
    t.setGenre(17);
    t.setOtherGenreName("Rock");
}

}  // namespace

TEST(ID3Interop, OurTagsReadByEyeD3) {
    const QString path = copyTone("ours.mp3");
    const QByteArray audio = toneBytes();
    cMP3ID3v2 v2;
    v2.setMP3File(path);
    setV2(v2);
    v2.Update();
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    v1.setTitle("Sea Song");
    v1.setArtist("The Tide");
    v1.setAlbum("Shore");
    v1.setYear("2003");
    v1.setComment("Recorded at dawn");
    v1.setTrack(5);
    v1.setGenre(17);
    v1.Update();

    const QByteArray out = readAll(path);
    const qsizetype end = standardTagEnd(out);
    EXPECT_EQ(out.mid(end, audio.size()), audio);
    EXPECT_EQ(out.size(), end + audio.size() + 128);

    for (const QString& which : {QStringLiteral("v2"), QStringLiteral("v1")}) {
        SCOPED_TRACE(which.toStdString());
        const QJsonObject e = eyeD3Read(path, which);
        EXPECT_EQ(e["version"].toString(), which == "v2" ? "2.3.0" : "1.1.0");
        EXPECT_EQ(e["title"].toString(), "Sea Song");
        EXPECT_EQ(e["artist"].toString(), "The Tide");
        EXPECT_EQ(e["album"].toString(), "Shore");
        EXPECT_EQ(e["year"].toString(), "2003");
        EXPECT_EQ(e["comment"].toString(), "Recorded at dawn");
        EXPECT_EQ(e["track"].toInt(), 5);
        EXPECT_EQ(e["genre"].toString(), "Rock");
    }

    // ffprobe shows the same values.
    const auto probe = qvtest::run("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "json", path});
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    const QJsonObject tags = QJsonDocument::fromJson(probe.out).object()["format"].toObject()["tags"].toObject();
    EXPECT_EQ(tags["title"].toString(), "Sea Song");
    EXPECT_EQ(tags["artist"].toString(), "The Tide");
    EXPECT_EQ(tags["album"].toString(), "Shore");
    EXPECT_EQ(tags["date"].toString(), "2003");
    EXPECT_EQ(tags["comment"].toString(), "Recorded at dawn");
    EXPECT_EQ(tags["track"].toString(), "5");
    EXPECT_EQ(tags["genre"].toString(), "Rock");

    // The lyrics land in the lyrics text, not in their description.
    v2.setLyrics("La la la");
    v2.Update();
    EXPECT_EQ(eyeD3Read(path)["lyrics"].toString(), "La la la");
    EXPECT_EQ(readAll(path).mid(standardTagEnd(readAll(path)), audio.size()), audio);
}

TEST(ID3Interop, EyeD3TagsReadByUs) {
    const QByteArray audio = toneBytes();
    const QJsonObject fields{{"title", "Nöel"},   {"artist", "Choir"},       {"album", "Winter"},
                             {"year", "1998"},    {"comment", "Live take"}, {"track", "12"},
                             {"genre", "Rock"},   {"txxx", "extra"},        {"picture", true},
                             {"lyrics", "Words"}};
    for (const QString& version : {QStringLiteral("2.3"), QStringLiteral("2.4")}) {
        SCOPED_TRACE(version.toStdString());
        const QString path = copyTone("theirs" + version + ".mp3");
        ASSERT_TRUE(eyeD3Write(path, version, fields));
        cMP3ID3v2 t;
        t.setMP3File(path);
        EXPECT_EQ(t.TagVersion(), version == "2.3" ? 3 : 4);
        EXPECT_EQ(t.Title(), "Nöel");
        EXPECT_EQ(t.Artist(), "Choir");
        EXPECT_EQ(t.Album(), "Winter");
        EXPECT_EQ(t.Year(), "1998");
        EXPECT_EQ(t.Comment(), "Live take");
        EXPECT_EQ(t.Track(), "12");
        EXPECT_EQ(t.OtherGenreName(), "Rock");
        EXPECT_EQ(t.Lyrics(), "Words");

        // Rewriting their tag, growing it and writing in place, keeps the audio and every
        // frame that was not changed.
        const QByteArray before = readAll(path);
        const qsizetype oldEnd = standardTagEnd(before);
        EXPECT_EQ(before.mid(oldEnd), audio);
        t.setArtist("Choir and Orchestra");
        t.setComment(QString(3000, u'c'));
        t.Update();
        t.setComment("Short again");
        t.Update();
        const QByteArray after = readAll(path);
        EXPECT_EQ(after.mid(standardTagEnd(after)), audio);
        const QJsonObject e = eyeD3Read(path);
        EXPECT_EQ(e["version"].toString(), "2.3.0");
        EXPECT_EQ(e["title"].toString(), "Nöel");
        EXPECT_EQ(e["artist"].toString(), "Choir and Orchestra");
        EXPECT_EQ(e["comment"].toString(), "Short again");
        EXPECT_EQ(e["year"].toString(), "1998");
        EXPECT_EQ(e["track"].toInt(), 12);
        EXPECT_EQ(e["lyrics"].toString(), "Words");
        const QJsonArray frames = e["frames"].toArray();
        EXPECT_TRUE(frames.contains("APIC"));
        EXPECT_TRUE(frames.contains("TXXX"));
    }

    const QString path = copyTone("theirs1.mp3");
    ASSERT_TRUE(eyeD3Write(path, "1.1", fields));
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    EXPECT_TRUE(v1.HasID3v1Tag());
    EXPECT_EQ(v1.Title(), "Nöel");
    EXPECT_EQ(v1.Artist(), "Choir");
    EXPECT_EQ(v1.Album(), "Winter");
    EXPECT_EQ(v1.Year(), "1998");
    EXPECT_EQ(v1.Comment(), "Live take");
    EXPECT_EQ(v1.Track(), 12);
    EXPECT_EQ(v1.Genre(), 17);
    EXPECT_EQ(readAll(path).left(audio.size()), audio);
}

namespace {

QString md5(const QByteArray& bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()); }

// mutagen's frames of one id, in the order stored.
QList<QJsonObject> framesOf(const QJsonObject& tag, const QString& id) {
    QList<QJsonObject> out;
    for (const auto& f : tag["frames"].toArray())
        if (f.toObject()["id"].toString() == id) out << f.toObject();
    return out;
}

}  // namespace

// A version 2.4 tag written by mutagen, saved with only its title changed: a version 2.3 tag
// in the encodings 2.3 defines (pictures included), the recording time kept in TYER, TDAT and
// TIME, every other value as it was, and the audio untouched.
TEST(ID3Interop, Version24TagsSaveAsVersion23WithTheirEncodingsAndDates) {
    struct Case {
        QString date;
        QString tdat, time;  // empty: no such frame
        QString merged;      // the recording time mutagen makes of the 2.3 frames
    };
    for (const Case& c : {Case{"2024-05-06T13:45", "0605", "1345", "2024-05-06 13:45:00"},
                          Case{"2024-05-06", "0605", "", "2024-05-06"}, Case{"2024", "", "", "2024"}}) {
        SCOPED_TRACE(c.date.toStdString());
        const QString path = copyTone("m24.mp3");
        ASSERT_TRUE(mutagenWrite(path, c.date));
        const QJsonObject before = mutagenRead(path);
        cMP3ID3v2 t;
        t.setMP3File(path);
        EXPECT_EQ(t.Artist(), "Ärtist ✓");
        EXPECT_EQ(t.Year(), "2024");
        t.setTitle("New title");
        t.Update();

        const QJsonObject after = mutagenRead(path);
        EXPECT_EQ(after["version"].toString(), "2.3.0");
        EXPECT_EQ(after["audio"].toString(), md5(toneBytes()));
        for (const auto& f : after["frames"].toArray()) {
            const int enc = f.toObject()["encoding"].toInt();
            EXPECT_TRUE(enc == -1 || enc == 0 || enc == 1) << f.toObject()["id"].toString().toStdString() << " " << enc;
        }
        const auto firstValue = [&](const QString& id) {
            const QList<QJsonObject> fs = framesOf(after, id);
            return fs.isEmpty() ? QString() : fs[0]["values"].toArray().last().toString();
        };
        EXPECT_EQ(firstValue("TIT2"), "New title");
        EXPECT_EQ(firstValue("TPE1"), "Ärtist ✓");
        EXPECT_EQ(firstValue("TALB"), "Album");
        EXPECT_EQ(firstValue("TYER"), "2024");
        EXPECT_EQ(firstValue("TDAT"), c.tdat);
        EXPECT_EQ(firstValue("TIME"), c.time);
        EXPECT_EQ(after["tdrc"].toString(), c.merged);
        // Comments, lyrics, user texts and both pictures (descriptions, types, data) are kept.
        for (const char* id : {"COMM", "USLT", "TXXX", "APIC"}) {
            QList<QJsonArray> was, now;
            for (const QJsonObject& f : framesOf(before, id)) was << f["values"].toArray();
            for (const QJsonObject& f : framesOf(after, id)) now << f["values"].toArray();
            EXPECT_EQ(was, now) << id;
        }
        // Texts that fit a single byte are stored so; others as UTF-16.
        for (const QJsonObject& pic : framesOf(after, "APIC"))
            EXPECT_EQ(pic["encoding"].toInt(), pic["values"].toArray()[0].toString() == "Café" ? 0 : 1);
    }
}

// Size fields that reach into the audio, in a tag written by mutagen: a save never overwrites a
// byte of the audio, and mutagen reads the new values and the same audio after it.
TEST(ID3Interop, SizeFieldsThatReachIntoTheAudioNeverCostAudio) {
    const QByteArray audio = toneBytes();
    struct Case {
        const char* label;
        uint32_t size;       // stated in the header, in the standard form
        bool audioFollows;   // the frames are followed by audio rather than by other bytes
        bool oldFramesRead;  // the tag's frames can be bounded, and are read
    };
    for (const Case& c : {Case{"past the file's end", 200000, true, true},
                          Case{"into the audio", 3000, true, true},
                          Case{"past the end, no audio to bound it", 200000, false, false}}) {
        SCOPED_TRACE(c.label);
        const QString path = copyTone("cut.mp3");
        ASSERT_TRUE(mutagenWrite(path));
        QByteArray file = readAll(path);
        const qsizetype tagEnd = standardTagEnd(file);
        ASSERT_EQ(file.mid(tagEnd), audio);
        // The frames, then the audio or bytes that are no audio.
        const QByteArray frames = file.mid(10, tagEnd - 10);
        const QByteArray after = c.audioFollows ? audio : QByteArray(4000, '\x11');
        const char size[4] = {char((c.size >> 21) & 0x7F), char((c.size >> 14) & 0x7F), char((c.size >> 7) & 0x7F),
                              char(c.size & 0x7F)};
        file = file.left(6) + QByteArray(size, 4) + frames + after;
        writeAll(path, file);

        cMP3ID3v2 t;
        t.setMP3File(path);
        EXPECT_EQ(t.HasID3v2Tag(), c.oldFramesRead);
        EXPECT_EQ(t.Artist(), c.oldFramesRead ? "Old artist" : "");
        t.setTitle("New title");
        t.Update();

        const QByteArray out = readAll(path);
        const qsizetype newEnd = standardTagEnd(out);
        // In front of the audio, or of everything where the old tag's extent is unknown.
        const QByteArray kept = c.oldFramesRead ? after : file;
        EXPECT_EQ(out.size(), newEnd + kept.size());
        EXPECT_TRUE(out.mid(newEnd) == kept);
        if (c.audioFollows) {
            const QJsonObject m = mutagenRead(path);
            EXPECT_EQ(m["audio"].toString(), md5(audio));
            const auto value = [&](const char* id) {
                const QList<QJsonObject> fs = framesOf(m, id);
                return fs.isEmpty() ? QString() : fs[0]["values"].toArray().last().toString();
            };
            EXPECT_EQ(value("TIT2"), "New title");
            EXPECT_EQ(value("TPE1"), "Old artist");
        }
    }
}
