// Converts one file with the conversion control, for the side-by-side benchmark:
//   qv_bench_convert SOURCE DEST wav|mp3|wma|ape
#include "controls/converter/EncoderFactory.h"
#include "controls/converter/cAudioConverter.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE DEST wav|mp3|wma|ape\n", argv[0]);
        return 2;
    }
    const QByteArray kind = argv[3];
    cAudioConverter c;
    if (kind == "mp3") {
        // The lame command line's choices: 128 kbps CBR, joint stereo, quality 5 as passed to it.
        Mp3FormatParams p = converter::EncoderSettings::defaultMp3();
        p.lBitrate = 128;
        p.lMode = 1;
        p.lQuality = 5;
        c.setDestFormat(3);
        c.SetMP3Options(p);
    } else if (kind == "wma") {
        c.setDestFormat(4);
        c.SetWMAOptions(WmaFormatParams{0, 0});  // 128 kbps, 44.1 kHz, stereo
    } else if (kind == "ape") {
        c.setDestFormat(6);
        c.SetAPEOptions(0);  // Fast
    } else {
        c.setDestFormat(1);
        c.SetWAVOptions(WavFormatParams{44100, 2, 16});
    }
    c.setSourceFile(QString::fromLocal8Bit(argv[1]));
    c.setDestFile(QString::fromLocal8Bit(argv[2]));
    int status = 0;
    QObject::connect(&c, &cAudioConverter::Done, &app, [&] { app.quit(); });
    QObject::connect(&c, &cAudioConverter::Error, &app, [&](int32_t code, const QString& text) {
        std::fprintf(stderr, "Error %d: %s\n", code, qPrintable(text));
        status = 1;
        app.quit();
    });
    c.StartConversion();
    app.exec();
    return status;
}
