// The audio graph: its amplitude and spectrum of known tones, its drawing, and the audio the
// player hands it while a file plays on SDL's disk driver.
#include "PlayerFixtures.h"

#include "controls/gui/GuiCommon.h"
#include "controls/player/cPlayer.h"
#include "controls/player/widgets/cAudioGraph.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace playertest;
using controls::player::AudioFrames;
using controls::player::AudioGraphData;

namespace {

AudioFrames sineFrames(int frames, int rate, int channels, double hz, double amplitude, int silentFrames = 0) {
    AudioFrames f;
    f.rate = rate;
    f.channels = channels;
    for (int i = 0; i < silentFrames + frames; ++i) {
        const double v = i < silentFrames ? 0.0 : amplitude * std::sin(2 * M_PI * hz * i / rate);
        for (int c = 0; c < channels; ++c) f.samples.push_back(float(v));
    }
    return f;
}

int loudestBin(const std::vector<float>& spectrum) {
    return int(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}

struct ToneCase {
    const char* name;
    int rate, channels, frames, silentBefore;
    int bin;             // where 1 kHz lies: 1000 * 2048 / rate, rounded
    double levelMin;     // off a bin's centre the window reads a little low
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class ToneData : public testing::TestWithParam<ToneCase> {};

// A 1 kHz sine at half scale: the spectrum peaks in its bin at its amplitude, the amplitude
// spans ±0.5 and PeakValue reads 50.
TEST_P(ToneData, PeakInItsBinAtItsAmplitude) {
    const ToneCase& c = GetParam();
    AudioGraphData data;
    EXPECT_TRUE(data.isEmpty());
    data.setFrames(sineFrames(c.frames, c.rate, c.channels, 1000, 0.5, c.silentBefore));
    ASSERT_FALSE(data.isEmpty());
    ASSERT_EQ(data.spectrum().size(), size_t(AudioGraphData::kSize / 2 + 1));
    EXPECT_EQ(loudestBin(data.spectrum()), c.bin);
    EXPECT_GE(data.spectrum()[size_t(c.bin)], c.levelMin);
    EXPECT_LE(data.spectrum()[size_t(c.bin)], 0.505);
    // Far from the tone the window leaves nothing to speak of.
    EXPECT_LT(data.spectrum()[size_t(c.bin * 4)], 0.001);
    EXPECT_EQ(data.peakValue(), 50);

    const auto columns = data.amplitudeColumns(64);
    ASSERT_EQ(columns.size(), 64u);
    float lo = 1, hi = -1;
    for (const auto& [a, b] : columns) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
        EXPECT_LE(a, b);
    }
    EXPECT_NEAR(lo, -0.5, 0.01);
    EXPECT_NEAR(hi, 0.5, 0.01);

    // Drawn as columns, the band that holds 1 kHz stands highest, 6 dB below full scale.
    const auto bands = data.spectrumColumns(50);
    const int top = int(std::max_element(bands.begin(), bands.end()) - bands.begin());
    const double toneBand = 50 * std::log(1000 / AudioGraphData::kLowestHz) / std::log(c.rate / 2 / AudioGraphData::kLowestHz);
    EXPECT_NEAR(top, toneBand, 1.0);
    EXPECT_NEAR(bands[size_t(top)], 1 + 20 * std::log10(0.5) / AudioGraphData::kRangeDb, 0.03);

    data.clear();
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(data.spectrum().empty());
    EXPECT_TRUE(data.amplitudeColumns(10).empty());
    EXPECT_EQ(data.peakValue(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneData,
    testing::Values(ToneCase{"OnItsBinAt32000", 32000, 1, 2048, 0, 64, 0.495},
                    ToneCase{"StereoAt44100", 44100, 2, 2048, 0, 46, 0.42},
                    // Only the newest 2048 frames count: the silence before them does not.
                    ToneCase{"NewestOfMoreFrames", 32000, 2, 2048, 3000, 64, 0.495}),
    [](const auto& info) { return std::string(info.param.name); });

// How many pixels inside the border are not the background.
int drawnPixels(cAudioGraph& graph) {
    const QImage img = graph.grab().toImage();
    const QRect r = graph.contentsRect();
    const QRgb back = controls::gui::LongToColor(graph.BackColour()).rgb();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != back) ++n;
    return n;
}

// Both styles draw the data set last, report its peak, and Clear leaves the background alone.
TEST(AudioGraph, DrawAndClear) {
    for (const int32_t style : {cAudioGraph::kAmplitude, cAudioGraph::kFrequency}) {
        SCOPED_TRACE(style);
        cAudioGraph graph;
        EXPECT_EQ(graph.GraphStyle(), cAudioGraph::kAmplitude);
        EXPECT_EQ(graph.BackColour(), 4210752);
        EXPECT_EQ(graph.BorderStyle(), 1);
        EXPECT_EQ(graph.frameWidth(), 1);
        graph.setGraphStyle(style);
        graph.resize(153, 56);
        QSignalSpy peak(&graph, &cAudioGraph::PeakValue);
        EXPECT_EQ(drawnPixels(graph), 0);

        graph.SetData(controls::player::ShareAudioFrames(sineFrames(2048, 32000, 2, 1000, 0.5)));
        EXPECT_EQ(drawnPixels(graph), 0) << "nothing shows before Draw";
        graph.Draw();
        ASSERT_EQ(peak.count(), 1);
        EXPECT_EQ(peak.at(0).at(0).value<int32_t>(), 50);
        EXPECT_GT(drawnPixels(graph), 100);

        graph.Clear();
        EXPECT_TRUE(graph.data().isEmpty());
        EXPECT_EQ(drawnPixels(graph), 0);
        graph.Draw();
        EXPECT_EQ(drawnPixels(graph), 0);
        EXPECT_EQ(peak.last().at(0).value<int32_t>(), 0);

        // A handle that names nothing gives no data.
        graph.SetData(0);
        EXPECT_TRUE(graph.data().isEmpty());
        graph.SetData(-77);
        EXPECT_TRUE(graph.data().isEmpty());
    }
}

// The graphs get the audio the device plays, not what the player has decoded ahead: a tone
// that starts 0.4 s into the file is not in the data while the device still plays the silence
// before it, and then is, in its bin, at its level.
TEST(AudioGraph, TakesWhatThePlayerPlays) {
    const int rate = 32000;
    const QByteArray data = QByteArray(int(rate * 0.4) * 2, '\0') + sine16(0.6, rate, 1, 1000, 0.5);
    const QString path = writeWave(QStringLiteral("tone.wav"), data, 1, rate, 16);
    captureDevice();
    cPlayer player;
    EXPECT_EQ(player.AudioData(), 0) << "nothing plays";
    cAudioGraph amp, freq;
    freq.setGraphStyle(cAudioGraph::kFrequency);
    QSignalSpy ampPeak(&amp, &cAudioGraph::PeakValue);
    ASSERT_EQ(player.PlayFile(path, -1), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 0.1; }, 3000));
    ASSERT_LT(player.Position(), 0.3);
    const int32_t early = player.AudioData();
    ASSERT_NE(early, 0);
    EXPECT_EQ(controls::player::SharedAudioFrames(early)->frames(), 2048);
    amp.SetData(early);
    amp.Draw();
    EXPECT_EQ(ampPeak.last().at(0).value<int32_t>(), 0) << "the tone was decoded but not played yet";

    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 0.6; }, 3000));
    amp.SetData(player.AudioData());
    amp.Draw();
    freq.SetData(player.AudioData());
    freq.Draw();
    EXPECT_EQ(ampPeak.last().at(0).value<int32_t>(), 50);
    const auto frames = controls::player::SharedAudioFrames(player.AudioData());
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->rate, rate);
    EXPECT_EQ(frames->channels, 1);
    EXPECT_EQ(frames->frames(), 2048);
    EXPECT_EQ(loudestBin(freq.data().spectrum()), 64);
    EXPECT_NEAR(freq.data().spectrum()[64], 0.5, 0.01);
    EXPECT_GT(drawnPixels(freq), 20);

    player.Stop();
    EXPECT_EQ(player.AudioData(), 0);
    amp.DeInit();
    EXPECT_TRUE(amp.data().isEmpty());
}

}  // namespace
