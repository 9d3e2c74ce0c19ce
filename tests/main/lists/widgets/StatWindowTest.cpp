// The "Add Files" window over a real add: what it shows after each file, its size, and its
// Cancel button and close box, which stop the add between files.
#include "tests/common/DialogDriver.h"
#include "tests/main/lists/ListsTestSupport.h"

#include "controls/gui/widgets/cValueControls.h"
#include "main/lists/StatWindow.h"
#include "main/lists/widgets/frmStat.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace liststest;

namespace {

// Every text the window's status label takes, as it takes it: the files are read on workers, so
// the last file's text may be followed at once by the close, with no timer tick in between.
struct LabelTexts : QObject {
    QStringList seen;
    LabelTexts() { qApp->installEventFilter(this); }
    ~LabelTexts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ToolTipChange && o->objectName() == QLatin1String("lblStat")) {
            const QString text = static_cast<QWidget*>(o)->toolTip();
            if (seen.isEmpty() || seen.last() != text) seen << text;
        }
        return false;
    }
};

}  // namespace

TEST(frmStat, ShowsEachFileAndClosesAtTheEnd) {
    MainWindow main;
    // The add as the lists run it: through their view's window.
    main.lists.ShowAddFilesWindow = ShowStatWindow;
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    main.window = &owner;
    QStringList files;
    for (int i = 0; i < 3; ++i) files << wav(QStringLiteral("w%1.wav").arg(i), 200);

    LabelTexts labels;
    bool modal = false;
    QSize size;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmStat* f = g_frmStat.get();
        if (!f || !f->isVisible()) return;
        modal = f->windowModality() == Qt::ApplicationModal;
        size = f->size();
    });
    watch.start();
    main.lists.AddFilesToList(files, false);
    watch.stop();
    EXPECT_EQ(main.grid.Rows(), 3);
    EXPECT_TRUE(modal);
    // 7125 by 1305 twips.
    EXPECT_EQ(size, QSize(475, 87));
    // Before the first file the window shows its design caption.
    EXPECT_EQ(labels.seen, (QStringList{"Adding", "Adding " + files[0], "Adding " + files[1], "Adding " + files[2]}));
    QApplication::processEvents();
    EXPECT_FALSE(g_frmStat.IsLoaded());
}

TEST(frmStat, CancelAndTheCloseBoxStopBetweenFiles) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        MainWindow main;
        QStringList files;
        for (int i = 0; i < 6; ++i) files << wav(QStringLiteral("c%1.wav").arg(i), 200);
        // The user presses once the window shows the second file.
        bool pressed = false;
        QTimer press;
        press.setInterval(0);
        QObject::connect(&press, &QTimer::timeout, [&] {
            frmStat* f = g_frmStat.get();
            if (!f || !f->isVisible() || pressed || f->findChild<QLabel*>("lblStat")->toolTip() != "Adding " + files[1])
                return;
            pressed = true;
            if (closeBox) f->close();
            else QTest::mouseClick(qvtest::findButton(f, "Cancel"), Qt::LeftButton);
        });
        press.start();
        StatWindow stat(&main.lists);
        stat.ShowWindow = [&stat](QWidget* owner) { ShowStatWindow(stat, owner); };
        stat.Form_Load();
        stat.AddFilesToList(files, main.grid, nullptr);
        press.stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(main.grid.Rows(), 2);
        EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");
        QApplication::processEvents();
        EXPECT_FALSE(g_frmStat.IsLoaded());
    }
}
