// The "File Copy" window over real copies: the copy equals its source and replaces an existing
// file, the window closes by itself after it, a failed copy stays on show with its reason, and
// the window cannot be closed while it copies.
#include "tests/common/DialogDriver.h"
#include "tests/main/lists/ListsTestSupport.h"

#include "controls/gui/widgets/cValueControls.h"
#include "main/lists/FileCopyWindow.h"
#include "main/lists/widgets/frmFileCopy.h"

#include <QElapsedTimer>
#include <optional>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace liststest;

namespace {

// "Save As"'s copy in the window, as the lists run it.
void ShowFileCopy(const QString& source, const QString& dest, QWidget* owner) {
    FileCopyWindow copy;
    copy.ShowWindow = [&copy](QWidget* o) { ShowFileCopyWindow(copy, o); };
    copy.ShowFileCopy(source, dest, owner);
}

QByteArray bytes(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) b[i] = char((i * 7919) >> 3);
    return b;
}

bool same(const QString& a, const QString& b) { return qvtest::run(QStringLiteral("cmp"), {a, b}).exitCode == 0; }

// Watches the window while it is up: the states and bar values it showed, and whether it was modal.
struct Watch {
    QStringList states;
    QList<int> bars;
    bool modal = false;
    QSize size;
    QTimer timer;
    std::function<void(frmFileCopy*)> each;
    Watch() {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            frmFileCopy* f = g_frmFileCopy.get();
            if (!f || !f->isVisible()) return;
            modal = f->isModal();
            size = f->size();
            const QString state = f->lblState->toolTip();
            if (states.isEmpty() || states.last() != state) states << state;
            const int bar = f->picProgress->isVisible() ? f->ProgressBar1->Value() : -1;
            if (bars.isEmpty() || bars.last() != bar) bars << bar;
            if (each) each(f);
        });
        timer.start();
    }
};

}  // namespace

TEST(frmFileCopy, CopiesReplacesAndClosesByItself) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    const QString source = scratch("source.bin");
    ASSERT_TRUE(qvtest::writeFile(source, bytes(100000)));
    const QString dest = scratch("dest.bin");
    ASSERT_TRUE(qvtest::writeFile(dest, "an older, shorter file"));
    QString from, to;
    Watch watch;
    watch.each = [&](frmFileCopy* f) {
        from = f->lblFrom->toolTip();
        to = f->lblTo->toolTip();
    };
    ShowFileCopy(source, dest, &owner);
    EXPECT_FALSE(g_frmFileCopy.IsLoaded());
    EXPECT_TRUE(same(source, dest));
    EXPECT_TRUE(watch.modal);
    // 8355 by 2895 twips.
    EXPECT_EQ(watch.size, QSize(557, 193));
    EXPECT_EQ(from, source);
    EXPECT_EQ(to, dest);
    EXPECT_EQ(watch.states.first(), "State");
    EXPECT_EQ(watch.states.last(), "Ready");
    EXPECT_EQ(watch.bars.first(), -1);
    EXPECT_EQ(watch.bars.last(), 100);

    // A file smaller than a chunk goes in one piece.
    const QString small = scratch("small.bin");
    ASSERT_TRUE(qvtest::writeFile(small, "tiny"));
    ShowFileCopy(small, dest, &owner);
    EXPECT_EQ(qvtest::readFile(dest), "tiny");
}

TEST(frmFileCopy, AFailedCopyStaysOnShowWithItsReason) {
    struct Case {
        const char* what;
        bool sourceExists;
        const char* state;
        bool fullDisk = false;
    } cases[] = {
        {"missing source", false, "Failed: the source file does not exist"},
        {"onto itself", true, "Failed: the destination is the source itself"},
        {"full disk", true, "Failed: No space left on device", true},
    };
    const QString disk = scratch("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = scratch("there.bin");
        // On the full disk the copy runs out of room part way through.
        if (c.sourceExists) ASSERT_TRUE(qvtest::writeFile(source, bytes(c.fullDisk ? 400000 : 20000)));
        else QFile::remove(source);
        std::optional<qvtest::TmpfsMount> mount;
        if (c.fullDisk) {
            mount.emplace(disk, "256k");
            if (!mount->mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
        }
        const QString never = c.fullDisk ? disk + QStringLiteral("/never.bin") : scratch("never.bin");
        const QString dest = c.sourceExists && !c.fullDisk ? source : never;
        bool exitEnabled = false;
        QString state;
        bool stillLoadedLater = false;
        QElapsedTimer failedFor;
        Watch watch;
        watch.each = [&](frmFileCopy* f) {
            if (f->logic().Copying() || !f->lblState->toolTip().startsWith("Failed")) return;
            if (!failedFor.isValid()) {
                failedFor.start();
                state = f->lblState->toolTip();
                exitEnabled = f->cmdExit->isEnabled();
            }
            // It stays well past the time it would take to close itself; then Exit closes it.
            if (failedFor.elapsed() < 400) return;
            stillLoadedLater = g_frmFileCopy.IsLoaded();
            f->cmdExit->click();
        };
        ShowFileCopy(source, dest, nullptr);
        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(exitEnabled);
        EXPECT_TRUE(stillLoadedLater);
        EXPECT_FALSE(g_frmFileCopy.IsLoaded());
        EXPECT_FALSE(QFile::exists(never));
        EXPECT_NE(watch.bars.last(), 100);
    }
}

TEST(frmFileCopy, CannotBeClosedWhileItCopies) {
    const QString source = scratch("large.bin");
    ASSERT_TRUE(qvtest::writeFile(source, bytes(8 * 1024 * 1024)));
    const QString dest = scratch("large copy.bin");
    int refused = 0;
    bool okDisabled = false;
    Watch watch;
    watch.each = [&](frmFileCopy* f) {
        if (!f->logic().Copying()) return;
        okDisabled = !f->cmdOk->isEnabled() && !f->cmdExit->isEnabled();
        // The close box, and the program unloading its windows.
        if (!f->close() && !g_frmFileCopy.Unload()) ++refused;
    };
    ShowFileCopy(source, dest, nullptr);
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(okDisabled);
    EXPECT_FALSE(g_frmFileCopy.IsLoaded());
    EXPECT_TRUE(same(source, dest));
}
