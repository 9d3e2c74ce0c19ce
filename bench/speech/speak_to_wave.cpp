// Speaks a text file into a wave file through the speech control, as a host would: the
// control is created by its ProgID and driven by dispatch. Usage: speak_to_wave TEXT OUT.wav
// Prints the seconds that the SpeakToWaveFile call took.
#include "platform/com/Registration.h"
#include "speech_control/SayoraInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace platform::com;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: speak_to_wave TEXT OUT.wav\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    const QString text = QString::fromUtf8(in.readAll());
    QString error;
    auto control = createInstance<Dispatch>(QString::fromLatin1(Sayora::kProgId), &error);
    if (!control) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const auto call = [&](DispId id, std::vector<Variant> args, InvokeKind kind = InvokeKind::Method) {
        Variant result;
        control->invoke(id, kind, args, &result, nullptr);
        return result.longValue();
    };
    call(Sayora::Member::Init, {});
    call(Sayora::Member::Voice_Format, {Variant(int32_t(Sayora::F_22kHz16BitMono))}, InvokeKind::PropertyPut);
    QElapsedTimer timer;
    timer.start();
    const auto rc = call(Sayora::Member::SpeakToWaveFile, {Variant(text), Variant(QString::fromLocal8Bit(argv[2]))});
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    call(Sayora::Member::DeInit, {});
    return rc == 0 ? 0 : 1;
}
