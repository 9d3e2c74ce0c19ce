#include "main/app/mdlMain.h"
#include "main/core/MainWindowServices.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace platform::ui;

TEST(Startup, WithoutTheSettingsKeyItSaysSoAndLoadsNothing) {
    ScriptedMsgBox boxes;
    EXPECT_FALSE(mdlMain::Main());
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt,
              QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.\r\n\r\n"
                             "The main reistry key doesn't existed."));
    EXPECT_EQ(boxes.requests()[0].buttons, vbInformation | vbOKOnly);
    EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Quillvox"));
    EXPECT_EQ(mdlMain::MainWindow(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // The key is not made either.
    EXPECT_FALSE(platform::registry::keyExists(platform::registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\Brisklane")));
}

TEST(Startup, WithTheSettingsKeyTheMainWindowShows) {
    platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    ScriptedMsgBox boxes;
    ASSERT_TRUE(mdlMain::Main());
    EXPECT_TRUE(boxes.requests().isEmpty());
    QWidget* w = mdlMain::MainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quillvox 1.2"));
    // Other windows reach it through the main-window services only.
    EXPECT_EQ(mainWindowServices().Window(), w);
    mainWindowServices().SetPanelText(QStringLiteral("Notes"), QStringLiteral("Buy milk"));
    EXPECT_EQ(mainWindowServices().PanelText(QStringLiteral("Notes")), QStringLiteral("Buy milk"));
    mdlMain::Unload();
    EXPECT_EQ(mdlMain::MainWindow(), nullptr);
    EXPECT_EQ(installedMainWindowServices(), nullptr);
    EXPECT_EQ(mainWindowServices().Window(), nullptr);
}
