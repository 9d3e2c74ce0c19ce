// Speaks a text file into a wave file through the speech control, as a host would: the
// control is created by its ProgID and driven by dispatch. Usage: speak_to_wave TEXT OUT.wav
// Prints where the process's time went, in seconds: "start S create C init I speak P end E"
// (Qt's start, loading and creating the control, its Init, the SpeakToWaveFile call, DeInit
// and release).
#include "platform/com/Registration.h"
#include "speech_control/SayoraInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace platform::com;

int main(int argc, char** argv) {
    QElapsedTimer timer;
    timer.start();
    double last = 0;
    const auto lap = [&] {
        const double now = timer.nsecsElapsed() / 1e9;
        const double took = now - last;
        last = now;
        return took;
    };
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: speak_to_wave TEXT OUT.wav\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    const QString text = QString::fromUtf8(in.readAll());
    const double start = lap();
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
    const double create = lap();
    call(Sayora::Member::Init, {});
    call(Sayora::Member::Voice_Format, {Variant(int32_t(Sayora::F_22kHz16BitMono))}, InvokeKind::PropertyPut);
    const double init = lap();
    const auto rc = call(Sayora::Member::SpeakToWaveFile, {Variant(text), Variant(QString::fromLocal8Bit(argv[2]))});
    const double speak = lap();
    call(Sayora::Member::DeInit, {});
    control.reset();
    const double end = lap();
    std::printf("start %.4f create %.4f init %.4f speak %.4f end %.4f\n", start, create, init, speak, end);
    return rc == 0 ? 0 : 1;
}
