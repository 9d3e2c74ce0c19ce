#include "platform/shell/Shell.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace sh = platform::shell;

TEST(Shell, SplitsCommandLines) {
    const struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"prog", {"prog"}},
        {"  prog   a  b ", {"prog", "a", "b"}},
        {"\"C:/Program Files/x\" \"[FILE_RECORDED]\" -q", {"C:/Program Files/x", "[FILE_RECORDED]", "-q"}},
        {"a\"b c\"d", {"ab cd"}},
        {"say \"\"\"hi\"\"\"", {"say", "\"hi\""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sh::splitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
}

TEST(Shell, PlaceholderValuesStayOneArgument) {
    // A value with blanks, quotes and shell syntax must not become more than one argument,
    // nor run anything.
    const QString dir = qvtest::scratchDir();
    const QString evil = QStringLiteral("a b\"; touch %1/pwned; echo \"$(id)`x`").arg(dir);
    ASSERT_TRUE(sh::startCommandLine(QStringLiteral("touch \"[DIR]/[NAME]\""), [&](const QString& arg) {
        return QString(arg).replace(QStringLiteral("[DIR]"), dir).replace(QStringLiteral("[NAME]"), QString(evil).replace(u'/', u'_'));
    }));
    const QString expected = dir + u'/' + QString(evil).replace(u'/', u'_');
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(expected); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/pwned")));
    EXPECT_FALSE(sh::startCommandLine(QStringLiteral("   ")));
    EXPECT_FALSE(sh::startCommandLine(QStringLiteral("/nonexistent/program arg")));
}

namespace {

// A folder put first on PATH while it lives, holding an xdg-open of the given script, or none.
class OpenerOnPath {
public:
    explicit OpenerOnPath(const QString& script) : m_bin(qvtest::scratchDir() + QStringLiteral("/bin")) {
        QDir().mkpath(m_bin);
        if (!script.isEmpty()) {
            QFile f(m_bin + QStringLiteral("/xdg-open"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(("#!/bin/sh\n" + script + "\n").toUtf8());
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_path = qgetenv("PATH");
        // With no opener, nothing else on PATH may stand in for it.
        qputenv("PATH", script.isEmpty() ? m_bin.toLocal8Bit() : m_bin.toLocal8Bit() + ':' + m_path);
    }
    ~OpenerOnPath() { qputenv("PATH", m_path); }

private:
    QString m_bin;
    QByteArray m_path;
};

}  // namespace

TEST(Shell, OpensThroughTheDesktopOpener) {
    const QString log = qvtest::scratchDir() + QStringLiteral("/opened");
    {
        OpenerOnPath opener(QStringLiteral("printf '%s|%s|%s' \"$#\" \"$1\" \"$PWD\" > '%1.tmp' && mv '%1.tmp' '%1'").arg(log));
        int failures = 0;
        sh::openPath(QStringLiteral("https://example.org/a b?c=1&d=2"), qvtest::scratchDir(), [&](sh::OpenFailure) { ++failures; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(log); }, 10000));
        EXPECT_EQ(qvtest::readFile(log), (QStringLiteral("1|https://example.org/a b?c=1&d=2|") + qvtest::scratchDir()).toUtf8());
        QTest::qWait(100);
        EXPECT_EQ(failures, 0);
        // An empty target opens nothing and fails nothing.
        QFile::remove(log);
        sh::openPath(QString(), QString(), [&](sh::OpenFailure) { ++failures; });
        QTest::qWait(200);
        EXPECT_FALSE(QFileInfo::exists(log));
        EXPECT_EQ(failures, 0);
    }
}

// Where nothing can open a target the caller hears why: at once when there is no opener, once the
// opener has ended when it found no program for the target.
TEST(Shell, SaysWhyNothingOpened) {
    QList<sh::OpenFailure> heard;
    const auto note = [&](sh::OpenFailure why) { heard << why; };
    {
        OpenerOnPath none{QString()};
        sh::openPath(QStringLiteral("/music/a.wav"), QString(), note);
        EXPECT_EQ(heard, QList<sh::OpenFailure>{sh::OpenFailure::NoOpener});
    }
    heard.clear();
    {
        // What xdg-open does when the desktop has no program for the target.
        OpenerOnPath failing(QStringLiteral("sleep 0.2; echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3"));
        sh::openPath(QStringLiteral("/music/a.wav"), QString(), note);
        EXPECT_TRUE(heard.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 10000));
        EXPECT_EQ(heard, QList<sh::OpenFailure>{sh::OpenFailure::NotOpened});
    }
}

TEST(Shell, AnotherOpenerStandsInForTheDesktops) {
    struct Recording : sh::Opener {
        QStringList targets;
        void open(const QString& target, const QString& dir, const sh::OpenFailed& failed) override {
            targets << target + u'|' + dir;
            failed(sh::OpenFailure::NotOpened);
        }
    } recording;
    EXPECT_EQ(sh::setOpener(&recording), nullptr);
    int failures = 0;
    sh::openPath(QStringLiteral("/a folder/"), QStringLiteral("/home"), [&](sh::OpenFailure) { ++failures; });
    EXPECT_EQ(sh::setOpener(nullptr), &recording);
    EXPECT_EQ(recording.targets, QStringList{QStringLiteral("/a folder/|/home")});
    EXPECT_EQ(failures, 1);
}

// The opener comes with the set-up on a fresh machine: scripts/setup installs its package.
TEST(Shell, TheSetUpInstallsTheDesktopOpener) {
    const qvtest::RunResult listed = qvtest::run(QStringLiteral("bash"), {QStringLiteral(QV_SOURCE_DIR "/scripts/setup"), QStringLiteral("--list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(listed.out).split(u'\n').contains(QStringLiteral("xdg-utils")));
}
