/*
 * Checks cMP3ID3v2 against tags built byte by byte with be, syncsafe, frame and tag. The tests
 * cover finding a tag, reading versions 2.2 to 2.4 in both size forms, how comments, lyrics and
 * genres map to properties, and how bad frame sizes are handled. They also cover writing new tags
 * in 2048-byte steps, rewriting older tags as 2.3 without changing the audio, sharing one RawFile
 * with cMP3ID3v1, and saves through symbolic links, under long names and under a file size limit.
 */
#include "main/speech_tools/ID3File.h"
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"

#include "tests/common/QvTest.h"
#include "tests/main/speech_tools/ID3TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace id3test;

namespace {

// Writes the low `bytes` bytes of v, most significant first: be(6, 4) gives 00 00 00 06.
QByteArray be(uint32_t v, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}
// Each byte carries 7 bits with its top bit clear, and bits above 28 are dropped: 2038 gives 00 00
// 0F 76.
QByteArray syncsafe(uint32_t v) {
    const char b[4] = {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
    return QByteArray(b, 4);
}

// A version 2 frame has a 3-byte id and a 3-byte size. Versions 3 and 4 have a 4-byte id, a 4-byte
// size (plain in 3, syncsafe in 4) and two zero flag bytes. The id is not checked against the
// version.
QByteArray frame(int version, const QByteArray& id, const QByteArray& body) {
    if (version == 2) return id + be(uint32_t(body.size()), 3) + body;
    return id + (version == 4 ? syncsafe(uint32_t(body.size())) : be(uint32_t(body.size()), 4)) + QByteArray(2, '\0') +
           body;
}
// The leading byte 0 selects ISO-8859-1 text. The (const char*, int) overload exists for strings
// with embedded NULs, which a plain const char* would cut at the first one.
QByteArray text(const QByteArray& s) { return QByteArray(1, '\0') + s; }
QByteArray text(const char* s, int len) { return text(QByteArray(s, len)); }

// A tag with its size in the standard form, or in the plain form that counts the header.
QByteArray tag(int version, const QByteArray& frames, int padding = 0, bool plainForm = false) {
    // The size counts frames and padding. The standard form excludes the 10-byte header, while the
    // plain form adds it. The flags and the revision byte are always zero.
    const uint32_t size = uint32_t(frames.size() + padding);
    QByteArray t = QByteArray("ID3") + char(version) + QByteArray(2, '\0') +
                   (plainForm ? be(size + 10, 4) : syncsafe(size));
    return t + frames + QByteArray(padding, '\0');
}

// Reusing a name overwrites the earlier file in the scratch folder.
QString fileWith(const QByteArray& content, const QString& name = QStringLiteral("t.mp3")) {
    const QString path = qvtest::scratchDir() + u'/' + name;
    writeAll(path, content);
    return path;
}

}  // namespace

TEST(ID3v2, FileWithoutTag) {
    cMP3ID3v2 t;
    // A tag anywhere but at the first byte is not this file's tag.
    const QByteArray audio = toneBytes();
    // The tag sits at byte 600, inside the audio.
    t.setMP3File(fileWith(audio.left(600) + tag(3, frame(3, "TIT2", text("Hidden"))) + audio.mid(600)));
    EXPECT_FALSE(t.HasID3v2Tag());
    EXPECT_EQ(t.ID3v2TagVersion(), 0);
    EXPECT_EQ(t.FrameCount(), 0);
    EXPECT_TRUE(t.Title().isEmpty());
    EXPECT_EQ(t.Genre(), 255);
    // An empty file simply has no tag; no error is raised.
    t.setMP3File(fileWith(QByteArray()));
    EXPECT_FALSE(t.HasID3v2Tag());
    // An unknown version is a tag without frames.
    t.setMP3File(fileWith(tag(5, frame(3, "TIT2", text("X"))) + audio));
    EXPECT_TRUE(t.HasID3v2Tag());
    EXPECT_EQ(t.TagVersion(), 5);
    EXPECT_EQ(t.FrameCount(), 0);
}

TEST(ID3v2, ReadsEveryVersionAndBothSizeForms) {
    const QByteArray audio = toneBytes();
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Each COMM body is the language "eng", an empty description ended by a NUL, and then the
    // text.
    const QByteArray frames3 = frame(3, "TIT2", text("Title")) + frame(3, "TPE1", text("Artist")) +
                               frame(3, "COMM", text("eng\0Note", 8)) + frame(3, "TCON", text("(17)Rock"));
    // In version 4 the encoding byte 3 marks UTF-8 text.
    const QByteArray frames4 = frame(4, "TIT2", QByteArray("\x03Title")) + frame(4, "TPE1", text("Artist")) +
                               frame(4, "COMM", QByteArray("\x03" "eng\0Note", 9)) + frame(4, "TCON", text("(17)"));
    const QByteArray frames2 = frame(2, "TT2", text("Title")) + frame(2, "TP1", text("Artist")) +
                               frame(2, "COM", text("eng\0Note", 8)) + frame(2, "TCO", text("(17)"));
    // In the UTF-16 case the title starts with FF FE (little-endian) and the artist with FE FF
    // (big-endian). The comment's empty description carries its own byte order mark and a two-byte
    // terminator.
    const Case cases[] = {
        {"2.3 standard", tag(3, frames3, 300) + audio},
        {"2.3 plain, as older versions of the program wrote it", tag(3, frames3, 300, true) + audio},
        {"2.4 UTF-8", tag(4, frames4, 300) + audio},
        {"2.2", tag(2, frames2, 10) + audio},
        {"2.3 UTF-16", tag(3, frame(3, "TIT2", QByteArray("\x01\xFF\xFET\0i\0t\0l\0e\0", 13)) +
                                  frame(3, "TPE1", QByteArray("\x01\xFE\xFF\0A\0r\0t\0i\0s\0t", 15)) +
                                  frame(3, "COMM", QByteArray("\x01" "eng\xFF\xFE\0\0\xFF\xFEN\0o\0t\0e\0", 18)) +
                                  frame(3, "TCON", text("(17)")))
                                  + audio},
    };
    cMP3ID3v2 t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.setMP3File(fileWith(c.content));
        EXPECT_TRUE(t.HasID3v2Tag());
        EXPECT_EQ(t.Title(), "Title");
        EXPECT_EQ(t.Artist(), "Artist");
        EXPECT_EQ(t.Comment(), "Note");
        EXPECT_EQ(t.Genre(), 17);
        EXPECT_EQ(t.OtherGenreName(), "Rock");
        // The ASSERT stops the case before Frame(1) and Frame(2) are read when the count is wrong.
        // Frames are numbered from 1.
        ASSERT_EQ(t.FrameCount(), 4);
        EXPECT_EQ(t.Frame(1), "TIT2");
        EXPECT_EQ(t.Frame(2), "TPE1");
    }
}

TEST(ID3v2, FramesAndProperties) {
    cMP3ID3v2 t;
    // Two comments show as one text; a later tag without lyrics leaves none behind.
    t.setMP3File(fileWith(tag(3, frame(3, "COMM", text("eng\0A", 5)) + frame(3, "COMM", text("eng\0B", 5)) +
                                     frame(3, "USLT", text("eng\0Words", 9))) +
                          toneBytes()));
    // The expected text holds a NUL character after the first comment, before the CR LF that joins
    // the two.
    EXPECT_EQ(t.Comment(), QString("A") + QChar(0) + "\r\nB");
    EXPECT_EQ(t.TagsInFrame("COMM"), 2);
    EXPECT_EQ(t.Lyrics(), "Words");
    t.setMP3File(fileWith(tag(3, frame(3, "TIT2", text("T"))) + toneBytes()));
    EXPECT_TRUE(t.Lyrics().isEmpty());
    EXPECT_TRUE(t.Comment().isEmpty());

    // Setting a property leaves exactly one frame, even for an empty text, and moves it last.
    t.setTitle("");
    t.setArtist("A");
    t.setTitle("");
    EXPECT_EQ(t.TagsInFrame("TIT2"), 1);
    EXPECT_EQ(t.Frame(t.FrameCount()), "TIT2");

    // AddTag appends a frame even when one with the same id exists, and RemoveFrame then removes
    // every frame with that id.
    t.AddTag("TXXX", "one");
    t.AddTag("TXXX", "two");
    EXPECT_EQ(t.TagsInFrame("TXXX"), 2);
    t.RemoveFrame("TXXX");
    EXPECT_EQ(t.TagsInFrame("TXXX"), 0);
    auto e = raised([&] { t.RemoveFrame("TXXX"); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v2");
    // An index one past FrameCount is out of range.
    e = raised([&] { t.Frame(t.FrameCount() + 1); });
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v2");

    // The missing-file error, with the properties reset.
    e = raised([&] { t.setMP3File(qvtest::scratchDir() + "/none.mp3"); });
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v2");
    EXPECT_EQ(t.FrameCount(), 0);
    EXPECT_TRUE(t.Artist().isEmpty());
}

TEST(ID3v2, GenreValues) {
    struct Case {
        QByteArray value;
        uint8_t genre;
        QString other;
    };
    // A number in parentheses sets Genre, and text the reader cannot use as a number leaves Genre
    // at 255 and is kept whole as the other name. The pinned outcomes differ: "(17)x" reads as
    // "Rock", while "(7)Hip Hop!" keeps its text.
    const Case cases[] = {
        {"(17)Rock", 17, "Rock"}, {"(17)", 17, "Rock"},         {"Rock", 255, "Rock"},
        {"(255)", 255, ""},       {"(7)Hip Hop!", 7, "Hip Hop!"}, {"(RX)", 255, "(RX)"},
        {"(300)", 255, "(300)"},  {")(", 255, ")("},           {"(17)x", 17, "Rock"},
    };
    cMP3ID3v2 t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        t.setMP3File(fileWith(tag(3, frame(3, "TCON", text(c.value))) + toneBytes()));
        EXPECT_EQ(t.Genre(), c.genre);
        EXPECT_EQ(t.OtherGenreName(), c.other);
    }
    // Setting both the genre and the other name still leaves a single TCON frame.
    t.setGenre(13);
    t.setOtherGenreName("Pop");
    EXPECT_EQ(t.TagsInFrame("TCON"), 1);
}

TEST(ID3v2, BadFrameSizes) {
    cMP3ID3v2 t;
    const QByteArray good = frame(3, "TIT2", text("Kept"));
    // A frame larger than the tag ends the reading quietly.
    t.setMP3File(fileWith(tag(3, good + "TPE1" + be(5000, 4) + QByteArray(2, '\0') + text("x"), 20) + toneBytes()));
    EXPECT_EQ(t.Title(), "Kept");
    EXPECT_EQ(t.FrameCount(), 1);
    // A negative size is an error, with the frames before it kept.
    const QByteArray negative = tag(3, good + "TPE1" + be(0x80000001u, 4) + QByteArray(2, '\0') + text("x"), 20);
    const QString path = fileWith(negative + toneBytes());
    const auto e = raised([&] { t.setMP3File(path); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v2");
    EXPECT_EQ(t.Title(), "Kept");
}

TEST(ID3v2, WritesANewTagWithRoomAtTheStart) {
    const QByteArray audio(5000, '\x5A');
    const QString path = fileWith(audio);
    cMP3ID3v2 t;
    t.setMP3File(path);
    t.setTitle("Hello");
    t.Update();
    EXPECT_FALSE(t.HasID3v2Tag());
    QByteArray out = readAll(path);
    // A new tag takes one 2048-byte block, and the audio follows it unchanged.
    ASSERT_EQ(out.size(), 2048 + 5000);
    // The header holds version 3, revision 0, no flags, and the size 2038, which excludes the 10
    // header bytes.
    EXPECT_EQ(out.left(10), QByteArray("ID3\x03\x00\x00", 6) + syncsafe(2048 - 10));
    // The frame size is 6: one encoding byte plus "Hello". The whole frame is 10 + 6 = 16 bytes.
    EXPECT_EQ(out.mid(10, 16), QByteArray("TIT2\0\0\0\x06\0\0\0Hello", 16));
    EXPECT_EQ(out.mid(26, 2048 - 26), QByteArray(2048 - 26, '\0'));
    EXPECT_EQ(out.mid(2048), audio);
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files), QStringList{"t.mp3"});  // no temporary file left

    // A shorter title fits in place.
    t.setTitle("Hi");
    t.Update();
    out = readAll(path);
    EXPECT_EQ(out.size(), 2048 + 5000);
    EXPECT_EQ(out.mid(6, 4), syncsafe(2048 - 10));
    EXPECT_EQ(out.mid(2048), audio);

    // One that no longer fits grows the file by the new total less the old extent.
    t.setLyrics(QString(69995, u'l'));  // a body of 70000 bytes
    t.Update();
    out = readAll(path);
    // The new total is the next multiple of 2048 above the built length, and the audio starts
    // right after it.
    const qsizetype total = standardTagEnd(out);
    EXPECT_EQ(total % 2048, 0);
    EXPECT_GT(total, 70000);
    EXPECT_EQ(out.size(), total + 5000);
    EXPECT_EQ(out.mid(total), audio);
    const qsizetype uslt = out.indexOf("USLT");
    ASSERT_GT(uslt, 0);
    // A version 2.3 frame size is plain big-endian: 0x00011170 is 70000.
    EXPECT_EQ(out.mid(uslt + 4, 4), QByteArray("\0\x01\x11\x70", 4));

    cMP3ID3v2 back;
    back.setMP3File(path);
    EXPECT_EQ(back.Title(), "Hi");
    EXPECT_EQ(back.Lyrics(), QString(69995, u'l'));
}

TEST(ID3v2, TagSizes) {
    cMP3ID3v2 t;
    // No frames: a 2048-byte tag, all zero after its header.
    QString path = fileWith(QByteArray(100, 'a'));
    t.setMP3File(path);
    t.Update();
    QByteArray out = readAll(path);
    EXPECT_EQ(standardTagEnd(out), 2048);
    // With no frames, the 2038 bytes after the header are all padding.
    EXPECT_EQ(out.mid(10, 2038), QByteArray(2038, '\0'));

    // A built length of exactly 2048 takes 4096.
    path = fileWith(QByteArray(100, 'a'));
    t.setMP3File(path);
    // A built length that is already a multiple of 2048 still moves up to the next block, rather
    // than filling its block with no padding left.
    t.setTitle(QString(2048 - 10 - 10 - 1 - 4, u't'));
    t.Update();
    out = readAll(path);
    EXPECT_EQ(standardTagEnd(out), 4096);
    EXPECT_EQ(out.size(), 4096 + 100);

    // An empty file is refused and stays empty.
    path = fileWith(QByteArray());
    t.setMP3File(path);
    t.setTitle("x");
    // The same error number and text are given as for cMP3ID3v1's short files.
    auto e = raised([&] { t.Update(); });
    EXPECT_EQ(e.number(), -2147217407);
    EXPECT_EQ(e.description(), path + " is not a valid MP3 file.");
    EXPECT_EQ(readAll(path), QByteArray());

    // A frame id that cannot be written fails before the file is touched; ids holding "ID3" are left out.
    path = fileWith(QByteArray(100, 'a'));
    t.setMP3File(path);
    t.AddTag("ID3X", "left out");
    t.setTitle("x");
    t.Update();
    EXPECT_EQ(readAll(path).indexOf("ID3X"), -1);
    // A two-letter id cannot be written in a 2.3 frame, so Update raises before writing, and the
    // file is compared against its bytes from before.
    t.AddTag("AB", "short");
    const QByteArray before = readAll(path);
    e = raised([&] { t.Update(); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(readAll(path), before);
}

// Both readers on one open file see what each sees alone, whether the tags lie within the first
// bytes read or beyond them; a file that did not open fails each reader with its own source.
TEST(ID3v2, BothTagsFromOneOpenFile) {
    // With 100000 audio bytes the version 1 block at the end lies far from the version 2 tag at
    // the start, and 40000 bytes of lyrics push the tag's end further in.
    for (const int audio : {1000, 100000}) {
        for (const int lyrics : {0, 40000}) {
            SCOPED_TRACE(testing::Message() << audio << " audio bytes, " << lyrics << " of lyrics");
            const QString path = fileWith(QByteArray(audio, 'a'), QStringLiteral("both.mp3"));
            cMP3ID3v1 w1;
            w1.setMP3File(path);
            w1.setTitle("One");
            w1.setGenre(17);
            w1.Update();
            cMP3ID3v2 w2;
            w2.setMP3File(path);
            w2.setTitle("Two");
            w2.setLyrics(QString(lyrics, u'l'));
            w2.Update();

            cMP3ID3v1 alone1, shared1;
            cMP3ID3v2 alone2, shared2;
            alone1.setMP3File(path);
            alone2.setMP3File(path);
            id3file::RawFile file;
            ASSERT_TRUE(file.open(path, false));
            // Both readers take the same open RawFile and read their own tags from it. Each must
            // still report the path it was given.
            shared1.setMP3File(path, file);
            shared2.setMP3File(path, file);
            EXPECT_EQ(shared1.MP3File(), path);
            EXPECT_EQ(shared2.MP3File(), path);
            EXPECT_TRUE(shared1.HasID3v1Tag());
            EXPECT_EQ(shared1.Title(), "One");
            EXPECT_EQ(shared1.Title(), alone1.Title());
            EXPECT_EQ(shared1.Genre(), alone1.Genre());
            EXPECT_TRUE(shared2.HasID3v2Tag());
            EXPECT_EQ(shared2.Title(), "Two");
            EXPECT_EQ(shared2.Lyrics().size(), lyrics);
            EXPECT_EQ(shared2.Lyrics(), alone2.Lyrics());
            EXPECT_EQ(shared2.FrameCount(), alone2.FrameCount());
        }
    }

    // Names beyond ASCII open as well.
    const QString named = fileWith(tag(3, frame(3, "TIT2", text("Named"))) + toneBytes(),
                                   QStringLiteral("Lied \u00FC \u4E2D.mp3"));
    cMP3ID3v2 byName;
    byName.setMP3File(named);
    EXPECT_EQ(byName.Title(), "Named");

    const QString missing = qvtest::scratchDir() + "/missing.mp3";
    id3file::RawFile file;
    // A RawFile that failed to open, passed to setMP3File, raises error 53 under each class's own
    // source, and the path is still recorded.
    EXPECT_FALSE(file.open(missing, false));
    cMP3ID3v1 v1;
    cMP3ID3v2 v2;
    auto e = raised([&] { v1.setMP3File(missing, file); });
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v1");
    e = raised([&] { v2.setMP3File(missing, file); });
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.source(), "quillvox.cMP3ID3v2");
    EXPECT_EQ(v2.MP3File(), missing);
}

TEST(ID3v2, OlderTagsAreRewrittenWithoutTouchingTheAudio) {
    const QByteArray audio = toneBytes();
    // Frames of kinds the properties do not cover, a 2.2 frame outside any table, and a
    // picture all survive a save; 2.2 and 2.4 come back as 2.3 frames.
    const QByteArray binary("\x00\x01\x02\xFF\x00", 5);
    struct Case {
        const char* name;
        QByteArray tag;
        QByteArray keptId;
        QByteArray keptBody;
    };
    // The 2.2 PIC body is an encoding byte, the three-letter format "PNG", a picture type byte, an
    // empty description and the data. As APIC it becomes a MIME type "image/png" ended by a NUL,
    // then the same type, description and data.
    const Case cases[] = {
        {"2.2", tag(2, frame(2, "TT2", text("Old")) + frame(2, "XYZ", "junk") + frame(2, "PIC", QByteArray("\0PNG\x03\0", 6) + binary)),
         "APIC", QByteArray("\0image/png\0\x03\0", 13) + binary},
        {"2.3 plain size", tag(3, frame(3, "TIT2", text("Old")) + frame(3, "PRIV", binary), 2009, true), "PRIV", binary},
        {"2.4", tag(4, frame(4, "TIT2", text("Old")) + frame(4, "PRIV", binary) + frame(4, "TDRC", text("1999-05-01")), 50),
         "PRIV", binary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fileWith(c.tag + audio);
        cMP3ID3v2 t;
        t.setMP3File(path);
        EXPECT_EQ(t.Title(), "Old");
        t.setTitle("New title that is a good deal longer than the old one, to make the tag grow");
        t.Update();
        const QByteArray out = readAll(path);
        const qsizetype end = standardTagEnd(out);
        // Whatever the input version, the rewritten header carries version 3, revision 0.
        EXPECT_EQ(out.mid(3, 2), QByteArray("\x03\x00", 2));
        EXPECT_EQ(out.mid(end), audio);
        const qsizetype at = out.indexOf(c.keptId);
        ASSERT_GT(at, 0);
        // In a 2.3 frame the body begins 10 bytes after the id: 4 id bytes, 4 size bytes and 2
        // flag bytes.
        EXPECT_EQ(out.mid(at + 10, c.keptBody.size()), c.keptBody);
        cMP3ID3v2 back;
        back.setMP3File(path);
        EXPECT_EQ(back.Title(), t.Title());
        if (QByteArray(c.name) == "2.4") {
            // The 2.4 TDRC value "1999-05-01" reads back as the year "1999" once the tag has been
            // rewritten as 2.3.
            EXPECT_EQ(back.Year(), "1999");
        }
    }
}

TEST(ID3v2, UnsynchronisedAndExtendedTags) {
    cMP3ID3v2 t;
    t.setMP3File(QStringLiteral(QV_FIXTURES_DIR "/id3/corpus/unsync23.mp3"));
    // The expected titles pin what the reader makes of these two fixtures: a 0xFF character in
    // one, and U+FFFD in the other.
    EXPECT_EQ(t.Title(), QString("Un") + QChar(0xFF) + "sync");
    t.setMP3File(QStringLiteral(QV_FIXTURES_DIR "/id3/corpus/dli24.mp3"));
    EXPECT_EQ(t.Title(), QString("Hi") + QChar(0xFFFD) + "there");
}

TEST(ID3v2, ReplacingTheFileKeepsItsLinkAndMode) {
    const QString real = fileWith(toneBytes(), "real.mp3");
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = qvtest::scratchDir() + "/link.mp3";
    ASSERT_TRUE(QFile::link(real, link));
    cMP3ID3v2 t;
    t.setMP3File(link);
    t.setTitle("Through a link");
    t.Update();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QFile::Permissions modeBits(0x7777 & ~0x0700);  // owner, group and others; not the user's view
    EXPECT_EQ(QFile::permissions(real) & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    cMP3ID3v2 back;
    back.setMP3File(real);
    EXPECT_EQ(back.Title(), "Through a link");
    // The two entries are the real file and the link, so the save left no temporary file behind.
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files).size(), 2);
}

// The new file is written beside the old one under a name cut to fit the folder: a file whose
// name is as long as the folder takes saves as any other.
TEST(ID3v2, NamesAsLongAsTheFolderTakesSave) {
    // The names are 250 and 255 characters long.
    for (const QString& name : {QString(246, u't') + QStringLiteral(".mp3"), QString(251, u'l') + QStringLiteral(".mp3")}) {
        const QByteArray audio = toneBytes();
        const QString path = fileWith(audio, name);
        cMP3ID3v2 t;
        t.setMP3File(path);
        t.setTitle("Long name");
        t.Update();
        cMP3ID3v2 back;
        back.setMP3File(path);
        EXPECT_EQ(back.Title(), "Long name");
        EXPECT_TRUE(readAll(path).endsWith(audio));
        // QDir::Hidden is included so that a leftover temporary file whose name starts with a dot
        // would also show up.
        EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // Removing the file leaves the folder with only the next name for the following pass's
        // check.
        QFile::remove(path);
    }
}

TEST(ID3v2, AFailedSaveLeavesTheFileAsItWas) {
    const QByteArray original = toneBytes();
    const QString path = fileWith(original);
    cMP3ID3v2 v2;
    v2.setMP3File(path);
    v2.setTitle("Too big to fit");
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    v1.setTitle("Too big to fit");
    {
        // Writes are capped at 64 bytes past the original size while this scope lasts. The version
        // 2 save needs at least 2048 more bytes and the version 1 save 128 more, so both must
        // fail.
        qvtest::FileSizeLimit limit(qsizetype(original.size()) + 64);
        const auto e2 = raised([&] { v2.Update(); });
        EXPECT_EQ(e2.source(), "quillvox.cMP3ID3v2");
        EXPECT_FALSE(e2.description().isEmpty());
        const auto e1 = raised([&] { v1.Update(); });
        EXPECT_EQ(e1.source(), "quillvox.cMP3ID3v1");
    }
    // Once the limit is gone, the file still has its original bytes and no partial copy is left
    // beside it.
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files), QStringList{"t.mp3"});
}
