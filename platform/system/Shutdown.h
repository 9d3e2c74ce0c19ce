// Powering the machine off: what the program's shutdown routines ask of the system. The
// backend is injectable, so that tests never power anything off.
#pragma once

#include <QString>
#include <optional>

namespace platform::system {

class ShutdownBackend {
public:
    virtual ~ShutdownBackend() = default;
    // Whether this user may power the machine off: "yes", "no", "challenge" (only after
    // authenticating) or "na"; nothing when the question could not be asked (`error` says why).
    virtual std::optional<QString> canPowerOff(QString* error) = 0;
    // Asks the system to power off, or to restart, without asking the user anything (an
    // unattended job must not wait for a password). False, with the system's reason in
    // `error`, when refused.
    virtual bool powerOff(bool reboot, QString* error) = 0;
};

// systemd-logind's manager (org.freedesktop.login1) over D-Bus: CanPowerOff, and PowerOff or
// Reboot with interactive authentication off.
class LogindShutdown : public ShutdownBackend {
public:
    // `busAddress` empty: the system bus; else the bus at that address.
    explicit LogindShutdown(const QString& busAddress = QString());
    std::optional<QString> canPowerOff(QString* error) override;
    bool powerOff(bool reboot, QString* error) override;

private:
    QString m_address;
};

// The installed backend; logind on the system bus when none is installed.
ShutdownBackend& shutdownBackend();
// Installs a backend (nullptr: back to logind). The caller keeps ownership.
void setShutdownBackend(ShutdownBackend* backend);

}  // namespace platform::system
