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

TEST(Shell, OpensThroughTheDesktopOpener) {
    const QString bin = qvtest::scratchDir() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QString log = qvtest::scratchDir() + QStringLiteral("/opened");
    {
        QFile f(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(log).toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + path);
    const bool started = sh::openPath(QStringLiteral("https://example.org/a b?c=1&d=2"));
    qputenv("PATH", path);
    ASSERT_TRUE(started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(log); }, 10000));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1|https://example.org/a b?c=1&d=2"));
    EXPECT_FALSE(sh::openPath(QString()));
}
