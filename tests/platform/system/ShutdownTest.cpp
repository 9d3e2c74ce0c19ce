// The logind backend against a stand-in login1 service on a private message bus.
#include "platform/system/Shutdown.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

class LogindBackend : public testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemon.isEmpty()) << "scripts/setup installs dbus-daemon";
        // --print-address=1 writes the bus address to standard output, which SetUp reads as the
        // daemon's first line.
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 10000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());
    }
    void TearDown() override {
        // The service is stopped before the bus it is connected to.
        for (QProcess* p : {&m_service, &m_bus}) {
            p->kill();
            p->waitForFinished();
        }
    }
    // Starts the stand-in service and waits until it owns its name.
    void startService(const QString& answer, const QString& refusal = QString()) {
        QStringList args{m_address, answer};
        if (!refusal.isEmpty()) args << refusal;
        m_service.start(QStringLiteral(QV_LOGIN1_STANDIN), args);
        ASSERT_TRUE(m_service.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_service.canReadLine(); }, 10000));
        ASSERT_EQ(m_service.readLine(), QByteArray("ready\n"));
    }
    // The calls the service saw, once it has printed `count` of them.
    QStringList calls(int count) {
        QStringList lines;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            while (m_service.canReadLine()) lines << QString::fromUtf8(m_service.readLine()).trimmed();
            return lines.size() >= count;
        }, 5000));
        // Waits briefly and drains again, so a call beyond the expected count shows up in the
        // comparison.
        QTest::qWait(50);
        while (m_service.canReadLine()) lines << QString::fromUtf8(m_service.readLine()).trimmed();
        // Lines read here are consumed, so each call returns only what the service printed since
        // the previous one.
        return lines;
    }
    QProcess m_bus;
    QProcess m_service;
    QString m_address;
};

}  // namespace

TEST_F(LogindBackend, PowerOffIsOneCallWithoutInteraction) {
    startService(QStringLiteral("yes"));
    // The backend is pointed at the private bus rather than the system bus.
    platform::system::LogindShutdown logind(m_address);
    QString error;
    EXPECT_EQ(logind.canPowerOff(&error), std::optional<QString>(QStringLiteral("yes")));
    EXPECT_TRUE(logind.powerOff(false, &error)) << error.toStdString();
    // The service must see exactly one PowerOff, with interactive false.
    EXPECT_EQ(calls(2), (QStringList{QStringLiteral("CanPowerOff"), QStringLiteral("PowerOff false")}));
    // The test expects a true argument to go out as Reboot, still without interaction.
    EXPECT_TRUE(logind.powerOff(true, &error));
    EXPECT_EQ(calls(1), (QStringList{QStringLiteral("Reboot false")}));
}

TEST_F(LogindBackend, ARefusalCarriesTheSystemsReason) {
    startService(QStringLiteral("challenge"), QStringLiteral("Interactive authentication required."));
    platform::system::LogindShutdown logind(m_address);
    QString error;
    EXPECT_EQ(logind.canPowerOff(&error), std::optional<QString>(QStringLiteral("challenge")));
    EXPECT_FALSE(logind.powerOff(false, &error));
    // The error text is the service's refusal message unchanged.
    EXPECT_EQ(error, QStringLiteral("Interactive authentication required."));
    EXPECT_EQ(calls(2), (QStringList{QStringLiteral("CanPowerOff"), QStringLiteral("PowerOff false")}));
}

TEST_F(LogindBackend, WithoutTheServiceTheQuestionFailsWithTheBusError) {
    // No service was started, so nothing owns org.freedesktop.login1 on this bus.
    platform::system::LogindShutdown logind(m_address);
    QString error;
    EXPECT_EQ(logind.canPowerOff(&error), std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("org.freedesktop.login1"))) << error.toStdString();
    EXPECT_FALSE(logind.powerOff(false, &error));
}
