/*
 * Supplies main for the test binaries and the folder, warning and process helpers they share.
 * Before each test a listener creates a new temporary root holding home, registry, config, data
 * and scratch folders, and points four environment variables at them. After the test it deletes
 * the whole root. A Qt message handler turns every warning or worse into a failure of the running
 * test unless a pattern allowed since that test started matches it. run and runUnderXvfb go
 * through one start, wait and cleanup path, and differ only in what they launch.
 */
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <vector>

#ifdef QV_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

namespace {

// Null between tests, so homeDir, registryDir and scratchDir answer an empty string when no test
// is running.
std::unique_ptr<QTemporaryDir> g_testRoot;
std::vector<QRegularExpression> g_allowedWarnings;
std::mutex g_warningMutex;

// Joins a name under the current root; with no root it gives an empty QString rather than a path
// under some other folder.
QString sub(const char* name) { return g_testRoot ? g_testRoot->filePath(QString::fromLatin1(name)) : QString(); }

// Gives every test its own program folder, registry and config folders.
class FreshFolders : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        // The previous root was already reset in OnTestEnd, and QTemporaryDir deletes its whole
        // tree then, which is why FoldersAreFreshPerTest_Second finds the earlier home gone.
        g_testRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qvtest-XXXXXX"));
        for (const char* d : {"home", "registry", "config", "data", "scratch"})
            QDir().mkpath(sub(d));
        qputenv("QUILLVOX_HOME", sub("home").toLocal8Bit());
        qputenv("QUILLVOX_REGISTRY", sub("registry").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", sub("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", sub("data").toLocal8Bit());
        // Allowed patterns are dropped at each test's start, so allowQtWarning lasts for one test
        // only; the lock matches the one in messageHandler, which Qt may call from other threads.
        std::lock_guard lock(g_warningMutex);
        g_allowedWarnings.clear();
    }
    void OnTestEnd(const testing::TestInfo&) override { g_testRoot.reset(); }
};

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // Debug and info messages pass silently; warnings, critical and fatal messages go on to the
    // pattern check.
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    {
        std::lock_guard lock(g_warningMutex);
        for (const auto& re : g_allowedWarnings)
            if (re.match(msg).hasMatch()) return;
    }
    fprintf(stderr, "Qt message: %s\n", qPrintable(msg));
    // Printed first so the message shows even where gtest's report is cut; ADD_FAILURE lets the
    // test run on and fail at its end.
    ADD_FAILURE() << "unexpected Qt message: " << msg.toStdString();
}

}  // namespace

namespace qvtest {

QString homeDir() { return sub("home"); }
QString registryDir() { return sub("registry"); }
QString scratchDir() { return sub("scratch"); }

void allowQtWarning(const QRegularExpression& pattern) {
    std::lock_guard lock(g_warningMutex);
    g_allowedWarnings.push_back(pattern);
}

namespace {

RunResult finish(QProcess& p, const QString& program, const QStringList& args, int timeoutMs) {
    RunResult r;
    p.start(program, args);
    // A program that does not start within 10 s gives the default result: exit code -1 and no
    // output.
    if (!p.waitForStarted(10000)) return r;
    // Closing stdin gives a program that reads input an end of file instead of a wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        // Asked first, so that a runner may end what it started (a display's server) and tidy up.
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
        // After a timeout any output is dropped and exitCode stays -1.
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A crash also reports -1, never the exit code the crashed process left.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

}  // namespace

RunResult run(const QString& program, const QStringList& args, int timeoutMs, const QString& workingDir) {
    QProcess p;
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    return finish(p, program, args, timeoutMs);
}

RunResult runUnderXvfb(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    // The display runner gets the program as its first argument, followed by its arguments; no
    // working folder is set here.
    return finish(p, QStringLiteral(QV_WITH_DISPLAY), QStringList{program} + args, timeoutMs);
}

}  // namespace qvtest

int main(int argc, char** argv) {
    // These are defaults only: a value already in the environment wins, which is how a ctest run
    // passes SDL_AUDIODRIVER=disk through.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first so that gtest's own flags are removed from argc and argv before Qt
    // parses them.
    TestApp app(argc, argv);
    // gtest's listener list takes ownership of the listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    qInstallMessageHandler(messageHandler);
    return RUN_ALL_TESTS();
}
