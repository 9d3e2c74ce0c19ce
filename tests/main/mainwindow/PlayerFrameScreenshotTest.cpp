// The program on a real X server, its Play button clicked with the second of two items selected:
// the device plays that item's samples, and a picture of the player frame while it plays shows
// both graphs' background and, inside it, the tone drawn in their foreground colour.
#include "tests/controls/player/PlayerFixtures.h"

#include "platform/registry/Registry.h"

#include <QImage>

using namespace playertest;

namespace {

QRgb fromLong(uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TEST(PlayerFrameScreenshot, BothGraphsDrawTheTonePlaying) {
    platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
    // A 1 kHz tone with a quieter 3 kHz above it, two seconds: the picture is taken before its end.
    QByteArray pcm = sine16(2.0, 44100, 1, 1000, 0.5);
    const QByteArray upper = sine16(2.0, 44100, 1, 3000, 0.2);
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        const int v = qFromLittleEndian<int16_t>(pcm.constData() + i) + qFromLittleEndian<int16_t>(upper.constData() + i);
        qToLittleEndian(int16_t(v), pcm.data() + i);
    }
    const QString wav = writeWave(QStringLiteral("tone.wav"), pcm, 1, 44100, 16);
    const QString first = writeWave(QStringLiteral("first.wav"), sine16(2.0, 44100, 1, 440, 0.5), 1, 44100, 16);
    const QString frame = scratch(QStringLiteral("frame.png"));
    const QString window = scratch(QStringLiteral("window.png"));
    const QString played = captureDevice();
    const auto r = qvtest::runUnderXvfb(QStringLiteral(QV_SHOWCASE_BIN), {frame, window, first, wav});
    ASSERT_EQ(r.exitCode, 0) << "Xvfb is installed by scripts/setup; " << r.err.toStdString();

    // The selected item played from its start: the window was unloaded a moment into it.
    const QByteArray out = withoutSilence(qvtest::readFile(played), 2);
    EXPECT_GT(out.size(), 44100 / 4 * 2) << "a quarter of a second played at least";
    EXPECT_EQ(firstDifference(out, withoutSilence(pcm, 2).left(out.size())), -1);

    const QImage img(frame);
    ASSERT_FALSE(img.isNull());
    const QStringList graphs = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(graphs.size(), 2) << r.out.toStdString();
    for (const QString& line : graphs) {
        SCOPED_TRACE(line.toStdString());
        const QStringList v = line.split(u' ');
        ASSERT_EQ(v.size(), 8);
        EXPECT_EQ(v[5], "1") << "the graph shows";
        const QRect g(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt());
        EXPECT_TRUE(img.rect().contains(g)) << "the graph lies inside the frame";
        const QRgb back = fromLong(v[6].toUInt(nullptr, 16));
        const QRgb fore = fromLong(v[7].toUInt(nullptr, 16));
        int backs = 0, fores = 0;
        for (int y = g.top() + 1; y < g.bottom(); ++y)
            for (int x = g.left() + 1; x < g.right(); ++x) {
                if (img.pixel(x, y) == back) ++backs;
                if (img.pixel(x, y) == fore) ++fores;
            }
        EXPECT_GT(backs, g.width() * g.height() / 4) << "the background shows";
        EXPECT_GT(fores, g.width()) << "the tone is drawn";
    }
}
