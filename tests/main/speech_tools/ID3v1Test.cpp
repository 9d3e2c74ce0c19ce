/*
 * Checks cMP3ID3v1 against 128-byte blocks built by hand and appended after audio bytes. The tests
 * cover the genre name table, how stored fields are read back, writing a first block and then
 * replacing it in place, and the errors for a missing file or one too short to hold audio. One
 * cMP3ID3v1 object is reused across files, so each setMP3File must clear what the previous file
 * left behind.
 */
#include "main/speech_tools/cMP3ID3v1.h"

#include "tests/common/QvTest.h"
#include "tests/main/speech_tools/ID3TestSupport.h"

#include <gtest/gtest.h>

using namespace id3test;

namespace {

// Pads with NULs up to 128 bytes; a longer input would be cut to 128.
QByteArray block(const QByteArray& fields) {
    QByteArray b = fields;
    b.resize(128, '\0');
    return b;
}

// A tag block from raw field bytes (each padded with NULs to its width).
QByteArray tagBlock(const QByteArray& title, const QByteArray& artist = {}, const QByteArray& year = {},
                    uchar track = 0, uchar genre = 255, const QByteArray& letters = "TAG") {
    auto field = [](QByteArray v, int width) {
        v.resize(width, '\0');
        return v;
    };
    // The fields are laid out as title at offset 3, artist at 33, an empty album at 63, year at 93
    // and comment at 97, then a zero byte at 125, the track at 126 and the genre at 127:
    // 3+30+30+30+4+28+3 = 128.
    QByteArray b = letters + field(title, 30) + field(artist, 30) + field({}, 30) + field(year, 4) + field({}, 28);
    b.append('\0');
    b.append(char(track));
    b.append(char(genre));
    return block(b);
}

}  // namespace

TEST(ID3v1, GenreTable) {
    int named = 0;
    for (int code = 0; code <= 255; ++code)
        if (!cMP3ID3v1::GenreName(uint8_t(code)).isEmpty()) ++named;
    // Codes 0 to 147 are named except 123, which gives 147, as the checks on 122, 123, 124, 147
    // and 148 below pin.
    EXPECT_EQ(named, 147);
    EXPECT_EQ(cMP3ID3v1::GenreName(0), "Blues");
    EXPECT_EQ(cMP3ID3v1::GenreName(25), "Euro - Techno");
    EXPECT_EQ(cMP3ID3v1::GenreName(78), "Rock 'n'Roll");
    EXPECT_EQ(cMP3ID3v1::GenreName(109), "Pr0n Groove");
    EXPECT_EQ(cMP3ID3v1::GenreName(122), "Drum Solo");
    EXPECT_EQ(cMP3ID3v1::GenreName(124), "Euro - House");
    EXPECT_EQ(cMP3ID3v1::GenreName(147), "Synth Pop");
    for (int code : {123, 148, 255}) EXPECT_TRUE(cMP3ID3v1::GenreName(uint8_t(code)).isEmpty()) << code;
}

TEST(ID3v1, ReadsFieldsTheWayTheyAreStored) {
    struct Case {
        const char* name;
        QByteArray tail;
        bool hasTag;
        QString title;
        QString artist;
        uint8_t track;
        uint8_t genre;
    };
    const QByteArray audio(300, '\x55');
    // The cases show that trailing and leading blanks are trimmed, that NULs inside a field are
    // dropped rather than ending it, and that lower-case letters are not taken as a block. In the
    // last case the zero byte, track and genre become 'x', 'y' and 'z', and the track and genre
    // are still read from offsets 126 and 127.
    const Case cases[] = {
        {"no tag", {}, false, "", "", 0, 255},
        {"NUL padded", tagBlock("Song", "Band", "1999", 4, 17), true, "Song", "Band", 4, 17},
        {"blank padded", tagBlock("Song                          ", "  Band"), true, "Song", "Band", 0, 255},
        {"embedded NUL", tagBlock(QByteArray("ab\0cd", 5)), true, "abcd", "", 0, 255},
        {"lower-case letters", tagBlock("Song", {}, {}, 0, 255, "tag"), false, "", "", 0, 255},
        {"no zero byte before track", tagBlock("Song").replace(125, 3, "xyz"), true, "Song", "", 'y', 'z'},
    };
    cMP3ID3v1 tag;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = qvtest::scratchDir() + "/t.mp3";
        writeAll(path, audio + c.tail);
        tag.setMP3File(path);
        EXPECT_EQ(tag.HasID3v1Tag(), c.hasTag);
        EXPECT_EQ(tag.Title(), c.title);
        EXPECT_EQ(tag.Artist(), c.artist);
        EXPECT_EQ(tag.Track(), c.track);
        EXPECT_EQ(tag.Genre(), c.genre);
    }
    // A file that is nothing but a block has no audio before it, so no tag.
    const QString only = qvtest::scratchDir() + "/only.mp3";
    // The file is exactly 128 bytes long, which leaves no audio before the block.
    writeAll(only, tagBlock("Song"));
    tag.setMP3File(only);
    EXPECT_FALSE(tag.HasID3v1Tag());
    EXPECT_TRUE(tag.Title().isEmpty());
}

TEST(ID3v1, UpdateAddsOneBlockAndThenRewritesItInPlace) {
    const QString path = copyTone("a.mp3");
    const QByteArray before = readAll(path);
    cMP3ID3v1 tag;
    tag.setMP3File(path);
    EXPECT_FALSE(tag.HasID3v1Tag());
    // The 35-character title is cut to the 30-byte field, as the check after the first Update
    // shows.
    tag.setTitle(QString(35, u'x'));
    tag.setArtist("Artist");
    tag.setYear("2024");
    tag.setComment("Comment");
    tag.setTrack(9);
    tag.setGenre(13);
    tag.Update();
    EXPECT_FALSE(tag.HasID3v1Tag());  // writing does not reread
    QByteArray after = readAll(path);
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.left(before.size()), before);
    EXPECT_EQ(after.mid(before.size(), 33), "TAG" + QByteArray(30, 'x'));
    // The writer pads with blanks, although the reader accepts NUL padding too.
    EXPECT_EQ(after.mid(before.size() + 33, 30), QByteArray("Artist").leftJustified(30, ' '));
    // These are the zero byte, track 9 and genre 13 (0x0D).
    EXPECT_EQ(after.right(3), QByteArray("\0\x09\x0D", 3));

    tag.setTitle("Short");
    // The object still reports no tag, yet the file keeps its size, so this Update replaces the
    // block instead of appending a second one.
    tag.Update();
    after = readAll(path);
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.left(before.size()), before);

    cMP3ID3v1 back;
    back.setMP3File(path);
    EXPECT_TRUE(back.HasID3v1Tag());
    EXPECT_EQ(back.Title(), "Short");
    EXPECT_EQ(back.Artist(), "Artist");
    EXPECT_EQ(back.Year(), "2024");
    EXPECT_EQ(back.Comment(), "Comment");
    EXPECT_EQ(back.Track(), 9);
    EXPECT_EQ(back.Genre(), 13);
}

TEST(ID3v1, Errors) {
    cMP3ID3v1 tag;
    const QString missing = qvtest::scratchDir() + "/missing.mp3";
    auto e = raised([&] { tag.setMP3File(missing); });
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v1");
    EXPECT_EQ(e.description(), "File not found");
    // After a failed open the genre reads 255, the same value that a file without a tag gives.
    EXPECT_EQ(tag.Genre(), 255);
    e = raised([&] { tag.Update(); });
    EXPECT_EQ(e.number(), 53);

    // Files too short to hold audio before a block are refused, and stay as they were.
    for (int size : {0, 1, 128}) {
        SCOPED_TRACE(size);
        const QString path = qvtest::scratchDir() + "/short.mp3";
        const QByteArray content(size, 'a');
        writeAll(path, content);
        tag.setMP3File(path);
        e = raised([&] { tag.Update(); });
        EXPECT_EQ(e.number(), -2147217407);
        EXPECT_EQ(e.source(), "quillvox.cMP3ID3v1");
        EXPECT_EQ(e.description(), path + " is not a valid MP3 file.");
        EXPECT_EQ(readAll(path), content);
    }
}
