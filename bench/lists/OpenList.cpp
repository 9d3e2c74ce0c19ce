// Opens an items list in the program's main window, offscreen: the program starts as it does
// (its options read, its first list an empty one), then the list is opened as a click on its node
// opens it. Prints how long the list took to read, when its first rows showed, the longest gap
// between the ticks of a 10 ms timer meanwhile, and the process's peak memory.
// Usage: qv_bench_lists LIST.flst SETTINGS.reg   (the list lies in the lists folder of
// $QUILLVOX_HOME, "Main")
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cTreeView.h"
#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsLists.h"
#include "main/lists/ListsTree.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: qv_bench_lists LIST.flst SETTINGS.reg\n");
        return 2;
    }
    platform::registry::importFile(QString::fromLocal8Bit(argv[2]), true);
    // The program's own start: the options are read, then the main window loads and shows.
    mdlMain::SetUpApplication();
    if (!mdlMain::Main(QStringList())) return 1;
    frmMain* window = g_frmMain.get();
    MainWindow& logic = window->logic();
    while (logic.itemsLists().IsBusy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const QString path = QString::fromLocal8Bit(argv[1]);
    controls::gui::cTreeViewNode* node = nullptr;
    for (controls::gui::cTreeViewNode* n : g_nodItemsLists->childList())
        if (n->Key() == path) node = n;
    if (!node) {
        fprintf(stderr, "%s is not a list of the window's lists folder\n", argv[1]);
        return 1;
    }
    controls::gui::cGrid* grid = window->cGrid1;

    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0, firstRows = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (firstRows < 0 && grid->model()->rowCount() > 0) firstRows = now;
    });
    clock.start();
    ticker.start();
    // As a click on the node: the tree's NodeClick reaches the main window's handler.
    emit window->cTreeView1->NodeClick(node);
    while (logic.itemsLists().IsBusy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 total = clock.elapsed();
    longestGap = std::max(longestGap, total - lastTick);
    ticker.stop();
    if (firstRows < 0 && grid->model()->rowCount() > 0) firstRows = total;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The list holds no tags: a title in every row shows that they were read from the files.
    const int32_t titleColumn = grid->ColumnIndex(ItemsGrid::kTagTitle);
    int32_t titled = 0;
    for (int32_t row = 1; row <= grid->Rows(); ++row)
        if (!grid->Cell(row, titleColumn).Text().isEmpty()) ++titled;
    printf("rows %d\n", grid->Rows());
    printf("titled %d\n", titled);
    printf("seconds %.3f\n", double(total) / 1000);
    printf("first_rows_ms %lld\n", static_cast<long long>(firstRows));
    printf("longest_gap_ms %lld\n", static_cast<long long>(longestGap));
    printf("peak_mb %.1f\n", double(usage.ru_maxrss) / 1024);
    mdlMain::Unload();
    return 0;
}
