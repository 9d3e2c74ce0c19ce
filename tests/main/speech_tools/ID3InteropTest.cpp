// Tags written here must read the same in other tools, and theirs here.
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"

#include "tests/common/QvTest.h"
#include "tests/main/speech_tools/ID3TestSupport.h"

#include <gtest/gtest.h>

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
