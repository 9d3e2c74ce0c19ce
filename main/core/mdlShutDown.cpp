/*
 * Powering the machine off, with the error the routines record. record stores the number, source
 * and description in g_error and returns false, so failure paths can end with it. ShutdownSystem
 * checks the flags, then the permission through EnableShutdownPrivilege, then asks the backend.
 * ShutDownAfter hands its seconds to the opener set by setTurnOffWindowOpener, or does nothing
 * when none is set.
 */
#include "main/core/mdlShutDown.h"

#include "platform/system/Shutdown.h"

#include <cstring>

namespace mdlShutDown {

namespace {

ErrorRecord g_error;
std::function<void(int32_t)> g_opener;

bool record(int32_t number, const QString& description) {
    g_error = ErrorRecord{number, QStringLiteral("quillvox.mShutDown"), description};
    return false;
}

}  // namespace

void ShutDownAfter(int32_t seconds) {
    if (g_opener) g_opener(seconds);
}

void setTurnOffWindowOpener(std::function<void(int32_t)> opener) { g_opener = std::move(opener); }

const ErrorRecord& LastError() { return g_error; }

void ClearError() { g_error = ErrorRecord{}; }

bool ShutdownSystem(int32_t flags) {
    // Any value outside 0 to 31 is refused before the system is asked.
    if (flags < 0 || flags > 31)
        return record(kErrInvalidParameter, QStringLiteral("Invalid parameter to ShutdownSystem: ") + QString::number(flags));
    if (IsWinNT() && !EnableShutdownPrivilege()) return false;
    QString reason;
    // Only the EWX_REBOOT bit is read; every other valid combination powers off.
    if (platform::system::shutdownBackend().powerOff((flags & EWX_REBOOT) != 0, &reason)) return true;
    return record(kErrShutdownFailed, QStringLiteral("ShutdownSystem failed: ") + reason);
}

bool EnableShutdownPrivilege() {
    QString reason;
    const auto answer = platform::system::shutdownBackend().canPowerOff(&reason);
    // "challenge" counts as allowed, because the user can still authenticate.
    if (answer && (*answer == QLatin1String("yes") || *answer == QLatin1String("challenge"))) return true;
    // A readable answer other than yes or challenge replaces the backend's reason text.
    if (answer) reason = QStringLiteral("The system answers \"") + *answer + QStringLiteral("\" to powering off.");
    return record(kErrNoPrivilege, QStringLiteral("Can't enable shutdown: You do not have the privileges to ") +
                                       QStringLiteral("shutdown this system. [") + reason + u']');
}

bool IsWinNT() { return true; }

QString GetSystemErrorText(int32_t number) {
    if (number <= 0) return QString();
    const QString text = QString::fromLocal8Bit(std::strerror(number));
    // The C library names numbers it does not know "Unknown error N".
    if (text.startsWith(QLatin1String("Unknown error"))) return QString();
    return text;
}

}  // namespace mdlShutDown
