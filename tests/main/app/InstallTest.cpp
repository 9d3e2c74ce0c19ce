// Installing again over a broken settings store: scripts/install keeps each settings file that
// cannot be read as one beside it, says which and why, and the program can start again; a file it
// cannot read stays as it was and the install fails, saying so.
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace reg = platform::registry;

namespace {

QString hiveFile(reg::Hive hive) { return qvtest::registryDir() + u'/' + reg::hiveName(hive) + QStringLiteral(".reg"); }

// scripts/install as a user runs it, through `wrapper` (a program and its first arguments) when given.
qvtest::RunResult install(const QStringList& wrapper = {}) {
    const QString script = QStringLiteral(QV_SOURCE_DIR "/scripts/install");
    QStringList args = QStringList{QStringLiteral("QV_BUILD_DIR=" QV_BINARY_DIR)} + wrapper + QStringList{script};
    return qvtest::run(QStringLiteral("env"), args, 120000);
}

// The files kept beside the hive file.
QStringList keptCopies(reg::Hive hive) {
    return QDir(qvtest::registryDir()).entryList({reg::hiveName(hive) + QStringLiteral(".reg.broken-*")}, QDir::Files, QDir::Name);
}

bool programStarts() {
    mdlModes::LoadEditionProfile();
    return SettingsKey::Open(QStringLiteral("General")).KeyExists();
}

}  // namespace

TEST(Install, ABrokenSettingsFileIsKeptAsideAndTheProgramStartsAgain) {
    // A store as a user had it: installed, then used.
    ASSERT_EQ(install().exitCode, 0);
    const QByteArray good = qvtest::readFile(hiveFile(reg::Hive::LocalMachine));
    const qsizetype key = good.indexOf("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisklane\\Quillvox\\Events]");
    ASSERT_GT(key, 0);
    QByteArray random(4096, '\0');
    QRandomGenerator gen(48);
    for (char& c : random) c = char(gen.bounded(256));
    const QByteArray classes = qvtest::readFile(hiveFile(reg::Hive::ClassesRoot));
    const qsizetype lastKey = classes.lastIndexOf("\r\n[HKEY_CLASSES_ROOT\\");
    ASSERT_GT(lastKey, 0);

    const struct {
        const char* name;
        reg::Hive hive;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"empty", reg::Hive::LocalMachine, QByteArray(), "line 1: the file is empty"},
        {"random bytes", reg::Hive::LocalMachine, random, "line 1: not a registry file"},
        {"cut short in a key's name", reg::Hive::LocalMachine, good.left(key + 30), "a key line without its closing ']'"},
        {"the class registrations cut short", reg::Hive::ClassesRoot, classes.left(lastKey + 25), "a key line without its closing ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = hiveFile(c.hive);
        ASSERT_TRUE(qvtest::writeFile(file, c.bytes));
        // A copy kept at this second, or the next few, by an earlier install stays as it is.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        for (int s = 0; s < 5; ++s) {
            earlier << file + QStringLiteral(".broken-") + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            ASSERT_TRUE(qvtest::writeFile(earlier.back(), "kept before " + QByteArray::number(s)));
        }

        const qvtest::RunResult r = install();
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString said = QString::fromUtf8(r.err);
        EXPECT_TRUE(said.contains(file + QStringLiteral(" is broken ("))) << r.err.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << r.err.toStdString();

        QStringList kept = keptCopies(c.hive);
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(qvtest::readFile(earlier[s]), "kept before " + QByteArray::number(s));
            kept.removeOne(QFileInfo(earlier[s]).fileName());
        }
        ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
        const QString copy = qvtest::registryDir() + u'/' + kept[0];
        EXPECT_TRUE(said.contains(copy)) << r.err.toStdString();
        EXPECT_EQ(qvtest::readFile(copy), c.bytes);

        // The store works again: the program's start-up check passes, the speech control is
        // registered, and another install changes nothing.
        EXPECT_TRUE(programStarts());
        EXPECT_FALSE(reg::subKeys(reg::Hive::ClassesRoot, QString()).isEmpty());
        const QByteArray mended = qvtest::readFile(file);
        const qvtest::RunResult again = install();
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(again.err, QByteArray());
        EXPECT_EQ(qvtest::readFile(file), mended);

        for (const QString& k : keptCopies(c.hive)) QFile::remove(qvtest::registryDir() + u'/' + k);
    }
}

// A settings file that cannot be read is not known to be broken: the install stops, naming it,
// and it stays where it was with what it holds.
TEST(Install, ASettingsFileThatCannotBeReadIsLeftAndSaidSo) {
    ASSERT_EQ(install().exitCode, 0);
    const QString file = hiveFile(reg::Hive::LocalMachine);
    const QByteArray good = qvtest::readFile(file);

    // A folder where the file belongs.
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".saved")));
    ASSERT_TRUE(QDir().mkpath(file));
    ASSERT_TRUE(qvtest::writeFile(file + QStringLiteral("/inside"), "mine"));
    qvtest::RunResult r = install();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains((file + QStringLiteral(": cannot be read")).toUtf8())) << r.err.toStdString();
    EXPECT_EQ(qvtest::readFile(file + QStringLiteral("/inside")), "mine");
    EXPECT_TRUE(keptCopies(reg::Hive::LocalMachine).isEmpty());
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".saved"), file));

    // A file without read permission, for a user without root's power over permissions.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    r = install({QStringLiteral("setpriv"), QStringLiteral("--inh-caps=-all"),
                 QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("--")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains((file + QStringLiteral(": cannot be read")).toUtf8())) << r.err.toStdString();
    EXPECT_TRUE(keptCopies(reg::Hive::LocalMachine).isEmpty());
    EXPECT_FALSE(QFileInfo(file).permissions() & QFileDevice::ReadOwner);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(qvtest::readFile(file), good);
}
