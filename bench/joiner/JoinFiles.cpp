// The joining control joining files into one MP3 at 128 kbps: qv_bench_joiner OUT FILE...
// Exits 0 when the control reports Done.
#include "controls/joiner/cAudioJoin.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        fprintf(stderr, "usage: qv_bench_joiner OUT FILE...\n");
        return 2;
    }
    cAudioJoin join;
    for (const QString& file : args.mid(1)) join.AddFile(file, -1, -1);
    join.setDestFile(args[0]);
    join.setDestFormat(3);
    Mp3FormatParams p;
    // ffmpeg's libmp3lame defaults at 128 kbps: joint stereo, quality 3, the source's rate.
    p.lBitrate = 128;
    p.lSampleRate = 44100;
    p.lQuality = 3;
    p.lMode = 1;
    join.SetMP3Options(p);
    int result = 1;
    QObject::connect(&join, &cAudioJoin::Done, &app, [&] {
        result = 0;
        app.quit();
    });
    QObject::connect(&join, &cAudioJoin::Aborted, &app, [&] { app.quit(); });
    QObject::connect(&join, &cAudioJoin::Error, &app, [&](int32_t code, const QString& text) {
        fprintf(stderr, "error %d: %s\n", code, qPrintable(text));
        app.quit();
    });
    if (join.StartJoin() != 0) return 1;
    app.exec();
    return result;
}
