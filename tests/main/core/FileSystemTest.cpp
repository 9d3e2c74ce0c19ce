/*
 * Runs mdlFileSystem, mdlFileTime and mdlRunOnStart against real files in a scratch folder.
 * DeleteFile takes a name literally, while FileExists matches wildcards but counts only visible
 * regular files. GetFileTimes returns dates as doubles, in UTC or in local time depending on its
 * last argument. The run-on-start switch is written to, and read back from, the autostart entry
 * that the platform layer names.
 */
#include "main/core/EditionProfile.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFileTime.h"
#include "main/core/mdlRunOnStart.h"
#include "platform/system/Autostart.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

TEST(FileSystem, DeleteTakesTheNameLiterally) {
    const QString d = qvtest::scratchDir();
    for (const char* n : {"a*", "ab", "a?", "a[b]", "ro"}) ASSERT_TRUE(qvtest::writeFile(d + u'/' + QLatin1String(n), "x"));
    // A file readable only by its owner: DeleteFile is expected to refuse it, even though the
    // folder itself is writable.
    QFile::setPermissions(d + QStringLiteral("/ro"), QFile::ReadOwner);
    // "a*" is deleted as that one name; ab and a? survive, as the listing shows.
    EXPECT_TRUE(mdlFileSystem::DeleteFile(d + QStringLiteral("/a*")));
    EXPECT_EQ(QDir(d).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("a?"), QStringLiteral("a[b]"), QStringLiteral("ab"), QStringLiteral("ro")}));
    EXPECT_TRUE(mdlFileSystem::DeleteFile(d + QStringLiteral("/a[b]")));
    // a* is already gone, so a second delete fails instead of matching other names.
    EXPECT_FALSE(mdlFileSystem::DeleteFile(d + QStringLiteral("/a*")));
    EXPECT_FALSE(mdlFileSystem::DeleteFile(d + QStringLiteral("/ro")));
    // A folder is not deleted as if it were a file.
    EXPECT_FALSE(mdlFileSystem::DeleteFile(d));
    EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("/ab")));
}

TEST(FileSystem, FileExists) {
    const QString d = qvtest::scratchDir();
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/song.mp3"), "x"));
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/.hidden"), "x"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("/fifo")).constData(), 0644), 0);
    QDir().mkpath(d + QStringLiteral("/folder"));
    EXPECT_TRUE(mdlFileSystem::FileExists(d + QStringLiteral("/song.mp3")));
    // Here the wildcard matches song.mp3, unlike DeleteFile, which takes names literally.
    EXPECT_TRUE(mdlFileSystem::FileExists(d + QStringLiteral("/*.mp3")));
    EXPECT_FALSE(mdlFileSystem::FileExists(d + QStringLiteral("/*.wav")));
    // A dot-named file, a pipe, a folder, a missing name and a wildcard that matches only a hidden
    // file all count as absent.
    for (const char* n : {"/.hidden", "/fifo", "/folder", "/missing", "/.hid*"})
        EXPECT_FALSE(mdlFileSystem::FileExists(d + QLatin1String(n))) << n;
}

TEST(FileSystem, FileTimes) {
    const QString f = qvtest::scratchDir() + QStringLiteral("/f");
    ASSERT_TRUE(qvtest::writeFile(f, "x"));
    const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    double c = -1, a = -1, w = -1;
    // GetFileTimes returns false on success; with 0 as the last argument the write time comes back
    // as stored, in UTC.
    EXPECT_FALSE(mdlFileTime::GetFileTimes(f, c, a, w, 0));
    EXPECT_EQ(mdlFileTime::DateToDateTime(w), written);
    // With -1 the time is converted to local time and then read back labelled as UTC, so it is off
    // by the machine's offset.
    EXPECT_FALSE(mdlFileTime::GetFileTimes(f, c, a, w, -1));
    EXPECT_EQ(mdlFileTime::DateToDateTime(w), QDateTime(written.toLocalTime().date(), written.toLocalTime().time(), Qt::UTC));
    // Only the fact that a real creation date came back is checked, not its exact value.
    EXPECT_GT(mdlFileTime::GetFileCreated(f), 40000.0);

    double keep = 12.5;
    // A missing file returns true and leaves all three outputs unchanged.
    EXPECT_TRUE(mdlFileTime::GetFileTimes(f + QStringLiteral("x"), keep, keep, keep, 0));
    EXPECT_EQ(keep, 12.5);
    EXPECT_EQ(mdlFileTime::GetFileCreated(f + QStringLiteral("x")), 0.0);
}

TEST(RunOnStart, SwitchedOnAndOffThroughTheAutostartEntry) {
    mdlModes::LoadEditionProfile();
    const QString entry = platform::system::autostartFile(QStringLiteral("Quillvox"));
    EXPECT_FALSE(mdlRunOnStart::IsRunOnStart());
    const QString exe = QCoreApplication::applicationFilePath();
    // The start command quotes the program path and adds the -st switch, while the entry's Exec
    // line below writes the path unquoted.
    EXPECT_EQ(mdlRunOnStart::StartCommand(), u'"' + exe + QStringLiteral("\" -st"));

    mdlRunOnStart::SetRunOnStart(-1);
    EXPECT_TRUE(mdlRunOnStart::IsRunOnStart());
    const QByteArray text = qvtest::readFile(entry);
    EXPECT_TRUE(text.contains("\nExec=" + exe.toUtf8() + " -st\n")) << text.toStdString();

    // The program moved: the entry no longer starts it.
    QByteArray moved = text;
    moved.replace(exe.toUtf8(), exe.toUtf8() + "-old");
    ASSERT_TRUE(qvtest::writeFile(entry, moved));
    EXPECT_FALSE(mdlRunOnStart::IsRunOnStart());

    mdlRunOnStart::SetRunOnStart(1);  // only True (-1) switches it on
    EXPECT_FALSE(QFile::exists(entry));
    // 0 switches it off, and the entry no longer counts as set.
    mdlRunOnStart::SetRunOnStart(0);
    EXPECT_FALSE(mdlRunOnStart::IsRunOnStart());
}
