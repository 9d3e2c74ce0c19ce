// The running program, as a user drives it: the main window opens on its first items list, the
// Text To Speech command opens its window, the text goes in, and "Add to Items List" is clicked.
// Measures the time from the click to the new row in the main window's items grid.
// Usage: qv_bench_tts_add TEXT VOICE   (VOICE: the voice list's entry that starts so)
// Needs an installed program folder and registry. Prints "add S" in seconds.
#include "controls/gui/widgets/cGrid.h"
#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsLists.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "main/speech_tools/widgets/frmSayora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_bench_tts_add TEXT VOICE\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    const QString text = QString::fromUtf8(in.readAll());
    const QString voice = QString::fromLocal8Bit(argv[2]);
    QApplication::setQuitOnLastWindowClosed(false);
    mdlMain::SetUpApplication();
    if (!mdlMain::Main()) return 1;
    // The MP3 settings that the pipeline gets as well: 64 kbps, 22.05 kHz, mono, quality 5.
    TargetAudioFormat.g_lMP3Bitrate = 64;
    TargetAudioFormat.g_lMP3Samplerate = 22050;
    TargetAudioFormat.g_lMP3Mode = 3;
    TargetAudioFormat.g_lMP3Quality = 5;
    frmMain* main = g_frmMain.get();
    const controls::gui::GridModel& grid = *main->cGrid1;

    QElapsedTimer clock;
    int32_t rowsBefore = -1;
    double seconds = -1;
    int rc = 1;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (rowsBefore < 0) {
            frmSayora* tts = g_frmSayora.get();
            if (!tts || !tts->isVisible() || main->logic().itemsLists().IsBusy()) return;
            SayoraWindow& l = tts->logic();
            for (int32_t i = 0; i < l.cboVoices.ListCount(); ++i)
                if (l.cboVoices.ListItem(i).startsWith(voice)) l.cboVoices.setListIndex(i);
            if (!l.cboVoices.Text().startsWith(voice)) {
                std::fprintf(stderr, "no voice %s\n", qPrintable(voice));
                QCoreApplication::exit(1);
                return;
            }
            l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
            l.txtSpeak.setText(text);
            rowsBefore = grid.Rows();
            auto* add = tts->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
            if (!add) {
                QCoreApplication::exit(1);
                return;
            }
            // The click as the user's: from the event loop, its handler running to its end.
            QTimer::singleShot(0, add, [add, &clock] {
                clock.start();
                add->click();
            });
            return;
        }
        if (clock.isValid() && seconds < 0 && grid.Rows() > rowsBefore) {
            seconds = clock.nsecsElapsed() / 1e9;
            rc = 0;
            poll.stop();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
    });
    poll.start();
    QTimer::singleShot(0, [main] { main->logic().RunKey(QStringLiteral("Text To Speech")); });
    app.exec();
    if (seconds >= 0) std::printf("add %.3f\n", seconds);
    mdlMain::Unload();
    return rc;
}
