/*
 * Runs the program's start-up in this process on the offscreen platform and checks how it behaves.
 * With no settings key it shows one message and loads nothing. With settings it shows a status
 * line before each hidden dialog loads, then the main window, and dialogs built before that window
 * still act on it. The tests also cover the tray argument, a splash fade cut short by a double
 * click, and the fade's steps. The last test forks real processes to show that the process set-up
 * turns a file-size-limit signal into a failed save.
 */
#include "main/app/AppSetup.h"
#include "controls/gui/GridModel.h"
#include "main/app/mdlMain.h"
#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/frmSplash.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "platform/files/SafeSave.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::ui;

namespace {

// Clears g_bAppExiting on both sides of each test, so one test's exit state cannot leak into the
// next.
class Startup : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        g_bAppExiting = false;
    }
    void TearDown() override {
        // Observer lambdas capture a test's locals by reference, so the observer is cleared before
        // those locals are gone. Then the main window is unloaded, followed by any form still
        // loaded.
        mdlMain::setStatusObserver(nullptr);
        mdlMain::Unload();
        FormRegistry::UnloadAll();
        g_bAppExiting = false;
    }
    // Without this import Main fails for lack of the settings key, as the first test shows.
    static void seedSettings() {
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    }
};

// The class names of the loaded windows, in load order.
QStringList loadedWindows() {
    QStringList names;
    for (QWidget* w : FormRegistry::loaded()) names << QString::fromLatin1(w->metaObject()->className());
    return names;
}

}  // namespace

TEST_F(Startup, WithoutTheSettingsKeyItSaysSoAndLoadsNothing) {
    ScriptedMsgBox boxes;
    // Main returns false when the settings key is missing.
    EXPECT_FALSE(mdlMain::Main({}));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt,
              QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.\r\n\r\n"
                             "The main reistry key doesn't existed."));
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation | vbOKOnly);
    EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Quillvox"));
    EXPECT_EQ(mdlMain::MainWindow(), nullptr);
    // No window of any kind was created, not even the splash.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_TRUE(FormRegistry::loaded().isEmpty());
    // The key is not made either.
    EXPECT_FALSE(platform::registry::keyExists(platform::registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Brisklane")));
}

TEST_F(Startup, StatusLinesComeBetweenTheHiddenLoadsAndTheMainWindowShows) {
    seedSettings();
    QStringList seen;
    // Each status line is recorded with the windows loaded at that moment. "Loading
    // options...|frmSplash" therefore shows that the line comes before frmOptions loads.
    mdlMain::setStatusObserver([&](const QString& text) { seen << text + u'|' + loadedWindows().join(u','); });
    ScriptedMsgBox boxes;
    ASSERT_TRUE(mdlMain::Main({}));
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Loading options...|frmSplash"),
                                 QStringLiteral("Loading audio properties...|frmSplash,frmOptions"),
                                 QStringLiteral("Loading GUI...|frmSplash,frmOptions,frmAudioProp")}));
    // The splash has gone; the dialogs stay loaded and hidden.
    EXPECT_FALSE(g_frmSplash.IsLoaded());
    ASSERT_TRUE(g_frmOptions.IsLoaded());
    ASSERT_TRUE(g_frmAudioProp.IsLoaded());
    EXPECT_FALSE(g_frmOptions.get()->isVisible());
    EXPECT_FALSE(g_frmAudioProp.get()->isVisible());

    QWidget* w = mdlMain::MainWindow();
    ASSERT_NE(w, nullptr);
    // The main window is actually exposed on the offscreen screen, not just created.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quillvox 1.2"));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(mainWindowServices().Window(), w);

    // Loading the dialogs filled both records from the seeded key.
    EXPECT_TRUE(ProgramOptions.g_bDisplayTitle);
    EXPECT_TRUE(ProgramOptions.g_bDisplayGridLine);
    EXPECT_EQ(ProgramOptions.g_lAppColor, 12937777);
    EXPECT_EQ(ProgramOptions.g_lTextColor, 16777215);
    // A fresh install has a default format, so speech saved before any visit to Options gets an extension.
    EXPECT_EQ(ProgramOptions.g_sDefaultTargetFormat, QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    EXPECT_EQ(TargetAudioFormat.g_lSamplesWAV, 44100);
    EXPECT_EQ(TargetAudioFormat.g_lMP3Bitrate, 128);

    // Unloading the main window unloads the dialogs that only hid until then.
    mdlMain::Unload();
    EXPECT_EQ(mdlMain::MainWindow(), nullptr);
    EXPECT_EQ(installedMainWindowServices(), nullptr);
    // Lets queued events run, so any unloading posted by mdlMain::Unload has happened before the
    // dialogs are checked.
    QTest::qWait(0);
    EXPECT_FALSE(g_frmOptions.IsLoaded());
    EXPECT_FALSE(g_frmAudioProp.IsLoaded());
}

TEST_F(Startup, TheWindowsItBuildsWorkOnTheMainWindowLoadedAfterThem) {
    seedSettings();
    ScriptedMsgBox boxes;
    ASSERT_TRUE(mdlMain::Main({}));
    MainWindowServices* main = installedMainWindowServices();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->ItemsGrid(), nullptr);
    // The Options dialog was built before the main window loaded; its OK still reaches the grid.
    OptionsDialog& options = g_frmOptions.get()->logic();
    const bool lines = main->ItemsGrid()->GridLines();
    // Sets the checkbox to the opposite of the grid's current state, 1 for on and 0 for off, so OK
    // must change the grid whichever state it had.
    options.chkDisplayGridLine.setValue(int16_t(lines ? 0 : 1));
    ASSERT_TRUE(options.OK());
    EXPECT_EQ(main->ItemsGrid()->GridLines(), !lines);
    // The notes window the main window opens brings its "Notes" panel up to date as it closes.
    EXPECT_EQ(main->PanelText(QStringLiteral("Notes")), QStringLiteral("Notes [ Empty ]"));
    main->RunCommand(QStringLiteral("Notes"));
    ASSERT_TRUE(g_frmNotes.IsLoaded());
    g_frmNotes.get()->logic().Text1.setText(QStringLiteral("Buy milk"));
    // Unloading the notes window is what updates the "Notes" panel, as the next check shows.
    ASSERT_TRUE(g_frmNotes.Unload());
    EXPECT_EQ(main->PanelText(QStringLiteral("Notes")), QStringLiteral("Notes [ Buy milk ]"));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(Startup, OnlyTheExactArgumentTextStartsInTheTray) {
    // Offscreen there is no tray: the window is minimised, never hidden.
    const struct {
        QStringList args;
        bool tray;
    } cases[] = {
        {{QStringLiteral("-st")}, true},
        {{QStringLiteral("-ST")}, false},
        {{QStringLiteral("-st"), QStringLiteral("x")}, false},
        {{}, false},
    };
    // Each case repeats the seeding and unloading the fixture does, so every Main call starts from
    // a fresh state.
    for (const auto& c : cases) {
        seedSettings();
        ASSERT_TRUE(mdlMain::Main(c.args)) << c.args.join(u' ').toStdString();
        QWidget* w = mdlMain::MainWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << c.args.join(u' ').toStdString();
        // Only the exact single argument "-st" minimises: "-ST" and "-st" followed by another
        // argument do not.
        EXPECT_EQ(w->isMinimized(), c.tray) << c.args.join(u' ').toStdString();
        mdlMain::Unload();
        FormRegistry::UnloadAll();
        g_bAppExiting = false;
    }
}

TEST_F(Startup, ADoubleClickMidFadeClosesTheSplashAndStartUpGoesOn) {
    seedSettings();
    QElapsedTimer clock;
    clock.start();
    bool clickedMidFade = false;
    // Fires 40 ms into Main, while the splash is expected to be mid-fade. If the splash does not
    // exist yet, nothing is clicked and clickedMidFade stays false, failing the test.
    QTimer::singleShot(40, [&] {
        if (frmSplash* s = g_frmSplash.get()) {
            // Still fading: not yet opaque.
            clickedMidFade = s->windowOpacity() < 1.0;
            // The click is placed 10 pixels in from the splash's corner, with its global position
            // mapped from there.
            QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(10, 10), s->mapToGlobal(QPointF(10, 10)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s, &click);
        }
    });
    QStringList seen;
    mdlMain::setStatusObserver([&](const QString& text) { seen << text; });
    ASSERT_TRUE(mdlMain::Main({}));
    EXPECT_TRUE(clickedMidFade);
    EXPECT_FALSE(g_frmSplash.IsLoaded());
    // All three status lines still arrive, so closing the splash early does not cut start-up
    // short.
    EXPECT_EQ(seen.size(), 3);
    ASSERT_NE(mdlMain::MainWindow(), nullptr);
    EXPECT_TRUE(mdlMain::MainWindow()->isVisible());
    EXPECT_TRUE(g_frmOptions.IsLoaded());
}

TEST_F(Startup, TheFadeRaisesTheOpacityInStepsOfTenHeldOverFiveMilliseconds) {
    mdlModes::LoadEditionProfile();
    frmSplash* splash = g_frmSplash.Load();
    QList<std::pair<int32_t, qint64>> steps;
    QElapsedTimer clock;
    clock.start();
    // The opacitySet hook records each alpha the fade applies, with the time it was applied.
    splash->opacitySet = [&](int32_t alpha) { steps.push_back({alpha, clock.nsecsElapsed()}); };
    g_frmSplash.Show();
    splash->FadeIn();
    // 27 steps: the 26 values 0, 10, …, 250, then a final 255.
    ASSERT_EQ(steps.size(), 27);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(steps[i].first, i * 10);
        // Each step is held for more than 5 ms (5,000,000 ns) before the next one, including the
        // step from 250 to 255.
        EXPECT_GT(steps[i + 1].second - steps[i].second, 5'000'000) << "opacity " << steps[i].first;
    }
    EXPECT_EQ(steps.back().first, 255);
    EXPECT_DOUBLE_EQ(splash->windowOpacity(), 1.0);
    EXPECT_EQ(splash->logic().lblVersion.Caption(), QStringLiteral("Version 1.2.0"));
    EXPECT_EQ(splash->logic().lblAppTitle.Caption(), QStringLiteral("Quillvox 1.2"));
    g_frmSplash.Unload();
}

// The save runs in a forked child, so a signal that ends the process ends only the child.
TEST(ProcessSetUp, ASavePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.flst"));
    ASSERT_TRUE(platform::replaceFile(path, "<ITEM>old</ITEM>\r\n"));
    // A process of its own, started as the program starts, saves under a file-size limit: 0 when
    // the save failed with an error.
    auto saveUnderLimit = [&](bool setUp) {
        // The child restores the default SIGXFSZ action, as a freshly started program has, and
        // optionally applies the program's process set-up before lowering the limit.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            if (setUp) mdlMain::SetUpProcess();
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit drops to 64 bytes; the hard limit is kept from getrlimit. The
            // 4096-byte save is therefore certain to exceed it.
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            QString error;
            const bool saved = platform::replaceFile(path, QByteArray(4096, 'x'), &error);
            ::_exit(!saved && !error.isEmpty() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    // With set-up, the child exits normally with 0, and the old contents remain.
    const int setUp = saveUnderLimit(true);
    EXPECT_TRUE(WIFEXITED(setUp) && WEXITSTATUS(setUp) == 0) << setUp;
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<ITEM>old</ITEM>\r\n");
    // Hidden files are listed too, so a leftover temporary file from the failed save would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.flst")});
    // Without it the signal ends the process in the middle of the save.
    const int bare = saveUnderLimit(false);
    // Without set-up, the signal's default action kills the child with SIGXFSZ.
    EXPECT_TRUE(WIFSIGNALED(bare) && WTERMSIG(bare) == SIGXFSZ) << bare;
}
