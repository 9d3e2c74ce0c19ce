// The program started as it starts, its items grid holding one tone that the player bar plays:
// writes a picture of the player frame (froControl) and of the whole window a moment into the
// tone, and prints where the two graphs lie in the frame's picture and their colours.
//   playerframe_showcase FRAME.png WINDOW.png TONE.wav
#include "controls/gui/GridModel.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"
#include "main/lists/ItemsGrid.h"
#include "main/mainwindow/widgets/frmMain.h"

#include <QApplication>
#include <QFrame>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    const QString framePng = QString::fromLocal8Bit(argv[1]);
    const QString windowPng = QString::fromLocal8Bit(argv[2]);
    const QString tone = QString::fromLocal8Bit(argv[3]);
    mdlMain::SetUpApplication();
    if (!mdlMain::Main(QStringList{})) return 3;
    frmMain* f = g_frmMain.get();
    if (!f) return 4;

    controls::gui::GridModel& grid = *f->cGrid1;
    grid.Clear();
    grid.CellDetails(1, grid.ColumnIndex(ItemsGrid::kInc), QVariant(), ItemsGrid::kIconCellFormat, ItemsGrid::kMarked);
    grid.CellDetails(1, grid.ColumnIndex(ItemsGrid::kItemName), QStringLiteral("tone"));
    grid.CellDetails(1, grid.ColumnIndex(ItemsGrid::kFile), tone);
    grid.setSelectedRow(1);
    f->logic().tlbrRecorder_ButtonClick(f->tlbrRecorder->ButtonIndex(QStringLiteral("Play")));
    if (!f->logic().cPlayer1.IsPlaying()) return 5;

    QTimer::singleShot(800, [&] {
        bool saved = f->froControl->grab().save(framePng) && f->grab().save(windowPng);
        for (const cAudioGraph* g : {f->cAudioGraphAmp, f->cAudioGraphFreq}) {
            const QRect r(g->mapTo(f->froControl, QPoint(0, 0)), g->size());
            printf("%s %d %d %d %d %d %06x %06x\n", qPrintable(g->objectName()), r.x(), r.y(), r.width(), r.height(),
                   g->isVisible() ? 1 : 0, unsigned(g->BackColour()), unsigned(g->ForeColour()));
        }
        fflush(stdout);
        mdlMain::Unload();
        app.exit(saved ? 0 : 6);
    });
    return app.exec();
}
