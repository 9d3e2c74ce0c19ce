#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QImage>

// Both graphs drawn during a tone under a real X server: each shows its background and,
// inside it, the lines of the tone in the foreground colour.
TEST(AudioGraphScreenshot, BothGraphsDrawATone) {
    const QString png = qvtest::scratchDir() + QStringLiteral("/graphs.png");
    const auto r = qvtest::runUnderXvfb(QStringLiteral(QV_GRAPHS_BIN), {png});
    EXPECT_EQ(r.exitCode, 0) << "Xvfb is installed by scripts/setup; " << r.err.toStdString();

    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    const QRgb back = qRgb(0x40, 0x40, 0x40);
    const QRgb fore = qRgb(0, 0xFF, 0);
    // The graphs lie side by side: 8 pixels in, 153 by 56 each, 3 apart.
    for (const int left : {8, 8 + 153 + 3}) {
        SCOPED_TRACE(left);
        int backs = 0, fores = 0;
        for (int y = 9; y < 8 + 55; ++y)
            for (int x = left + 1; x < left + 152; ++x) {
                if (img.pixel(x, y) == back) ++backs;
                if (img.pixel(x, y) == fore) ++fores;
            }
        EXPECT_GT(backs, 1000) << "the background shows";
        EXPECT_GT(fores, 150) << "the tone is drawn";
    }
}
