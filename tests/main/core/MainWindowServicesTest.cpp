/*
 * Checks the process-wide main-window accessor in two situations. With nothing installed,
 * mainWindowServices() returns an object whose setters have no visible effect and whose getters
 * return empty, false or null. While a RecordingMainWindow is alive, the accessor returns that
 * recorder, which logs each request as a string in call order. When the recorder goes out of
 * scope, whatever was installed before it comes back.
 */
#include "main/core/MainWindowServices.h"
#include "tests/common/QvTest.h"
#include "tests/common/RecordingMainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindowServices, WithoutAMainWindowRequestsAreSkipped) {
    // Guards the precondition that no earlier test left a window installed, since the requests
    // below would otherwise reach it.
    ASSERT_EQ(installedMainWindowServices(), nullptr);
    MainWindowServices& main = mainWindowServices();
    main.SetPanelText("Main", "Ready.");
    main.ShowGauge(true);
    main.SetCDPoll(true);
    main.RunCommand("Add Files");
    EXPECT_EQ(main.PanelText("Main"), "");
    EXPECT_FALSE(main.GaugeVisible());
    EXPECT_FALSE(main.CDPoll());
    EXPECT_EQ(main.Window(), nullptr);
    EXPECT_EQ(main.ItemsGrid(), nullptr);
    EXPECT_EQ(main.ListsTree(), nullptr);
}

TEST(MainWindowServices, TheDoubleRecordsInOrderAndRestoresWhatWasInstalled) {
    qvtest::RecordingMainWindow outer;
    {
        qvtest::RecordingMainWindow main;
        EXPECT_EQ(&mainWindowServices(), &main);
        mainWindowServices().SetCDPoll(false);
        // The assignment both stores the text in main.notes and passes it to the Notes panel, so
        // the two agree when compared below.
        mainWindowServices().SetPanelText("Notes", main.notes = "Buy milk");
        mainWindowServices().ShowGauge(true);
        mainWindowServices().SetGaugeMax(12);
        // The grid call goes straight to the recorder's grid, so AddColumn does not appear in
        // calls and is checked through main.grid instead.
        mainWindowServices().ItemsGrid()->AddColumn("Inc", "Inc");
        mainWindowServices().SaveCurrentList();
        mainWindowServices().ShowBalloon("Done.", "Quillvox 1.2", 1, 30);
        EXPECT_EQ(main.calls, (QStringList{"SetCDPoll:off", "SetPanelText:Notes|Buy milk", "ShowGauge:on",
                                           "SetGaugeMax:12", "SaveCurrentList", "ShowBalloon:Done.|Quillvox 1.2|1|30"}));
        EXPECT_EQ(mainWindowServices().PanelText("Notes"), mainWindowServices().NotesToStatus());
        EXPECT_TRUE(main.GaugeVisible());
        EXPECT_EQ(main.grid.Columns(), 1);
    }
    EXPECT_EQ(installedMainWindowServices(), &outer);
    // Requests made while the inner recorder was installed did not reach the outer one.
    EXPECT_TRUE(outer.calls.isEmpty());
}
