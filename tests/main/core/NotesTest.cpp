// The notes window's file: what a load and an unload leave in "Notes".
#include "main/core/NotesWindow.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"
#include "tests/common/RecordingMainWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::ui;

namespace {

// Raw bytes rather than text, so exact line ends can be compared.
QByteArray notesBytes() { return qvtest::readFile(NotesWindow::NotesFile()); }

// Opens, sets the text, closes; returns what the next opening shows.
QString roundTrip(NotesPanel& panel, const QString& text) {
    NotesWindow w(panel);
    w.Load();
    w.Text1.setText(text);
    EXPECT_TRUE(w.Unload());
    // A fresh window reads the file from disk, so the result reflects what Unload wrote and not
    // state kept in w.
    NotesWindow again(panel);
    again.Load();
    return again.Text1.Text();
}

class Notes : public testing::Test {
protected:
    // Each test gets its own recorder as the panel the window reports to, and it logs every panel
    // request.
    qvtest::RecordingMainWindow main;
};

}  // namespace

// Loading with no file creates an empty one. Unloading the empty text then writes a single CRLF
// and sends main.notes to the Notes panel once.
TEST_F(Notes, FirstUseCreatesAnEmptyFileAndClosingWritesOneLineEnd) {
    main.notes = QStringLiteral("No notes");
    NotesWindow w(main);
    w.Load();
    EXPECT_TRUE(QFileInfo::exists(NotesWindow::NotesFile()));
    EXPECT_EQ(notesBytes(), QByteArray());
    EXPECT_EQ(w.Text1.Text(), QString());
    EXPECT_TRUE(w.Unload());
    EXPECT_EQ(notesBytes(), QByteArray("\r\n"));
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("SetPanelText:Notes|No notes")}));
}

TEST_F(Notes, TextSurvivesRoundTripsWithAndWithoutAFinalLineBreak) {
    // Each expected file is the text plus one appended CRLF, so "Buy milk\r\n" is stored as "Buy
    // milk\r\n\r\n". Loading drops exactly that one appended CRLF, and the text comes back
    // unchanged. The accented case pins the byte encoding of the file.
    const struct {
        QString text;
        QByteArray file;
    } cases[] = {
        {QStringLiteral("Buy milk"), "Buy milk\r\n"},
        {QStringLiteral("Buy milk\r\n"), "Buy milk\r\n\r\n"},
        {QStringLiteral("one\r\n\r\nthree\r\n\r\n"), "one\r\n\r\nthree\r\n\r\n\r\n"},
        {QStringLiteral("caf\u00e9"), "caf\xc3\xa9\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundTrip(main, c.text), c.text);
        EXPECT_EQ(notesBytes(), c.file);
        // And once more, unchanged.
        EXPECT_EQ(roundTrip(main, c.text), c.text);
        // The second pass shows the bytes are stable, with no extra line end added per round trip.
        EXPECT_EQ(notesBytes(), c.file);
    }
}

TEST_F(Notes, OneLineEndAloneOpensEmpty) {
    ASSERT_TRUE(qvtest::writeFile(NotesWindow::NotesFile(), "\r\n"));
    NotesWindow w(main);
    w.Load();
    // A lone CRLF is how an empty text is saved, so it loads as empty rather than as one blank
    // line.
    EXPECT_EQ(w.Text1.Text(), QString());
    // Lines ended by a CR alone or an LF alone read as lines too.
    ASSERT_TRUE(qvtest::writeFile(NotesWindow::NotesFile(), "a\rb\nc"));
    w.Load();
    // Each CR, LF or CRLF ends a line and the lines are rejoined with CRLF. The unterminated last
    // line "c" gets no line end.
    EXPECT_EQ(w.Text1.Text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(Notes, AFailedLoadLeavesTheFileAlone) {
    const QByteArray old("Do not lose me\r\n");
    const QString path = NotesWindow::NotesFile();
    ASSERT_TRUE(qvtest::writeFile(path, old));
    // A file this user may write but not read.
    const passwd* nobody = ::getpwnam("nobody");
    // Permission bits do not stop root from reading, so when run as root the home folder and file
    // are handed to the nobody user and the effective uid is switched to it.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(QFile::encodeName(qvtest::homeDir()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // Mode 0200 leaves only the owner's write bit, so the file exists but cannot be opened for
    // reading.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    if (asRoot) {
        // The test's own folders are the superuser's: let the user reach the program folder.
        const QString root = QFileInfo(qvtest::homeDir()).path();
        // Mode 0711 lets other users pass through the parent folder to reach the file.
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0711), 0);
        ASSERT_EQ(::seteuid(nobody->pw_uid), 0);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    // Confirms the setup really blocks reading before the window is tried.
    ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly));
    ScriptedMsgBox boxes;
    NotesWindow w(main);
    w.Load();
    EXPECT_EQ(w.Text1.Text(), QString());
    // The result is not checked here. What matters is that after a failed Load the old bytes
    // remain and no message box appears.
    w.Unload();
    if (asRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    EXPECT_EQ(notesBytes(), old);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(Notes, AFailedWriteIsSaidAndLeavesTheOldFile) {
    const QByteArray old("short\r\n");
    ASSERT_TRUE(qvtest::writeFile(NotesWindow::NotesFile(), old));
    NotesWindow w(main);
    w.Load();
    w.Text1.setText(QString(4096, u'x'));
    ScriptedMsgBox boxes;
    {
        // Under this 1024 size limit the 4096-character text cannot be written, and Unload reports
        // false.
        qvtest::FileSizeLimit limit(1024);
        EXPECT_FALSE(w.Unload());
    }
    EXPECT_EQ(notesBytes(), old);
    // Exactly one box reports the failure, and its prompt begins by saying where the notes were to
    // be saved.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.requests()[0].prompt.startsWith(QStringLiteral("The notes could not be saved in ")));
    // The panel is refreshed all the same.
    EXPECT_EQ(main.calls.size(), 1);
}
