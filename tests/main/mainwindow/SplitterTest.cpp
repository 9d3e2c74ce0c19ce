// The splitter bar of the real window dragged with the mouse: pressed where the bar shows, moved
// over a pane with its outline and released there, the pane takes the drop at the point in its
// own twips, and the tree, the bar and the grid column move to their new places.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "controls/gui/widgets/cValueControls.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QRubberBand>
#include <QWindow>

using platform::ui::PixelsToTwips;
using platform::ui::TwipsToPixels;

namespace {

// Where a widget sits in its window, in twips.
QRect inTwips(const QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return {PixelsToTwips(at.x()), PixelsToTwips(at.y()), PixelsToTwips(w->width()), PixelsToTwips(w->height())};
}

// Left and width in twips, within the pixel they round to.
void expectColumn(const QWidget* w, int32_t left, int32_t width) {
    const QRect r = inTwips(w);
    EXPECT_NEAR(r.left(), left, 15) << w->objectName().toStdString();
    EXPECT_NEAR(r.width(), width, 15) << w->objectName().toStdString();
}

// The control of the form under a point: the widget there, or the nearest of its parents that
// has a name (the tree's viewport and the slider's bar are parts of their control).
QWidget* controlAt(frmMain* f, const QPoint& p) {
    QWidget* w = f->childAt(p);
    while (w && w != f && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w;
}

// A point of `pane` at its own `x` (in pixels), in the form, where the pane itself is what the
// mouse reaches: the grid column covers the bar's right part, labels and bars cover parts of the
// strips.
QPoint reachable(frmMain* f, QWidget* pane, int x) {
    for (int y = 0; y < pane->height(); ++y) {
        const QPoint p = pane->mapTo(f, QPoint(x, y));
        if (controlAt(f, p) == pane) return p;
    }
    return {};
}

// A point of the bar that the mouse reaches.
QPoint onTheBar(frmMain* f) {
    for (int x = 0; x < f->picResizer->width(); ++x) {
        const QPoint p = reachable(f, f->picResizer, x);
        if (!p.isNull()) return p;
    }
    return {};
}

}  // namespace

TEST_F(MainWindowTest, TheSplitterDraggedWithTheMouseGivesTheTreeTheWidthOfItsDrop) {
    lAppShowTree = 1;
    // At 13140 twips, the width the drops below are worked out for (with the tree shown the
    // window's default width is wider by the tree's room).
    SettingsKey::Open(QStringLiteral("General")).SetRegistryValue(QStringLiteral("lWidth"), QStringLiteral("13140"), REG_SZ);
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    QWindow* window = f->windowHandle();
    ASSERT_EQ(f->outerWidth(), 13140);
    ASSERT_EQ(m->Panes().cTreeView1.width, 2535);
    const struct {
        QWidget* pane;
        int32_t x;      // in the pane's twips
        int32_t width;  // the tree's width after the drop
    } drops[] = {
        {f->cGrid1, 300, 2895},  // the tree at 2535 + its left 120 + 300 - 60
        {f->picTitleList, 300, 3255},  // handed on to the grid as it is
        {f->cGridInfo, 300, 3255},  // takes no drop
        {f->cTreeView1, 1500, 1500},
        {f->lblProjects, 1200, 1200},  // handed on to the tree
        {f->picTitleProject, 1050, 1050},  // handed on to the tree
        {f->cTreeView1, 500, 1000},  // below 1000: 1000
        {f->cSlider1, 600, 1660},  // the player's slider goes with the grid
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.pane->objectName().toStdString() + " at " + std::to_string(d.x));
        const QPoint press = onTheBar(f);
        ASSERT_FALSE(press.isNull()) << "the bar shows nowhere";
        const QPoint release = reachable(f, d.pane, TwipsToPixels(d.x));
        ASSERT_FALSE(release.isNull()) << "the pane shows nowhere at that x";
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        QTest::mouseMove(window, (press + release) / 2);
        QTest::mouseMove(window, release);
        // The bar's outline follows the pointer until it is released.
        const QRubberBand* outline = f->findChild<QRubberBand*>();
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->isVisible());
        EXPECT_EQ(outline->x(), release.x());
        QTest::mouseRelease(window, Qt::LeftButton, {}, release);
        EXPECT_FALSE(outline->isVisible());

        const int32_t w = d.width;
        EXPECT_EQ(m->Panes().cTreeView1.width, w);
        // Every column from the tree's new width, W 13140: the title strip 12790 wide from 100.
        expectColumn(f->cTreeView1, 120, w);
        expectColumn(f->picTitleProject, 120, w);
        expectColumn(f->picResizer, 120 + w + 20, 100);
        expectColumn(f->cGrid1, 120 + w + 100 - 40, 12790 - w - 3495 - 100);
        expectColumn(f->cGridInfo, 120 + w + 100 - 40 + 12790 - w - 3495 - 100, 3495);
        expectColumn(f->picTitleList, 120 + w + 100 - 40, 12790 - w - 100);
        expectColumn(f->picList, 120 + w + 100 - 40, 12790 - w - 100);
        expectColumn(f->froControl, 120 + w + 100 - 40, 12790 - w - 100);
    }
}
