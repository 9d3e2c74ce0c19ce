// The program started as it starts, its items grid holding two tones and the second selected; the
// player toolbar's Play button is clicked with the mouse. Writes a picture of the player frame
// (froControl) and of the whole window a moment into the tone, and prints where the two graphs
// lie in the frame's picture and their colours.
//   playerframe_showcase FRAME.png WINDOW.png FIRST.wav SELECTED.wav
#include "controls/gui/GridModel.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"
#include "main/core/EditionProfile.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsLists.h"
#include "main/mainwindow/widgets/frmMain.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

// The captions carry blanks around them, as the bar was designed.
QToolButton* buttonOf(QWidget* bar, const QString& caption) {
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible() && b->text().trimmed() == caption) return b;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) return 2;
    const QString framePng = QString::fromLocal8Bit(argv[1]);
    const QString windowPng = QString::fromLocal8Bit(argv[2]);
    const QString tones[] = {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    mdlMain::SetUpApplication();
    // This edition's frame: with the lists tree hidden both graphs fit. Main applies the edition
    // applied last.
    mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
    if (!mdlMain::Main(QStringList{})) return 3;
    frmMain* f = g_frmMain.get();
    if (!f || !QTest::qWaitForWindowExposed(f)) return 4;
    // The first list is read on worker threads; the grid is ours once it has been.
    if (!QTest::qWaitFor([&] { return !f->logic().itemsLists().IsBusy(); }, 10000)) return 4;

    controls::gui::GridModel& grid = *f->cGrid1;
    grid.Clear();
    for (int32_t row = 1; row <= 2; ++row) {
        grid.CellDetails(row, grid.ColumnIndex(ItemsGrid::kInc), QVariant(), ItemsGrid::kIconCellFormat, ItemsGrid::kMarked);
        grid.CellDetails(row, grid.ColumnIndex(ItemsGrid::kItemName), QStringLiteral("tone %1").arg(row));
        grid.CellDetails(row, grid.ColumnIndex(ItemsGrid::kFile), tones[row - 1]);
    }
    grid.setRedraw(true);
    grid.setSelectedRow(2);
    f->logic().ShowEmptyListPanel(false);
    QToolButton* play = buttonOf(f->tlbrRecorder, QStringLiteral("Play"));
    if (!play || !play->isEnabled()) return 5;
    QTest::mouseClick(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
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
