// The dispatcher's items-list commands carried out by the lists: moves, marks, adding, new and
// removed lists, and emptying a list.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"

using namespace liststest;

namespace {

// A list of the files a.wav, b.wav, ... opened in the main window, with row `selected` selected.
QString openLetters(MainWindow& main, const QString& letters, int32_t selected) {
    QString records;
    for (const QChar c : letters) records += listRecord(wav(QString(c) + ".wav", 200), "0");
    const QString path = scratch("letters.flst");
    EXPECT_TRUE(qvtest::writeFile(path, records.toUtf8() + "\r\n"));
    EXPECT_TRUE(main.openList(path));
    main.grid.setSelectedRow(selected);
    return path;
}

QString letters(MainWindow& main) {
    QString s;
    for (const QString& name : column(main.grid, "Item Name")) s += name.left(1);
    return s;
}

QString lettersInFile(const QString& path) {
    QString s;
    const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
    for (qsizetype i = 1; i < pieces.size(); ++i) s += ItemsListFile::ParseRecord(pieces[i]).itemName.left(1);
    return s;
}

}  // namespace

TEST(ListCommands, MovesAndMarksAreSavedEvenWhenNothingMoves) {
    struct Case {
        const char* key;
        const char* before;
        int32_t selected;
        const char* after;
        int32_t selectedAfter;
    } cases[] = {
        {"Move Up", "ABCD", 1, "ABCD", 1},       {"Move Up", "ABCD", 3, "ACBD", 2},
        {"Move Down", "ABCD", 4, "ABCD", 4},     {"Move Down", "ABCD", 1, "BACD", 2},
        {"Move To First", "ABCD", 1, "ABCD", 1}, {"Move To First", "ABCD", 3, "CBAD", 1},
        {"Move To Last", "ABCD", 2, "ADCB", 4},  {"Move To Last", "ABCD", 4, "ABCD", 4},
        {"Move To First", "A", 1, "A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.before + " " + std::to_string(c.selected));
        MainWindow main;
        const QString path = openLetters(main, c.before, c.selected);
        ASSERT_TRUE(qvtest::writeFile(path, "stale"));
        EXPECT_TRUE(main.lists.RunCommand(c.key));
        EXPECT_EQ(letters(main), c.after);
        EXPECT_EQ(main.grid.SelectedRow(), c.selectedAfter);
        EXPECT_EQ(lettersInFile(path), c.after);
        EXPECT_EQ(main.info.Rows(), 9);
    }

    MainWindow main;
    const QString path = openLetters(main, "ABCDE", 1);
    main.grid.Cell(3, 1).setIconIndex(1);
    main.lists.RunCommand("MarkUnmark All");
    EXPECT_EQ(ItemsGrid::CountMarkedItems(main.grid), 0);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>0</Inc>"), 5);
    main.lists.RunCommand("MarkUnmark All");
    EXPECT_EQ(ItemsGrid::CountMarkedItems(main.grid), 5);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>1</Inc>"), 5);
}

TEST(ListCommands, AddFilesAndRemoveItemsListOnlyOnLists) {
    platform::ui::ScriptedFileDialogs dialogs;
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    int leftTopmost = 0;
    main.lists.LeaveTopmost = [&] { ++leftTopmost; };
    QDir().mkpath(ListsTree::ListsFolder());
    ASSERT_TRUE(qvtest::writeFile(ListsTree::ListsFolder() + "One.flst", ""));
    ASSERT_TRUE(qvtest::writeFile(ListsTree::ListsFolder() + "Two.flst", ""));
    main.lists.setTree();

    // No node, or a root: nothing is asked and nothing removed.
    main.lists.RunCommand("Add Files");
    main.listsTree.setSelectedItem(g_nodItemsLists);
    main.lists.RunCommand("Add Files");
    main.lists.RunCommand("Remove Items List");
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(leftTopmost, 0);
    EXPECT_EQ(g_nodItemsLists->Children().Count(), 2);

    // A CD drive node says so.
    controls::gui::cTreeViewNode* cd = main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##CDE: drive", "E:");
    main.listsTree.setSelectedItem(cd);
    main.lists.RunCommand("Add Files");
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Adding new items to the Audio CD List is not possible." + QString(20, u' '));

    // On a list the dialog comes, after the window left topmost mode.
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    dialogs.choose(wav("new.wav", 300));
    main.lists.RunCommand("Add Files");
    EXPECT_EQ(leftTopmost, 1);
    EXPECT_EQ(main.grid.Rows(), 1);
    EXPECT_EQ(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(ListsTree::ListsFolder() + "One.flst")).size(), 2);

    box.answer(platform::ui::vbYes);
    main.lists.RunCommand("Remove Items List");
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(g_nodItemsLists->Children().Count(), 1);
    EXPECT_FALSE(QFile::exists(ListsTree::ListsFolder() + "One.flst"));
    EXPECT_EQ(main.lists.ListTitle, "Two");
}

TEST(ListCommands, EmptyingAListLeavesCrLfAndTheEmptyListPanel) {
    MainWindow main;
    const QString path = openLetters(main, "ABC", 2);
    main.lists.DoClearTheList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(qvtest::readFile(path), "\r\n");
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_TRUE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.panelTexts.value("Items List Properties"), "0 Items, 0 KB, 00:00:00");

    // Without an "Audio CDs" root there is no disc to open.
    main.lists.SelectFirstAudioCD();
    EXPECT_EQ(main.listsTree.SelectedItem()->Key(), path);
}
