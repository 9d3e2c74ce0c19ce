// Plays a tone and pictures both audio graphs drawing it: the amplitude graph beside the
// frequency graph, at the main window's sizes. Writes the picture to the PNG named first.
#include "controls/player/cPlayer.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "platform/audio/RiffWave.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <cmath>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString png = QString::fromLocal8Bit(argv[1]);

    // Two seconds of a 1 kHz tone with a quieter fifth above it, at 44.1 kHz.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    QByteArray pcm;
    for (int i = 0; i < 88200; ++i) {
        const double t = double(i) / 44100;
        char le[2];
        qToLittleEndian(int16_t(std::lround(32767 * (0.5 * std::sin(2 * M_PI * 1000 * t) + 0.2 * std::sin(2 * M_PI * 3000 * t)))), le);
        pcm.append(le, 2);
    }
    QFile f(wav);
    if (!f.open(QIODevice::WriteOnly) || f.write(platform::audio::pcmWaveHeader(1, 44100, 16, uint64_t(pcm.size())) + pcm) < 0)
        return 3;
    f.close();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Audio graphs"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    auto* amp = new cAudioGraph;
    auto* freq = new cAudioGraph;
    freq->setGraphStyle(cAudioGraph::kFrequency);
    for (cAudioGraph* g : {amp, freq}) {
        g->setFixedSize(153, 56);  // 2295 by 840 twips
        layout->addWidget(g);
    }
    window.show();

    cPlayer player;
    if (player.PlayFile(wav, -1) != 0) return 4;
    QTimer::singleShot(600, [&] {
        amp->SetData(player.AudioData());
        amp->Draw();
        freq->SetData(player.AudioData());
        freq->Draw();
        QTimer::singleShot(200, [&] {
            const bool saved = window.grab().save(png);
            player.Stop();
            app.exit(saved ? 0 : 5);
        });
    });
    return app.exec();
}
