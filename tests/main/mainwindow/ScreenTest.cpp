// The main window on a real X display (Xvfb): the title strip, found by its colour, and every
// pane where the layout puts them at 15 twips per pixel. The test runs itself again on a
// display of its own.
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/gui/widgets/cValueControls.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "main/app/mdlMain.h"
#include "main/app/AppSetup.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "platform/registry/Registry.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QTest>

namespace {

bool onDisplay() { return qgetenv("QT_QPA_PLATFORM") == "xcb"; }

// Runs this test again under Xvfb; true when it ran there (and passed).
bool rerunOnDisplay() {
    const QString self = QCoreApplication::applicationFilePath();
    const QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
    const qvtest::RunResult r = qvtest::runUnderXvfb(self, {"--gtest_filter=Screen." + name});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    return true;
}

void expectAt(QWidget* w, const MainLayout::Rect& r, const char* name) {
    const QRect g(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    EXPECT_NEAR(g.x(), r.left / 15.0, 1) << name;
    EXPECT_NEAR(g.y(), r.top / 15.0, 1) << name;
    EXPECT_NEAR(g.width(), r.width / 15.0, 1) << name;
    EXPECT_NEAR(g.height(), r.height / 15.0, 1) << name;
}

void expectIn(QWidget* w, QWidget* parent, const MainLayout::Rect& r, const MainLayout::Rect& in, const char* name) {
    MainLayout::Rect abs = r;
    abs.left += in.left;
    abs.top += in.top;
    (void)parent;
    expectAt(w, abs, name);
}

}  // namespace

TEST(Screen, PanesSitWhereTheLayoutPutsThemAtFifteenTwipsAPixel) {
    if (!onDisplay()) {
        rerunOnDisplay();
        return;
    }
    qvtest::allowQtWarning(QRegularExpression(QStringLiteral(".*")));
    platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    mdlMain::SetUpApplication();
    // The panes of this edition, which hides the lists tree. Main applies the edition applied last.
    mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
    ASSERT_TRUE(mdlMain::Main({}));
    frmMain* f = g_frmMain.get();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    QTest::qWait(200);
    // No window manager: the window's outer size is its size.
    EXPECT_EQ(f->size(), QSize(876, 496));
    const MainLayout::Panes& p = f->logic().Panes();

    // The title strip by its colour.
    const QImage shot = f->grab().toImage();
    const QRgb title = QColor::fromRgb(platform::ui::LongToRgb(ProgramOptions.g_lAppColor)).rgb();
    QRect strip;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == title) strip |= QRect(x, y, 1, 1);
    EXPECT_NEAR(strip.x(), 100 / 15.0, 1);
    EXPECT_NEAR(strip.y(), 40 / 15.0, 1);
    EXPECT_NEAR(strip.width(), (13140 - 350) / 15.0, 1);
    EXPECT_NEAR(strip.height(), 375 / 15.0, 1);

    expectAt(f->picTitle, p.picTitle, "picTitle");
    expectAt(f->cToolbarHost1, p.cToolbarHost1, "cToolbarHost1");
    expectAt(f->picTitleList, p.picTitleList, "picTitleList");
    expectAt(f->cGrid1, p.cGrid1, "cGrid1");
    expectAt(f->cGridInfo, p.cGridInfo, "cGridInfo");
    expectAt(f->picList, p.picList, "picList");
    expectAt(f->froControl, p.froControl, "froControl");
    expectIn(f->cSlider1, f->froControl, p.cSlider1, p.froControl, "cSlider1");
    expectIn(f->cToolbarHostRecorder, f->froControl, p.cToolbarHostRecorder, p.froControl, "cToolbarHostRecorder");
    expectIn(f->picPlayTime, f->froControl, p.picPlayTime, p.froControl, "picPlayTime");
    // The numbers of this edition at 13140 twips.
    EXPECT_EQ(p.cGrid1.left, 80);
    EXPECT_EQ(p.cGrid1.width, 9195);
    EXPECT_EQ(p.cGridInfo.left, 9275);
    EXPECT_EQ(p.froControl.width, 12690);
    // The rows follow the bars' own heights; the status bar sits on the bottom edge.
    EXPECT_EQ(p.cGrid1.height, 7440 - 1815 - platform::ui::PixelsToTwips(f->tlbrList->sizeHint().height()) - 740 - 375 -
                                   platform::ui::PixelsToTwips(f->cStatusBar1->height()) - 255 - 600);
    EXPECT_EQ(f->cStatusBar1->geometry().bottom(), f->height() - 1);
    EXPECT_TRUE(f->cAudioGraphAmp->isVisible());
    EXPECT_TRUE(f->cAudioGraphFreq->isVisible());
    mdlMain::Unload();
    platform::ui::FormRegistry::UnloadAll();
}
