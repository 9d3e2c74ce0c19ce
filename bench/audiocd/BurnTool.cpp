// Burns its items as an audio CD with the audio CD burning control, for the side-by-side
// benchmark: QUILLVOX_RECORDERS=IMAGE qv_bench_audiocd ITEM...
// The recorder is the last one listed.
#include "controls/burner/cAudioBurner.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: QUILLVOX_RECORDERS=IMAGE %s ITEM...\n", argv[0]);
        return 2;
    }
    cAudioBurner burner;
    const int32_t count = burner.DriveCount();
    if (count < 1) {
        std::fprintf(stderr, "no recorder\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (!burner.AddTrack(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "cannot add %s\n", argv[i]);
            return 1;
        }
    }
    QObject::connect(&burner, &cAudioBurner::Error, [](int32_t code, const QString& text) {
        std::fprintf(stderr, "Error %d: %s\n", code, qPrintable(text));
    });
    QString drive = burner.DriveName(count).left(1);
    return burner.Burn(drive, cAudioBurner::kMaxSpeed) == 0 ? 0 : 1;
}
