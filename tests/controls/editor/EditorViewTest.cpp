// The editor's view offscreen: a drag selects through the control, and the wave is painted in
// the control's colours.
#include "controls/editor/cAudioEditor.h"
#include "controls/editor/widgets/cAudioEditorView.h"
#include "tests/controls/player/PlayerFixtures.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(EditorViewWidget, DraggingSelectsAndTheWaveIsPaintedInItsColour) {
    const int rate = 8000;
    const QString path = playertest::writeWave(QStringLiteral("v.wav"), playertest::sine16(5.0, rate, 1, 200, 0.8), 1, rate, 16);
    cAudioEditor e;
    // Colours are written as 0x00BBGGRR. 0x00804020 is painted as RGB (0x20, 0x40, 0x80), which
    // the check on the corner pixel confirms.
    e.setBackColour(0x00804020);
    e.setWaveColour(0x000000FF);  // red
    e.setGridColour(0x00000000);
    cAudioEditorView view(&e);
    view.resize(537, 174);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(e.OpenFile(path), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.peaksFinished(); }, 10000));

    QSignalSpy changed(&e, &cAudioEditor::SelectionChanged);
    const QRect area = view.waveRect();
    const int y = area.center().y();
    // The drag runs from 3/10 to 1/2 of the wave area. Over 5 s that is 1500 to 2500 ms, checked
    // below within 20 ms.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(area.left() + area.width() * 3 / 10, y));
    // The move carries LeftButton among its held buttons, so the view treats it as a drag and not
    // as a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(area.left() + area.width() / 2, y), view.mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(area.left() + area.width() / 2, y));
    ASSERT_GE(changed.count(), 2);
    const QList<QVariant> last = changed.last();
    EXPECT_NEAR(last[2].toInt(), 1500, 20);  // ms
    EXPECT_NEAR(last[3].toInt(), 2500, 20);
    EXPECT_EQ(e.selectionStart(), e.frameAt(area.width() * 3 / 10, area.width()));

    const QImage shot = view.grab().toImage();
    int red = 0;
    for (int x = area.left(); x < area.right(); ++x)
        if (shot.pixelColor(x, y - area.height() / 4) == QColor(255, 0, 0)) ++red;
    EXPECT_GT(red, area.width() / 4) << "the wave is not drawn";
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0x20, 0x40, 0x80));
}
