// Discorra through its real executable: command lines, files lists, the cancel marker,
// image recorders, and the images it writes, read back by xorriso.
#include "tests/common/QvTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>
#include <unistd.h>

namespace {

const QByteArray kDescInvalidArg = "  Returned 80070057: An argument is not valid.\n\n";
const QByteArray kDescNoRecorder = "  Returned c0aa0201: No recorder has this index.\n\n";
const QByteArray kDescFail = "  Returned 80004005: The operation failed for an unspecified reason.\n\n";
const QByteArray kDescOk = "  Returned 00000000: The operation succeeded.\n\n";
// A disc of gigabytes reads its sources' holes as zeros: on a busy machine that takes minutes.
constexpr int kSlowRun = 300000;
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

// A file of `bytes` that is all holes: cheap to make, and as long to burn as any other.
void writeSparse(const QString& path, qint64 bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(bytes));
}

ino_t inodeOf(const QString& path) {
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const QString& path) {
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What a folder holds, by path relative to it: 'd' for a folder, 'f' for a file with its
// size, 'l' for a link with its target, 'p' for a FIFO, 's' for a socket or anything else.
// Links are not followed.
struct Entry {
    char kind = 's';
    qint64 size = 0;
    QByteArray target;
    bool operator==(const Entry&) const = default;
};
QMap<QString, Entry> entriesOf(const QString& root) {
    QMap<QString, Entry> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st{};
        Entry entry;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            entry.kind = '?';
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            entry.kind = 'l';
            entry.target = QByteArray(target, n < 0 ? 0 : static_cast<int>(n));
        } else if (S_ISDIR(st.st_mode)) {
            entry.kind = 'd';
        } else if (S_ISREG(st.st_mode)) {
            entry.kind = 'f';
            entry.size = st.st_size;
        } else if (S_ISFIFO(st.st_mode)) {
            entry.kind = 'p';
        }
        entries[QDir(root).relativeFilePath(path)] = entry;
    }
    return entries;
}

// The ranges of an open file that hold data; the rest of it reads as zeros.
QList<QPair<qint64, qint64>> dataRanges(int fd, qint64 size) {
    QList<QPair<qint64, qint64>> ranges;
    off_t at = 0;
    while (at < size) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) break;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        ranges.append({data, hole});
        at = hole;
    }
    return ranges;
}

// Two files of the same size, compared where either holds data: a file of gigabytes that is
// mostly holes costs neither memory nor the time to read its zeros.
bool sameContent(const QString& a, const QString& b, qint64 size) {
    const int fa = ::open(QFile::encodeName(a).constData(), O_RDONLY);
    const int fb = ::open(QFile::encodeName(b).constData(), O_RDONLY);
    bool same = fa >= 0 && fb >= 0;
    const qint64 kChunk = std::min<qint64>(size, 1024 * 1024);
    std::vector<char> x(static_cast<size_t>(kChunk)), y(static_cast<size_t>(kChunk));
    for (const auto& [start, end] : same ? dataRanges(fa, size) + dataRanges(fb, size) : QList<QPair<qint64, qint64>>()) {
        for (qint64 at = start; same && at < end; at += kChunk) {
            const size_t n = static_cast<size_t>(std::min(kChunk, end - at));
            same = ::pread(fa, x.data(), n, at) == static_cast<ssize_t>(n) &&
                   ::pread(fb, y.data(), n, at) == static_cast<ssize_t>(n) && std::memcmp(x.data(), y.data(), n) == 0;
        }
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

// Where a folder differs from the one it should equal, one line a difference.
QStringList treeDifferences(const QString& expected, const QString& actual) {
    const QMap<QString, Entry> want = entriesOf(expected);
    const QMap<QString, Entry> have = entriesOf(actual);
    QStringList differences;
    for (auto it = want.begin(); it != want.end(); ++it) {
        // xorriso cannot make a socket: the Rock Ridge listing shows where it is.
        if (it->kind == 's') continue;
        if (!have.contains(it.key()))
            differences << "missing: " + it.key();
        else if (!(have[it.key()] == it.value()))
            differences << "differs: " + it.key();
        else if (it->kind == 'f' && !sameContent(expected + "/" + it.key(), actual + "/" + it.key(), it->size))
            differences << "content differs: " + it.key();
    }
    for (auto it = have.begin(); it != have.end(); ++it)
        if (!want.contains(it.key())) differences << "extra: " + it.key();
    return differences;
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
    // Starts a run, waits until its output holds `text`, runs `then`, and returns the whole
    // output once the run has ended.
    QByteArray runUntil(QProcess& p, const QStringList& args, const QByteArray& text, const std::function<void()>& then) {
        p.setWorkingDirectory(m_src);
        p.start(m_exe, args);
        EXPECT_TRUE(p.waitForStarted());
        QByteArray out;
        while (!out.contains(text) && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
        EXPECT_TRUE(out.contains(text)) << out.toStdString();
        then();
        EXPECT_TRUE(p.waitForFinished(kSlowRun));
        return out + p.readAllStandardOutput();
    }

    // Extracts an image with xorriso into a fresh folder; runs of zeros become holes.
    QString extract(const QString& image) {
        const QString out = qvtest::scratchDir() + "/x" + QString::number(++m_extracts);
        const qvtest::RunResult r =
            qvtest::run("xorriso", {"-osirrox", "on:sparse=1m", "-indev", image, "-extract", "/", out}, kSlowRun);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }
    QString xorrisoOut(const QStringList& args) { return QString::fromUtf8(qvtest::run("xorriso", args, kSlowRun).out); }

    // The Joliet tree of an image as xorriso reads it without Rock Ridge: a line a file with
    // its size, a line a folder ending in "/".
    QStringList jolietTree(const QString& image) {
        static const QRegularExpression line(R"(^(.)\S*\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\S+\s+\S+\s+\S+\s+'/(.+)'$)");
        QStringList tree;
        const QString listing = xorrisoOut({"-read_fs", "norock", "-indev", image, "-find", "/", "-exec", "lsdl"});
        for (const QString& text : listing.split('\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch()) tree << (m.captured(1) == "d" ? m.captured(3) + "/" : m.captured(3) + " " + m.captured(2));
        }
        tree.sort();
        return tree;
    }
    // The Joliet tree that a folder should give: its files and folders, not its links.
    static QStringList jolietTreeOf(const QMap<QString, Entry>& entries) {
        QStringList tree;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->kind == 'd') tree << it.key() + "/";
            if (it->kind == 'f') tree << it.key() + " " + QString::number(it->size);
        }
        tree.sort();
        return tree;
    }
    // The Rock Ridge tree of an image as xorriso lists it, a line an entry: its path and kind
    // ('f' with the file's size, 'l' with the link's target).
    QStringList rockRidgeTree(const QString& image) {
        static const QRegularExpression line(
            R"(^(.)\S*\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\S+\s+\S+\s+\S+\s+'/(.+?)'(?: -> '(.*)')?$)");
        QStringList tree;
        const QString listing = xorrisoOut({"-indev", image, "-find", "/", "-exec", "lsdl"});
        for (const QString& text : listing.split('\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch()) continue;
            const QString kind = m.captured(1) == "-" ? "f" : m.captured(1);
            tree << m.captured(3) + " " + kind + (kind == "f" ? " " + m.captured(2) : "") +
                        (kind == "l" ? " -> " + m.captured(4) : "");
        }
        tree.sort();
        return tree;
    }
    // The Rock Ridge tree that a folder should give: everything in it.
    static QStringList rockRidgeTreeOf(const QMap<QString, Entry>& entries) {
        QStringList tree;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            tree << it.key() + " " + it->kind + (it->kind == 'f' ? " " + QString::number(it->size) : "") +
                        (it->kind == 'l' ? " -> " + QString::fromUtf8(it->target) : "");
        tree.sort();
        return tree;
    }
    // The volume label of the Joliet descriptor, read from the image's bytes.
    static QString jolietLabel(const QString& image) {
        QFile f(image);
        if (!f.open(QIODevice::ReadOnly)) return "<no image>";
        for (int sector = 16; f.seek(sector * 2048); ++sector) {
            const QByteArray d = f.read(2048);
            if (d.size() < 2048 || d.mid(1, 5) != "CD001" || static_cast<uchar>(d[0]) == 255) break;
            if (d[0] == 2 && d.mid(88, 2) == "%/") {
                QStringDecoder utf16(QStringDecoder::Utf16BE);
                QString label = utf16(d.mid(40, 32));
                while (label.endsWith(' ')) label.chop(1);
                return label;
            }
        }
        return "<no Joliet descriptor>";
    }

    QString m_dir, m_src, m_exe, m_rec0, m_rec1;
    int m_extracts = 0;
};

// The table of command lines the parser refuses or takes, with the exit codes of the runs.
TEST_F(Discorra, CommandLinesGiveTheirLinesAndExitCodes) {
    const QByteArray needDrive =
        "Need a second argument after drive, which is the one-based index to the\n"
        "writer to use in decimal format.  Toget a list of available drives andtheir indexes, use \"-list\" option\n";
    struct Row {
        QStringList args = {};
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

    writeList("IMAGE:ignored.iso\r\nFILE:" + (m_src + "/single.bin").toUtf8() + "\r\nfile:lower/case\nFILE:plain\n"
              "TREE:" + (m_src + "/Music/").toUtf8());
    const qvtest::RunResult r = discorra({"-BurnDisc", "-ToDrive", "0", "-fsjoliet", "-VolName", "My Volume", "x"});
    EXPECT_EQ(r.exitCode, 0);
    const QByteArray expectedStart = "Cancel path" + marker().toUtf8() + "\nAdding File:" + (m_src + "/single.bin").toUtf8() +
                                     "\nAdding File:plain\nAdding Tree:" + (m_src + "/Music/").toUtf8() +
                                     "\nSupported file systems: ISO9660 Joliet \nNumber of Files:6\n"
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
    EXPECT_EQ(treeDifferences(m_src + "/Music", out + "/Music"), QStringList());
    EXPECT_TRUE(xorrisoOut({"-indev", m_rec0, "-pvd_info"}).contains("Volume Id    : My Volume\n"));

    // The list is consumed, and so are the files named on "FILE:" lines, once written.
    EXPECT_FALSE(QFile::exists(list()));
    EXPECT_FALSE(QFile::exists(m_src + "/single.bin"));
    EXPECT_FALSE(QFile::exists(m_src + "/plain"));
    EXPECT_TRUE(QFile::exists(m_src + "/Music/empty.txt"));
}

// Discs users make that once went wrong: each disc is read back whole through Rock Ridge
// and its Joliet tree is checked against the same sources.
TEST_F(Discorra, HardDataDiscsHoldEveryFileInEveryTree) {
    // 5,000 loose files, named on "FILE:" lines through links of their own (the burn consumes
    // them), and a tree of photos with a chain of folders deeper than the limit on open files.
    const QString many = m_src + "/many";
    QDir().mkpath(m_src + "/loose");
    QByteArray manyList;
    for (int i = 0; i < 5000; ++i) {
        const QString name = QString("track%1.mp3").arg(i, 4, 10, QChar('0'));
        writeFile(many + "/" + name, randomBytes(1 + i % 700));
        ASSERT_EQ(::link(QFile::encodeName(many + "/" + name).constData(),
                         QFile::encodeName(m_src + "/loose/" + name).constData()), 0);
        manyList += "FILE:" + QFile::encodeName(m_src + "/loose/" + name) + "\r\n";
    }
    for (int i = 0; i < 2000; ++i)
        writeFile(many + QString("/Photos/%1/img%2.jpg").arg(i / 100).arg(i), randomBytes(1 + i % 300));
    QString deep = many + "/Photos/chain";
    for (int i = 0; i < 300; ++i) deep += "/d";
    writeFile(deep + "/bottom.txt", "bottom\n");
    manyList += "TREE:" + QFile::encodeName(many + "/Photos") + "\r\n";

    // A Joliet path far over 240 bytes.
    const QString longPaths = m_src + "/long";
    const QString album = "The Very Long Artist Name Orchestra/Greatest Hits (Deluxe Remastered Edition) [2019]";
    writeFile(longPaths + "/" + album + "/01 - Opening Theme featuring Somebody Else (Extended Mix).mp3", randomBytes(4000));
    writeFile(longPaths + "/" + album + "/Bonus Disc (Live at the Royal Albert Hall)/Encore/02 - Finale.mp3", "finale");

    // Trees named relative to the current folder, one named like a system folder.
    const QString relative = m_src + "/relative";
    writeFile(relative + "/album/01.mp3", randomBytes(3000));
    writeFile(relative + "/album/cover/front.jpg", randomBytes(500));
    writeFile(relative + "/etc/hostname", "our own host name\n");

    // Links, a FIFO and a socket, which Joliet cannot hold: they are in the Rock Ridge tree
    // only, and the files and folders beside them in both trees.
    const QString links = m_src + "/links";
    writeFile(links + "/Lyrics/song.txt", "la la\n");
    writeFile(links + "/Lyrics/Live/encore.txt", "once more\n");
    ASSERT_EQ(::symlink("song.txt", QFile::encodeName(links + "/Lyrics/same song.txt").constData()), 0);
    ASSERT_EQ(::symlink("..", QFile::encodeName(links + "/Lyrics/Live/up").constData()), 0);
    ASSERT_EQ(::symlink("gone.txt", QFile::encodeName(links + "/Lyrics/dangling").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(links + "/Lyrics/pipe").constData(), 0600), 0);
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(links + "/Lyrics/Live/socket");
        ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    // A file over 4 GiB, mostly holes.
    const QString big = m_src + "/big";
    writeFile(big + "/Video/huge.bin", "start");
    {
        QFile f(big + "/Video/huge.bin");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4LL * 1024 * 1024 * 1024 - 2));
        f.write("over 4 GiB");
        ASSERT_TRUE(f.resize(4608LL * 1024 * 1024));
    }

    // A tiny disc for the volume names.
    const QString small = m_src + "/small";
    writeFile(small + "/Pictures/a.txt", "a\n");
    const QByteArray smallList = "TREE:" + QFile::encodeName(small) + "/Pictures/\n";

    const QByteArray volumeRefused = "ERROR setting Volume Name\n" + kDescInvalidArg + "BurnerCompleted\n";
    const QByteArray linksList = "TREE:" + QFile::encodeName(links + "/Lyrics") + "\n";

    struct Disc {
        const char* what = "";
        QByteArray list = {};
        QStringList args = {};
        QString reference = {};    // what the disc's root must hold
        QString workingDir = {};   // the sources' folder when empty
        int openFiles = 0;         // a limit on the run's open files; none when 0
        QByteArray failure = {};   // for a refused burn, the end of its output
        QByteArray isoLabel = {};  // with a volume name, the labels
        QString jolietLabel = {};
    };
    const QList<Disc> discs = {
        {.what = "5,000 files under a limit of 256 open files", .list = manyList, .args = {"-BurnDisc", "x"},
         .reference = many, .openFiles = 256},
        {.what = "Joliet paths far over 240 bytes",
         .list = "TREE:" + QFile::encodeName(longPaths + "/The Very Long Artist Name Orchestra"),
         .args = {"-BurnDisc", "x"}, .reference = longPaths},
        {.what = "relative trees", .list = "TREE:album\nTREE:etc/\n", .args = {"-BurnDisc", "-fsjoliet", "x"},
         .reference = relative, .workingDir = relative},
        {.what = "links, a FIFO and a socket with Joliet", .list = linksList, .args = {"-BurnDisc", "x"},
         .reference = links},
        {.what = "links, a FIFO and a socket without Joliet", .list = linksList, .args = {"-BurnDisc", "-fsiso", "x"},
         .reference = links},
        {.what = "a sparse file of 4.5 GiB", .list = "TREE:" + QFile::encodeName(big + "/Video"),
         .args = {"-BurnDisc", "x"}, .reference = big},
        {.what = "18 Cyrillic characters", .list = smallList, .args = {"-BurnDisc", "-VolName", "Фотографии отпуска", "x"},
         .reference = small, .isoLabel = "Фотографии отпус", .jolietLabel = "Фотографии отпус"},
        {.what = "18 CJK characters", .list = smallList,
         .args = {"-BurnDisc", "-VolName", "夏休みの家族旅行の写真と動画集二三四", "x"}, .reference = small,
         .isoLabel = "夏休みの家族旅行の写", .jolietLabel = "夏休みの家族旅行の写真と動画集二"},
        {.what = "32 Latin characters", .list = smallList,
         .args = {"-BurnDisc", "-VolName", "Holiday Photos 2023 Lake Geneva!", "x"}, .reference = small,
         .isoLabel = "Holiday Photos 2023 Lake Geneva!", .jolietLabel = "Holiday Photos 2"},
        {.what = "32 Cyrillic characters", .list = smallList,
         .args = {"-BurnDisc", "-VolName", "Фотографии с летнего отпуска 23!", "x"}, .reference = small,
         .isoLabel = "Фотографии с летн", .jolietLabel = "Фотографии с лет"},
        {.what = "33 Latin characters", .list = smallList,
         .args = {"-BurnDisc", "-VolName", "Holiday Photos 2023 Lake Geneva!!", "x"}, .failure = volumeRefused},
        {.what = "33 Cyrillic characters", .list = smallList,
         .args = {"-BurnDisc", "-VolName", "Фотографии с летнего отпуска 2023", "x"}, .failure = volumeRefused},
    };
    for (const Disc& disc : discs) {
        SCOPED_TRACE(disc.what);
        QFile::remove(m_rec0);
        writeList(disc.list);
        const QString workingDir = disc.workingDir.isEmpty() ? m_src : disc.workingDir;
        const QString limit = QString("ulimit -n %1 && exec \"$0\" \"$@\"").arg(disc.openFiles);
        const qvtest::RunResult r = disc.openFiles
                                        ? qvtest::run("sh", QStringList{"-c", limit, m_exe} + disc.args, kSlowRun, workingDir)
                                        : qvtest::run(m_exe, disc.args, kSlowRun, workingDir);
        if (!disc.failure.isEmpty()) {
            EXPECT_TRUE(r.out.contains(disc.failure)) << r.out.toStdString();
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_FALSE(QFile::exists(m_rec0));
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out.right(2000).toStdString();
        if (r.exitCode != 0) continue;
        EXPECT_TRUE(r.out.endsWith("BurnerDoneBurn\n")) << r.out.right(2000).toStdString();
        // The counts are of what the disc holds.
        const QMap<QString, Entry> entries = entriesOf(disc.reference);
        int files = 0, folders = 1;
        for (const Entry& e : entries) (e.kind == 'd' ? folders : files) += 1;
        EXPECT_TRUE(r.out.contains(QString("Number of Files:%1\nNumber of Directories:%2\n").arg(files).arg(folders).toUtf8()))
            << r.out.right(2000).toStdString();

        const QString out = extract(m_rec0);
        EXPECT_EQ(treeDifferences(disc.reference, out).mid(0, 10), QStringList());
        const QStringList rockRidge = rockRidgeTree(m_rec0), rockRidgeWanted = rockRidgeTreeOf(entries);
        const QSet<QString> have(rockRidge.begin(), rockRidge.end()), want(rockRidgeWanted.begin(), rockRidgeWanted.end());
        EXPECT_EQ(QStringList((want - have).values()).mid(0, 10), QStringList()) << "missing from Rock Ridge";
        EXPECT_EQ(QStringList((have - want).values()).mid(0, 10), QStringList()) << "more in Rock Ridge";
        if (!disc.args.contains("-fsiso")) {
            EXPECT_EQ(jolietTree(m_rec0), jolietTreeOf(entries));
        }
        if (!disc.isoLabel.isEmpty()) {
            const QString pvd = xorrisoOut({"-indev", m_rec0, "-pvd_info"});
            EXPECT_TRUE(pvd.contains("Volume Id    : " + QString::fromUtf8(disc.isoLabel) + "\n")) << pvd.toStdString();
            EXPECT_EQ(jolietLabel(m_rec0), disc.jolietLabel);
        }
        QDir(out).removeRecursively();
    }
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

// A source that goes or shrinks once writing has begun fails the run in the write step; the
// recorder's file is not made and the sources stay.
TEST_F(Discorra, AFileThatGoesOrShrinksWhileWrittenFailsTheRun) {
    const QByteArray changed = "  Returned c0aa0404: The file changed while it was being written.\n\n";
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "removed" : "cut");
        // Files go on the disc in the order of their inodes: a large one first keeps the image
        // being written when the one behind it changes.
        QString film = m_src + "/a.bin";
        QString late = m_src + "/b.txt";
        writeFile(film, {});
        writeFile(late, {});
        if (inodeOf(film) > inodeOf(late)) std::swap(film, late);
        writeSparse(film, 256 * 1024 * 1024);
        writeFile(late, randomBytes(300000));
        writeList("FILE:" + film.toUtf8() + "\nFILE:" + late.toUtf8() + "\n");
        QProcess p;
        const QByteArray out = runUntil(p, {"-BurnDisc", "x"}, "BurnerStartBurning\n", [&] {
            if (remove)
                QFile::remove(late);
            else
                QFile::resize(late, 300000 / 5);
        });
        const QByteArray description = remove ? kDescNoFile : changed;
        EXPECT_TRUE(out.contains("ERROR to write stream\n" + description)) << out.toStdString();
        EXPECT_TRUE(out.endsWith("BurnerCompleted\nERROR BurnDisc FAILED for drive index 0\n" + description + description))
            << out.toStdString();
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_FALSE(QFile::exists(m_rec0));
        EXPECT_TRUE(QFile::exists(film));
        QFile::remove(film);
        QFile::remove(late);
    }
}

// A run killed while it writes leaves no file under the recorder's name: the next run finds the
// recorder blank, and the files it writes, disc or image, take the mode the user's umask gives.
TEST_F(Discorra, AKilledWriteLeavesTheRecorderBlank) {
    const QString film = m_src + "/film.bin";
    writeSparse(film, 256 * 1024 * 1024);
    writeList("FILE:" + film.toUtf8() + "\n");
    QProcess p;
    runUntil(p, {"-BurnDisc", "x"}, "BurnerWriting:", [&] { ::kill(static_cast<pid_t>(p.processId()), SIGKILL); });
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(m_rec0));
    EXPECT_TRUE(QFile::exists(film));

    writeFile(m_src + "/small.txt", "small");
    const mode_t old = ::umask(027);
    writeList("FILE:" + (m_src + "/small.txt").toUtf8() + "\n");
    const qvtest::RunResult disc = discorra({"-BurnDisc", "x"});
    writeFile(m_src + "/one.iso", randomBytes(2048));
    writeList("IMAGE:" + (m_src + "/one.iso").toUtf8() + "\n");
    const qvtest::RunResult image = discorra({"-BurnImage", "-ToDrive", "1", "x"});
    ::umask(old);
    EXPECT_EQ(disc.exitCode, 0) << disc.out.toStdString();
    EXPECT_FALSE(disc.out.contains("NON-BLANK")) << disc.out.toStdString();
    EXPECT_EQ(readFile(extract(m_rec0) + "/small.txt"), "small");
    EXPECT_EQ(modeOf(m_rec0), 0640);
    EXPECT_EQ(image.exitCode, 0) << image.out.toStdString();
    EXPECT_EQ(readFile(m_rec1), readFile(m_src + "/one.iso"));
    EXPECT_EQ(modeOf(m_rec1), 0640);
}

// A disk that fills up while the image is written fails the run and keeps the image that was on
// the recorder before.
TEST_F(Discorra, AFullDiskKeepsTheImageThatWasThere) {
    const QString disk = qvtest::scratchDir() + "/disk";
    QDir().mkpath(disk);
    qvtest::TmpfsMount mount(disk, "160m");
    if (!mount.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString recorder = disk + "/disc.iso";
    qputenv("QUILLVOX_RECORDERS", recorder.toUtf8());
    const QByteArray before = randomBytes(1024 * 1024);
    writeFile(recorder, before);
    const QString film = m_src + "/film.bin";
    writeSparse(film, 96 * 1024 * 1024);
    writeList("FILE:" + film.toUtf8() + "\n");
    QProcess p;
    // Whatever room is left when the writing starts is taken.
    const QByteArray out =
        runUntil(p, {"-BurnDisc", "x"}, "BurnerStartBurning\n", [&] { ASSERT_TRUE(qvtest::fillDisk(disk, "hog")); });
    EXPECT_TRUE(out.contains("ERROR to write stream\n")) << out.toStdString();
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(readFile(recorder) == before);
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({"disc.iso", "hog"}));
}

}  // namespace
