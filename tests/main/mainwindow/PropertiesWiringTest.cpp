// The property dialogs in the loaded main window: the list title opens the list's properties and
// a new name reaches the title, the folder command opens the lists folder, and a double-click on a
// row opens the item's properties modally.
#include "tests/common/DialogDriver.h"
#include "tests/common/StubOpener.h"
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "main/app/InstalledMainWindow.h"
#include "main/lists/ListsTree.h"
#include "main/lists/widgets/PropertiesWindows.h"
#include "main/lists/widgets/frmDirProperties.h"
#include "main/lists/widgets/frmItem.h"
#include "main/settings/SettingsWindows.h"

#include <QLabel>
#include <QLineEdit>

TEST_F(MainWindowTest, ThePropertyDialogsOpenFromTheMainWindow) {
    qvtest::StubOpener opener;
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    ASSERT_TRUE(qvtest::writeFile(folder + "Songs.flst", ""));
    InstallPropertiesWindows(mdlMain::InstalledMainWindow(), mdlMain::InstalledMainWindow(), forwardingSettingsWindows());
    frmMain* f = load();
    emit f->cGrid1->OLEDragDrop({waveFile("a.wav")});
    ASSERT_EQ(grid().Rows(), 1);

    // The list title: the list's dialog, modeless; its new name reaches the title.
    QTest::mouseClick(f->lblListName, Qt::LeftButton);
    frmDirProperties* d = g_frmDirProperties.get();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);
    qvtest::typeInto(d->txtFolderName(), "Live");
    ASSERT_TRUE(qvtest::clickButton(d, "OK"));
    EXPECT_FALSE(g_frmDirProperties.IsLoaded());
    EXPECT_EQ(f->lblListName->text(), "Live");
    EXPECT_TRUE(QFileInfo::exists(folder + "Live.flst"));

    // "Open Destination Folder" opens the folder holding the list.
    m->RunKey("Open Destination Folder");
    EXPECT_EQ(opener.waitFor(1), QStringList{folder});

    // A double-click on the row: the item's dialog, modal, on that row.
    QString title;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmItem* item = g_frmItem.get();
        if (!item || !item->isVisible()) return;
        watch.stop();
        title = item->findChild<QLabel*>("lblTitle")->text();
        EXPECT_EQ(QApplication::activeModalWidget(), item);
        qvtest::clickButton(item, "Exit");
    });
    watch.start();
    emit f->cGrid1->DblClick(1, 3);
    EXPECT_EQ(title, "a.wav");
    EXPECT_FALSE(g_frmItem.IsLoaded());
}
