// The main window's list events reach the lists: the first list opens at load, a caption edit
// renames the list, files dropped on the empty-list panel or the grid become items, the list
// title opens the list's properties, and the panel's caption follows the list.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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

namespace {

// The tree's caption editor that is open, if any.
QLineEdit* captionEditor(QTreeWidget* tree) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

}  // namespace

TEST_F(MainWindowTest, ARefusedNameInTheTreeKeepsItsEditorWithWhatWasTyped) {
    using controls::gui::cTreeViewNode;
    platform::ui::ScriptedMsgBox box;
    mdlModes::LoadEditionProfile(mdlModes::FullEdition());
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    ASSERT_TRUE(qvtest::writeFile(folder + "Other.flst", "\r\n"));
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    ASSERT_TRUE(f->cTreeView1->isVisible());
    // A new list is named in place.
    ASSERT_TRUE(commands::Find("New Items List")());
    waitLoaded();
    cTreeViewNode* made = f->cTreeView1->SelectedItem();
    ASSERT_EQ(made->Text(), "New Items List 1");

    struct Case {
        QString typed;
        QString message;
    } refused[] = {
        {"Bad/Name", ""},
        {".hidden", ""},
        {"Other", "The Items List 'Other' already exists. Please select a different name."},
    };
    qsizetype shown = 0;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit* editor = captionEditor(f->cTreeView1);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Editing resumes, holding the typed name; the list keeps its caption and its file.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QLineEdit* again = captionEditor(f->cTreeView1);
            return again && again != editor && again->text() == c.typed;
        }));
        EXPECT_EQ(made->Text(), "New Items List 1");
        EXPECT_EQ(made->Key(), folder + "New Items List 1.flst");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"New Items List 1.flst", "Other.flst"}));
        ASSERT_EQ(box.requests().size(), shown + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) EXPECT_EQ(box.requests().last().prompt, c.message);
        shown = box.requests().size();
    }

    // The typed name mended and entered: the list takes it.
    QLineEdit* editor = captionEditor(f->cTreeView1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, " songs");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made->Text() == "Other songs"; }));
    waitLoaded();
    EXPECT_EQ(made->Key(), folder + "Other songs.flst");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Other songs.flst", "Other.flst"}));
    EXPECT_EQ(f->lblListName->text(), "Other songs");
    QTest::qWait(50);
    EXPECT_EQ(captionEditor(f->cTreeView1), nullptr);
}
