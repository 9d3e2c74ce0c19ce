// The lists tree: building it from the lists folder, the node keys, renaming in place,
// removing lists, new lists and the checks of the selected node.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QFileInfo>

using namespace liststest;
using controls::gui::cTreeViewNode;
using controls::gui::TreeModel;

namespace {

// The edition profile is loaded first, because the lists folder is taken from it. The folder ends
// with a separator, so file names are appended directly.
QString listsFolder() {
    loadEdition();
    return ListsTree::ListsFolder();
}

// Creates the folder if needed, so a test can start from a removed folder. The ASSERT leaves only
// this helper.
void makeFile(const QString& name, const QByteArray& bytes = {}) {
    QDir().mkpath(listsFolder());
    ASSERT_TRUE(qvtest::writeFile(listsFolder() + name, bytes));
}

// Captions of the direct children, in tree order.
QStringList captions(cTreeViewNode* root) {
    QStringList out;
    for (cTreeViewNode* n : root->childList()) out << n->Text();
    return out;
}

// Files only, sorted by name, so sub-folders and order do not affect comparisons.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A record of one audio file, for lists that hold items.
QByteArray oneItem() { return listRecord(wav("item.wav", 200)).toUtf8() + "\r\n"; }

}  // namespace

// "##MAIN" counts only at the start of the key and with its case, and a "##MAINCDS" key is a main
// node, not a CD node.
TEST(ListsTree, KeysTellTheNodeKinds) {
    EXPECT_TRUE(ListsTree::IsMainNode("##MAINITEMS/l/"));
    EXPECT_TRUE(ListsTree::IsMainNode("##MAINCDSAudio CDs"));
    EXPECT_FALSE(ListsTree::IsMainNode("##mainitems/l/"));
    EXPECT_FALSE(ListsTree::IsMainNode("/l/##MAIN.flst"));
    EXPECT_TRUE(ListsTree::IsCDNode("##CDE: HL-DT-ST"));
    EXPECT_FALSE(ListsTree::IsCDNode("##MAINCDSAudio CDs"));
    EXPECT_EQ(ListsTree::GetCDNameNode("##CDE: HL-DT-ST"), "E:");
}

TEST(ListsTree, AnEmptyOrMissingFolderGetsTheFirstList) {
    // Runs once with the folder missing and once with it present but empty. Both cases must end
    // the same way.
    for (bool create : {false, true}) {
        SCOPED_TRACE(create);
        QDir(listsFolder()).removeRecursively();
        if (create) QDir().mkpath(listsFolder());
        TreeModel tree;
        ListsTree::setTree(tree, listsFolder());
        // setTree sets the global root node for items lists.
        ASSERT_NE(g_nodItemsLists, nullptr);
        EXPECT_EQ(g_nodItemsLists->Key(), "##MAINITEMS" + listsFolder());
        EXPECT_EQ(g_nodItemsLists->Text(), "Items Lists");
        EXPECT_EQ(g_nodItemsLists->Image(), 17);
        EXPECT_EQ(g_nodAudioCDs, nullptr);  // this edition has no CD ripper
        ASSERT_EQ(captions(g_nodItemsLists), QStringList{"New Items List 1"});
        cTreeViewNode* list = g_nodItemsLists->childList().first();
        EXPECT_EQ(list->Key(), listsFolder() + "New Items List 1.flst");
        EXPECT_EQ(list->Image(), 42);
        EXPECT_EQ(list->SelectedImage(), 43);
        // The first list is created as an empty file.
        EXPECT_EQ(QFileInfo(list->Key()).size(), 0);
        EXPECT_TRUE(QFileInfo::exists(list->Key()));
        // The first list is the tree's second node.
        EXPECT_EQ(tree.Nodes().Item(2), list);
        EXPECT_TRUE(g_nodItemsLists->Expanded());
    }
}

// Only ".flst" in this exact case counts, and a hidden file or a folder is not a list.
// "b.flst.old" is listed with the caption "bflst", while its key keeps the full file name.
TEST(ListsTree, OnlyNamesHoldingTheListExtensionAreLists) {
    for (const char* name : {"c.txt", "b.flst.old", "a.flst", "A.FLST", ".hidden.flst"}) makeFile(name);
    QDir().mkpath(listsFolder() + "folder.flst");
    TreeModel tree;
    ListsTree::setTree(tree, listsFolder());
    EXPECT_EQ(captions(g_nodItemsLists), (QStringList{"a", "bflst"}));
    EXPECT_EQ(g_nodItemsLists->childList()[1]->Key(), listsFolder() + "b.flst.old");

    // Other files only: nothing is created and the root stays without children.
    QDir(listsFolder()).removeRecursively();
    // Unlike an empty folder, a folder holding other files gets no first list.
    makeFile("notes.txt");
    ListsTree::setTree(tree, listsFolder());
    EXPECT_TRUE(captions(g_nodItemsLists).isEmpty());
    EXPECT_TRUE(tree.HideSelectionOff);
    EXPECT_EQ(filesIn(listsFolder()), QStringList{"notes.txt"});
}

// The number chosen is the smallest free one, and existing names are compared without regard to
// case: with 1, 3 and "NEW ITEMS LIST 2.FLST" present, the next is 4.
TEST(ListsTree, NewListNamesFillTheFirstGapWhateverTheCase) {
    makeFile("New Items List 1.flst");
    makeFile("New Items List 3.flst");
    EXPECT_EQ(ListsTree::GetNewItemsListFileName(listsFolder()), "New Items List 2.flst");
    makeFile("NEW ITEMS LIST 2.FLST");
    EXPECT_EQ(ListsTree::GetNewItemsListFileName(listsFolder()), "New Items List 4.flst");
    // A missing folder starts at 1.
    EXPECT_EQ(ListsTree::GetNewItemsListFileName(scratch("nowhere/")), "New Items List 1.flst");
}

// Names that clash with another list, even only by letter case and even with the list's own name,
// are refused with a message. Illegal, quoted, hidden or empty names are refused silently. A
// refusal cancels the edit and reopens caption editing. Keeping the same caption changes nothing.
TEST(ListsTree, RenameInPlaceTable) {
    struct Case {
        const char* what;
        const char* newText;
        bool cancelled;
        bool editAgain;
        const char* message;  // "" for none
        QStringList filesAfter;
    };
    const std::vector<Case> cases{
        {"its own caption", "Mine", false, false, "", {"Mine.flst", "Other.flst"}},
        {"the name of another list", "Other", true, true,
         "The Items List 'Other' already exists. Please select a different name.", {"Mine.flst", "Other.flst"}},
        {"another list's name in other letters", "OTHER", true, true,
         "The Items List 'OTHER' already exists. Please select a different name.", {"Mine.flst", "Other.flst"}},
        {"only the letter case of its own name", "mine", true, true,
         "The Items List 'mine' already exists. Please select a different name.", {"Mine.flst", "Other.flst"}},
        {"a name with an illegal character", "a/b", true, true, "", {"Mine.flst", "Other.flst"}},
        {"a name with a quote", "say \"hi\"", true, true, "", {"Mine.flst", "Other.flst"}},
        {"a hidden name", ".secret", true, true, "", {"Mine.flst", "Other.flst"}},
        {"an empty name", "", true, true, "", {"Mine.flst", "Other.flst"}},
        {"a new legal name", "Renamed list", false, false, "", {"Other.flst", "Renamed list.flst"}},
    };
    // Each case starts from a fresh folder where Mine holds one item, so the reload can be seen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(listsFolder()).removeRecursively();
        makeFile("Mine.flst", oneItem());
        makeFile("Other.flst");
        platform::ui::ScriptedMsgBox box;
        MainWindow main;
        main.lists.setTree();
        cTreeViewNode* mine = g_nodItemsLists->childList().first();
        ASSERT_TRUE(main.open(mine));
        ASSERT_EQ(main.grid.Rows(), 1);
        // Clears the calls made while opening, so only the rename's calls are checked.
        main.calls.clear();

        bool cancel = false;
        main.lists.AfterLabelEdit(mine, c.newText, cancel);
        // A rename starts a new read, which must finish before the checks.
        waitFor([&] { return !main.lists.IsLoading(); });
        EXPECT_EQ(cancel, c.cancelled);
        // Caption editing restarts only on the node that was being renamed.
        EXPECT_EQ(main.listsTree.edits, c.editAgain ? QStringList{mine->Key()} : QStringList{});
        EXPECT_EQ(filesIn(listsFolder()), c.filesAfter);
        if (*c.message) {
            ASSERT_EQ(box.requests().size(), 1);
            EXPECT_EQ(box.requests()[0].prompt, c.message);
            EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbInformation);
        } else {
            EXPECT_TRUE(box.requests().isEmpty());
        }
        const bool renamed = QString(c.what) == "a new legal name";
        EXPECT_EQ(mine->Key(), listsFolder() + (renamed ? "Renamed list.flst" : "Mine.flst"));
        EXPECT_EQ(main.lists.ListTitle, renamed ? "Renamed list" : "Mine");
        EXPECT_EQ(main.listsTree.SelectedItem(), mine);
        // A renamed list is read again from its new file.
        EXPECT_EQ(main.calls.contains("ShowGauge:on"), renamed);
        // The grid holds the one item either way.
        EXPECT_EQ(main.grid.Rows(), 1);
    }
}

// When the file is gone, the rename is cancelled, the system error is shown padded with 28 blanks,
// and the key stays the old name.
TEST(ListsTree, AFailedRenameSaysWhyAndKeepsTheCaption) {
    makeFile("Mine.flst");
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    main.lists.setTree();
    cTreeViewNode* mine = g_nodItemsLists->childList().first();
    ASSERT_TRUE(main.open(mine));
    // The file went away behind the program's back.
    ASSERT_TRUE(QFile::remove(mine->Key()));
    bool cancel = false;
    main.lists.AfterLabelEdit(mine, "New name", cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "No such file or directory (2)." + QString(28, u' '));
    EXPECT_EQ(mine->Key(), listsFolder() + "Mine.flst");
}

// Removal of lists: the only list is never removed, an empty list goes without a question, and a
// list with items asks first.
TEST(ListsTree, RemovingLists) {
    platform::ui::ScriptedMsgBox box;
    makeFile("A.flst", oneItem());
    MainWindow main;
    main.lists.setTree();
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));

    // The only list is never removed, and nobody is asked.
    main.lists.RemoveItemsList();
    EXPECT_EQ(filesIn(listsFolder()), QStringList{"A.flst"});
    EXPECT_TRUE(box.requests().isEmpty());

    makeFile("B.flst");
    // B is empty and C holds only CR LF, so neither has items.
    makeFile("C.flst", "\r\n");
    main.lists.setTree();
    // An empty list goes without a question; the last list opens.
    ASSERT_TRUE(main.open(g_nodItemsLists->childList()[1]));
    main.lists.RemoveItemsList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_TRUE(box.requests().isEmpty());
    EXPECT_EQ(filesIn(listsFolder()), (QStringList{"A.flst", "C.flst"}));
    EXPECT_EQ(captions(g_nodItemsLists), (QStringList{"A", "C"}));
    // After the removal, the last list opens.
    EXPECT_EQ(main.lists.ListTitle, "C");
    EXPECT_EQ(main.listsTree.SelectedItem(), g_nodItemsLists->childList().last());

    // A list with items asks; No keeps it.
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    // The scripted box gives this answer to the next question.
    box.answer(platform::ui::vbNo);
    main.lists.RemoveItemsList();
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "This operation will erase all the items under the 'A.flst', are you sure?");
    EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbYesNo + platform::ui::vbInformation);
    EXPECT_EQ(filesIn(listsFolder()), (QStringList{"A.flst", "C.flst"}));
    // Yes removes A, and C, the only list left, opens.
    box.answer(platform::ui::vbYes);
    main.lists.RemoveItemsList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(filesIn(listsFolder()), QStringList{"C.flst"});
    EXPECT_EQ(main.lists.ListTitle, "C");
}

TEST(ListsTree, RootsAndTheSelectedListChecks) {
    platform::ui::ScriptedMsgBox box;
    makeFile("A.flst", oneItem());
    makeFile("B.flst");
    MainWindow main;
    main.lists.setTree();
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    // With a list selected, the check reports false and asks nothing.
    EXPECT_FALSE(main.lists.CheckItemsListSelected());
    main.lists.lblListName_Click();
    EXPECT_TRUE(main.calls.contains("RunCommand:Items List Properties"));

    // A click on the root empties the grid and keeps the title.
    main.calls.clear();
    // Clicking the root clears the grid but keeps the last list's title.
    main.lists.NodeClick(g_nodItemsLists);
    main.listsTree.setSelectedItem(g_nodItemsLists);
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_EQ(main.lists.ListTitle, "A");
    main.lists.lblListName_Click();
    EXPECT_FALSE(main.calls.contains("RunCommand:Items List Properties"));
    // Nothing is saved with a root selected.
    main.lists.SaveGridToFile();
    EXPECT_EQ(qvtest::readFile(listsFolder() + "A.flst"), oneItem());

    // With a root selected, the check shows a message, then selects and reads the first list.
    EXPECT_TRUE(main.lists.CheckItemsListSelected());
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Select the Items List." + QString(40, u' '));
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(main.listsTree.SelectedItem(), g_nodItemsLists->childList().first());
    EXPECT_EQ(main.grid.Rows(), 1);
}

// A new list takes the first free name, is created empty, is selected and opened, starts caption
// editing and shows the empty-list panel.
TEST(ListsTree, NewItemsListIsCreatedOpenedAndEdited) {
    makeFile("New Items List 1.flst");
    MainWindow main;
    main.lists.setTree();
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    main.lists.NewItemsList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    const QString key = listsFolder() + "New Items List 2.flst";
    EXPECT_EQ(qvtest::readFile(key), "");
    EXPECT_EQ(main.listsTree.SelectedItem()->Key(), key);
    EXPECT_EQ(main.listsTree.SelectedItem()->Text(), "New Items List 2");
    EXPECT_EQ(main.lists.ListTitle, "New Items List 2");
    EXPECT_EQ(main.listsTree.edits, QStringList{key});
    EXPECT_TRUE(main.listsTree.HideSelectionOff);
    EXPECT_TRUE(main.lists.EmptyListPanelVisible);

    // Not on a root.
    main.listsTree.setSelectedItem(g_nodItemsLists);
    // With a root selected, no list is created, so two files remain.
    main.lists.NewItemsList();
    EXPECT_EQ(filesIn(listsFolder()).size(), 2);
}
