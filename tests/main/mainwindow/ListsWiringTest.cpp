// The main window's list events reach the lists: the first list opens at load, a caption edit
// renames the list, files dropped on the empty-list panel or the grid become items, the list
// title opens the list's properties, and the panel's caption follows the list.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace {

void drop(QWidget* target, const QStringList& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

}  // namespace

TEST_F(MainWindowTest, ListEventsReachTheLists) {
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    ASSERT_TRUE(qvtest::writeFile(folder + "Empty.flst", ""));
    frmMain* f = load();
    ItemsLists& lists = m->itemsLists();
    ASSERT_NE(g_nodItemsLists, nullptr);
    ASSERT_EQ(f->cTreeView1->SelectedItem()->Key(), folder + "Empty.flst");
    EXPECT_EQ(f->lblListName->text(), "Empty");
    auto* addOrDrag = f->picEmptyMsg->findChild<QLabel*>("lblAddorDrag");
    EXPECT_EQ(addOrDrag->text(), "Add or Drag and Drop audio items to here.");
    EXPECT_TRUE(lists.EmptyListPanelVisible);
    EXPECT_FALSE(f->picEmptyMsg->isHidden());

    // Files dropped on the empty-list panel join the list and its file.
    const QString a = waveFile("a.wav"), b = waveFile("b.wav");
    drop(f->picEmptyMsg, {a});
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_TRUE(f->picEmptyMsg->isHidden());
    EXPECT_EQ(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(folder + "Empty.flst")).size(), 2);
    EXPECT_EQ(m->PanelText("Main"), "Ready.");
    EXPECT_TRUE(m->PanelText("Items List Properties").startsWith("1 Items, "));
    emit f->cGrid1->OLEDragDrop({b});
    EXPECT_EQ(grid().Rows(), 2);

    // A caption edit renames the list's file and reads it again.
    bool cancel = false;
    emit f->cTreeView1->AfterLabelEdit(f->cTreeView1->SelectedItem(), "Renamed", &cancel);
    waitLoaded();
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(QFileInfo::exists(folder + "Renamed.flst"));
    EXPECT_FALSE(QFileInfo::exists(folder + "Empty.flst"));
    EXPECT_EQ(f->lblListName->text(), "Renamed");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(addOrDrag->text(), "Insert an Audio CD to the CD drive.");
    emit f->cTreeView1->AfterLabelEdit(f->cTreeView1->SelectedItem(), "bad/name", &cancel);
    EXPECT_TRUE(cancel);

    // A click on the list title runs "Items List Properties".
    int properties = 0;
    commands::Register("Items List Properties", [&] {
        ++properties;
        return true;
    });
    QTest::mouseClick(f->lblListName, Qt::LeftButton);
    EXPECT_EQ(properties, 1);
}
