/*
 * Answers the shutdown backend's two questions by calling systemd-logind's manager over D-Bus,
 * either on the system bus or on a bus at a given address. Each call opens or reuses a connection
 * through busAt, sends one blocking method call, and turns any failure into a readable reason.
 * shutdownBackend returns the installed backend when one is set, and otherwise a logind backend on
 * the system bus that is built on first use.
 */
#include "platform/system/Shutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace platform::system {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

ShutdownBackend* g_installed = nullptr;

// A connection of its own per address, so a test's private bus never mixes with the system one.
QDBusConnection busAt(const QString& address) {
    if (address.isEmpty()) return QDBusConnection::systemBus();
    // The connection is named after its address, so a later call at the same address finds it
    // already open instead of opening another one.
    const QString name = QStringLiteral("qv-shutdown-") + address;
    QDBusConnection existing(name);
    if (existing.isConnected()) return existing;
    return QDBusConnection::connectToBus(address, name);
}

QString reason(const QDBusError& e, const QDBusConnection& bus) {
    // Prefers the reply's own message, then the connection's last error, then a fixed sentence, so
    // the caller never gets an empty reason.
    if (e.isValid() && !e.message().isEmpty()) return e.message();
    if (bus.lastError().isValid() && !bus.lastError().message().isEmpty()) return bus.lastError().message();
    return QStringLiteral("The system's login manager cannot be reached.");
}

}  // namespace

LogindShutdown::LogindShutdown(const QString& busAddress) : m_address(busAddress) {}

std::optional<QString> LogindShutdown::canPowerOff(QString* error) {
    QDBusConnection bus = busAt(m_address);
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CanPowerOff"));
    const QDBusReply<QString> reply = bus.call(call);
    if (!reply.isValid()) {
        if (error) *error = reason(reply.error(), bus);
        return std::nullopt;
    }
    return reply.value();
}

bool LogindShutdown::powerOff(bool reboot, QString* error) {
    QDBusConnection bus = busAt(m_address);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"));
    call << false;  // no interactive authentication
    const QDBusMessage reply = bus.call(call);
    // Any reply that is not a method return, whether an error or nothing at all, counts as
    // refused.
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    if (error) {
        *error = reply.type() == QDBusMessage::ErrorMessage && !reply.errorMessage().isEmpty()
                     ? reply.errorMessage()
                     : reason(QDBusError(reply), bus);
    }
    return false;
}

ShutdownBackend& shutdownBackend() {
    if (g_installed) return *g_installed;
    static LogindShutdown systemLogind;
    return systemLogind;
}

void setShutdownBackend(ShutdownBackend* backend) { g_installed = backend; }

}  // namespace platform::system
