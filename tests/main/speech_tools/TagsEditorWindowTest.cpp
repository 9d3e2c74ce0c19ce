// The MP3 Tags Editor through its widgets: versions and tabs, what is read and written, the
// genre list, errors, and that Apply never writes a file other than the one it shows. What the
// window writes is read back by eyeD3 and mutagen.
#include "controls/gui/widgets/cTabControl.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"
#include "main/speech_tools/widgets/frmMP3TagsEditor.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/main/speech_tools/ID3TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <functional>
#include <random>

using namespace platform::ui;
using namespace id3test;

namespace {

// A tone with a version 1 and a version 2 tag of different values.
QString taggedTone(const QString& name, const QString& v2Title = QStringLiteral("Second Title")) {
    const QString path = copyTone(name);
    cMP3ID3v2 v2;
    v2.setMP3File(path);
    v2.setTitle(v2Title);
    v2.setArtist(QStringLiteral("Second Artist"));
    v2.setTrack(QStringLiteral("5"));
    v2.setOriginalArtist(QStringLiteral("Original"));
    v2.setLyrics(QStringLiteral("La la"));
    v2.setGenre(17);
    v2.setOtherGenreName(QStringLiteral("Rock"));
    v2.Update();
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    v1.setTitle(QStringLiteral("First Title"));
    v1.setArtist(QStringLiteral("First Artist"));
    v1.setAlbum(QStringLiteral("First Album"));
    v1.setYear(QStringLiteral("1999"));
    v1.setTrack(7);
    v1.setGenre(8);
    v1.Update();
    return path;
}

QStringList tabTexts(frmMP3TagsEditor* f) {
    QStringList out;
    for (int i = 0; i < f->cTabControl1()->tabBar()->count(); ++i) out << f->cTabControl1()->tabBar()->tabText(i);
    return out;
}

class TagsEditor : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile();
        form = g_frmMP3TagsEditor.Load();
        ASSERT_TRUE(qvtest::showExposed(form));
    }
    void TearDown() override { FormRegistry::UnloadAll(); }

    template <class W = QWidget>
    W* control(const char* name) {
        auto* w = qvtest::findControl<W>(form, QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void chooseVersion(int index) {
        auto* box = control<QComboBox>("cboID3");
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void chooseFile(const QString& path) {
        dialogs.choose(path);
        ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("...")));
    }
    void type(const char* box, const QString& text) { ASSERT_TRUE(qvtest::typeInto(control(box), text)); }
    // Replaces a box's text the way an input method hands text over, which also carries the
    // characters that no key makes.
    void typeComposed(const char* box, const QString& text) {
        QWidget* w = control(box);
        ASSERT_TRUE(qvtest::typeInto(w, QString()));
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(w, &commit);
    }
    QString text(const char* box) {
        QWidget* w = control(box);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return QStringLiteral("<none>");
    }
    QStringList prompts() const {
        QStringList out;
        for (const MsgBoxRequest& r : boxes.requests()) out << r.prompt;
        return out;
    }

    ScriptedFileDialogs dialogs;
    ScriptedMsgBox boxes;
    frmMP3TagsEditor* form = nullptr;
};

}  // namespace

TEST_F(TagsEditor, OpensOnBothVersionsWithTheGenreListAndApplyDisabled) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("MP3 Tags Editor"));
    EXPECT_EQ(text("cboID3"), QStringLiteral("ID3 v1+v2"));
    EXPECT_EQ(tabTexts(form), (QStringList{"General", "Advanced", "Lyrics"}));
    EXPECT_TRUE(control("froGeneral")->isVisible());
    EXPECT_FALSE(control("froAdvanced")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdApply")->isEnabled());

    // The empty entry, then the 147 named codes 0 to 147 without 123.
    auto* genres = control<QComboBox>("cboGenre");
    ASSERT_EQ(genres->count(), 148);
    EXPECT_EQ(genres->itemText(0), QString());
    EXPECT_EQ(genres->itemText(1), QStringLiteral("Blues"));
    EXPECT_EQ(genres->itemText(2), QStringLiteral("Classic Rock"));
    EXPECT_EQ(genres->itemText(147), QStringLiteral("Synth Pop"));
    MP3TagsEditorWindow& l = form->logic();
    EXPECT_EQ(l.GenreCode(0), 255);
    EXPECT_EQ(l.GenreCode(123), 122);
    EXPECT_EQ(l.GenreCode(124), 124);
    EXPECT_EQ(l.GenreCode(147), 147);

    // A tab click shows its page.
    form->cTabControl1()->tabBar()->setCurrentIndex(2);
    EXPECT_TRUE(control("froLyric")->isVisible());
    EXPECT_FALSE(control("froGeneral")->isVisible());
}

struct VersionCase {
    const char* name;
    int version;
    QStringList tabs;
    bool writesV1, writesV2;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class TagsEditorVersions : public TagsEditor, public testing::WithParamInterface<VersionCase> {};

// The tabs of each version, the boxes read, and the tags written; version 1 keeps its track.
TEST_P(TagsEditorVersions, TabsReadAndWritten) {
    const VersionCase& c = GetParam();
    const QString path = taggedTone(QStringLiteral("versions.mp3"));
    chooseVersion(c.version);
    EXPECT_EQ(tabTexts(form), c.tabs);
    chooseFile(path);
    EXPECT_EQ(text("sSourceFile"), path);
    EXPECT_TRUE(control<QPushButton>("cmdApply")->isEnabled());

    // Version 2 values replace version 1's where they are not empty.
    EXPECT_EQ(text("txtTitle"), c.version == 0 ? QStringLiteral("First Title") : QStringLiteral("Second Title"));
    EXPECT_EQ(text("txtAlbum"), c.version == 1 ? QString() : QStringLiteral("First Album"));
    EXPECT_EQ(text("txtTrackNum"), c.version == 0 ? QString() : QStringLiteral("5"));
    EXPECT_EQ(text("txtOriginalArtist"), c.version == 0 ? QString() : QStringLiteral("Original"));
    EXPECT_EQ(text("txtLyric"), c.version == 0 ? QString() : QStringLiteral("La la"));
    EXPECT_EQ(text("cboGenre"), c.version == 0 ? QStringLiteral("Jazz") : QStringLiteral("Rock"));

    type("txtTitle", QStringLiteral("New Title"));
    type("txtTrackNum", QStringLiteral("9"));
    type("txtYear", QStringLiteral("2024"));
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Done."));
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation);
    EXPECT_EQ(boxes.requests()[0].title, g_sAppName + u' ' + g_sAppVersion);

    const QJsonObject v1 = eyeD3Read(path, QStringLiteral("v1"));
    const QJsonObject v2 = eyeD3Read(path, QStringLiteral("v2"));
    EXPECT_EQ(v1["title"].toString(), c.writesV1 ? "New Title" : "First Title");
    EXPECT_EQ(v1["year"].toString(), c.writesV1 ? "2024" : "1999");
    EXPECT_EQ(v1["track"].toInt(), 7) << "version 1 keeps the track number it was read with";
    EXPECT_EQ(v2["title"].toString(), c.writesV2 ? "New Title" : "Second Title");
    EXPECT_EQ(v2["track"].toInt(), c.writesV2 ? 9 : 5);
    EXPECT_EQ(v2["version"].toString(), "2.3.0");
}

INSTANTIATE_TEST_SUITE_P(
    Versions, TagsEditorVersions,
    testing::Values(VersionCase{"V1", 0, {"General"}, true, false},
                    VersionCase{"V2", 1, {"General", "Advanced", "Lyrics"}, false, true},
                    VersionCase{"V1andV2", 2, {"General", "Advanced", "Lyrics"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagsEditor, AnEmptyVersion2TitleLeavesVersion1s) {
    chooseFile(taggedTone(QStringLiteral("empty-v2-title.mp3"), QString()));
    EXPECT_EQ(text("txtTitle"), QStringLiteral("First Title"));
    EXPECT_EQ(text("txtArtist"), QStringLiteral("Second Artist"));
}

struct GenreCase {
    const char* name;
    QString typed;
    int code;
    QString entry;
};
void PrintTo(const GenreCase& c, std::ostream* os) { *os << c.name; }

class TagsEditorGenres : public TagsEditor, public testing::WithParamInterface<GenreCase> {};

// The genre written for what the box holds, as eyeD3 and mutagen read it.
TEST_P(TagsEditorGenres, WrittenToBothVersions) {
    const GenreCase& c = GetParam();
    const QString path = taggedTone(QStringLiteral("genre.mp3"));
    chooseFile(path);
    type("cboGenre", c.typed);
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(text("cboGenre"), c.entry) << "the chosen entry goes into the box";

    // The version 1 byte, and the version 2 frame as stored: the code and the entry's name.
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(uint8_t(bytes.at(bytes.size() - 1)), c.code);
    const QJsonObject m = mutagenRead(path);
    QString tcon = QStringLiteral("<none>");
    for (const QJsonValue& f : m["frames"].toArray())
        if (f.toObject()["id"].toString() == "TCON") tcon = f.toObject()["values"].toArray().at(0).toString();
    EXPECT_EQ(tcon, u'(' + QString::number(c.code) + u')' + c.entry);
    const QJsonObject v1 = eyeD3Read(path, QStringLiteral("v1"));
    const QJsonObject v2 = eyeD3Read(path, QStringLiteral("v2"));
    if (c.code == 255) {
        EXPECT_TRUE(v1["genre"].isNull() || v1["genre"].toString() == "Unknown") << v1["genre"].toString().toStdString();
    } else {
        EXPECT_EQ(v1["genre"].toString(), c.entry);
        EXPECT_EQ(v2["genre"].toString(), c.entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Genres, TagsEditorGenres,
                         testing::Values(GenreCase{"PartOfAName", "Classic", 1, "Classic Rock"},
                                         GenreCase{"WholeNameInALaterEntry", "Rock", 17, "Rock"},
                                         GenreCase{"LetterCaseCounts", "rock", 255, ""},
                                         GenreCase{"Empty", "", 255, ""},
                                         GenreCase{"Unknown", "Zydeco", 255, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagsEditor, SwitchingTheVersionReloadsAndACancelledChoiceKeepsTheFile) {
    const QString path = taggedTone(QStringLiteral("reload.mp3"));
    chooseFile(path);
    type("txtTitle", QStringLiteral("Not applied"));
    chooseVersion(0);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("First Title"));
    EXPECT_EQ(text("txtTrackNum"), QString());
    chooseVersion(2);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Second Title"));

    dialogs.cancel();
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("...")));
    EXPECT_EQ(text("sSourceFile"), path);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Second Title"));
    EXPECT_TRUE(control<QPushButton>("cmdApply")->isEnabled());
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Open MP3 audio file"));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("MP3 Audio Files (*.mp3)") + QChar(0) + QStringLiteral("*.mp3"));
}

TEST_F(TagsEditor, AVersion1ErrorIsShownWithoutDone) {
    // Too short to hold audio before a tag.
    const QString path = qvtest::scratchDir() + QStringLiteral("/short.mp3");
    writeAll(path, QByteArray(100, 'x'));
    const QString copy = qvtest::scratchDir() + QStringLiteral("/short-copy.mp3");
    writeAll(copy, QByteArray(100, 'x'));
    cMP3ID3v1 direct;
    direct.setMP3File(copy);
    const platform::RaisedError e = raised([&] { direct.Update(); });

    chooseVersion(0);
    chooseFile(path);
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, QString(e.description()).replace(copy, path) + u'(' + QString::number(e.number()) + u')');
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation);
    EXPECT_EQ(boxes.requests()[0].title, applicationTitle());
    EXPECT_EQ(readAll(path), QByteArray(100, 'x'));
}

namespace {

// What ffprobe reads of a file: the packets of its streams, each as its stream and digest, and
// last the tags, "format|tag:title=..." where it has a title.
QStringList probed(const QString& path) {
    const auto r = qvtest::run(QStringLiteral("ffprobe"), {"-v", "quiet", "-show_entries",
                                                           "format_tags=title:packet=stream_index,data_hash",
                                                           "-show_data_hash", "md5", "-of", "compact", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// Files as encoders and taggers make them, each named .mp3 whatever it holds. MPEG audio of every
// version, layer and bit rate mode takes a version 2 tag, also behind several tags in a row,
// before APE, Lyrics3 and version 1 tags, in zero padding or with its last frame cut short: the
// new tag is the one read, and everything after the first tag keeps its bytes. A file that holds
// no MPEG audio gets no tag of either version: it is refused as a short file is, and keeps its
// bytes, so that a wave file still opens as one.
TEST_F(TagsEditor, TagsMPEGAudioAndRefusesAFileWithout) {
    const QString dir = qvtest::scratchDir();
    const auto ok = [](const QString& program, const QStringList& args) {
        const auto r = qvtest::run(program, args);
        EXPECT_EQ(r.exitCode, 0) << program.toStdString() << ": " << r.err.toStdString();
    };
    const auto ffmpeg = [&](const QString& path, const QString& source, const QStringList& codec) {
        ok(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-f", "lavfi", "-i", source} + codec + QStringList{"-y", path});
    };
    const QString sine = QStringLiteral("sine=f=440:d=0.5");
    // 10 ms: two frames, without the frame that states their number.
    const QString wav10ms = dir + QStringLiteral("/10ms.wav");
    ok(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "1", "-b", "16", wav10ms, "synth", "0.01", "sine", "440"});
    const auto lameClip = [&](const QString& path) {
        ok(QStringLiteral("lame"), {"--quiet", "-b", "128", "-t", wav10ms, path});
    };
    const auto ffmpegClip = [&](const QString& path) {
        ffmpeg(path, QStringLiteral("sine=f=440:d=0.01"),
               {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0"});
    };
    std::mt19937 random(7);
    QByteArray noise(8192, Qt::Uninitialized);
    for (char& b : noise) b = char(random());

    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        bool mp3;
    } files[] = {
        {"mpeg1", [&](const QString& p) { ffmpeg(p, sine, {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k"}); }, true},
        {"mpeg25", [&](const QString& p) { ffmpeg(p, sine, {"-ar", "8000", "-c:a", "libmp3lame", "-b:a", "16k"}); }, true},
        {"vbr", [&](const QString& p) { ffmpeg(p, sine, {"-ar", "48000", "-c:a", "libmp3lame", "-q:a", "4"}); }, true},
        {"layer2", [&](const QString& p) { ffmpeg(p, sine, {"-ar", "48000", "-c:a", "mp2", "-f", "mp2"}); }, true},
        // A newer tag in front of one holding a picture over 1 MB.
        {"two-tags",
         [&](const QString& p) {
             ffmpeg(p, sine, {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k"});
             mutagenChange(QStringLiteral("stack"), p);
         },
         true},
        {"clip-ape", [&](const QString& p) { lameClip(p), mutagenChange(QStringLiteral("ape"), p); }, true},
        {"clip-lyrics3", [&](const QString& p) { ffmpegClip(p), mutagenChange(QStringLiteral("lyrics3"), p); }, true},
        {"clip-zeros", [&](const QString& p) { lameClip(p), writeAll(p, readAll(p) + QByteArray(1000, '\0')); }, true},
        {"clip-cut", [&](const QString& p) { ffmpegClip(p), writeAll(p, readAll(p).chopped(100)); }, true},
        {"wave",
         [&](const QString& p) {
             ok(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", "-b", "16", "-t", "wav", p, "synth", "0.5", "sine", "440"});
         },
         false},
        {"flac", [&](const QString& p) { ok(QStringLiteral("flac"), {"-s", "-f", "-o", p, wav10ms}); }, false},
        {"ogg", [&](const QString& p) { ffmpeg(p, sine, {"-c:a", "libvorbis", "-f", "ogg"}); }, false},
        {"m4a", [&](const QString& p) { ffmpeg(p, sine, {"-c:a", "aac", "-f", "ipod"}); }, false},
        {"noise", [&](const QString& p) { writeAll(p, noise); }, false},
        {"notes", [&](const QString& p) { writeAll(p, QByteArray("Buy milk, eggs and bread.\n").repeated(20)); }, false},
        {"empty", [&](const QString& p) { writeAll(p, {}); }, false},
        {"tag-only", [&](const QString& p) { writeAll(p, {}), mutagenWrite(p); }, false},
    };
    for (const auto& f : files) {
        const QString path = dir + u'/' + QLatin1String(f.name) + QStringLiteral(".mp3");
        f.make(path);
        const QByteArray before = readAll(path);
        if (f.mp3) {
            SCOPED_TRACE(f.name);
            QStringList read = probed(path);
            ASSERT_FALSE(read.isEmpty());
            chooseVersion(1);
            chooseFile(path);
            type("txtTitle", QStringLiteral("Tagged"));
            const qsizetype shown = prompts().size();
            ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
            EXPECT_EQ(prompts().mid(shown), QStringList{QStringLiteral("Done.")});
            EXPECT_EQ(eyeD3Read(path)["title"].toString(), "Tagged");
            const QByteArray after = readAll(path);
            EXPECT_TRUE(after.mid(standardTagEnd(after)) == before.mid(standardTagEnd(before)))
                << "the audio, and the tags behind the first, keep their bytes";
            // ffprobe reads the same packets, a picture in a tag behind the first among them, and
            // the new title: the first tag's values come before the others'.
            read.last() = QStringLiteral("format|tag:title=Tagged");
            EXPECT_EQ(probed(path), read);
            continue;
        }
        for (int version : {0, 1, 2}) {
            SCOPED_TRACE(std::string(f.name) + " version " + std::to_string(version));
            writeAll(path, before);
            chooseVersion(version);
            chooseFile(path);
            type("txtTitle", QStringLiteral("A title"));
            const qsizetype shown = prompts().size();
            ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
            EXPECT_EQ(prompts().mid(shown), QStringList{path + QStringLiteral(" is not a valid MP3 file.(-2147217407)")});
            EXPECT_TRUE(readAll(path) == before) << "the file keeps its bytes";
        }
    }
    const auto probe = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=format_name",
                                                               "-of", "csv=p=0", dir + QStringLiteral("/wave.mp3")});
    EXPECT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    EXPECT_EQ(probe.out.trimmed(), "wav");
}

// Texts beyond Latin-1 go into the version 2 tag whole, in UTF-16, whether read from the file and
// left alone or typed; only the version 1 tag, single-byte by its format, holds them as "?".
TEST_F(TagsEditor, KeepsTextsBeyondLatin1InTheVersion2Tag) {
    const QString path = copyTone(QStringLiteral("unicode.mp3"));
    const QString title = QStringLiteral("\u00DCn\u00EFc\u00F6d\u00E9 \u6A19\u984C");  // Ünïcödé 標題
    ASSERT_TRUE(eyeD3Write(path, QStringLiteral("2.3"), {{"title", title}, {"artist", "Old"}}));
    chooseFile(path);
    EXPECT_EQ(text("txtTitle"), title);
    type("txtArtist", QStringLiteral("New Artist"));
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Done.")});
    QJsonObject v2 = eyeD3Read(path);
    EXPECT_EQ(v2["title"].toString(), title);
    EXPECT_EQ(v2["artist"].toString(), "New Artist");
    const auto encodingOf = [&](const char* id) {
        for (const QJsonValue& f : mutagenRead(path)["frames"].toArray())
            if (f.toObject()["id"].toString() == QLatin1String(id)) return f.toObject()["encoding"].toInt();
        return -2;
    };
    EXPECT_EQ(encodingOf("TIT2"), 1) << "UTF-16";
    EXPECT_EQ(encodingOf("TPE1"), 0) << "a text that fits stays single-byte";
    EXPECT_EQ(eyeD3Read(path, QStringLiteral("v1"))["title"].toString(), QStringLiteral("\u00DCn\u00EFc\u00F6d\u00E9 ??"));

    // Typed into every box that goes into a text frame, then read back by eyeD3, mutagen and the
    // window loaded anew.
    const struct {
        const char* box;
        QString typed;
        const char* frame;
    } typed[] = {
        {"txtTitle", QStringLiteral("\u2014 \u6A19\u984C \U0001F600"), "TIT2"},  // — 標題 😀
        {"txtArtist", QStringLiteral("\u0410\u0440\u0442\u0438\u0441\u0442"), "TPE1"},
        {"txtAlbum", QStringLiteral("\u00C5lbum \u2713"), "TALB"},
        {"txtDescription", QStringLiteral("\u30B3\u30E1\u30F3\u30C8"), "COMM"},
        {"txtLyric", QStringLiteral("\u6B4C\u8A5E \U0001F600"), "USLT"},
        {"txtOriginalArtist", QStringLiteral("\u039F\u03C1\u03AF\u03B3"), "TOPE"},
        {"txtCopyright", QStringLiteral("\u00A9 \u7248\u6743"), "TCOP"},
        {"txtEncodedBy", QStringLiteral("\u00CBnc \u2713"), "TENC"},
    };
    for (const auto& t : typed) typeComposed(t.box, t.typed);
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts().last(), QStringLiteral("Done."));
    v2 = eyeD3Read(path);
    EXPECT_EQ(v2["title"].toString(), typed[0].typed);
    EXPECT_EQ(v2["artist"].toString(), typed[1].typed);
    EXPECT_EQ(v2["album"].toString(), typed[2].typed);
    EXPECT_EQ(v2["comment"].toString(), typed[3].typed);
    EXPECT_EQ(v2["lyrics"].toString(), typed[4].typed);
    const QJsonObject m = mutagenRead(path);
    for (const auto& t : typed) {
        // The frame the window wrote; mutagen lists the version 1 comment as a frame after it.
        QString stored = QStringLiteral("<none>");
        for (const QJsonValue& f : m["frames"].toArray())
            if (f.toObject()["id"].toString() == QLatin1String(t.frame)) {
                stored = f.toObject()["values"].toArray().last().toString();
                break;
            }
        EXPECT_EQ(stored, t.typed) << t.frame;
    }
    EXPECT_EQ(eyeD3Read(path, QStringLiteral("v1"))["title"].toString(), QStringLiteral("? ?? ??"));

    FormRegistry::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = g_frmMP3TagsEditor.Load();
    ASSERT_TRUE(qvtest::showExposed(form));
    chooseFile(path);
    for (const auto& t : typed) EXPECT_EQ(text(t.box), t.typed) << t.box;
}

// Apply writes only into the file shown: never into the one read before a file that failed to
// load, and of several files chosen only into the first.
TEST_F(TagsEditor, ApplyNeverWritesAFileItDoesNotShow) {
    const QString a = taggedTone(QStringLiteral("a.mp3"));
    const QByteArray before = readAll(a);
    const QString aBefore = qvtest::scratchDir() + QStringLiteral("/a-before.mp3");
    writeAll(aBefore, before);
    chooseFile(a);
    const QString gone = qvtest::scratchDir() + QStringLiteral("/gone.mp3");
    chooseFile(gone);
    EXPECT_EQ(text("sSourceFile"), gone);
    EXPECT_EQ(text("txtTitle"), QString());
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("File not found(53)")});
    EXPECT_EQ(qvtest::run(QStringLiteral("cmp"), {a, aBefore}).exitCode, 0) << "the file read before keeps its bytes";
    EXPECT_FALSE(QFile::exists(gone));

    // Several files: the first is shown, read and written; the others keep their bytes.
    const QString b = taggedTone(QStringLiteral("b.mp3"));
    const QString c = taggedTone(QStringLiteral("c.mp3"));
    const QByteArray cBefore = readAll(c);
    dialogs.choose(QStringList{b, c});
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("...")));
    EXPECT_EQ(text("sSourceFile"), b);
    EXPECT_EQ(text("txtTitle"), QStringLiteral("Second Title"));
    type("txtTitle", QStringLiteral("Only B"));
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts().last(), QStringLiteral("Done."));
    EXPECT_EQ(eyeD3Read(b)["title"].toString(), "Only B");
    EXPECT_EQ(readAll(c), cBefore);
    EXPECT_EQ(readAll(a), before);
}

// A save of the file that was killed left its whole copy hidden beside it: Apply removes it,
// and only it: not another file's, nor what only looks like one.
TEST_F(TagsEditor, ApplyRemovesWhatAKilledSaveOfTheFileLeft) {
    const QString dir = qvtest::scratchDir();
    // Untagged: the new tag makes the file longer, so that it is written whole beside it.
    const QString path = copyTone(QStringLiteral("song.mp3"));
    const QString left = QStringLiteral(".song.mp3.5e1f07aa.part");
    const QStringList kept{QStringLiteral(".other.mp3.5e1f07aa.part"), QStringLiteral(".song.mp3.part"),
                           QStringLiteral("song.mp3.5e1f07aa.part"), QStringLiteral(".song.mp3.5e1f07aa.part.bak")};
    const QByteArray whole = readAll(path);
    for (const QString& name : kept + QStringList{left}) writeAll(dir + u'/' + name, whole);
    chooseFile(path);
    type("txtTitle", QStringLiteral("Saved Again"));
    ASSERT_TRUE(qvtest::clickButton(form, QStringLiteral("Apply")));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(eyeD3Read(path, QStringLiteral("v2"))["title"].toString(), "Saved Again");
    EXPECT_FALSE(QFile::exists(dir + u'/' + left));
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(dir + u'/' + name)) << name.toStdString();
}

// The command opens the window modeless over its owner; opening it again brings the same window
// forward.
TEST_F(TagsEditor, RegisteredAsAModelessTool) {
    FormRegistry::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    commands::Clear();
    QWidget owner;
    qvtest::RecordingMainWindow main;
    main.window = &owner;
    registerMP3TagsEditor(main);
    const commands::ToolWindow* tool = commands::FindTool(QStringLiteral("MP3 Tags Editor"));
    ASSERT_TRUE(tool);
    tool->open({});
    EXPECT_TRUE(g_frmMP3TagsEditor.IsLoaded());
    frmMP3TagsEditor* first = g_frmMP3TagsEditor.get();
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(first->parentWidget(), &owner);
    first->logic().txtTitle.setText(QStringLiteral("kept"));
    tool->open({});
    EXPECT_EQ(g_frmMP3TagsEditor.get(), first);
    EXPECT_EQ(first->logic().txtTitle.Text(), QStringLiteral("kept"));
    commands::Clear();
}
