// Rips one track of a CUE/BIN image to WAV with the ripping control, for the side-by-side
// benchmark:
//   qv_bench_rip IMAGE.cue TRACK OUT.wav
#include "controls/cdrom/cAudioCDRipper.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s IMAGE.cue TRACK OUT.wav\n", argv[0]);
        return 2;
    }
    // The image is the only drive: no optical device is looked at.
    qputenv("QUILLVOX_CD_IMAGES", argv[1]);
    qputenv("QUILLVOX_RECORDERS", "");
    QCoreApplication app(argc, argv);
    cAudioCDRipper r;
    const int32_t drives = r.DriveCount();
    if (drives < 1 || !r.SelectDrive(drives - 1)) {
        std::fprintf(stderr, "no image drive for %s\n", argv[1]);
        return 1;
    }
    r.setDestFormat(1);
    r.SetWAVOptions(WavFormatParams{44100, 2, 16});
    r.setTrackNumber(QByteArray(argv[2]).toInt());
    r.setDestFile(QString::fromLocal8Bit(argv[3]));
    int status = 0;
    QObject::connect(&r, &cAudioCDRipper::Done, &app, [&] { app.quit(); });
    QObject::connect(&r, &cAudioCDRipper::Error, &app, [&](int32_t code, const QString& text) {
        std::fprintf(stderr, "Error %d: %s\n", code, qPrintable(text));
        status = 1;
        app.quit();
    });
    if (r.StartRip() != 0) return 1;
    app.exec();
    return status;
}
