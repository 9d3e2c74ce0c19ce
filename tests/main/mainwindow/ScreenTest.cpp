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
#include "main/core/RegistryRoutines.h"
#include "main/lists/ItemsLists.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "platform/audio/RiffWave.h"
#include "platform/registry/Registry.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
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

// Off the display: runs the test again on one of its own and says false. On it: sets the
// program up with the installed settings.
bool setUpOnDisplay() {
    if (!onDisplay()) {
        rerunOnDisplay();
        return false;
    }
    qvtest::allowQtWarning(QRegularExpression(QStringLiteral(".*")));
    platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    mdlMain::SetUpApplication();
    return true;
}

// A widget's rectangle in its window.
QRect inWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Nothing of the window is cut: every pane lies inside the window, the player frame's controls
// inside the frame, both graphs beside the player toolbar and under the time, the time's texts
// whole in their labels, and the information grid's columns inside its view.
void expectNothingCut(frmMain* f) {
    const QRect window = f->rect();
    for (QWidget* w : std::initializer_list<QWidget*>{f->picTitle, f->cToolbarHost1, f->picTitleList, f->cGrid1, f->cGridInfo,
                                                      f->picList, f->froControl, f->cStatusBar1})
        EXPECT_TRUE(window.contains(inWindow(w))) << qPrintable(w->objectName()) << " " << inWindow(w).right();
    if (f->cTreeView1->isVisible()) EXPECT_TRUE(window.contains(inWindow(f->cTreeView1)));
    const QRect frame = inWindow(f->froControl);
    EXPECT_TRUE(f->cAudioGraphAmp->isVisible());
    EXPECT_TRUE(f->cAudioGraphFreq->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{f->cSlider1, f->cToolbarHostRecorder, f->cAudioGraphAmp,
                                                      f->cAudioGraphFreq, f->picPlayTime, f->lblCurrentPositionSec,
                                                      f->lbTotalLengthSec})
        EXPECT_TRUE(frame.contains(inWindow(w))) << qPrintable(w->objectName());
    for (QWidget* graph : {static_cast<QWidget*>(f->cAudioGraphAmp), static_cast<QWidget*>(f->cAudioGraphFreq)}) {
        EXPECT_FALSE(inWindow(graph).intersects(inWindow(f->cToolbarHostRecorder))) << qPrintable(graph->objectName());
        EXPECT_FALSE(inWindow(graph).intersects(inWindow(f->lblCurrentPositionSec))) << qPrintable(graph->objectName());
        EXPECT_FALSE(inWindow(graph).intersects(inWindow(f->lbTotalLengthSec))) << qPrintable(graph->objectName());
    }
    EXPECT_FALSE(inWindow(f->cAudioGraphAmp).intersects(inWindow(f->cAudioGraphFreq)));
    for (QLabel* time : {f->lblCurrentPositionSec, f->lbTotalLengthSec}) {
        EXPECT_TRUE(inWindow(f->picPlayTime).contains(inWindow(time))) << qPrintable(time->objectName());
        EXPECT_LE(time->fontMetrics().horizontalAdvance(time->text()), time->contentsRect().width())
            << qPrintable(time->objectName());
    }
    controls::gui::cGrid* info = f->cGridInfo;
    int columns = 0;
    for (int c = 0; c < info->model()->columnCount(); ++c)
        if (!info->isColumnHidden(c)) columns += info->columnWidth(c);
    EXPECT_LE(columns, info->viewport()->width());
    EXPECT_FALSE(info->horizontalScrollBar()->isVisible());
    EXPECT_EQ(info->Column(2).width, 150) << "the column keeps its own width";
}

}  // namespace

TEST(Screen, PanesSitWhereTheLayoutPutsThemAtFifteenTwipsAPixel) {
    if (!setUpOnDisplay()) return;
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

// In either edition, with an item whose nine rows of information need the grid's scroll bar: at
// the default size (wider where the lists tree shows) and widened, nothing of the window is cut.
TEST(Screen, AtTheDefaultSizeAndWidenedNothingIsCutInEitherEdition) {
    if (!setUpOnDisplay()) return;
    const QString wave = QDir(qvtest::scratchDir()).filePath(QStringLiteral("a take.wav"));
    const QByteArray pcm(16000, char(0x80));
    ASSERT_TRUE(qvtest::writeFile(wave, platform::audio::pcmWaveHeader(1, 8000, 8, uint64_t(pcm.size())) + pcm));
    const struct {
        mdlModes::EditionProfile profile;
        QSize size;
    } editions[] = {{mdlModes::ThisEdition(), QSize(876, 496)}, {mdlModes::FullEdition(), QSize(1052, 496)}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.profile.name.toStdString());
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        mdlModes::LoadEditionProfile(e.profile);
        ASSERT_TRUE(mdlMain::Main({}));
        frmMain* f = g_frmMain.get();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f->logic().itemsLists().IsBusy(); }, 10000));
        f->logic().AddFilesToCurrentList({wave}, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->cGridInfo->Rows() == 9; }, 10000));
        QTest::qWait(200);
        EXPECT_EQ(f->size(), e.size);
        EXPECT_TRUE(f->cGridInfo->verticalScrollBar()->isVisible()) << "the rows need the scroll bar";
        {
            SCOPED_TRACE("default size");
            expectNothingCut(f);
        }
        f->setOuterSize(f->outerWidth() + 6000, f->outerHeight());
        QTest::qWait(200);
        EXPECT_EQ(f->width(), e.size.width() + 400);
        {
            SCOPED_TRACE("widened");
            expectNothingCut(f);
        }
        mdlMain::Unload();
        platform::ui::FormRegistry::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Next start at the default size again.
        RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
        general.DeleteValue(QStringLiteral("lWidth"));
        general.DeleteValue(QStringLiteral("lHeight"));
    }
    mdlModes::LoadEditionProfile();
}
