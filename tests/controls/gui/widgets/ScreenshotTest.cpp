/*
 * Runs the showcase binary under Xvfb so it writes an 800 x 600 PNG of every control, then samples
 * every third pixel both ways and wants more than 50 distinct colours.
 */
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

// Every control of the pack drawn in one window under a real X server.
TEST(ControlsScreenshot, EveryControlRendersUnderXvfb) {
    const QString png = qvtest::scratchDir() + QStringLiteral("/controls.png");
    const auto r = qvtest::runUnderXvfb(QStringLiteral(QV_SHOWCASE_BIN), {png});
    EXPECT_EQ(r.exitCode, 0) << "Xvfb is installed by scripts/setup; " << r.err.toStdString();

    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(800, 600));
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 50) << "the picture is nearly blank";
}
