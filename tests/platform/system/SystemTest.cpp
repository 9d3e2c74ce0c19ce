/*
 * Checks the system helpers against the real environment. It covers the program folder taken from
 * environment variables, file times counted in 100-nanosecond ticks from 1601, temporary file
 * names, and attributes derived from Unix file kinds and permissions. It also checks autostart
 * commands stored in desktop entries under the XDG config folder, the registry Run key served from
 * those entries, and per-thread nice values. Each test reads back through the same functions or
 * the file system what the call under test wrote.
 */
#include "platform/registry/Registry.h"
#include "platform/system/Autostart.h"
#include "platform/system/System.h"
#include "tests/common/LaunchedEntry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sys = platform::system;
namespace reg = platform::registry;

TEST(System, ProgramFolderFollowsTheEnvironment) {
    // While QUILLVOX_HOME is set the folder is the test home. Once it is unset, the folder falls
    // back to XDG_DATA_HOME with /Quillvox appended.
    EXPECT_EQ(sys::programFolder(), qvtest::homeDir());
    const QByteArray saved = qgetenv("QUILLVOX_HOME");
    qunsetenv("QUILLVOX_HOME");
    EXPECT_EQ(sys::programFolder(), QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Quillvox"));
    // The saved value is put back so that later tests run with the same environment.
    qputenv("QUILLVOX_HOME", saved);
}

TEST(System, FileTimesCountFrom1601) {
    // 116444736000000000 is the number of 100-nanosecond ticks between the 1601 and 1970 epochs,
    // so the Unix epoch maps to exactly that value.
    EXPECT_EQ(sys::fileTimeFromMSecsSinceEpoch(0), 116444736000000000ULL);
    // 12340000 ticks of 100 ns past the epoch are 1234 ms, which shows the conversion divides by
    // 10000.
    EXPECT_EQ(sys::msecsSinceEpochFromFileTime(116444736000000000ULL + 12340000), 1234);
    const QString file = qvtest::scratchDir() + QStringLiteral("/f");
    ASSERT_TRUE(qvtest::writeFile(file, "x"));
    const QDateTime written = QDateTime::fromString(QStringLiteral("2020-05-17T10:11:12Z"), Qt::ISODate);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The block closes the file before fileTimes reads it.
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const auto t = sys::fileTimes(file);
    ASSERT_TRUE(t);
    EXPECT_EQ(sys::msecsSinceEpochFromFileTime(t->written), written.toMSecsSinceEpoch());
    // Only the written time is compared exactly; the creation time is only required to be nonzero.
    EXPECT_GT(t->created, 0u);
    // A missing file yields an empty optional rather than zero times.
    EXPECT_FALSE(sys::fileTimes(qvtest::scratchDir() + QStringLiteral("/missing")));
}

TEST(System, TempFileNamesAreNewFiles) {
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        const QString n = sys::tempFileName(qvtest::scratchDir(), QStringLiteral("tts"));
        ASSERT_FALSE(n.isEmpty());
        EXPECT_TRUE(QFileInfo(n).fileName().startsWith(QStringLiteral("tts")));
        EXPECT_TRUE(n.endsWith(QStringLiteral(".tmp")));
        // The name refers to a file that already exists after the call, so tempFileName creates
        // the file as well as choosing its name.
        EXPECT_TRUE(QFileInfo(n).isFile());
        names.insert(n);
    }
    // Twenty calls in the same folder give twenty different names.
    EXPECT_EQ(names.size(), 20);
    // A folder that does not exist gives an empty name instead of a path.
    EXPECT_TRUE(sys::tempFileName(qvtest::scratchDir() + QStringLiteral("/missing"), QStringLiteral("x")).isEmpty());
}

TEST(System, FileAttributes) {
    const QString d = qvtest::scratchDir();
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/plain"), "x"));
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/.hidden"), "x"));
    ASSERT_TRUE(qvtest::writeFile(d + QStringLiteral("/ro"), "x"));
    // Only the owner may read, which maps to AttrReadOnly.
    QFile::setPermissions(d + QStringLiteral("/ro"), QFile::ReadOwner);
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("/fifo")).constData(), 0644), 0);
    // A regular file carries AttrArchive, a leading dot adds AttrHidden, and a FIFO is AttrSystem
    // without AttrArchive.
    EXPECT_EQ(sys::fileAttributes(d + QStringLiteral("/plain")), sys::AttrArchive);
    EXPECT_EQ(sys::fileAttributes(d + QStringLiteral("/.hidden")), sys::AttrArchive | sys::AttrHidden);
    EXPECT_EQ(sys::fileAttributes(d + QStringLiteral("/ro")), sys::AttrArchive | sys::AttrReadOnly);
    EXPECT_EQ(sys::fileAttributes(d + QStringLiteral("/fifo")), sys::AttrSystem);
    // A directory carries AttrDirectory alone.
    EXPECT_EQ(sys::fileAttributes(d), sys::AttrDirectory);
    EXPECT_FALSE(sys::fileAttributes(d + QStringLiteral("/missing")));
}

TEST(Autostart, CommandLinesSurviveTheEntryExactly) {
    // The commands hold quotes, spaces, percent signs, dollar signs, backticks and outer blanks,
    // all of which the Exec line must escape and return unchanged.
    const QStringList commands{
        QStringLiteral("\"/opt/Quill vox/quillvox\" -st"),
        QStringLiteral("/usr/bin/prog --x=100% \"a \\\"b\\\"\" $HOME `x`"),
        QStringLiteral("  leading and trailing  "),
    };
    for (const QString& c : commands) {
        ASSERT_TRUE(sys::setAutostart(QStringLiteral("App"), c));
        EXPECT_EQ(sys::autostartCommand(QStringLiteral("App")), c);
    }
    // The entry file is XDG_CONFIG_HOME/autostart/<name>.desktop.
    EXPECT_EQ(sys::autostartFile(QStringLiteral("App")),
              QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/autostart/App.desktop"));
    ASSERT_TRUE(sys::setAutostart(QStringLiteral("App"), QStringLiteral("\"/opt/Quill vox/quillvox\" -st")));
    const QByteArray entry = qvtest::readFile(sys::autostartFile(QStringLiteral("App")));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nType=Application\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Quill vox/quillvox\" -st\n")) << entry.toStdString();
    // A name containing a slash is refused, since it would point outside the autostart folder.
    EXPECT_FALSE(sys::setAutostart(QStringLiteral("a/b"), QStringLiteral("x")));
    EXPECT_TRUE(sys::removeAutostart(QStringLiteral("App")));
    // The second removal fails because the entry is already gone.
    EXPECT_FALSE(sys::removeAutostart(QStringLiteral("App")));
    EXPECT_FALSE(sys::autostartCommand(QStringLiteral("App")));
}

TEST(Autostart, EntriesOfOtherProgramsAreReadFromTheirExecLine) {
    QDir().mkpath(sys::autostartFolder());
    ASSERT_TRUE(qvtest::writeFile(sys::autostartFolder() + QStringLiteral("/other.desktop"),
             "[Desktop Entry]\nType=Application\nName=Other\nExec=\"/usr/bin/my prog\" --flag %U\n"));
    ASSERT_TRUE(qvtest::writeFile(sys::autostartFolder() + QStringLiteral("/off.desktop"), "[Desktop Entry]\nExec=off\nHidden=true\n"));
    // The %U field code is dropped from the command that is read back.
    EXPECT_EQ(sys::autostartCommand(QStringLiteral("other")), QStringLiteral("\"/usr/bin/my prog\" --flag"));
    // An entry with Hidden=true reads as absent and is left out of autostartNames.
    EXPECT_FALSE(sys::autostartCommand(QStringLiteral("off")));
    EXPECT_EQ(sys::autostartNames(), QStringList{QStringLiteral("other")});
    // The command line rebuilt splits back into the Exec line's arguments.
    ASSERT_TRUE(qvtest::writeFile(sys::autostartFolder() + QStringLiteral("/quotes.desktop"),
             R"([Desktop Entry]
Exec="/opt/say \\"hi\\"" "\\"x\\""
)"));
    const auto quotes = sys::autostartCommand(QStringLiteral("quotes"));
    ASSERT_TRUE(quotes);
    EXPECT_EQ(QProcess::splitCommand(*quotes), (QStringList{QStringLiteral("/opt/say \"hi\""), QStringLiteral("\"x\"")}))
        << quotes->toStdString();
}

// The session starts the program of an entry, in a folder whose name holds characters that the
// command line or the desktop entry reserve, with "-st" as an argument of its own.
TEST(Autostart, TheSessionStartsTheProgramFromAFolderOfAnyName) {
    // Each folder name holds characters that the shell, the Exec quoting or the % field codes give
    // a meaning to.
    const char* const folders[] = {"Quill vox", "quo\"te", "\"", "cost $HOME", "it's", "100% sure", "%%", "back\\slash",
                                   "tick`s", "all \"of\" $them 'at' 100% \\once\\ `x`"};
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        const QString folder = qvtest::scratchDir() + u'/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/quillvox");
        // The Run value: the program in double quotes, a double quote inside written as three.
        const QString command = u'"' + QString(program).replace(u'"', QStringLiteral("\"\"\"")) + QStringLiteral("\" -st");
        ASSERT_TRUE(sys::setAutostart(QStringLiteral("App"), command));
        EXPECT_EQ(sys::autostartCommand(QStringLiteral("App")), command);
        const QString entry = sys::autostartFile(QStringLiteral("App"));
        // An empty error text means the entry passed the desktop entry check.
        EXPECT_EQ(qvtest::entryErrors(entry), QString());
        // The launch must yield the program path and -st as two separate arguments, whatever the
        // folder name.
        EXPECT_EQ(qvtest::launchedArguments(entry, program), (QStringList{program, QStringLiteral("-st")}))
            << qvtest::readFile(entry).toStdString();
    }
}

TEST(Autostart, TheRunKeyIsBackedByEntries) {
    // The backing has to be installed before the Run key is read or written, or the key would be
    // an ordinary registry key.
    sys::installRunKeyBacking();
    const QString run = QLatin1String(sys::kRunKeyPath);
    const auto hive = reg::Hive::CurrentUser;
    EXPECT_TRUE(reg::keyExists(hive, run));
    const QString cmd = QStringLiteral("\"/x/quillvox\" -st");
    // The path is written in lower case, so the Run key is matched without regard to case.
    ASSERT_TRUE(reg::setValue(hive, QStringLiteral("software\\microsoft\\windows\\currentversion\\run"), QStringLiteral("Quillvox"), reg::Value::string(cmd)));
    EXPECT_TRUE(QFile::exists(sys::autostartFile(QStringLiteral("Quillvox"))));
    EXPECT_EQ(reg::queryValue(hive, run, QStringLiteral("Quillvox")), reg::Value::string(cmd));
    EXPECT_EQ(reg::valueNames(hive, run), QStringList{QStringLiteral("Quillvox")});
    EXPECT_TRUE(reg::deleteValue(hive, run, QStringLiteral("Quillvox")));
    // Deleting the value removes the entry file as well.
    EXPECT_FALSE(QFile::exists(sys::autostartFile(QStringLiteral("Quillvox"))));
    EXPECT_FALSE(reg::queryValue(hive, run, QStringLiteral("Quillvox")));
    // Nothing of it went into the hive file.
    EXPECT_FALSE(QFile::exists(qvtest::registryDir() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
}

TEST(System, ALoweredThreadLeavesTheOthersWhereTheyWere) {
    // With a thread id, getpriority reads that one thread's nice value on Linux.
    auto nice = [] { return ::getpriority(PRIO_PROCESS, id_t(::gettid())); };
    const int before = nice();
    int lowered = 0, inherited = 0;
    bool ok = false;
    std::thread worker([&] {
        ok = sys::lowerThreadPriority();
        lowered = nice();
        std::thread child([&] { inherited = nice(); });
        child.join();
    });
    worker.join();
    ASSERT_TRUE(ok);
    // Lowering adds 5 to the nice value, capped at 19: from 0 it becomes 5, and from 17 it becomes
    // 19.
    EXPECT_EQ(lowered, std::min(before + 5, 19));
    // A thread started by the lowered thread inherits its nice value.
    EXPECT_EQ(inherited, lowered);
    // The calling thread keeps the value it had before.
    EXPECT_EQ(nice(), before);
}
