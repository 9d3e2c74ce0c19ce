// Opens an items list in a window offscreen, as the main window does: the items grid, the
// information grid and the lists tree as real controls, the list read by ItemsLists. Prints how
// long the whole load took, when the first rows showed, the longest gap between the ticks of a
// 10 ms timer during the load, and the process's peak memory.
// Usage: qv_bench_lists LIST.flst
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/player/cPlayer.h"
#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsLists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The little of the main window that a load asks for: the gauge and the status panels.
class Services : public MainWindowServices {
public:
    void ShowGauge(bool on) override { gauge = on; }
    bool GaugeVisible() override { return gauge; }
    bool gauge = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: qv_bench_lists LIST.flst\n");
        return 2;
    }
    mdlModes::LoadEditionProfile();
    ProgramOptions.g_bCopyID3FromSource = true;
    Services services;
    setMainWindowServices(&services);

    QWidget window;
    window.resize(900, 600);
    auto* tree = new controls::gui::cTreeView(&window);
    tree->setGeometry(0, 0, 200, 600);
    auto* grid = new controls::gui::cGrid(&window);
    grid->setGeometry(200, 0, 500, 600);
    auto* info = new controls::gui::cGrid(&window);
    info->setGeometry(700, 0, 200, 600);
    cPlayer player;
    ItemsLists lists(*grid, *info, *tree, player);
    lists.SetupGrids();
    window.show();
    QApplication::processEvents();

    const QString path = QString::fromLocal8Bit(argv[1]);
    controls::gui::cTreeViewNode* node = tree->Nodes().Add(nullptr, controls::gui::tvwLast, path, QStringLiteral("bench"));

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
    lists.NodeClick(node);
    while (lists.IsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 total = clock.elapsed();
    longestGap = std::max(longestGap, total - lastTick);
    ticker.stop();
    if (firstRows < 0 && grid->model()->rowCount() > 0) firstRows = total;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    printf("rows %d\n", grid->Rows());
    printf("seconds %.3f\n", double(total) / 1000);
    printf("first_rows_ms %lld\n", static_cast<long long>(firstRows));
    printf("longest_gap_ms %lld\n", static_cast<long long>(longestGap));
    printf("peak_mb %.1f\n", double(usage.ru_maxrss) / 1024);
    setMainWindowServices(nullptr);
    return 0;
}
