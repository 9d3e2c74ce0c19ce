// Files saved whole or not at all: beside the target, under any name the folder takes, with the
// mode a new or replaced file should have.
#include "platform/files/SafeSave.h"

#include "tests/common/FailingCloseMount.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries() {
    return QDir(qvtest::scratchDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Names as long as a folder takes (255 bytes), in one-byte and in two-byte characters, and
// one a little shorter.
TEST(SafeSave, AnyNameTheFolderTakesIsSaved) {
    for (const QString& name : {QString(250, u'n'), QString(251, u'x') + QStringLiteral(".wav"),
                                QString(125, QChar(0xE9)) + QStringLiteral("a.mp3")}) {
        const QString path = qvtest::scratchDir() + u'/' + name;
        ASSERT_TRUE(platform::replaceFile(path, "first")) << name.size();
        QString why;
        ASSERT_TRUE(platform::replaceFile(path, "second", &why)) << why.toStdString();
        EXPECT_EQ(qvtest::readFile(path), "second");
        EXPECT_EQ(entries(), QStringList{name});
        QFile::remove(path);
    }
}

// A new file gets 0666 under the umask; a replaced one keeps its mode, also through a link,
// which stays a link. While it is written, a file that replaces another is the owner's alone.
TEST(SafeSave, ModesAndLinks) {
    const mode_t old = ::umask(027);
    const QString fresh = qvtest::scratchDir() + QStringLiteral("/fresh");
    ASSERT_TRUE(platform::replaceFile(fresh, "x"));
    EXPECT_EQ(modeOf(fresh), 0640u);

    const QString kept = qvtest::scratchDir() + QStringLiteral("/kept");
    ASSERT_TRUE(qvtest::writeFile(kept, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0604), 0);
    const QString link = qvtest::scratchDir() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(kept, link));
    platform::SafeSave save;
    ASSERT_TRUE(save.open(link)) << save.errorString().toStdString();
    EXPECT_EQ(save.target(), QFileInfo(kept).canonicalFilePath());
    EXPECT_EQ(modeOf(save.temporaryPath()), 0600u);
    ASSERT_EQ(save.file().write("new"), 3);
    ASSERT_TRUE(save.commit()) << save.errorString().toStdString();
    ::umask(old);
    EXPECT_EQ(modeOf(kept), 0604u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(qvtest::readFile(link), "new");
    EXPECT_EQ(entries(), (QStringList{"fresh", "kept", "link"}));
}

// A library that opens the temporary file by its name writes into what commit() puts in place;
// an abort, a failure on the way or a save that is dropped leaves the target as it was.
TEST(SafeSave, OnlyACompleteFileTakesThePlace) {
    const QString path = qvtest::scratchDir() + QStringLiteral("/target.bin");
    ASSERT_TRUE(qvtest::writeFile(path, "original"));
    {
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        std::FILE* f = std::fopen(QFile::encodeName(save.temporaryPath()).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("by name", f);
        std::fclose(f);
        EXPECT_EQ(qvtest::readFile(path), "original");
        ASSERT_TRUE(save.commit());
    }
    EXPECT_EQ(qvtest::readFile(path), "by name");
    {
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        save.file().write("half");
        save.abort();
    }
    {
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        save.file().write("dropped");
    }
    {
        qvtest::FileSizeLimit limit(1000);
        QString why;
        EXPECT_FALSE(platform::replaceFile(path, QByteArray(5000, 'z'), &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(qvtest::readFile(path), "by name");
    EXPECT_EQ(entries(), QStringList{"target.bin"});
}

// What is not a regular file is never replaced: a folder, a pipe; nor is a file in a folder
// that does not exist created.
TEST(SafeSave, RefusesWhatItMustNotReplace) {
    const QString dir = qvtest::scratchDir();
    const QString pipe = dir + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("folder")));
    struct Case {
        QString path;
        int err;
    };
    for (const Case& c : {Case{pipe, EINVAL}, Case{dir + QStringLiteral("/folder"), EISDIR},
                          Case{dir + QStringLiteral("/missing/file"), ENOENT}, Case{QString(), ENOENT}}) {
        platform::SafeSave save;
        EXPECT_FALSE(save.open(c.path)) << c.path.toStdString();
        EXPECT_EQ(save.errorCode(), c.err) << c.path.toStdString();
        EXPECT_FALSE(save.errorString().isEmpty());
        EXPECT_FALSE(save.commit());
    }
    EXPECT_EQ(entries(), (QStringList{"folder", "pipe"}));
}

// A disk that fills up part way through a write gives the system's reason, whether the write
// or the commit meets it.
TEST(SafeSave, AFullDiskSaysSo) {
    const QString disk = qvtest::scratchDir() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    qvtest::TmpfsMount mount(disk, "64k");
    if (!mount.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString path = disk + QStringLiteral("/kept.flst");
    ASSERT_TRUE(qvtest::writeFile(path, "old"));
    // Two pages of room are left.
    ASSERT_TRUE(qvtest::writeFile(disk + QStringLiteral("/hog"), QByteArray(13 * 4096, 'h')));
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

    QString why;
    EXPECT_FALSE(platform::replaceFile(path, QByteArray(200000, 'a'), &why));
    EXPECT_EQ(why, noSpace);
    {
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        EXPECT_NE(save.file().write(QByteArray(200000, 'b')), 200000);
        EXPECT_EQ(save.file().errorString(), noSpace);
    }
    {
        // Kept in the file's buffer until the commit.
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        save.file().write("small");
        save.file().write(QByteArray(12000, 'c'));
        EXPECT_FALSE(save.commit());
        EXPECT_EQ(save.errorCode(), ENOSPC);
        EXPECT_EQ(save.errorString(), noSpace);
    }
    EXPECT_EQ(qvtest::readFile(path), "old");
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{"hog", "kept.flst"}));
}

// A file system that refuses a file only when it is closed (one that sends it elsewhere then):
// the save fails with the system's reason, whether it was written as a QFile or through its
// descriptor, the old file keeps its bytes and no temporary file stays. Once the file system
// takes files again, saves on it succeed.
TEST(SafeSave, AFileRefusedAtCloseKeepsTheOldOne) {
    qvtest::FailingCloseMount disk(qvtest::scratchDir());
    if (!disk.unavailable().isEmpty()) GTEST_SKIP() << disk.unavailable().toStdString();
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString path = disk.path() + QStringLiteral("/kept.flst");
    ASSERT_TRUE(platform::replaceFile(path, "old"));
    const auto files = [&] { return QDir(disk.path()).entryList(QDir::Files | QDir::Hidden); };
    const QString ioError = QString::fromLocal8Bit(std::strerror(EIO));

    ASSERT_TRUE(disk.failAtClose(true));
    QString why;
    EXPECT_FALSE(platform::replaceFile(path, "new", &why));
    EXPECT_EQ(why, ioError);
    {
        platform::SafeSave save;
        ASSERT_TRUE(save.open(path));
        ASSERT_EQ(::write(save.handle(), "new", 3), 3);
        EXPECT_FALSE(save.commit());
        EXPECT_EQ(save.errorCode(), EIO);
        EXPECT_EQ(save.errorString(), ioError);
    }
    EXPECT_EQ(qvtest::readFile(path), "old");
    EXPECT_EQ(files(), QStringList{"kept.flst"});

    ASSERT_TRUE(disk.failAtClose(false));
    ASSERT_TRUE(platform::replaceFile(path, "new", &why)) << why.toStdString();
    EXPECT_EQ(qvtest::readFile(path), "new");
    EXPECT_EQ(files(), QStringList{"kept.flst"});
}

// A save that was killed leaves its temporary file: the next save of that file removes it, and
// nothing else: not what only looks like one, not another file's, not one a save still writes.
TEST(SafeSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const QString dir = qvtest::scratchDir();
    const QString name = QStringLiteral("[01] song*.mp3");
    const QString path = dir + u'/' + name;
    ASSERT_TRUE(qvtest::writeFile(path, "old"));
    const QStringList stale{u'.' + name + QStringLiteral(".0badf00d.part"), u'.' + name + QStringLiteral(".00000000.part")};
    const QStringList kept{u'.' + name + QStringLiteral(".0BADF00D.part"),   u'.' + name + QStringLiteral(".0badf00.part"),
                           u'.' + name + QStringLiteral(".0badf00dd.part"),  u'.' + name + QStringLiteral(".0badf00d.part~"),
                           name + QStringLiteral(".0badf00d.part"),          QStringLiteral(".[01] song.mp3.0badf00d.part"),
                           QStringLiteral(".[01] song*.mp.0badf00d.part"),   QStringLiteral(".other.mp3.12345678.part")};
    for (const QString& file : stale + kept) ASSERT_TRUE(qvtest::writeFile(dir + u'/' + file, QByteArray(4096, 'x')));
    const QString folderAlike = u'.' + name + QStringLiteral(".12345678.part");
    ASSERT_TRUE(QDir(dir).mkdir(folderAlike));
    const QString linkAlike = u'.' + name + QStringLiteral(".87654321.part");
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/.other.mp3.12345678.part"), dir + u'/' + linkAlike));

    platform::SafeSave running;
    ASSERT_TRUE(running.open(path));
    const QString runningTemp = QFileInfo(running.temporaryPath()).fileName();
    ASSERT_TRUE(platform::replaceFile(path, "new"));
    EXPECT_EQ(qvtest::readFile(path), "new");

    QStringList expected = kept;
    expected << name << folderAlike << linkAlike << runningTemp;
    expected.sort();
    QStringList now = entries();
    now.sort();
    EXPECT_EQ(now, expected);
    ASSERT_TRUE(running.file().write("last") == 4 && running.commit());
    EXPECT_EQ(qvtest::readFile(path), "last");
}

}  // namespace
