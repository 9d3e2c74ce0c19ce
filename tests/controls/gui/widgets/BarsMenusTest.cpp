/*
 * Drives the widget wrappers in the offscreen fixture with real clicks and key presses, then
 * checks what each one reports by index and by key. A popup menu blocks in its own event loop, so
 * each popup test first queues a zero-delay timer. Its lambda finds the active popup, reads its
 * actions, and then picks one or closes it. Positions cross the API in twips, at 15 per pixel as
 * these checks use them. Toolbar buttons count from 0, while menu items, status panels and tabs
 * count from 1.
 */
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/cCommandMenu.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cSysTray.h"
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cValueControls.h"
#include "platform/Error.h"
#include "tests/common/Offscreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QStyle>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace controls::gui;

TEST_F(Offscreen, cCommandMenu_PopupShowsTheGroupOfAnItemAndRaisesClick) {
    QWidget owner;
    owner.setGeometry(50, 60, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    cCommandMenu menu;
    menu.sethWndOwner(&owner);
    const int32_t tools = menu.AddItem("Tools", "", 0, 0, -1, false, true, "Tools");
    // A caption of - becomes a separator in the popup.
    menu.AddItem("-", "", 0, tools, -1, false, true, "mnuFile(4)");
    const int32_t conv = menu.AddItem("Audio Converter", "", 0, tools, 60, false, true, "Audio Converter");
    const int32_t top = menu.AddItem("On Top", "", 0, tools, -1, false, true, "On Top");
    menu.setChecked(top, true);
    menu.setItemVisible(tools, false);  // a group's own visibility does not hide its popup
    QSignalSpy click(&menu, &cCommandMenu::Click);

    QStringList shown;
    bool topChecked = false;
    QPoint at;
    // Queued before the blocking ShowPopupMenu call, this runs inside the popup's event loop. An
    // ASSERT that fails here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        at = popup->pos();
        QAction* pick = nullptr;
        for (QAction* a : popup->actions()) {
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->text() == "On Top") topChecked = a->isChecked();
            if (a->text() == "Audio Converter") pick = a;
        }
        ASSERT_NE(pick, nullptr);
        popup->setActiveAction(pick);
        // Return on the active action chooses it, which lets ShowPopupMenu return with that item.
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // The point is in twips on the owner window.
    const int32_t chosen = menu.ShowPopupMenu(1500, 300, 0, 0, 0, 0, true, menu.IndexForKey("On Top"));
    EXPECT_EQ(at, owner.mapToGlobal(QPoint(100, 20)));
    // The popup lists the group's children in the order they were added, without the group item
    // itself.
    EXPECT_EQ(shown, (QStringList{"-", "Audio Converter", "On Top"}));
    EXPECT_TRUE(topChecked);
    EXPECT_EQ(chosen, conv);
    ASSERT_EQ(click.count(), 1);
    // The chosen index is both returned and carried by the single Click signal.
    EXPECT_EQ(click.at(0).at(0).toInt(), conv);

    // Closing the popup without a choice raises nothing.
    QTimer::singleShot(0, [] {
        if (auto* popup = QApplication::activePopupWidget()) popup->close();
    });
    // Dismissing the popup returns 0 and leaves the Click count at one.
    EXPECT_EQ(menu.ShowPopupAtCursor(10, 10, conv), 0);
    EXPECT_EQ(click.count(), 1);
}

// A checked item shows a check, not its picture; an unchecked one shows its picture.
TEST_F(Offscreen, cCommandMenu_CheckedItemShowsTheCheckInPlaceOfItsPicture) {
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    cImageList images;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    // Pictures are numbered from 0 in the order added: red is 0 and blue is 1, the indices given
    // to Transparent and Minimize.
    images.Add(QIcon(red));
    images.Add(QIcon(blue));
    cCommandMenu menu;
    menu.sethWndOwner(&owner);
    menu.setImageList(&images);
    const int32_t mode = menu.AddItem("Mode", "", 0, 0, -1, false, true, "Mode");
    const int32_t transparent = menu.AddItem("Transparent", "", 0, mode, 0, false, true, "Transparent");
    menu.AddItem("Minimize", "", 0, mode, 1, false, true, "Minimize");
    menu.setChecked(transparent, true);

    struct Shown {
        bool checked;
        bool hasPicture;
    };
    QMap<QString, Shown> shown;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // A check counts only if the action is checkable, and a null icon means no picture.
        for (QAction* a : popup->actions()) shown[a->text()] = {a->isCheckable() && a->isChecked(), !a->icon().isNull()};
        popup->close();
    });
    menu.ShowPopupAtCursor(10, 10, transparent);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown["Transparent"].checked);
    EXPECT_FALSE(shown["Transparent"].hasPicture);
    EXPECT_FALSE(shown["Minimize"].checked);
    EXPECT_TRUE(shown["Minimize"].hasPicture);
}

TEST_F(Offscreen, cToolbar_ButtonsByKeyCheckedAndEnabled) {
    cToolbar bar;
    // The bar is created before any button is added.
    bar.CreateToolbar(26, false, true, true);
    bar.AddButton("Play", 13, QVariant(), 0, "   Play   ", tbsDropDown, "Play");
    bar.AddButton("", -1, QVariant(), 0, "", tbsSeparator, "");
    bar.AddButton("Pause", 16, QVariant(), 0, "Pause", tbsCheck, "Pause");
    bar.AddButton("Stop", 14, QVariant(), 0, "Stop", tbsButton, "Stop");
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    // Buttons count from 0, and the separator takes index 1 with an empty key. An unknown key
    // reads as -1 but makes a setter fail.
    EXPECT_EQ(bar.ButtonIndex("Play"), 0);
    EXPECT_EQ(bar.ButtonIndex("Stop"), 3);
    EXPECT_EQ(bar.ButtonIndex("Record"), -1);
    EXPECT_EQ(bar.ButtonKey(2), "Pause");
    EXPECT_EQ(bar.ButtonKey(1), "");
    EXPECT_THROW(bar.setButtonEnabled("Record", false), platform::StepError);

    bar.setButtonEnabled("Play", false);
    EXPECT_FALSE(bar.ButtonEnabled(0));
    // faceOf gives the button's widget, which follows the enabled state set by key.
    EXPECT_FALSE(bar.faceOf(0)->isEnabled());
    bar.setButtonEnabled("Play", true);
    bar.setButtonChecked("Pause", true);
    EXPECT_TRUE(bar.faceOf(2)->isChecked());

    QSignalSpy click(&bar, &cToolbar::ButtonClick);
    QSignalSpy drop(&bar, &cToolbar::DropDownPress);
    // A check button toggles itself before its click is reported.
    bool checkedAtClick = true;
    QObject::connect(&bar, &cToolbar::ButtonClick, [&](int32_t i) {
        if (i == 2) checkedAtClick = bar.ButtonChecked(2);
    });
    QTest::mouseClick(bar.faceOf(2), Qt::LeftButton);
    EXPECT_FALSE(checkedAtClick);
    EXPECT_FALSE(bar.ButtonChecked("Pause"));
    // A click on Play's face raises ButtonClick, and a click on its arrow raises only
    // DropDownPress, so the click count ends at 2.
    QTest::mouseClick(bar.faceOf(0), Qt::LeftButton);
    QTest::mouseClick(bar.arrowOf(0), Qt::LeftButton);
    ASSERT_EQ(click.count(), 2);
    EXPECT_EQ(click.at(1).at(0).toInt(), 0);
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(drop.at(0).at(0).toInt(), 0);
    int32_t x = -1, y = -1;
    // The point is the bottom-left corner of Play's face in the bar's own coordinates, multiplied
    // by 15 into twips.
    bar.GetDropDownPosition(0, x, y);
    const QPoint below = bar.faceOf(0)->mapTo(&bar, QPoint(0, bar.faceOf(0)->height()));
    EXPECT_EQ(QPoint(x, y), below * 15);
}

TEST_F(Offscreen, cStatusBar_PanelsByKeyAndClicks) {
    cStatusBar sb;
    // The panel given 180 is checked below to be at least 180 pixels wide once shown.
    sb.AddPanel(0, "", "", 47, 120, false, false, 0, "Main");
    sb.AddPanel(0, "", "", -1, 180, false, false, 0, "Items List Properties");
    sb.AddPanel(0, "3 notes", "Notes", 8, 250, false, false, 0, "Notes");
    sb.setPanelText("Main", "Ready.");
    // Panels count from 1, so Main is panel 1. An unknown key reads as index 0 but makes a setter
    // fail.
    EXPECT_EQ(sb.PanelText("Main"), "Ready.");
    EXPECT_EQ(sb.PanelText(1), "Ready.");
    EXPECT_EQ(sb.PanelIndex("Notes"), 3);
    EXPECT_EQ(sb.PanelKey(2), "Items List Properties");
    EXPECT_EQ(sb.PanelIndex("Total Size"), 0);
    EXPECT_THROW(sb.setPanelText("Total Size", "x"), platform::StepError);
    sb.setPanelIcon("Main", 12);
    EXPECT_EQ(sb.PanelIcon("Main"), 12);
    sb.resize(700, 24);
    sb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sb));
    EXPECT_GE(sb.panelWidget(2)->width(), 180);
    QSignalSpy click(&sb, &cStatusBar::PanelClick);
    // The click carries the panel index, which maps back to the key Notes.
    QTest::mouseClick(sb.panelWidget(3), Qt::LeftButton);
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(sb.PanelKey(click.at(0).at(0).toInt()), "Notes");
}

TEST_F(Offscreen, cTabControl_KeysSelectionAndClientArea) {
    QWidget form;
    form.resize(600, 500);
    cTabControl tabs(&form);
    // Move takes twips: 360, 2160, 7335 and 4695 become 24, 144, 489 and 313 pixels on the form.
    tabs.Move(360, 2160, 7335, 4695);
    EXPECT_EQ(tabs.SelectedTab(), 0);
    tabs.AddTab("Settings      ", -1, -1, "Settings");
    tabs.AddTab("Events        ", 10, -1, "Events");
    tabs.AddTab("Log             ", 36, -1, "Log");
    // The first tab added becomes the selection, while an empty control has none.
    EXPECT_EQ(tabs.SelectedTab(), 1);
    EXPECT_EQ(tabs.TabIndex("Log"), 3);
    // Captions come back without the trailing spaces they were added with.
    EXPECT_EQ(tabs.TabCaption(2), "Events");
    EXPECT_EQ(tabs.TabKey(3), "Log");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy click(&tabs, &cTabControl::TabClick);
    // Selecting in code moves the tab bar, which counts from 0, to index 2, and raises no
    // TabClick.
    tabs.SelectTab("Log");
    EXPECT_EQ(tabs.SelectedTab(), 3);
    EXPECT_EQ(tabs.tabBar()->currentIndex(), 2);
    EXPECT_EQ(click.count(), 0);
    // tabRect(1) is the second tab in the bar's own numbering, so it is reported as tab 2.
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 2);
    EXPECT_EQ(tabs.SelectedTab(), 2);
    // The client area lies inside the control, below the tabs, in the form's twips.
    EXPECT_GT(tabs.ClientTop(), tabs.Top());
    EXPECT_GE(tabs.ClientLeft(), tabs.Left());
    EXPECT_LE(tabs.ClientLeft() + tabs.ClientWidth(), tabs.Left() + tabs.Width());
    EXPECT_LE(tabs.ClientTop() + tabs.ClientHeight(), tabs.Top() + tabs.Height());
}

// Tabs added to a control that is already placed and shown can be seen and clicked.
TEST_F(Offscreen, cTabControl_TabsAddedWhileShown) {
    QWidget form;
    form.resize(600, 500);
    cTabControl tabs(&form);
    tabs.Move(360, 360, 7335, 4695);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tabs.AddTab("Settings", -1, -1, "Settings");
    tabs.AddTab("Events", -1, -1, "Events");
    EXPECT_GT(tabs.tabBar()->height(), 0);
    // The bar takes its preferred height even though its tabs were added after showing.
    EXPECT_EQ(tabs.tabBar()->height(), tabs.tabBar()->sizeHint().height());
    // The client area starts the bar's height plus 2 pixels below the control's top, in twips.
    EXPECT_EQ(tabs.ClientTop() - tabs.Top(), platform::ui::PixelsToTwips(tabs.tabBar()->height() + 2));
    QSignalSpy click(&tabs, &cTabControl::TabClick);
    const QPoint second = tabs.tabBar()->mapTo(&form, tabs.tabBar()->tabRect(1).center());
    // Clicking whatever widget lies at the tab's point on the form checks that the tab bar is
    // really the topmost widget there.
    QTest::mouseClick(form.childAt(second), Qt::LeftButton, {},
                      form.childAt(second)->mapFrom(&form, second));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 2);
}

// Refresh leaves the strip empty, so that only the tabs added next are shown; it raises no TabClick.
TEST_F(Offscreen, cTabControl_RefreshEmptiesTheStrip) {
    QWidget form;
    form.resize(600, 500);
    cTabControl tabs(&form);
    tabs.Move(360, 360, 7335, 4695);
    for (const char* t : {"General", "Advanced", "Lyrics"}) tabs.AddTab(t, -1, -1, t);
    tabs.SelectTab("Lyrics");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy click(&tabs, &cTabControl::TabClick);
    // Refresh empties both the control's own list and the tab bar while the control stays shown.
    tabs.Refresh();
    EXPECT_EQ(tabs.TabCount(), 0);
    EXPECT_EQ(tabs.SelectedTab(), 0);
    EXPECT_EQ(tabs.tabBar()->count(), 0);
    EXPECT_EQ(tabs.TabIndex("Lyrics"), 0);
    for (const char* t : {"General", "Lyrics"}) tabs.AddTab(t, -1, -1, t);
    EXPECT_EQ(tabs.TabCount(), 2);
    // Tabs added after Refresh select the first one again, not Lyrics, which was selected before.
    EXPECT_EQ(tabs.SelectedTab(), 1);
    EXPECT_EQ(tabs.TabCaption(2), "Lyrics");
    EXPECT_EQ(tabs.tabBar()->count(), 2);
    EXPECT_EQ(tabs.tabBar()->currentIndex(), 0);
    EXPECT_EQ(tabs.tabBar()->tabText(1), "Lyrics");
    EXPECT_EQ(click.count(), 0);
}

TEST(ValueControls, ProgressSliderAndTimePicker) {
    XP_ProgressBar prg;
    EXPECT_EQ(prg.Max(), 100);
    // Value keeps 125 while the bar clamps to the maximum of 100. Raising the maximum to 300 lets
    // the bar show 125.
    prg.setValue(125);
    EXPECT_EQ(prg.Value(), 125);  // the last value set, drawn at the end of the range
    EXPECT_EQ(prg.bar()->value(), 100);
    prg.setMax(300);
    EXPECT_EQ(prg.bar()->value(), 125);
    prg.setColour(0x0000FF);
    // The colour reads with red in the low byte, so 0x0000FF becomes QColor(255, 0, 0).
    EXPECT_EQ(prg.bar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_TRUE(prg.bar()->isTextVisible());

    cSlider s;
    s.setMin(-10);
    s.setMax(10);
    QSignalSpy change(&s, &cSlider::Change);
    // A value above the range clamps to 10 and raises Change once.
    s.setValue(25);
    EXPECT_EQ(s.Value(), 10);
    EXPECT_EQ(s.slider()->value(), 10);
    EXPECT_EQ(change.count(), 1);
    // A change made on the inner slider also updates Value and raises Change.
    s.slider()->setValue(-3);  // as a user's drag does
    EXPECT_EQ(s.Value(), -3);
    EXPECT_EQ(change.count(), 2);

    cDateTimePick dt;
    QSignalSpy dtChange(&dt, &cDateTimePick::Change);
    // Setting the time in code updates the editor without a Change. An edit in the editor raises
    // one that carries the new time.
    dt.setValue(QTime(0, 1, 30));
    EXPECT_EQ(dt.editor()->time(), QTime(0, 1, 30));
    EXPECT_EQ(dtChange.count(), 0);
    dt.editor()->setTime(QTime(0, 2, 0));  // as typing does
    ASSERT_EQ(dtChange.count(), 1);
    EXPECT_EQ(dtChange.at(0).at(0).value<QTime>(), QTime(0, 2, 0));
    EXPECT_EQ(dt.Value(), QTime(0, 2, 0));
    // Disabling the control also disables its inner editor.
    dt.setEnabled(false);
    EXPECT_FALSE(dt.editor()->isEnabled());
}

TEST_F(Offscreen, cSysTray_WithoutATrayEveryCallSucceeds) {
    ASSERT_FALSE(cSysTray::TrayAvailable());  // offscreen has none
    cSysTray tray;
    tray.setIconFile(qvtest::homeDir() + "/SysIcon/systrayicon.ico");
    tray.setToolTip("Quillvox 1.0");
    // With no tray, the calls still keep their state: the icon counts as shown, and each balloon
    // is recorded.
    tray.ShowIcon();
    EXPECT_TRUE(tray.IconShown());
    tray.ShowBalloon("Done.", "Quillvox 1.0", 1, 30);
    EXPECT_EQ(tray.BalloonCount(), 1);
    EXPECT_EQ(tray.LastBalloon().text, "Done.");
    tray.RemoveIcon();
    EXPECT_FALSE(tray.IconShown());

    // The balloon tip of a text box needs only the box.
    cBalloonTip tip;
    tip.Text = "A file name cannot contain any of the following characters";
    tip.Icon = 1;
    // Show fails until the tip has a window, and a shown line edit is enough.
    EXPECT_FALSE(tip.Show());
    QLineEdit box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    tip.sethWnd(&box);
    EXPECT_TRUE(tip.Show());
}

TEST(ImageListAndProgress, NumberedPicturesAndTheKestrineBar) {
    cImageList list;
    // Add returns positions from 0, and ItemPicture gives a null picture for any position outside
    // them.
    EXPECT_EQ(list.Add(QApplication::style()->standardIcon(QStyle::SP_MediaPlay)), 0);
    EXPECT_EQ(list.Add(QApplication::style()->standardIcon(QStyle::SP_MediaStop)), 1);
    EXPECT_FALSE(list.ItemPicture(1).isNull());
    EXPECT_TRUE(list.ItemPicture(2).isNull());
    EXPECT_TRUE(list.ItemPicture(-1).isNull());

    cProgressBar bar;
    bar.setMax(120);
    bar.setValue(60);
    bar.setBarColour(255);
    EXPECT_EQ(bar.bar()->maximum(), 120);
    EXPECT_EQ(bar.bar()->value(), 60);
    EXPECT_EQ(bar.BarColour(), 255);
    // This bar keeps 255 as given and hides its text, unlike XP_ProgressBar.
    EXPECT_FALSE(bar.bar()->isTextVisible());
}
