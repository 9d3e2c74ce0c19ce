/*
 * Checks the small window helpers on bare QWidgets: translucency levels and their return codes,
 * the stay-on-top flag, twip-to-pixel rounding, window icons shared with an owner, the directory
 * getters, and reading back the cursor position. Each test builds its own widgets; the fixture
 * only tolerates one kind of Qt warning.
 */
#include "main/core/mdlConstDir.h"
#include "main/core/widgets/mdlMouseClick.h"
#include "main/core/widgets/mdlOnTop.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/core/widgets/mdlTransparent.h"
#include "platform/ui/Twips.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QWidget>

class WindowHelpers : public testing::Test {
protected:
    void SetUp() override {
        // Lets Qt warnings that begin with this text pass, so a platform plugin that lacks a
        // window feature does not fail these tests.
        qvtest::allowQtWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
    }
};

TEST_F(WindowHelpers, TranslucentModeAndItsLimits) {
    QWidget w;
    EXPECT_EQ(mdlTransparent::ClearTranslucent(&w), 0);  // not layered: nothing changes
    EXPECT_FALSE(mdlTransparent::IsTranslucent(&w));
    // 256 and -1 lie outside 0..255. `SetTranslucent` returns 1 for them and leaves the widget
    // fully opaque and not layered.
    for (int16_t bad : {int16_t(256), int16_t(-1)}) {
        EXPECT_EQ(mdlTransparent::SetTranslucent(&w, bad), 1);
        EXPECT_FALSE(mdlTransparent::IsTranslucent(&w));
        EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    }
    // Opacity is the level divided by 255: 0 gives 0.0, 255 gives 1.0, and 90 gives about 0.353.
    EXPECT_EQ(mdlTransparent::SetTranslucent(&w, 0), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0);
    EXPECT_EQ(mdlTransparent::SetTranslucent(&w, 255), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_TRUE(mdlTransparent::IsTranslucent(&w));  // opaque but still layered
    EXPECT_EQ(mdlTransparent::SetTranslucent(&w, 90), 0);
    EXPECT_NEAR(w.windowOpacity(), 90 / 255.0, 0.01);
    EXPECT_EQ(mdlTransparent::ClearTranslucent(&w), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    // A null widget yields return code 2.
    EXPECT_EQ(mdlTransparent::SetTranslucent(nullptr, 90), 2);
}

TEST_F(WindowHelpers, TopmostShowsAHiddenWindowInPlace) {
    QWidget w;
    // 1500 twips convert to 100 pixels, which is why the geometry after `MakeTopmost` is expected
    // at x = 100: the hidden window is shown without being moved.
    w.setGeometry(platform::ui::TwipsToPixels(1500), 50, 300, 200);
    mdlOnTop::MakeTopmost(&w, true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.geometry(), QRect(100, 50, 300, 200));
    // Clearing stay-on-top keeps the window shown and does not leave it set to show without
    // activating.
    mdlOnTop::MakeTopmost(&w, false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.testAttribute(Qt::WA_ShowWithoutActivating));

    // A window that shows without activation (a splash window) keeps that.
    QWidget splash;
    splash.setAttribute(Qt::WA_ShowWithoutActivating);
    mdlOnTop::MakeTopmost(&splash, true);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.testAttribute(Qt::WA_ShowWithoutActivating));
}

// 15 twips make a pixel. 22 gives 1.47, which rounds to 1. 37.5 gives exactly 2.5 and 22.5 gives
// exactly 1.5, and both round to the even 2.
TEST_F(WindowHelpers, TwipsRoundHalvesToEven) {
    EXPECT_EQ(platform::ui::TwipsToPixels(1500), 100);
    EXPECT_EQ(platform::ui::TwipsToPixels(22), 1);
    EXPECT_EQ(platform::ui::TwipsToPixels(37.5), 2);
    EXPECT_EQ(platform::ui::TwipsToPixels(22.5), 2);
}

TEST_F(WindowHelpers, FormIconForTheWindowAndItsTopOwner) {
    QWidget owner;
    QWidget dialog(&owner, Qt::Window);
    // With false, only the dialog gets the icon and the owner's differs. With true, the top owner
    // gets the same icon, which is shown by the matching cache keys.
    mdlSetFormIcon32::SetFormIcon(&dialog, "gears", false);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(owner.windowIcon().cacheKey() != dialog.windowIcon().cacheKey());
    mdlSetFormIcon32::SetFormIcon(&dialog, "CD_MUSIC", true);
    EXPECT_EQ(owner.windowIcon().cacheKey(), dialog.windowIcon().cacheKey());
    // Both directory getters return empty strings here.
    EXPECT_EQ(mdlConstDir::GetSystemDir(), "");
    EXPECT_EQ(mdlConstDir::GetWindowsDir(), "");
}

TEST_F(WindowHelpers, CursorPosition) {
    QCursor::setPos(12, 34);
    int32_t x = -1, y = -1;
    mdlMouseClick::GetCursorPosition(x, y);
    // The result is compared with `QCursor::pos()` rather than (12, 34), so the test still holds
    // if the cursor lands somewhere other than where it was asked to go.
    EXPECT_EQ(QPoint(x, y), QCursor::pos());
}
