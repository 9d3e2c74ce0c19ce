// Turning the computer off after a job: the system call with its permission check, and the
// error they record. The routines never throw and never show their errors: a failure is kept
// as the module's last error and the result is false.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace mdlShutDown {

// The flags of a shutdown request, combined.
inline constexpr int32_t EWX_LOGOFF = 0;
inline constexpr int32_t EWX_SHUTDOWN = 1;
inline constexpr int32_t EWX_REBOOT = 2;
inline constexpr int32_t EWX_FORCE = 4;
inline constexpr int32_t EWX_POWEROFF = 8;
inline constexpr int32_t EWX_FORCEIFHUNG = 16;

// Opens the countdown window on `seconds` and returns when it has closed: what a tool window
// does at the end of a job when "Turn off computer" is ticked. The window layer installs the
// window that opens; with none installed nothing opens.
void ShutDownAfter(int32_t seconds);
void setTurnOffWindowOpener(std::function<void(int32_t)> opener);

// The error numbers the routines record.
inline constexpr int32_t kErrShutdownFailed = int32_t(0x8004062Bu);
inline constexpr int32_t kErrNoPrivilegeValue = int32_t(0x8004062Cu);
inline constexpr int32_t kErrNoProcess = int32_t(0x8004062Du);
inline constexpr int32_t kErrNoPrivilege = int32_t(0x8004062Eu);
inline constexpr int32_t kErrInvalidParameter = int32_t(0x8004062Fu);

// A recorded error: number, source ("quillvox.mShutDown") and description.
struct ErrorRecord {
    int32_t Number = 0;
    QString Source;
    QString Description;
};
// The error the routines last recorded; Number 0 when none was recorded since ClearError.
const ErrorRecord& LastError();
void ClearError();

// Asks the system to shut down: with EWX_REBOOT it restarts, with any other valid flags
// (0 to 31) it powers off, never asking the user. True when the system accepted.
bool ShutdownSystem(int32_t flags);
// True when this user may power the machine off (at once or after authenticating).
bool EnableShutdownPrivilege();
// The platform test of the program's shutdown routines: true here.
bool IsWinNT();
// The system's text for an error number (an errno value), "" when it has none.
QString GetSystemErrorText(int32_t number);

}  // namespace mdlShutDown
