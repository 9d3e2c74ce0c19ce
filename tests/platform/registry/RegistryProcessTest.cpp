// The registry shared between processes: writers killed mid-write and writers racing.
#include "platform/registry/Registry.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <csignal>

namespace reg = platform::registry;
using reg::Hive;

namespace {
// The helper program built beside the tests; QV_BINARY_DIR comes from the build.
const QString kWriter = QStringLiteral(QV_BINARY_DIR "/tests/platform/registry/registry_writer");
}

TEST(RegistryProcesses, AWriterKilledMidWriteLeavesTheOldHive) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(kWriter, {QStringLiteral("loop")});
        ASSERT_TRUE(writer.waitForStarted());
        // Let it finish a few writes (a different number each round), then kill it at once.
        QStringList lines;
        // qWaitFor polls the check for up to 30 s. waitForReadyRead(50) blocks up to 50 ms per
        // poll, so the loop does not spin. Round r waits for r + 1 lines, so each round kills
        // after a different number of writes.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            writer.waitForReadyRead(50);
            while (writer.canReadLine()) lines << QString::fromLatin1(writer.readLine()).trimmed();
            return lines.size() >= 1 + round;
        }, 30000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        while (writer.canReadLine()) lines << QString::fromLatin1(writer.readLine()).trimmed();
        const uint32_t last = lines.back().toUInt();

        const auto counter = reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\Crash"), QStringLiteral("counter"));
        const auto pad = reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\Crash"), QStringLiteral("pad"));
        ASSERT_TRUE(counter && pad);
        // The writer may be killed after storing the next counter but before printing it, so
        // either value is allowed.
        EXPECT_TRUE(counter->dword == last || counter->dword == last + 1) << counter->dword << " after " << last;
        ASSERT_EQ(pad->bytes.size(), 300000);
        const char b = pad->bytes[0];
        // Every pad byte is equal, so the stored hive holds one whole write and not a mix of two.
        EXPECT_EQ(pad->bytes.count(b), pad->bytes.size());
        // The pad byte is the low byte of the counter written with it. The check ties pad and
        // counter to the same write.
        EXPECT_TRUE(uint8_t(b) == uint8_t(counter->dword) || uint8_t(b) == uint8_t(counter->dword + 1));
    }
}

TEST(RegistryProcesses, TwoWritersLoseNoValue) {
    // The key exists before either writer starts, so creating it is not part of the race.
    ASSERT_TRUE(reg::createKey(Hive::CurrentUser, QStringLiteral("Software\\Race")));
    const int n = 150;
    QProcess a, b;
    a.start(kWriter, {QStringLiteral("count"), QStringLiteral("A"), QString::number(n)});
    b.start(kWriter, {QStringLiteral("count"), QStringLiteral("B"), QString::number(n)});
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    const QStringList names = reg::valueNames(Hive::CurrentUser, QStringLiteral("Software\\Race"));
    // Each writer adds n distinct names. 2 * n shows that neither writer overwrote the other's
    // additions.
    EXPECT_EQ(names.size(), 2 * n);
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < n; ++i) {
            const auto v = reg::queryValue(Hive::CurrentUser, QStringLiteral("Software\\Race"), QLatin1String(prefix) + QString::number(i));
            ASSERT_TRUE(v) << prefix << i;
            EXPECT_EQ(v->dword, uint32_t(i));
        }
}
