// The core's small windows through their widgets: About, notes and the turn-off countdown.
#include "controls/gui/widgets/cTabControl.h"
#include "main/core/EditionProfile.h"
#include "main/core/NotesWindow.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlShutDown.h"
#include "main/core/widgets/frmAbout.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/frmTurnOff.h"
#include "platform/system/Shutdown.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/common/RecordingMainWindow.h"
#include "tests/common/StubOpener.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace platform::ui;

namespace {

// Fixture for the About, notes and countdown windows. Each test runs offscreen with the edition
// profile loaded first, and every loaded form is unloaded afterwards so no window carries over to
// the next test. `main` records the panel texts and calls that the windows send to the main
// window.
class CoreWindows : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        mdlModes::LoadEditionProfile();
    }
    void TearDown() override { FormRegistry::UnloadAll(); }
    qvtest::RecordingMainWindow main;
};

// Stands in for the system shutdown for as long as it lives: the constructor installs it as the
// backend and the destructor removes it. `powerOff` only records "Reboot" or "PowerOff" and
// reports success, so a test can see which request was made.
class FakeShutdown : public platform::system::ShutdownBackend {
public:
    FakeShutdown() { platform::system::setShutdownBackend(this); }
    ~FakeShutdown() override { platform::system::setShutdownBackend(nullptr); }
    std::optional<QString> canPowerOff(QString*) override { return QStringLiteral("yes"); }
    bool powerOff(bool reboot, QString*) override {
        calls << (reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"));
        return true;
    }
    QStringList calls;
};

}  // namespace

TEST_F(CoreWindows, AboutShowsOneTabInTheTitleColoursAndOpensEachLink) {
    ProgramOptions.g_lAppColor = 0x0000FF;
    ProgramOptions.g_lTextColor = 0x00FFFF;
    qvtest::StubOpener opener;
    frmAbout* about = g_frmAbout.Load();
    about->show();
    auto* tabs = about->findChild<controls::gui::cTabControl*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->TabCount(), 1);
    // Tabs are indexed from 1 here, and the expected caption keeps its trailing spaces.
    EXPECT_EQ(tabs->TabText(1), QStringLiteral("About   "));
    EXPECT_TRUE(about->logic().picAbout.Visible());
    // With a single tab, clicking it leaves the About picture visible.
    about->logic().TabClick();
    EXPECT_TRUE(about->logic().picAbout.Visible());
    EXPECT_EQ(about->logic().picTitle.BackColor(), 0x0000FF);
    EXPECT_EQ(about->logic().lblTitle.ForeColor(), 0x00FFFF);

    QStringList expected;
    // For each of the five link captions, the test finds the QLabel showing that text and clicks
    // it. It collects the address `LinkAddress` gives for that link, so `waitFor(5)` must return
    // the opened addresses in click order.
    for (const auto* link : {&about->logic().lblSite, &about->logic().lblHomePage, &about->logic().lblSupport,
                             &about->logic().lblDeveloper, &about->logic().lblProducts}) {
        QLabel* label = nullptr;
        for (QLabel* l : about->findChildren<QLabel*>())
            if (l->text() == link->Caption()) label = l;
        ASSERT_NE(label, nullptr) << link->Caption().toStdString();
        QTest::mouseClick(label, Qt::LeftButton);
        expected << about->logic().LinkAddress(*link);
    }
    EXPECT_EQ(opener.waitFor(5), expected);
    EXPECT_EQ(expected.value(4), QStringLiteral("https://www.brisklane.example/products.html"));
    EXPECT_EQ(expected.value(3), QStringLiteral("https://www.brisklane.example/components/"));
    // The maker's address is shown disabled: clicking it opens nothing.
    QLabel* address = nullptr;
    for (QLabel* l : about->findChildren<QLabel*>())
        if (l->text() == QLatin1String("www.brisklane.example")) address = l;
    ASSERT_NE(address, nullptr);
    QTest::mouseClick(address, Qt::LeftButton);
    // Waits 200 ms so that any open the click might trigger would have arrived before the count is
    // checked.
    QTest::qWait(200);
    EXPECT_EQ(opener.opened().size(), 5);
    // Only OK closes it: no close box, and Escape does nothing.
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    qvtest::clickButton(about, QStringLiteral("OK"));
    EXPECT_FALSE(g_frmAbout.IsLoaded());
}

TEST_F(CoreWindows, NotesKeepsItsBoxFillingTheWindowAndWritesOnClose) {
    main.notes = QStringLiteral("2 lines");
    // The factory builds the notes window against the recording main window, so panel updates land
    // in `main.panelTexts`.
    g_frmNotes.setFactory([this] { return new frmNotes(main); });
    frmNotes* notes = g_frmNotes.Load();
    notes->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notes));
    // The text box must cover the whole client rect, both when first shown and after the 300 by
    // 200 resize.
    EXPECT_EQ(notes->Text1()->geometry(), notes->rect());
    notes->resize(300, 200);
    EXPECT_EQ(notes->Text1()->geometry(), notes->rect());
    qvtest::typeInto(notes->Text1(), QStringLiteral("first"));
    QTest::keyClick(notes->Text1(), Qt::Key_Return);
    QTest::keyClicks(notes->Text1(), QStringLiteral("second"));
    notes->close();
    // Closing can unload the form later, so the test waits up to 2000 ms for it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_frmNotes.IsLoaded(); }, 2000));
    // The typed text is "first", Return, then "second". It is written with CRLF line ends and a
    // final CRLF.
    EXPECT_EQ(qvtest::readFile(NotesWindow::NotesFile()), QByteArray("first\r\nsecond\r\n"));
    EXPECT_EQ(main.panelTexts.value(QStringLiteral("Notes")), QStringLiteral("2 lines"));
}

TEST_F(CoreWindows, TheCountdownWindowCancelsOrShutsDownNow) {
    FakeShutdown system;
    installTurnOffWindow(main);
    // `whenModal` runs this check once a `frmTurnOff` goes modal. `ShutDownAfter` blocks in that
    // modal window until a button is clicked, so the checks run in the middle of that call.
    auto answered = qvtest::whenModal<frmTurnOff>([](frmTurnOff* w) {
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(w->Timer1()->isActive());
        EXPECT_EQ(w->Timer1()->interval(), 1000);
        // The caption shows the 30 seconds passed to `ShutDownAfter`, and the timer is meant to
        // tick once a second.
        EXPECT_EQ(w->logic().lblSecToShutDown.Caption(), QStringLiteral("30"));
        qvtest::clickButton(w, QStringLiteral("Cancel"));
    });
    mdlShutDown::ShutDownAfter(30);
    EXPECT_TRUE(answered->answered);
    // Cancel reaches neither the shutdown backend nor the main window.
    EXPECT_TRUE(system.calls.isEmpty());
    EXPECT_TRUE(main.calls.isEmpty());

    answered = qvtest::whenModal<frmTurnOff>([](frmTurnOff* w) { qvtest::clickButton(w, QStringLiteral("Shutdown Now")); });
    mdlShutDown::ShutDownAfter(30);
    EXPECT_TRUE(answered->answered);
    // "Shutdown Now" asks for a power-off, not a reboot, exactly once. It also tells the main
    // window to unload and leaves the countdown form unloaded.
    EXPECT_EQ(system.calls, (QStringList{QStringLiteral("PowerOff")}));
    EXPECT_EQ(main.calls, (QStringList{QStringLiteral("Unload")}));
    EXPECT_FALSE(g_frmTurnOff.IsLoaded());
}
