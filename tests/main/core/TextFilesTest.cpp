/*
 * Tests the file helpers in mdlFunctions. The path history behind a combo box is kept as
 * CRLF-ended lines, newest first, in PathHistory under the program's home folder. ComboBoxItems
 * carries a combo's text, list and selected index, and LoadPathHistory and SavePathHistory move it
 * to and from that file. Further tests cover reading and writing plain text files, filling a list
 * from a file, and appending timestamped log lines.
 */
#include "main/core/mdlFunctions.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace mdlFunctions;

namespace {
QString historyPath() { return qvtest::homeDir() + QStringLiteral("/PathHistory"); }
// SavePathHistory takes a whole combo box, so a box holding just this text is built.
void save(const QString& text) {
    ComboBoxItems box;
    box.text = text;
    SavePathHistory(box);
}
}  // namespace

TEST(PathHistory, MissingFileIsCreatedEmpty) {
    ComboBoxItems box;
    box.text = QStringLiteral("typed");
    LoadPathHistory(box);
    EXPECT_TRUE(box.list.isEmpty());
    // Loading without a file creates it empty, leaves the list empty and selects nothing (-1).
    EXPECT_EQ(box.listIndex, -1);
    EXPECT_EQ(qvtest::readFile(historyPath()), QByteArray());
    QFile::remove(historyPath());
    save(QStringLiteral("/Out"));
    // Once the file is removed, a save creates it too, writing the entry as one CRLF-ended line.
    EXPECT_EQ(qvtest::readFile(historyPath()), QByteArray("/Out\r\n"));
}

TEST(PathHistory, NewestFirstWithoutItsOldCopy) {
    ASSERT_TRUE(qvtest::writeFile(historyPath(), "A\r\nB\r\nC\r\n"));
    save(QStringLiteral("B"));
    // Saving moves the entry to the front and removes its old copy, so A,B,C with B saved becomes
    // B,A,C.
    EXPECT_EQ(qvtest::readFile(historyPath()), QByteArray("B\r\nA\r\nC\r\n"));
    save(QStringLiteral("b"));
    // Matching is case-sensitive, so b is a new entry ahead of B.
    EXPECT_EQ(qvtest::readFile(historyPath()), QByteArray("b\r\nB\r\nA\r\nC\r\n"));
    save(QString());
    // Even an empty text is saved, as an empty first line.
    EXPECT_EQ(qvtest::readFile(historyPath()), QByteArray("\r\nb\r\nB\r\nA\r\nC\r\n"));
    ComboBoxItems box;
    LoadPathHistory(box);
    EXPECT_EQ(box.list, (QStringList{QString(), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(box.listIndex, 0);
    // After loading, the first entry is selected and becomes the box text.
    EXPECT_EQ(box.text, QString());
}

TEST(PathHistory, KeepsSixteen) {
    QByteArray sixteen;
    for (int i = 1; i <= 16; ++i) sixteen += "/d" + QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(qvtest::writeFile(historyPath(), sixteen));
    save(QStringLiteral("/new"));
    // With sixteen entries, a new one pushes the last, /d16, off the end: the file is the new
    // entry plus the first fifteen.
    EXPECT_EQ(qvtest::readFile(historyPath()), "/new\r\n" + sixteen.left(sixteen.lastIndexOf("/d16")));
    save(QStringLiteral("/d5"));
    const QByteArray after = qvtest::readFile(historyPath());
    EXPECT_EQ(after.count("\r\n"), 16);
    // Re-saving /d5 moves it to the front and drops its old place, keeping sixteen lines, so /d4
    // is now followed by /d6.
    EXPECT_TRUE(after.startsWith("/d5\r\n/new\r\n/d1\r\n/d2\r\n/d3\r\n/d4\r\n/d6\r\n"));
    // Lines that other editors end with LF or CR alone are lines too.
    ASSERT_TRUE(qvtest::writeFile(historyPath(), "x\ny\rz"));
    ComboBoxItems box;
    LoadPathHistory(box);
    EXPECT_EQ(box.list, (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    EXPECT_EQ(box.text, QStringLiteral("x"));
}

TEST(PathHistory, AFolderThatCannotBeWrittenChangesNothing) {
    // Not even the superuser can create files here.
    const QByteArray home = qgetenv("QUILLVOX_HOME");
    // QUILLVOX_HOME picks the folder the history file is kept in. The old value is restored before
    // the checks, so later tests see the usual folder.
    qputenv("QUILLVOX_HOME", "/proc/self");
    save(QStringLiteral("B"));
    ComboBoxItems box;
    box.text = QStringLiteral("kept");
    LoadPathHistory(box);
    qputenv("QUILLVOX_HOME", home);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/self/PathHistory")));
    EXPECT_TRUE(box.list.isEmpty());
    // The failed load leaves the list empty and keeps the box's own text.
    EXPECT_EQ(box.text, QStringLiteral("kept"));
}

TEST(TextFiles, ReadWriteAndFill) {
    const QString p = qvtest::scratchDir() + QStringLiteral("/t.txt");
    ASSERT_TRUE(qvtest::writeFile(p, "a\r\nb\r\n"));
    // The final line end is dropped, so "a\r\nb\r\n" reads as "a\r\nb".
    EXPECT_EQ(ReadTextFile(p), QStringLiteral("a\r\nb"));
    ASSERT_TRUE(qvtest::writeFile(p, ""));
    EXPECT_EQ(ReadTextFile(p), QString());
    ASSERT_TRUE(qvtest::writeFile(p, "\r\n"));
    // A file holding only a CRLF is returned as it is.
    EXPECT_EQ(ReadTextFile(p), QStringLiteral("\r\n"));
    EXPECT_EQ(ReadTextFile(qvtest::scratchDir() + QStringLiteral("/missing")), QString());
    ASSERT_TRUE(qvtest::writeFile(qvtest::scratchDir() + QStringLiteral("/.hidden"), "x"));
    // Both a missing file and a name starting with a dot read as empty.
    EXPECT_EQ(ReadTextFile(qvtest::scratchDir() + QStringLiteral("/.hidden")), QString());

    for (const QString& text : {QStringLiteral("one\r\ntwo  "), QStringLiteral("Grüße")}) {
        WriteTextFile(text, p);
        // Writing encodes as UTF-8 and adds one CRLF, which reading strips, so text round-trips
        // with trailing spaces intact.
        EXPECT_EQ(qvtest::readFile(p), text.toUtf8() + "\r\n");
        EXPECT_EQ(ReadTextFile(p), text);
    }
    WriteTextFile(QString(), p);
    // An empty text writes a lone CRLF, which then reads back as CRLF and not as empty.
    EXPECT_EQ(ReadTextFile(p), QStringLiteral("\r\n"));
    WriteTextFile(QStringLiteral("x"), qvtest::scratchDir() + QStringLiteral("/no/such/folder"));

    ASSERT_TRUE(qvtest::writeFile(p, "[file_name]\r\n\r\n[123]\r\n"));
    QStringList list{QStringLiteral("old")};
    FillComboFromFile(p, list);
    // The list's old contents are replaced by the file's lines, with the blank line skipped; a
    // missing file leaves the list empty.
    EXPECT_EQ(list, (QStringList{QStringLiteral("[file_name]"), QStringLiteral("[123]")}));
    FillComboFromFile(qvtest::scratchDir() + QStringLiteral("/missing"), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextFiles, LogLines) {
    QString log = QStringLiteral("10:00:00:Started.\r\n");
    AddLogLine(QStringLiteral("Aborted."), log);
    // The new line is the current time, a colon, the message and CRLF. The pattern accepts a time
    // with or without an AM/PM suffix.
    const QRegularExpression line(QStringLiteral("^10:00:00:Started\\.\r\n\\d{1,2}:\\d\\d:\\d\\d( [AP]M)?:Aborted\\.\r\n$"));
    EXPECT_TRUE(line.match(log).hasMatch()) << log.toStdString();
}
