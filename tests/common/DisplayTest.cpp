// Tests that need a real display run on an X server of their own (tests/with_display.sh): side by
// side with any number of others, and the server never outlives its run, however the run ends.
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

const QString kRunner = QStringLiteral(QV_WITH_DISPLAY);

// The first line a process writes; empty when it ends first.
QString firstLine(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(60000)) return QString();
    return QString::fromUtf8(p.readLine()).trimmed();
}

QString comm(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Gone, or a zombie that nobody has reaped yet.
bool ended(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

bool allEnd(const QStringList& pids) {
    for (int i = 0; i < 300; ++i) {
        if (std::all_of(pids.begin(), pids.end(), ended)) return true;
        QThread::msleep(100);
    }
    return false;
}

}  // namespace

// Every run started at once connects to its own server with its own cookie, and keeps it while
// all the others are up.
TEST(Display, RunsStartedTogetherEachHaveAServerOfTheirOwn) {
    constexpr int kRuns = 16;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(kRunner, {QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("xdpyinfo >/dev/null || exit 9; echo \"$DISPLAY\"; read go; "
                                                    "xdpyinfo >/dev/null || exit 8")});
    }
    QSet<QString> displays;
    for (auto& run : runs) {
        const QString display = firstLine(*run);
        EXPECT_FALSE(display.isEmpty()) << run->readAllStandardError().toStdString();
        displays.insert(display);
    }
    EXPECT_EQ(displays.size(), kRuns);
    for (auto& run : runs) {
        run->write("\n");
        run->closeWriteChannel();
    }
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(60000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
}

// The server and the command end with the run: when the command fails, when the run is stopped
// (a runner's timeout) and when it is killed outright.
TEST(Display, TheServerEndsWithTheRunHoweverItEnds) {
    struct Case {
        const char* name;
        int signal;  // sent to the run; 0: the command is let go and fails with exit code 3
    };
    for (const Case& c : {Case{"fails", 0}, Case{"stopped", SIGTERM}, Case{"killed", SIGKILL}}) {
        SCOPED_TRACE(c.name);
        // The command lists what the run started (the server and itself), then waits for a line.
        const QString listed = qvtest::scratchDir() + QStringLiteral("/") + QString::fromLatin1(c.name);
        QProcess run;
        run.start(kRunner, {QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("dirname \"$XAUTHORITY\" >\"$1.work\"; "
                                           "cat /proc/$PPID/task/$PPID/children >\"$1.part\" && mv \"$1.part\" \"$1\"; "
                                           "read go; exit 3"),
                            QStringLiteral("sh"), listed});
        ASSERT_TRUE(run.waitForStarted());
        for (int i = 0; i < 600 && !QFile::exists(listed) && run.state() == QProcess::Running; ++i)
            QThread::msleep(100);
        const QStringList pids = QString::fromLatin1(qvtest::readFile(listed))
                                     .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_EQ(pids.size(), 2) << run.readAllStandardError().toStdString();
        EXPECT_TRUE(std::any_of(pids.begin(), pids.end(), [](const QString& p) { return comm(p) == "Xvfb"; }));
        if (c.signal == 0)
            run.write("\n");
        else
            ::kill(static_cast<pid_t>(run.processId()), c.signal);
        ASSERT_TRUE(run.waitForFinished(60000));
        if (c.signal == 0) {
            EXPECT_EQ(run.exitCode(), 3);
        }
        EXPECT_TRUE(allEnd(pids)) << "left running: " << pids.join(u' ').toStdString();
        // The run's own folder (its cookie, the server's log) goes with it; a run killed outright
        // cannot remove it, so the test does.
        const QString work = QString::fromLocal8Bit(qvtest::readFile(listed + QStringLiteral(".work"))).trimmed();
        ASSERT_TRUE(work.contains(QStringLiteral("qv-display."))) << work.toStdString();
        if (c.signal == SIGKILL) QDir(work).removeRecursively();
        else EXPECT_FALSE(QFileInfo::exists(work));
    }
}
