// Discorra through its real executable: command lines, files lists, the cancel marker,
// image recorders, and the images it writes, read back by xorriso.
#include "tests/common/QvTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kDescInvalidArg = "  Returned 80070057: An argument is not valid.\n\n";
const QByteArray kDescNoRecorder = "  Returned c0aa0201: No recorder has this index.\n\n";
const QByteArray kDescFail = "  Returned 80004005: The operation failed for an unspecified reason.\n\n";
const QByteArray kDescOk = "  Returned 00000000: The operation succeeded.\n\n";
const QByteArray kDescNoFile = "  Returned 80070002: No such file or directory.\n\n";

QByteArray randomBytes(int size) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) data[i] = static_cast<char>(QRandomGenerator::global()->generate());
    return data;
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under a folder, relative to it, with its content hash ("/" for folders).
QMap<QString, QByteArray> treeOf(const QString& root) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            char target[4096];
            const ssize_t n = ::readlink(path.toUtf8().constData(), target, sizeof target);
            entries[rel] = "-> " + QByteArray(target, n < 0 ? 0 : static_cast<int>(n));
        }
        else if (info.isDir())
            entries[rel] = "/";
        else
            entries[rel] = QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
    }
    return entries;
}

// The lines of the writer's progress, in order, from a run's output.
QStringList progressLines(const QByteArray& out) {
    const QStringList lines = QString::fromUtf8(out).split('\n');
    const qsizetype start = lines.indexOf("BurnerStartBurning");
    return start < 0 ? QStringList() : lines.mid(start + 1);
}

class Discorra : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = qvtest::scratchDir() + "/app";
        m_src = qvtest::scratchDir() + "/src";
        QDir().mkpath(m_dir);
        QDir().mkpath(m_src);
        m_exe = m_dir + "/discorra";
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BINARY_DIR "/disc_burner/discorra"), m_exe));
        QFile::setPermissions(m_exe, QFile::permissions(m_exe) | QFile::ExeOwner);
        m_rec0 = qvtest::scratchDir() + "/rec0.iso";
        m_rec1 = qvtest::scratchDir() + "/rec1.iso";
        qputenv("QUILLVOX_RECORDERS", (m_rec0 + ":" + m_rec1).toUtf8());
    }

    QString list() const { return m_dir + "/fileslist.brn"; }
    QString marker() const { return m_dir + "/cancel.brn"; }
    void writeList(const QByteArray& text) { writeFile(list(), text); }
    qvtest::RunResult discorra(const QStringList& args) { return qvtest::run(m_exe, args, 60000, m_src); }

    // Extracts an image with xorriso into a fresh folder.
    QString extract(const QString& image) {
        const QString out = qvtest::scratchDir() + "/x" + QString::number(++m_extracts);
        const qvtest::RunResult r =
            qvtest::run("xorriso", {"-osirrox", "on", "-indev", image, "-extract", "/", out});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    QString xorrisoOut(const QStringList& args) { return QString::fromUtf8(qvtest::run("xorriso", args).out); }

    QString m_dir, m_src, m_exe, m_rec0, m_rec1;
    int m_extracts = 0;
};

// The table of command lines the parser refuses or takes, with the exit codes of the runs.
TEST_F(Discorra, CommandLinesGiveTheirLinesAndExitCodes) {
    const QByteArray needDrive =
        "Need a second argument after drive, which is the one-based index to the\n"
        "writer to use in decimal format.  Toget a list of available drives andtheir indexes, use \"-list\" option\n";
    struct Row {
        QStringList args;
        QByteArray out;
        int exitCode;
    };
    const QList<Row> rows = {
        {{}, "DLL ERROR\n", 87},
        {{"x"}, "DLL ERROR\n", 87},
        {{"-BurnDisc"}, "Error: Write requires directory\nDLL ERROR\n", 87},
        {{"-BurnImage", "-fsiso"}, "Error: Image requires filename\nDLL ERROR\n", 87},
        {{"-BurnDisc", "a", "b"}, "DLL ERROR\nDLL ERROR\n", 87},
        {{"-BurnDisc", "-list", "x"}, "DLL ERROR\nDLL ERROR\n", 87},
        {{"-BurnDisc", "x", "-ToDrive"}, needDrive + "DLL ERROR\n", 87},
        {{"-BurnDisc", "x", "-ToDrive", "abc"}, needDrive + "DLL ERROR\n", 87},
        {{"-BurnDisc", "x", "-ToDrive", "666"}, needDrive + "DLL ERROR\n", 87},
        {{"-BurnDisc", "x", "-VolName"},
         "Need a second argument after vol, which is the volume name for\nthe disc\nDLL ERROR\n", 87},
        {{"-BurnDisc", "x", "-AppName"},
         "YES.\nNeed a second argument after AppName, which is the AppName name for\nthe IMAPI\nDLL ERROR\n", 87},
        // The value after -AppName is taken whatever it looks like; then no flow is asked for.
        {{"-AppName", "-BurnDisc", "x"}, "YES.\nDLL ERROR\n", 87},
        // A failure ends the scan: the later bad switch is never looked at.
        {{"-bogus", "-ToDrive"}, "DLL ERROR\nDLL ERROR\n", 87},
        // Without a files list a flow ends with success.
        {{"/burndiscs", "x", "-todrive", " +0"}, "ERROR Cannot open files list", 0},
        {{"-BurnImage", "x", "-AppName", "Me", "-AppName", "Again"}, "YES.\nYES.\nERROR Cannot open files list", 0},
        {{"-BurnDisc", "-BurnImage", "x"}, "ERROR Cannot open files listERROR Cannot open files list", 0},
    };
    for (const Row& row : rows) {
        const qvtest::RunResult r = discorra(row.args);
        EXPECT_EQ(r.out, row.out) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, row.exitCode) << row.args.join(' ').toStdString();
    }
}

TEST_F(Discorra, DataDiscFromFilesAndTreesReadsBackIdentical) {
    const QByteArray single = randomBytes(300000);
    writeFile(m_src + "/single.bin", single);
    writeFile(m_src + "/plain", "no separator in the path\n");
    writeFile(m_src + "/Music/Größe über.mp3", randomBytes(50000));
    writeFile(m_src + "/Music/Deep/er/still/er/and/on/and/on/x.txt", "deep\n");
    writeFile(m_src + "/Music/empty.txt", "");
    writeFile(m_src + "/Music/A long name with spaces and more than sixty-four characters, to test.txt", "long\n");
    QDir().mkpath(m_src + "/Music/Empty folder");
    ASSERT_EQ(::symlink("..", (m_src + "/Music/Deep/up").toUtf8().constData()), 0);
    const QMap<QString, QByteArray> before = treeOf(m_src + "/Music");

    writeList("IMAGE:ignored.iso\r\nFILE:" + (m_src + "/single.bin").toUtf8() + "\r\nfile:lower/case\nFILE:plain\n"
              "TREE:" + (m_src + "/Music/").toUtf8());
    const qvtest::RunResult r = discorra({"-BurnDisc", "-ToDrive", "0", "-fsjoliet", "-VolName", "My Volume", "x"});
    EXPECT_EQ(r.exitCode, 0);
    const QByteArray expectedStart = "Cancel path" + marker().toUtf8() + "\nAdding File:" + (m_src + "/single.bin").toUtf8() +
                                     "\nAdding File:plain\nAdding Tree:" + (m_src + "/Music/").toUtf8() +
                                     "\nSupported file systems: ISO9660 Joliet \nNumber of Files:7\n"
                                     "Number of Directories:11\nImage ready to write\nBurnerStartBurning\n";
    EXPECT_TRUE(r.out.startsWith(expectedStart)) << r.out.toStdString();

    // The progress lines come in the writer's order.
    const QStringList progress = progressLines(r.out);
    ASSERT_GE(progress.size(), 7) << r.out.toStdString();
    EXPECT_EQ(progress.mid(0, 2), QStringList({"Validating media...", "BurnerInitializing"}));
    int i = 2;
    int last = -1;
    while (i < progress.size() && progress[i].startsWith("BurnerWriting:")) {
        const int percent = progress[i].mid(14).toInt();
        EXPECT_GE(percent, last);
        last = percent;
        ++i;
    }
    EXPECT_EQ(last, 100);
    EXPECT_EQ(progress.mid(i), QStringList({"BurnerFinalization", "BurnerCompleted", "BurnerCompleted", "BurnerDoneBurn", ""}));

    const QString out = extract(m_rec0);
    EXPECT_EQ(readFile(out + "/single.bin"), single);
    EXPECT_EQ(readFile(out + "/plain"), "no separator in the path\n");
    EXPECT_EQ(treeOf(out + "/Music"), before);
    EXPECT_TRUE(xorrisoOut({"-indev", m_rec0, "-pvd_info"}).contains("Volume Id    : My Volume\n"));

    // The list is consumed, and so are the files named on "FILE:" lines, once written.
    EXPECT_FALSE(QFile::exists(list()));
    EXPECT_FALSE(QFile::exists(m_src + "/single.bin"));
    EXPECT_FALSE(QFile::exists(m_src + "/plain"));
    EXPECT_TRUE(QFile::exists(m_src + "/Music/empty.txt"));
}

TEST_F(Discorra, JolietTreeKeepsTheNamesOnlyWhenAskedFor) {
    writeFile(m_src + "/Lieder/Größe über.txt", "x");
    writeFile(m_src + "/Lieder/MixedCase.Name.txt", "y");
    writeList("TREE:" + (m_src + "/Lieder").toUtf8());
    qvtest::RunResult r = discorra({"-BurnDisc", "-fsjoliet", "x"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QString joliet = xorrisoOut({"-read_fs", "norock", "-indev", m_rec0, "-find", "/"});
    EXPECT_TRUE(joliet.contains("'/Lieder/Größe über.txt'")) << joliet.toStdString();
    EXPECT_TRUE(joliet.contains("'/Lieder/MixedCase.Name.txt'")) << joliet.toStdString();

    writeList("TREE:" + (m_src + "/Lieder").toUtf8());
    r = discorra({"-BurnDisc", "-fsiso", "-ToDrive", "1", "x"});
    EXPECT_TRUE(r.out.contains("Supported file systems: ISO9660 \n"));
    const QString iso = xorrisoOut({"-read_fs", "norock", "-indev", m_rec1, "-find", "/"});
    EXPECT_FALSE(iso.contains("Größe")) << iso.toStdString();
    EXPECT_TRUE(iso.contains("'/LIEDER'")) << iso.toStdString();
    // Rock Ridge still carries the names.
    EXPECT_TRUE(xorrisoOut({"-indev", m_rec1, "-find", "/"}).contains("'/Lieder/Größe über.txt'"));
}

TEST_F(Discorra, ImageBurnIsByteIdentical) {
    const QByteArray first = randomBytes(2048 * 7);
    const QByteArray second = randomBytes(2048 * 600);
    writeFile(m_src + "/first.iso", first);
    writeFile(m_src + "/second.iso", second);
    writeFile(m_rec1, randomBytes(2048 * 1000));  // an older, longer image under the recorder's file
    writeList("FILE:ignored\nIMAGE:" + (m_src + "/first.iso").toUtf8() + "\nIMAGE:" + (m_src + "/second.iso").toUtf8() + "\n");
    const qvtest::RunResult r = discorra({"-BurnImage", "-ToDrive", "1", "x"});
    EXPECT_EQ(r.exitCode, 0);
    const QByteArray start = "Cancel path" + marker().toUtf8() + "\nAdding Image:" + (m_src + "/first.iso").toUtf8() +
                             "\nAdding Image:" + (m_src + "/second.iso").toUtf8() +
                             "\nDone AddingBurnerStartBurning\nValidating media...\nBurnerInitializing\n";
    EXPECT_TRUE(r.out.startsWith(start)) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("BurnerWriting:100\nBurnerFinalization\nBurnerCompleted\nBurnerCompleted\nBurnerDoneBurn\n"))
        << r.out.toStdString();
    EXPECT_EQ(readFile(m_rec1), second);
    EXPECT_TRUE(QFile::exists(m_src + "/second.iso"));
    EXPECT_FALSE(QFile::exists(list()));

    // An empty image is accepted and written.
    writeFile(m_src + "/empty.iso", "");
    writeList("IMAGE:" + (m_src + "/empty.iso").toUtf8());
    EXPECT_EQ(discorra({"-BurnImage", "-ToDrive", "1", "x"}).exitCode, 0);
    EXPECT_EQ(QFileInfo(m_rec1).size(), 0);
}

TEST_F(Discorra, ImageNotAWholeNumberOfSectorsIsRefused) {
    writeFile(m_src + "/odd.iso", QByteArray(2049, 'a'));
    writeList("IMAGE:" + (m_src + "/odd.iso").toUtf8() + "\nIMAGE:" + (m_src + "/odd.iso").toUtf8() + "\n");
    const qvtest::RunResult r = discorra({"-BurnImage", "-ToDrive", "1", "x"});
    const QByteArray path = (m_src + "/odd.iso").toUtf8();
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nAdding Image:" + path +
                         "\nFile is not multiple of 2048 bytes.  File size is 2049 (801)\n"
                         "ERROR to create data stream for writing\n" + kDescFail +
                         "Adding Image:" + path + "\nDone AddingBurnerCompleted\n"
                         "BurnDisc FAILED for drive index 1\n" + kDescFail + kDescFail);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(m_rec1));

    // A files list without images: the writer is asked to write nothing and refuses.
    writeList("FILE:a\nTREE:b\n");
    const qvtest::RunResult none = discorra({"-BurnImage", "x"});
    EXPECT_TRUE(none.out.contains("Done AddingBurnerStartBurning\nERROR to write stream\n  Returned c0aa0206: "))
        << none.out.toStdString();
    EXPECT_EQ(none.exitCode, 1);
}

TEST_F(Discorra, CancelMarkerStopsTheRunAtEachPoint) {
    writeFile(m_src + "/keep.txt", "keep");
    const QByteArray fileLine = "FILE:" + (m_src + "/keep.txt").toUtf8() + "\n";

    // Present before the run: no line is read, list and marker go, nothing is written.
    writeList(fileLine);
    writeFile(marker(), "");
    qvtest::RunResult r = discorra({"-BurnDisc", "x"});
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nBurnerCanceled\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(list()));
    EXPECT_FALSE(QFile::exists(marker()));
    EXPECT_FALSE(QFile::exists(m_rec0));

    writeList("IMAGE:" + (m_src + "/keep.txt").toUtf8() + "\n");
    writeFile(marker(), "");
    r = discorra({"-BurnImage", "x"});
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nDone Adding\nBurnerCanceled\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(list()));
    EXPECT_FALSE(QFile::exists(marker()));

    // After a failed setup the list is not read, but the marker is honoured after it;
    // the run keeps its failure.
    writeList(fileLine);
    writeFile(marker(), "");
    r = discorra({"-BurnDisc", "-ToDrive", "7", "x"});
    EXPECT_EQ(r.out, "ERROR tmpDiscMaster->get_Item\n" + kDescNoRecorder + "ERROR GetMediaRecorder\n" + kDescNoRecorder +
                         "BurnerCanceled\n" + kDescNoRecorder);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(marker()));
    writeList(fileLine);
    writeFile(marker(), "");
    r = discorra({"-BurnImage", "-ToDrive", "7", "x"});
    EXPECT_EQ(r.out, "ERROR tmpDiscMaster->get_Item\n" + kDescNoRecorder + "CoCreateInstance failed\n" +
                         kDescNoRecorder + "Done Adding\nBurnerCanceled\n" + kDescNoRecorder);
    EXPECT_EQ(r.exitCode, 1);

    // Created while the list is being read: the list is a pipe fed line by line.
    ASSERT_EQ(::mkfifo(list().toUtf8().constData(), 0600), 0);
    QProcess p;
    p.setWorkingDirectory(m_src);
    p.start(m_exe, {"-BurnDisc", "x"});
    ASSERT_TRUE(p.waitForStarted());
    {
        QFile pipe(list());
        ASSERT_TRUE(pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        pipe.write(fileLine);
        QByteArray seen;
        while (!seen.contains("Adding File:") && p.waitForReadyRead(10000)) seen += p.readAllStandardOutput();
        writeFile(marker(), "");
        pipe.write("IMAGE:ignored\n");
    }
    ASSERT_TRUE(p.waitForFinished(20000));
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("BurnerCanceled\n")) << out.toStdString();
    EXPECT_FALSE(out.contains("BurnerStartBurning"));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(marker()));
    EXPECT_FALSE(QFile::exists(m_rec0));
    // A cancelled burn leaves the "FILE:" sources alone.
    EXPECT_TRUE(QFile::exists(m_src + "/keep.txt"));

    // Created once writing has begun: it has no effect and stays.
    writeList(fileLine);
    QProcess w;
    w.setWorkingDirectory(m_src);
    w.start(m_exe, {"-BurnDisc", "x"});
    QByteArray seen;
    while (!seen.contains("BurnerStartBurning") && w.waitForReadyRead(10000)) seen += w.readAllStandardOutput();
    writeFile(marker(), "");
    ASSERT_TRUE(w.waitForFinished(20000));
    seen += w.readAllStandardOutput();
    EXPECT_TRUE(seen.endsWith("BurnerDoneBurn\n")) << seen.toStdString();
    EXPECT_EQ(w.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(marker()));
}

TEST_F(Discorra, MissingFileSourceEndsTheRunAndKeepsEverything) {
    writeFile(m_src + "/first.txt", "first");
    const QByteArray first = (m_src + "/first.txt").toUtf8();
    const QByteArray missing = (m_src + "/missing.txt").toUtf8();
    writeList("FILE:" + first + "\nFILE:" + missing + "\nTREE:" + m_src.toUtf8() + "\n");
    const qvtest::RunResult r = discorra({"-BurnDisc", "x"});
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nAdding File:" + first + "\nAdding File:" + missing +
                         "\n\nERROR to get the stream from " + missing + "\n" + kDescNoFile +
                         "ERROR BurnDisc FAILED for drive index 0\n" + kDescNoFile);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QFile::exists(list()));
    EXPECT_EQ(readFile(m_src + "/first.txt"), "first");
    EXPECT_FALSE(QFile::exists(m_rec0));
}

TEST_F(Discorra, RecorderIndexThatNamesNoRecorder) {
    writeList("FILE:whatever\n");
    for (const QString& index : {QStringLiteral("2"), QStringLiteral("-1")}) {
        const qvtest::RunResult r = discorra({"-BurnDisc", "-ToDrive", index, "x"});
        EXPECT_EQ(r.out, "ERROR tmpDiscMaster->get_Item\n" + kDescNoRecorder + "ERROR GetMediaRecorder\n" +
                             kDescNoRecorder + "BurnerCompleted\nERROR BurnDisc FAILED for drive index " +
                             index.toUtf8() + "\n" + kDescNoRecorder + kDescNoRecorder);
        EXPECT_EQ(r.exitCode, 1);
        // The list is deleted all the same.
        EXPECT_FALSE(QFile::exists(list()));
        writeList("FILE:whatever\n");
    }
}

TEST_F(Discorra, TreesThatCannotBeReadEndInTheirErrorLines) {
    const QByteArray loop = (m_src + "/loop").toUtf8();
    ASSERT_EQ(::symlink("loop2", loop.constData()), 0);
    ASSERT_EQ(::symlink("loop", (m_src + "/loop2").toUtf8().constData()), 0);
    const QByteArray absent = (m_src + "/absent").toUtf8();
    struct Row {
        QByteArray path;
        QByteArray description;
    };
    writeFile(m_src + "/plain.txt", "not a folder");
    QList<Row> rows = {{loop, "  Returned 80070781: Too many levels of symbolic links.\n\n"},
                       {absent, kDescNoFile},
                       {(m_src + "/plain.txt").toUtf8(), "  Returned 80070003: Not a directory.\n\n"}};
    if (::geteuid() != 0) {
        writeFile(m_src + "/locked/secret.txt", "x");
        ::chmod((m_src + "/locked/secret.txt").toUtf8().constData(), 0);
        rows.append({(m_src + "/locked").toUtf8(), "  Returned 80070005: Permission denied.\n\n"});
    }
    for (const Row& row : rows) {
        writeList("TREE:" + row.path + "\n");
        const qvtest::RunResult r = discorra({"-BurnDisc", "x"});
        EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nAdding Tree:" + row.path + "\n\nERROR to add " +
                             row.path + " to root dir using AddTree\n" + row.description +
                             "ERROR BurnDisc FAILED for drive index 0\n" + row.description);
        EXPECT_EQ(r.exitCode, 1);
    }
}

// A source that is a pipe is refused at once: opening it must not wait for a writer.
TEST_F(Discorra, SourcesThatAreNotFilesAreRefusedWithoutWaiting) {
    const QByteArray fifo = (m_src + "/pipe").toUtf8();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray desc = kDescInvalidArg;

    writeList("FILE:" + fifo + "\n");
    qvtest::RunResult r = qvtest::run(m_exe, {"-BurnDisc", "x"}, 10000, m_src);
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nAdding File:" + fifo + "\n\nERROR to get the stream from " +
                         fifo + "\n" + desc + "ERROR BurnDisc FAILED for drive index 0\n" + desc);
    EXPECT_EQ(r.exitCode, 1);

    writeList("IMAGE:" + fifo + "\n");
    r = qvtest::run(m_exe, {"-BurnImage", "x"}, 10000, m_src);
    EXPECT_TRUE(r.out.startsWith("Cancel path" + marker().toUtf8() + "\nAdding Image:" + fifo + "\nERROR to open file " +
                                 fifo + "\n" + desc + "ERROR to create data stream for writing\n" + desc))
        << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(m_rec0));
}

TEST_F(Discorra, UdfIsRefusedWhereTheFileSystemsAreSet) {
    writeList("FILE:whatever\n");
    const QByteArray udf = "  Returned c0aa0301: UDF is not supported: only ISO 9660 and Joliet file systems can be "
                           "created.\n\n";
    const qvtest::RunResult r = discorra({"-BurnDisc", "-fsiso", "-fsudf", "x"});
    EXPECT_EQ(r.out, "ERROR to put FileSystemsToCreate\n" + udf +
                         "BurnerCompleted\nERROR BurnDisc FAILED for drive index 0\n" + udf + udf);
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(Discorra, NothingToBurnAndNonBlankMedia) {
    writeList("IMAGE:x.iso\nfile:lower\n\n");
    qvtest::RunResult r = discorra({"-BurnDisc", "x"});
    EXPECT_EQ(r.out, "Cancel path" + marker().toUtf8() + "\nSupported file systems: ISO9660 Joliet \n"
                         "ERROR Nothing to burn\n" + kDescOk + "ERROR BurnDisc FAILED for drive index 0\n");
    EXPECT_EQ(r.exitCode, 1);

    // An image recorder whose file holds data is not blank: warned about, written all the same.
    writeFile(m_rec0, randomBytes(4 * 1024 * 1024));
    writeFile(m_src + "/t/a.txt", "a");
    writeList("TREE:" + (m_src + "/t").toUtf8());
    r = discorra({"-BurnDisc", "-AppName", "Someone", "x"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("YES.\n*** WRITING TO NON-BLANK MEDIA WITHOUT IMPORT! ***\nCancel path"))
        << r.out.toStdString();
    EXPECT_LT(QFileInfo(m_rec0).size(), 4 * 1024 * 1024);
    EXPECT_EQ(readFile(extract(m_rec0) + "/t/a.txt"), "a");
}

}  // namespace
