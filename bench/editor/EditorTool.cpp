// The wave editor control, for the side-by-side benchmark:
//   qv_bench_editor overview WAVE            opens the wave and waits for its finished overview
//   qv_bench_editor paint WAVE               prints the milliseconds per paint of the whole view
//                                            and of a 1-second zoom (537 x 174 pixels)
//   qv_bench_editor save WAVE DEST MS LENGTH saves LENGTH ms from MS (no view: the cut alone)
#include "controls/editor/cAudioEditor.h"
#include "controls/editor/widgets/cAudioEditorView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

bool waitForOverview(QApplication& app, cAudioEditor& e) {
    bool failed = false;
    QObject::connect(&e, &cAudioEditor::Error, &app, [&](int32_t, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    });
    while (!e.peaksFinished() && !failed) app.processEvents(QEventLoop::WaitForMoreEvents);
    return !failed;
}

// Paints the view into an image `rounds` times; milliseconds per paint.
double paintTime(cAudioEditorView& view, int rounds) {
    QImage image(view.size(), QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) view.render(&image);
    return double(t.nsecsElapsed()) / 1e6 / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s overview|paint|save WAVE [DEST MS LENGTH]\n", argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    cAudioEditor e;
    // A save needs only its source: the view and its overview are not built for it.
    if (mode == "save" && argc >= 6) {
        e.OpenSource(QString::fromLocal8Bit(argv[2]));
        e.setDestFile(QString::fromLocal8Bit(argv[3]));
        e.setSelStart(QByteArray(argv[4]).toInt());
        e.setSelLength(QByteArray(argv[5]).toInt());
        return e.SaveSelection() == 0 ? 0 : 1;
    }
    if (e.OpenFile(QString::fromLocal8Bit(argv[2])) != 0) return 1;
    if (mode == "overview") {
        if (!waitForOverview(app, e)) return 1;
        return e.viewColumns(537).isEmpty() ? 1 : 0;
    }
    if (mode == "paint") {
        if (!waitForOverview(app, e)) return 1;
        cAudioEditorView view(&e);
        view.resize(537, 174);
        const double whole = paintTime(view, 20);
        const int64_t middle = e.TotalFrames() / 2;
        e.setSelection(middle, middle + e.SampleRate());
        e.Zoom();
        const double second = paintTime(view, 20);
        std::printf("%.2f %.2f\n", whole, second);
        return 0;
    }
    return 2;
}
