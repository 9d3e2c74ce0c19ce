// Shows one window with every control of the pack and saves a picture of it: ControlsShowcase out.png
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/cCommandMenu.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cSysTray.h"
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/gui/widgets/cValueControls.h"
#include "platform/ui/widgets/Fonts.h"
#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

using namespace controls::gui;

// argv[1] is the output path. The exit code is 0 when the picture is saved, 2 without a path, 3 if
// the window is never exposed, and 4 if saving fails.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;

    // The program fonts are loaded before Tahoma 8 becomes the application font.
    platform::ui::LoadProgramFonts();
    app.setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The program's menu pictures by their numbers, and the grid's marks.
    cImageList icons, marks;
    // The list is numbered in the order given here: index 0 holds picture 38, 1 holds 16, 2 holds
    // 14, and so on up to index 9, which holds 47.
    for (int n : {38, 16, 14, 17, 42, 2, 3, 71, 9, 47}) icons.Add(platform::ui::ImageListIcons("imgMenu").value(n));
    for (const QIcon& i : platform::ui::ImageListIcons("imgGrid")) marks.Add(i);

    QWidget form;
    form.setWindowTitle(QStringLiteral("Controls"));
    form.resize(800, 600);

    cToolbarHost host(&form);
    // 12000 by 600 twips is 800 by 40 pixels, so the host spans the form's width above the band
    // box at y 40.
    host.Move(0, 0, 12000, 600);
    auto* top = new cToolbar;
    top->SetImageList(&icons);
    // As in the toolbar test, the bar is created before its buttons are added.
    top->CreateToolbar(16, false, true, true);
    top->AddButton("Play", 0, QVariant(), 0, "   Play   ", tbsDropDown, "Play");
    top->AddButton("", -1, QVariant(), 0, "", tbsSeparator, "");
    top->AddButton("Pause", 1, QVariant(), 0, "Pause", tbsCheck, "Pause");
    top->AddButton("Stop", 2, QVariant(), 0, "Stop", tbsButton, "Stop");
    top->setButtonChecked("Pause", true);
    host.Capture(top);

    QWidget bandBox(&form);
    bandBox.setGeometry(0, 40, 400, 32);
    cReBar rebar;
    rebar.CreateRebar(&bandBox);
    auto* list = new cToolbar;
    list->SetImageList(&icons);
    list->AddButton("Add File(s)", 4, QVariant(), 0, "", tbsButton, "Add Files");
    list->AddButton("Mark/Unmark All", 5, QVariant(), 0, "", tbsButton, "MarkUnmark All");
    list->AddButton("Remove Item", 6, QVariant(), 0, "", tbsButton, "Remove Item");
    // These buttons use indices 4, 5 and 6 of icons, which hold the pictures numbered 42, 2 and 3.
    rebar.AddBandByHwnd(list, "", false, false, "Toolbar1");

    cTreeView tree(&form);
    // In pixels the tree sits at 0, 80 and is 180 wide and 280 tall.
    tree.Move(0, 1200, 2700, 4200);
    tree.setImageList(&icons);
    auto* root = tree.Nodes().Add(nullptr, tvwFirst, "##MAINlists", "Items Lists", 3);
    tree.Nodes().Add(root, tvwChild, "a.flst", "My List", 4)->setBold(true);
    tree.Nodes().Add(root, tvwChild, "b.flst", "Other List", 4)->setSelected(true);
    auto* cds = tree.Nodes().Add(nullptr, tvwNext, "##MAINCDSAudio CDs", "Audio CDs", 7);
    tree.Nodes().Add(cds, tvwChild, "##CDD:", "D:", 7);
    cds->setExpanded(true);

    cGrid table(&form);
    table.Move(2800, 1200, 9000, 4200);
    table.setImageList(&marks);
    table.setGridLines(true);
    table.AddColumn("Inc", "Inc", 0, -1, 30);
    table.AddColumn("Type", "Type", 0, -1, 40);
    table.AddColumn("Item Name", "Item Name", 0, -1, 250);
    table.AddColumn("Range", "Range", 0, -1, 150);
    table.AddColumn("COL_FILE", "COL_FILE", 0, -1, -1, false);
    for (int r = 1; r <= 6; ++r) {
        // Row 3 gets mark 0 in Inc and the other rows mark 1. Type gets mark 4 on row 6 and 3
        // elsewhere; all are indices into marks.
        table.CellDetails(r, 1, QVariant(), 0x40020, r == 3 ? 0 : 1);
        table.CellDetails(r, 2, QString(), 0x40020, r == 6 ? 4 : 3);
        // Padding to two digits gives Track01.mp3 up to Track06.mp3.
        table.CellDetails(r, 3, QStringLiteral("Track%1.mp3").arg(r, 2, 10, QLatin1Char('0')));
        table.CellDetails(r, 4, r == 2 ? QStringLiteral("00:01:30 - 00:02:00") : QStringLiteral("All"));
        table.CellDetails(r, 5, QStringLiteral("/music/%1.mp3").arg(r));
    }
    StdFont bold;
    bold.Bold = true;
    // Only Bold is set, so the other font fields keep their defaults. Row 2 is bold across every
    // column, as in the model test.
    for (int c = 1; c <= table.Columns(); ++c) table.setCellFont(2, c, bold);
    table.setSelectedRow(4);

    cTabControl tabs(&form);
    tabs.Move(0, 5500, 6000, 2400);
    tabs.setImageList(&icons);
    tabs.AddTab("Settings      ", 9, -1, "Settings");
    tabs.AddTab("Events        ", 3, -1, "Events");
    tabs.AddTab("Log             ", 4, -1, "Log");
    QLabel page(QStringLiteral("Destination: /music/out"), &form);
    // The client area comes back in twips: dividing by 15 gives pixels, and 8 more sets the label
    // inside the tab page.
    page.setGeometry(tabs.ClientLeft() / 15 + 8, tabs.ClientTop() / 15 + 8, 300, 20);

    cSlider slider(&form);
    slider.Move(6200, 5600, 5600, 400);
    slider.setMax(100);
    slider.setValue(40);
    cProgressBar prg(&form);
    prg.Move(6200, 6100, 5600, 300);
    prg.setValue(60);
    prg.setBarColour(0x0000C0);
    XP_ProgressBar xp(&form);
    xp.Move(6200, 6500, 5600, 300);
    xp.setValue(75);
    // Read with red in the low byte, as the value controls test shows, 0xC08040 is red 0x40, green
    // 0x80 and blue 0xC0.
    xp.setColour(0xC08040);
    cDateTimePick picker(&form);
    picker.Move(6200, 6900, 1800, 360);
    picker.setValue(QTime(0, 1, 30));

    cStatusBar status(&form);
    // 8640 twips is 576 pixels. The 330-twip bar, 22 pixels tall, starts at 8310 twips, which is
    // 554 pixels.
    status.Move(0, 8640 - 330, 12000, 330);
    status.setImageList(&icons);
    status.AddPanel(0, "", "", 9, 120, false, false, 0, "Main");
    status.AddPanel(0, "", "", -1, 180, false, false, 0, "Items List Properties");
    status.AddPanel(0, "Notes", "Notes", 4, 250, false, false, 0, "Notes");
    status.setPanelText("Main", "Ready.");
    status.setPanelText("Items List Properties", "6 items");

    // Made in code and not drawn on the form: still created, as the program does.
    cCommandMenu menu;
    menu.AddItem("Tools", "", 0, 0, -1, false, true, "Tools");
    cSysTray tray;
    tray.ShowIcon();

    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 3;
    // The 200 ms wait gives pending layout and paint events time to run before the grab.
    QTest::qWait(200);
    // The grab reads the form's native window from the screen it is on.
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    return shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 4;
}
