// The turn-off countdown and the shutdown routines, against a stand-in for the system's login
// manager: nothing here can power the machine off.
#include "main/core/EditionProfile.h"
#include "main/core/TurnOffWindow.h"
#include "main/core/mdlShutDown.h"
#include "platform/system/Shutdown.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"
#include "tests/common/RecordingMainWindow.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Records every request and answers as told.
class FakeShutdown : public platform::system::ShutdownBackend {
public:
    // Installed as the shutdown backend for its lifetime and cleared on destruction, so requests
    // in these tests reach this recorder.
    FakeShutdown() { platform::system::setShutdownBackend(this); }
    ~FakeShutdown() override { platform::system::setShutdownBackend(nullptr); }
    // An empty answer reports the system's login service as unavailable and returns no answer;
    // otherwise answer is returned as the system's reply to powering off.
    std::optional<QString> canPowerOff(QString* error) override {
        calls << QStringLiteral("CanPowerOff");
        if (answer.isEmpty()) {
            *error = QStringLiteral("The name org.freedesktop.login1 was not provided by any .service files");
            return std::nullopt;
        }
        return answer;
    }
    // An empty refusal lets the request succeed; otherwise it fails with refusal as the error
    // text.
    bool powerOff(bool reboot, QString* error) override {
        calls << (reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"));
        if (refusal.isEmpty()) return true;
        *error = refusal;
        return false;
    }
    QString answer = QStringLiteral("yes");
    QString refusal;
    QStringList calls;
};

class TurnOff : public testing::Test {
protected:
    void SetUp() override {
        // The edition profile supplies the caption checked below, and ClearError resets the shared
        // last error so one case cannot see an earlier one's error.
        mdlModes::LoadEditionProfile();
        mdlShutDown::ClearError();
        // Timer switches and the window's unload are logged and counted instead of acting, and
        // Load runs after the hooks are set.
        window.setTimer = [this](bool on) { timerLog << on; };
        window.unloadWindow = [this] { ++unloads; };
        window.Load();
    }
    FakeShutdown system;
    qvtest::RecordingMainWindow main;
    // Declaration order builds the backend and main window before the window that uses them, so
    // they outlive it.
    TurnOffWindow window{main};
    QList<bool> timerLog;
    int unloads = 0;
};

}  // namespace

TEST_F(TurnOff, ThirtyShowsAtOnceAndZeroAfterThirtyTicksWithOneRequest) {
    window.StartShutDown(30);
    // The full count shows at once and each Tick lowers it by one, so after 29 ticks it reads 1.
    // The thirtieth tick reaches 0 and makes the request.
    EXPECT_EQ(window.lblSecToShutDown.Caption(), QStringLiteral("30"));
    EXPECT_TRUE(window.TimerOn());
    EXPECT_EQ(window.lblApplInfo.Caption(), QStringLiteral("Quillvox 1.2"));
    for (int tick = 1; tick < 30; ++tick) {
        window.Tick();
        EXPECT_EQ(window.lblSecToShutDown.Caption(), QString::number(30 - tick));
    }
    EXPECT_TRUE(system.calls.isEmpty());
    window.Tick();
    EXPECT_EQ(window.lblSecToShutDown.Caption(), QStringLiteral("0"));
    // A request first asks whether powering off is allowed, then powers off. On success the timer
    // is switched off, the window unloads once and the main window is asked to Unload.
    EXPECT_EQ(system.calls, (QStringList{QStringLiteral("CanPowerOff"), QStringLiteral("PowerOff")}));
    EXPECT_FALSE(window.TimerOn());
    EXPECT_EQ(timerLog, (QList<bool>{true, false}));
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Unload")}));
}

TEST_F(TurnOff, CancelEndsTheCountdownWithoutARequest) {
    window.StartShutDown(30);
    window.Tick();
    window.Cancel();
    EXPECT_FALSE(window.TimerOn());
    EXPECT_EQ(unloads, 1);
    // Cancel switches the timer off and unloads the window without any power request or
    // main-window unload.
    EXPECT_TRUE(system.calls.isEmpty());
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(TurnOff, ShutdownNowAsksAtOnce) {
    window.StartShutDown(30);
    window.TurnOffNow();
    EXPECT_EQ(window.lblSecToShutDown.Caption(), QStringLiteral("0"));
    // TurnOffNow zeroes the remaining seconds and requests at once, without waiting for ticks.
    EXPECT_EQ(window.lNumOfSecToShutDown, 0);
    EXPECT_EQ(system.calls, (QStringList{QStringLiteral("CanPowerOff"), QStringLiteral("PowerOff")}));
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Unload")}));
}

TEST_F(TurnOff, ARefusalIsShownAndTheProgramKeepsRunning) {
    const struct {
        QString answer;
        QString refusal;
        int32_t number;
        QString description;
    } cases[] = {
        {QStringLiteral("challenge"), QStringLiteral("Interactive authentication required."), mdlShutDown::kErrShutdownFailed,
         QStringLiteral("ShutdownSystem failed: Interactive authentication required.")},
        {QStringLiteral("no"), QString(), mdlShutDown::kErrNoPrivilege,
         QStringLiteral("Can't enable shutdown: You do not have the privileges to shutdown this system. "
                        "[The system answers \"no\" to powering off.]")},
        {QString(), QString(), mdlShutDown::kErrNoPrivilege,
         QStringLiteral("Can't enable shutdown: You do not have the privileges to shutdown this system. "
                        "[The name org.freedesktop.login1 was not provided by any .service files]")},
    };
    for (const auto& c : cases) {
        // A "challenge" answer passes the check, but the power-off is then refused. A "no" answer,
        // or no answer at all, fails at the check with kErrNoPrivilege and the reason in brackets.
        system.answer = c.answer;
        system.refusal = c.refusal;
        main.calls.clear();
        ScriptedMsgBox boxes;
        // A zero count requests at once. Each failure shows one exclamation box and records its
        // number and source, the main window stays, and the turn-off window still unloads once per
        // case.
        window.StartShutDown(0);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].prompt, c.description);
        EXPECT_EQ(boxes.requests()[0].buttons, vbExclamation);
        EXPECT_EQ(mdlShutDown::LastError().Number, c.number);
        EXPECT_EQ(mdlShutDown::LastError().Source, QStringLiteral("quillvox.mShutDown"));
        EXPECT_TRUE(main.calls.isEmpty()) << c.answer.toStdString();
    }
    EXPECT_EQ(unloads, 3);
}

TEST_F(TurnOff, FlagsOutsideTheRangeAreRefusedWithoutARequest) {
    for (int32_t flags : {32, -1}) {
        // Both 32 and -1 are rejected before any request, with the same error number and the flags
        // in the text.
        EXPECT_FALSE(mdlShutDown::ShutdownSystem(flags));
        EXPECT_EQ(mdlShutDown::LastError().Number, int32_t(0x8004062F));
        EXPECT_EQ(mdlShutDown::LastError().Description,
                  QStringLiteral("Invalid parameter to ShutdownSystem: ") + QString::number(flags));
    }
    EXPECT_TRUE(system.calls.isEmpty());
    // A reboot flag restarts; any other valid flags power off.
    EXPECT_TRUE(mdlShutDown::ShutdownSystem(mdlShutDown::EWX_REBOOT | mdlShutDown::EWX_FORCE));
    EXPECT_TRUE(mdlShutDown::ShutdownSystem(mdlShutDown::EWX_LOGOFF));
    // The reboot bit leads to Reboot even with EWX_FORCE added, EWX_LOGOFF powers off, and each
    // request checks first.
    EXPECT_EQ(system.calls, (QStringList{"CanPowerOff", "Reboot", "CanPowerOff", "PowerOff"}));
    EXPECT_TRUE(mdlShutDown::IsWinNT());
    EXPECT_EQ(mdlShutDown::GetSystemErrorText(2), QStringLiteral("No such file or directory"));
    // GetSystemErrorText gives the system's message for a known error number and an empty string
    // for one like 99999.
    EXPECT_EQ(mdlShutDown::GetSystemErrorText(99999), QString());
}
