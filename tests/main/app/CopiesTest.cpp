// Copies of the real program, offscreen: a start on the folders of a running copy hands its command
// line over and ends, copies on other folders run side by side, the socket a killed copy left
// behind stops nobody, and only a well-formed hand-over gets an answer.
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// The two folders a started copy is given through its environment. Copies that share both of them,
// and the fixture's runtime folder, are the ones the tests expect to hand over to each other.
struct CopyFolders {
    QString home, registry;
};

class Copies : public testing::Test {
protected:
    // Starts each test with the shared runtime folder, the seeded settings in our registry folder,
    // and a second home and registry folder whose registry files are copies of ours. A copy
    // started on `others` therefore has the same settings but different folders.
    void SetUp() override {
        // Every copy of a test meets the others in one private runtime folder.
        runtime = QDir(qvtest::scratchDir()).filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        // Owner-only, so the runtime folder has the permissions a real per-user runtime folder
        // has, and a socket made in it is reachable only by this user.
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        ours = {qvtest::homeDir(), qvtest::registryDir()};
        // Other folders, installed alike.
        others = {QDir(qvtest::scratchDir()).filePath(QStringLiteral("home2")), QDir(qvtest::scratchDir()).filePath(QStringLiteral("registry2"))};
        ASSERT_TRUE(QDir().mkpath(others.home));
        ASSERT_TRUE(QDir().mkpath(others.registry));
        // Runs after the import at the top, so the copied registry files already hold the imported
        // settings.
        for (const QString& name : QDir(ours.registry).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(ours.registry).filePath(name), QDir(others.registry).filePath(name)));
    }
    // Kills and reaps every copy still running, so no process started by one test outlives it;
    // copies that already ended are skipped.
    void TearDown() override {
        for (const auto& p : copies) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished();
        }
    }

    // Launches the program on the given folders and keeps ownership of it in `copies` for
    // TearDown. The returned pointer stays valid for the whole test, because the vector holds
    // unique_ptrs and growing it moves only the pointers. Output channels are merged, so readAll
    // in a failure message shows everything the copy printed.
    QProcess* start(const QStringList& args, const CopyFolders& folders) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QUILLVOX_HOME"), folders.home);
        env.insert(QStringLiteral("QUILLVOX_REGISTRY"), folders.registry);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(QV_QUILLVOX_BIN), args);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(p->waitForStarted(10000));
        copies.push_back(std::move(p));
        return copies.back().get();
    }
    QProcess* start(const QStringList& args = {}) { return start(args, ours); }

    // A copy that ends by itself, with exit code 0.
    static void expectHandedOver(QProcess* p) {
        // Bounded at 60 s, so a copy that fails to hand over and keeps running fails the test
        // instead of hanging it.
        ASSERT_TRUE(p->waitForFinished(60000)) << "the start did not end";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    static void expectRunning(QProcess* p) { EXPECT_EQ(p->state(), QProcess::Running) << p->readAll().toStdString(); }

    // The sockets of the runtime folder, and how many of them a start would reach.
    QStringList sockets() const {
        QStringList paths;
        // QDir::System alone lists entries that are neither plain files nor folders, which covers
        // the socket files a copy makes.
        for (const QString& name : QDir(runtime).entryList(QDir::System)) paths << QDir(runtime).filePath(name);
        return paths;
    }
    // Counts the sockets that accept a connection within 1 s. A socket file left by a killed copy
    // still appears in sockets() but refuses here, so it is not counted.
    int listening() const {
        int n = 0;
        for (const QString& path : sockets()) {
            QLocalSocket probe;
            probe.connectToServer(path);
            if (probe.waitForConnected(1000)) ++n;
            probe.abort();
        }
        return n;
    }
    // Polls for up to 60 s until exactly n sockets answer; more than n also keeps waiting and then
    // fails.
    bool waitListening(int n) const { return QTest::qWaitFor([&] { return listening() == n; }, 60000); }

    QString runtime;
    CopyFolders ours, others;
    std::vector<std::unique_ptr<QProcess>> copies;
};

TEST_F(Copies, OnTheSameFoldersAStartHandsOverAndEndsWhileOneOnOtherFoldersRunsSideBySide) {
    QProcess* first = start();
    // Waits for the first copy's server before starting the others, so they find a copy to hand
    // over to.
    ASSERT_TRUE(waitListening(1));
    // Only its user reaches it.
    ASSERT_EQ(sockets().size(), 1);
    // Masks out the current-user bits and expects exactly the owner bits to remain, which means no
    // group or other permission is set on the socket.
    EXPECT_EQ(QFileInfo(sockets()[0]).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Starts with no arguments, with -addfiles and with -st must each end with code 0 while the
    // first copy keeps running.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-addfiles")}, QStringList{QStringLiteral("-st")}})
        expectHandedOver(start(args));
    expectRunning(first);

    // Same runtime folder but other home and registry folders, so a second server starts instead
    // of a hand-over, and two sockets answer.
    QProcess* elsewhere = start({}, others);
    ASSERT_TRUE(waitListening(2));
    expectRunning(elsewhere);
    // Each start reaches the copy on its own folders: -st on `others` ends, and so does a plain
    // start on ours, while both servers keep running.
    expectHandedOver(start({QStringLiteral("-st")}, others));
    expectHandedOver(start());
    expectRunning(first);
    expectRunning(elsewhere);
}

TEST_F(Copies, TheSocketOfAKilledCopyDoesNotStopTheNextStart) {
    QProcess* killed = start();
    ASSERT_TRUE(waitListening(1));
    // A kill gives the copy no chance to remove its socket file, so the file stays behind but
    // refuses connections, as the next two lines check.
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(10000));
    ASSERT_EQ(sockets().size(), 1);
    ASSERT_EQ(listening(), 0);

    // The next start must take over the dead socket path and listen on it itself rather than
    // treating it as a running copy.
    QProcess* next = start();
    ASSERT_TRUE(waitListening(1));
    expectHandedOver(start());
    expectRunning(next);
}

TEST_F(Copies, OfStartsAtTheSameMomentOneRunsAndTheOthersHandOver) {
    std::vector<QProcess*> starts;
    for (int i = 0; i < 3; ++i) starts.push_back(start());
    const auto ended = [&] {
        return std::count_if(starts.begin(), starts.end(), [](QProcess* p) { return p->state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended() == 2; }, 60000)) << ended();
    for (QProcess* p : starts) {
        // Exactly one copy is still running; only the ones that ended have an exit status to
        // check.
        if (p->state() == QProcess::Running) continue;
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    // Exactly one server is left, so none of the three started a second one.
    EXPECT_EQ(listening(), 1);
}

TEST_F(Copies, OnlyAWellFormedHandOverIsAnswered) {
    QProcess* first = start();
    ASSERT_TRUE(waitListening(1));
    const QString path = sockets().value(0);
    // The hand-over is tested as "QVCL", a two-byte big-endian length and then UTF-8 text. For
    // example, \x10\x01 announces 4097 bytes, and \x00\x02 announces the 2 bytes of "-x". The
    // literal is split after \x00\x01 so that the hex escape does not swallow "ab".
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray answer;
    } cases[] = {
        {"another program's words", QByteArrayLiteral("hello\n"), {}},
        {"a text longer than any", QByteArrayLiteral("QVCL\x10\x01") + QByteArray(4097, 'a'), {}},
        {"more than announced", QByteArrayLiteral("QVCL\x00\x01" "ab"), {}},
        {"not UTF-8", QByteArrayLiteral("QVCL\x00\x02\xff\xfe"), {}},
        {"a command line", QByteArrayLiteral("QVCL\x00\x02-x"), QByteArrayLiteral("OK")},
    };
    for (const auto& c : cases) {
        QLocalSocket socket;
        socket.connectToServer(path);
        ASSERT_TRUE(socket.waitForConnected(10000)) << c.what;
        socket.write(c.bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(10000)) << c.what;
        // The copy ends every hand-over, answered or not.
        QByteArray answer;
        while (socket.waitForReadyRead(60000)) answer += socket.readAll();
        // Picks up any bytes left over after the last wait for ready data.
        answer += socket.readAll();
        // Whatever was sent, the copy has closed the connection by the end.
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
    }
    // After the malformed hand-overs the copy still accepts a real start and keeps running.
    expectHandedOver(start());
    expectRunning(first);
}
