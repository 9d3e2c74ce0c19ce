// The dispatcher's items-list commands carried out by the lists: moves, marks, adding, new and
// removed lists, and emptying a list.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/core/CommandRegistry.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QPoint>

using namespace liststest;

namespace {

// A list of the files a.wav, b.wav, ... opened in the main window, with row `selected` selected.
QString openLetters(MainWindow& main, const QString& letters, int32_t selected) {
    // One record per letter, in order, each with Inc "0" (unmarked). The file ends with a CRLF
    // after the last record, and `selected` is a 1-based row.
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
    // Each row's Item Name starts with its letter, so "a.wav b.wav c.wav" reads as "abc".
    for (const QString& name : column(main.grid, "Item Name")) s += name.left(1);
    return s;
}

QString lettersInFile(const QString& path) {
    QString s;
    // SplitRecords yields a leading piece before the first record, so parsing starts at index 1;
    // recordCount below subtracts the same piece.
    const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
    for (qsizetype i = 1; i < pieces.size(); ++i) s += ItemsListFile::ParseRecord(pieces[i]).itemName.left(1);
    return s;
}

}  // namespace

TEST(ListCommands, MovesAndMarksAreSavedEvenWhenNothingMoves) {
    // One command run on one starting order and selection (1-based), with the order and selection
    // expected after it, both in the grid and in the saved file.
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
        {"Move To First", "A", 1, "A", 1},       {"Move To Last", "ABCDE", 2, "AECDB", 5},
    };
    // Move To First and Move To Last swap the selected row with the end row instead of shifting
    // the rows between: ABCD with row 3 selected gives CBAD, and ABCDE with row 2 selected gives
    // AECDB. Moves at an edge keep the order.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.before + " " + std::to_string(c.selected));
        MainWindow main;
        const QString path = openLetters(main, c.before, c.selected);
        // The file is overwritten with "stale" after opening, so the check on the file's letters
        // proves each command wrote the list again, even when nothing moved.
        ASSERT_TRUE(qvtest::writeFile(path, "stale"));
        EXPECT_TRUE(main.lists.RunCommand(c.key));
        EXPECT_EQ(letters(main), c.after);
        EXPECT_EQ(main.grid.SelectedRow(), c.selectedAfter);
        EXPECT_EQ(lettersInFile(path), c.after);
        // The information grid keeps its 9 rows after every command.
        EXPECT_EQ(main.info.Rows(), 9);
    }

    MainWindow main;
    const QString path = openLetters(main, "ABCDE", 1);
    // Only row 3 is marked. With a row marked, the first "MarkUnmark All" unmarks all five; the
    // second, with none marked, marks all five, and each run is saved to the file.
    main.grid.Cell(3, 1).setIconIndex(1);
    main.lists.RunCommand("MarkUnmark All");
    EXPECT_EQ(ItemsGrid::CountMarkedItems(main.grid), 0);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>0</Inc>"), 5);
    main.lists.RunCommand("MarkUnmark All");
    EXPECT_EQ(ItemsGrid::CountMarkedItems(main.grid), 5);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>1</Inc>"), 5);
}

// Add Files and Remove Items List act only when a list is the selected node. With no selection or
// the root they return silently; a drive node gives a message instead.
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
    // The first Add Files ran with no node selected at all; these two run on the "Items Lists"
    // root. Neither case opens a dialog, leaves topmost mode or removes a list.
    main.listsTree.setSelectedItem(g_nodItemsLists);
    main.lists.RunCommand("Add Files");
    main.lists.RunCommand("Remove Items List");
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(leftTopmost, 0);
    EXPECT_EQ(g_nodItemsLists->Children().Count(), 2);

    // A CD drive node says so.
    controls::gui::cTreeViewNode* cd = main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##CDE: drive", "E:");
    // A drive node made by hand with the "##CD" key form. Add Files on it shows a message padded
    // with 20 blanks.
    main.listsTree.setSelectedItem(cd);
    main.lists.RunCommand("Add Files");
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Adding new items to the Audio CD List is not possible." + QString(20, u' '));

    // On a list the dialog comes, after the window left topmost mode.
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    // The scripted dialog returns one new WAV. The window leaves topmost mode once before the
    // dialog comes, and the item is saved to One.flst, which then splits into the leading piece
    // plus one record.
    dialogs.choose(wav("new.wav", 300));
    main.lists.RunCommand("Add Files");
    EXPECT_EQ(leftTopmost, 1);
    EXPECT_EQ(main.grid.Rows(), 1);
    EXPECT_EQ(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(ListsTree::ListsFolder() + "One.flst")).size(), 2);

    // The removal question is answered yes. After loading finishes, One.flst is deleted, one list
    // node is left, and the remaining list, Two, is the open list.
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
    // DoClearTheList is called directly, not through RunCommand. The emptied file keeps a single
    // CRLF, and the properties panel reads zero items, zero size and zero time.
    main.lists.DoClearTheList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(qvtest::readFile(path), "\r\n");
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_TRUE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.panelTexts.value("Items List Properties"), "0 Items, 0 KB, 00:00:00");

    // Without an "Audio CDs" root there is no disc to open.
    main.lists.SelectFirstAudioCD();
    // setTree was never called in this test, so the selection stays on the open list, whose node
    // key is its file path.
    EXPECT_EQ(main.listsTree.SelectedItem()->Key(), path);
}

namespace {

QString blanks(int n) { return QString(n, u' '); }

// The number of records in a list file.
int32_t recordCount(const QString& path) {
    // The leading piece before the first record is not a record, hence the - 1; a file holding
    // only CRLF gives 0.
    return int32_t(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path)).size()) - 1;
}

// Runs the event loop until the deferred removal has run.
void waitRemoval(MainWindow& main) {
    // Removal runs on the tmrRemove tick. The test waits up to 5 s for the timer to stop, then for
    // any reload that the removal started.
    ASSERT_TRUE(waitFor([&] { return !main.lists.tmrRemove.isActive(); }, 5000));
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
}

// A main window whose Stop button stops the player, or (stops false) leaves it playing.
class PlayingWindow : public MainWindow {
public:
    bool stops = true;
    // The base StopPreview runs first, so its call is still recorded in main.calls. With stops
    // false the player keeps playing, which lets a test check what the lists do when a preview
    // does not stop.
    void StopPreview() override {
        MainWindow::StopPreview();
        if (stops) player.Stop();
    }
};

}  // namespace

TEST(ListCommands, RefusalsByNodeKind) {
    // What each command does on a root, on a drive (its grid holding a track) and on a list
    // without rows: a message, or a silent end; either way it does not run to its end. (No
    // entry: the command is not refused there.)
    struct Case {
        // In each column, nullptr means that node kind is not checked for the command; "" means it
        // must return false with no message; "text|n" means one information box whose prompt is
        // the text followed by n blanks.
        const char* key;
        const char* onRoot;
        const char* onDrive;
        const char* onEmptyList;
    } cases[] = {
        {"Add Files", "", "Adding new items to the Audio CD List is not possible.|20", nullptr},
        {"New Items List", "", "", nullptr},
        {"Rename Items List", "", nullptr, nullptr},
        {"Remove Items List", "", "", nullptr},
        {"Save As", "", "Nothing to save.|20", ""},
        {"Rename Item", "", nullptr, ""},
        {"Remove Item", "", "Cannot remove items from Audio CD.|20", ""},
        {"Clear the List", "", nullptr, ""},
        {"Move Up", "", nullptr, ""},
        {"Move Down", "", nullptr, ""},
        {"Move To First", "", nullptr, ""},
        {"Move To Last", "", nullptr, ""},
        {"FreeDB", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform::ui::ScriptedMsgBox box;
        platform::ui::ScriptedFileDialogs dialogs;
        MainWindow main;
        int runs = 0;
        // FreeDBLookup is replaced by a counter, so the test can check at the end that no refused
        // command reached the lookup.
        main.lists.FreeDBLookup = [&] { ++runs; };
        main.lists.LeaveTopmost = [] {};
        QDir().mkpath(ListsTree::ListsFolder());
        // A list file holding only CRLF is an empty list, so its grid has no rows. Its bytes are
        // compared again at the end to show no command wrote to it.
        ASSERT_TRUE(qvtest::writeFile(ListsTree::ListsFolder() + "One.flst", "\r\n"));
        main.lists.setTree();
        // For a non-null outcome the command must return false. It must leave tmrRemove unarmed
        // and never run "Items List Properties", so a refusal stops before any deferred removal or
        // rename.
        const auto expect = [&](const char* what, const char* outcome) {
            SCOPED_TRACE(what);
            if (!outcome) return;
            const int before = int(box.requests().size());
            main.calls.clear();
            EXPECT_FALSE(main.lists.RunCommand(c.key));
            const QString text = QString::fromUtf8(outcome);
            if (text.isEmpty()) {
                EXPECT_EQ(box.requests().size(), before);
            } else {
                ASSERT_EQ(box.requests().size(), before + 1);
                const auto& r = box.requests().last();
                // For example "Nothing to save.|20" expects the prompt "Nothing to save." followed
                // by 20 blanks.
                EXPECT_EQ(r.prompt, text.section('|', 0, 0) + blanks(text.section('|', 1).toInt()));
                EXPECT_EQ(r.buttons, platform::ui::vbInformation);
            }
            EXPECT_FALSE(main.lists.tmrRemove.isActive());
            EXPECT_FALSE(main.calls.contains("RunCommand:Items List Properties"));
        };
        // Each command is tried in turn on the root, on a drive whose grid holds one track row,
        // and on the opened empty list.
        main.listsTree.setSelectedItem(g_nodItemsLists);
        expect("root", c.onRoot);
        // A drive whose listing holds one track.
        controls::gui::cTreeViewNode* cd = main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##CDE: drive", "E:");
        main.listsTree.setSelectedItem(cd);
        // One cell in row 1, column 3 is written by hand, so the drive's grid holds one row while
        // the node is selected.
        main.grid.CellDetails(1, 3, "Track 01");
        main.grid.setSelectedRow(1);
        expect("drive", c.onDrive);
        ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
        ASSERT_EQ(main.grid.Rows(), 0);
        expect("empty list", c.onEmptyList);
        // With rows, the lookup needs a drive.
        main.grid.CellDetails(1, 3, "a.wav");
        // With a row in the grid, only FreeDB is still refused on a list: it needs a drive, and
        // says so with 18 blanks.
        if (QLatin1String(c.key) == QLatin1String("FreeDB"))
            expect("list", "Select the CD drive to get the information about.|18");
        // Across all three node kinds, no lookup ran, no file dialog opened, no list was added or
        // removed, and One.flst is still a bare CRLF.
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(dialogs.requests().isEmpty());
        EXPECT_EQ(g_nodItemsLists->Children().Count(), 1);
        EXPECT_EQ(qvtest::readFile(ListsTree::ListsFolder() + "One.flst"), "\r\n");
    }
}

TEST(ListCommands, NewItemsListTakesTheFirstFreeNumber) {
    MainWindow main;
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    // Numbers 1 and 3 are taken, so the first free number is 2. The new file is empty, with no
    // CRLF, unlike an emptied list.
    ASSERT_TRUE(qvtest::writeFile(folder + "New Items List 1.flst", "\r\n"));
    ASSERT_TRUE(qvtest::writeFile(folder + "New Items List 3.flst", "\r\n"));
    main.lists.setTree();
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    EXPECT_TRUE(main.lists.RunCommand("New Items List"));
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    const QString made = folder + "New Items List 2.flst";
    EXPECT_EQ(qvtest::readFile(made), "");
    const controls::gui::cTreeViewNode* node = main.listsTree.SelectedItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Key(), made);
    EXPECT_EQ(node->Text(), "New Items List 2");
    EXPECT_EQ(node->Parent(), g_nodItemsLists);
    EXPECT_EQ(main.lists.ListTitle, "New Items List 2");
    EXPECT_EQ(main.grid.Rows(), 0);
    // The new node is selected with its selection shown, and the tree records exactly one edit,
    // for the new file's key.
    EXPECT_TRUE(main.listsTree.HideSelectionOff);
    EXPECT_EQ(main.listsTree.edits, QStringList{made});
}

TEST(ListCommands, RenameItemsListOpensTheListProperties) {
    MainWindow main;
    QDir().mkpath(ListsTree::ListsFolder());
    ASSERT_TRUE(qvtest::writeFile(ListsTree::ListsFolder() + "One.flst", "\r\n"));
    main.lists.setTree();
    ASSERT_TRUE(main.open(g_nodItemsLists->childList().first()));
    EXPECT_TRUE(main.lists.RunCommand("Rename Items List"));
    EXPECT_TRUE(main.calls.contains("RunCommand:Items List Properties"));
    // A list that happens to be captioned as the root is left alone.
    main.calls.clear();
    // The check goes by caption: a list node whose text equals the root's caption "Items Lists" is
    // refused as if it were the root.
    g_nodItemsLists->childList().first()->setText("Items Lists");
    EXPECT_FALSE(main.lists.RunCommand("Rename Items List"));
    EXPECT_FALSE(main.calls.contains("RunCommand:Items List Properties"));
}

TEST(RemovingItems, TheSelectedRowGoesAfterTheQuestionWhenAsked) {
    // The list ABCDE with one row selected; the question on or off and its answer.
    struct Case {
        // With ask false no box appears and removal proceeds; with ask true the scripted answer
        // decides. The selection after removal stays on the same row number, or moves to the new
        // last row, or to 0 when the list empties.
        const char* letters;
        int32_t selected;
        bool ask;
        int32_t answer;
        const char* after;
        int32_t selectedAfter;
    } cases[] = {
        {"ABCDE", 2, false, 0, "ACDE", 2},
        {"ABCDE", 5, false, 0, "ABCD", 4},
        {"ABCDE", 3, true, platform::ui::vbNo, "ABCDE", 3},
        {"ABCDE", 3, true, platform::ui::vbYes, "ABDE", 3},
        {"A", 1, true, platform::ui::vbYes, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " " + std::to_string(c.selected) + (c.ask ? " asked" : ""));
        platform::ui::ScriptedMsgBox box;
        MainWindow main;
        // g_bDisplayMSGWhenErase decides whether Remove Item asks first. An answer is scripted
        // only when the question is expected.
        ProgramOptions.g_bDisplayMSGWhenErase = c.ask;
        const QString path = openLetters(main, c.letters, c.selected);
        const QByteArray before = qvtest::readFile(path);
        if (c.ask) box.answer(c.answer);
        EXPECT_TRUE(main.lists.RunCommand("Remove Item"));
        // RunCommand only records the mode and arms the removal timer, so the grid is unchanged
        // until waitRemoval lets the tick run.
        EXPECT_EQ(main.lists.m_sRemoveMode, "Item");
        // Nothing happens before the timer's tick.
        EXPECT_EQ(letters(main), c.letters);
        waitRemoval(main);
        EXPECT_EQ(letters(main), c.after);
        EXPECT_EQ(main.grid.SelectedRow(), c.selectedAfter);
        if (c.ask) {
            ASSERT_EQ(box.requests().size(), 1);
            // The question names the removed row's item: row 3 of ABCDE gives "C.wav".
            EXPECT_EQ(box.requests()[0].prompt, "This operation will erase the " + QString(QLatin1Char(c.letters[c.selected - 1])) +
                                                     ".wav under the 'list'.\r\n\r\nContinue?");
            EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbInformation | platform::ui::vbYesNo);
        } else {
            EXPECT_TRUE(box.requests().isEmpty());
        }
        // On No, the list file keeps its exact bytes; otherwise the file's records match the
        // grid's rows.
        if (c.answer == platform::ui::vbNo) {
            EXPECT_EQ(qvtest::readFile(path), before);
        } else {
            EXPECT_EQ(lettersInFile(path), c.after);
            EXPECT_EQ(recordCount(path), int(strlen(c.after)));
        }
        EXPECT_EQ(main.lists.EmptyListPanelVisible, strlen(c.after) == 0);
        // The removed files are still there: only the list file changes.
        for (const QChar l : QString(c.letters)) EXPECT_TRUE(QFile::exists(scratch(QString(l) + ".wav")));
        // The mode is still "Item" after the tick has run.
        EXPECT_EQ(main.lists.m_sRemoveMode, "Item");
    }
}

TEST(RemovingItems, ClearTheListAsksAndLeavesOnlyCrLf) {
    // Clear the List always asks here, with an exclamation box, whatever the erase option says.
    // Yes leaves a CRLF-only file and an empty grid; No leaves both file and grid as they were.
    for (const int32_t answer : {platform::ui::vbYes, platform::ui::vbNo}) {
        SCOPED_TRACE(answer);
        platform::ui::ScriptedMsgBox box;
        MainWindow main;
        const QString path = openLetters(main, "ABC", 2);
        const QByteArray before = qvtest::readFile(path);
        box.answer(answer);
        EXPECT_TRUE(main.lists.RunCommand("Clear the List"));
        waitRemoval(main);
        ASSERT_EQ(box.requests().size(), 1);
        EXPECT_EQ(box.requests()[0].prompt, "This operation will erase all the items under the 'list' list.\r\n\r\nAre you sure?");
        EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbExclamation | platform::ui::vbYesNo);
        if (answer == platform::ui::vbYes) {
            EXPECT_EQ(qvtest::readFile(path), "\r\n");
            EXPECT_EQ(main.grid.Rows(), 0);
            EXPECT_TRUE(main.lists.EmptyListPanelVisible);
        } else {
            EXPECT_EQ(qvtest::readFile(path), before);
            EXPECT_EQ(letters(main), "ABC");
        }
    }

    // Two commands within the 50 ms: the one tick runs the mode set last, once.
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    const QString path = openLetters(main, "ABC", 2);
    main.lists.RunCommand("Clear the List");
    // Remove Item follows within the timer interval, so the tick runs only "Item" mode: row 2 (B)
    // is removed once, from grid and file alike, and no box appears.
    main.lists.RunCommand("Remove Item");
    waitRemoval(main);
    EXPECT_TRUE(box.requests().isEmpty());
    EXPECT_EQ(letters(main), "AC");
    EXPECT_EQ(lettersInFile(path), "AC");
}

TEST(RemovingItems, ClearingADriveTouchesNoFile) {
    // A drive's key would be a relative file name: a file of that name beside the program stays.
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    QStringList listed;
    // LoadCDTracks is replaced to record which drive is listed again after the clear.
    main.lists.LoadCDTracks = [&](const QString& drive) { listed << drive; };
    const QString key = "##CDE: drive";
    // The file beside the list is named exactly like the drive key.
    const QString beside = scratch(key);
    ASSERT_TRUE(qvtest::writeFile(beside, "not a list"));
    const QString cwd = QDir::currentPath();
    // With the working directory moved to the scratch folder, the key resolves as a relative path
    // to that file, which must survive the clear unchanged.
    QDir::setCurrent(qvtest::scratchDir());
    controls::gui::cTreeViewNode* cd = main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, key, "E:");
    main.listsTree.setSelectedItem(cd);
    main.grid.CellDetails(1, 3, "Track 01");
    box.answer(platform::ui::vbYes);
    EXPECT_TRUE(main.lists.RunCommand("Clear the List"));
    waitRemoval(main);
    // The working directory is restored before the checks, so a failing EXPECT does not leave
    // later tests in the scratch folder.
    QDir::setCurrent(cwd);
    EXPECT_EQ(box.requests().size(), 1);
    EXPECT_EQ(qvtest::readFile(beside), "not a list");
    EXPECT_EQ(main.grid.Rows(), 0);
    // The drive is listed again.
    EXPECT_EQ(listed, QStringList{"E:"});
}

TEST(RemovingItems, ThePreviewStopsFirstAndAPlayerThatGoesOnKeepsTheList) {
    // In both runs the preview is stopped and the row unbolded before anything else. If the player
    // stops, the question comes and the list is emptied; if it keeps playing, no question appears
    // and both file and grid keep ABC.
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "stops" : "goes on");
        platform::ui::ScriptedMsgBox box;
        PlayingWindow main;
        main.stops = stops;
        const QString path = openLetters(main, "ABC", 2);
        // A long WAV keeps the player busy while ClearTheList runs.
        ASSERT_EQ(main.player.PlayFile(wav("long.wav", 2500), -1), 0);
        box.answer(platform::ui::vbYes);
        main.calls.clear();
        main.lists.ClearTheList();
        ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
        EXPECT_EQ(main.calls.mid(0, 2), (QStringList{"StopPreview", "SetRowUnBold"}));
        if (stops) {
            EXPECT_EQ(box.requests().size(), 1);
            EXPECT_EQ(qvtest::readFile(path), "\r\n");
        } else {
            EXPECT_TRUE(box.requests().isEmpty());
            EXPECT_EQ(lettersInFile(path), "ABC");
            EXPECT_EQ(letters(main), "ABC");
            // The player is stopped here so the next iteration starts with it idle.
            main.player.Stop();
        }
    }

    // Removing rows stops the preview and does not look again.
    platform::ui::ScriptedMsgBox box;
    PlayingWindow main;
    main.stops = false;
    const QString path = openLetters(main, "ABC", 1);
    ASSERT_EQ(main.player.PlayFile(wav("long.wav", 2500), -1), 0);
    // RemoveSelectedItems still removes row 1 (A) while the player keeps playing, leaving BC in
    // the file; the preview is stopped once and not checked again.
    main.lists.RemoveSelectedItems();
    EXPECT_TRUE(main.calls.contains("StopPreview"));
    EXPECT_EQ(lettersInFile(path), "BC");
    main.player.Stop();
}

TEST(ItemsGridEvents, AClickNearTheLeftEdgeOfColumnOneTogglesTheMark) {
    // A toggle needs button 1 or 4, column 1, an Audio row and x at most 300. x = 301, column 2 or
    // a Data row leave the mark alone.
    struct Case {
        int32_t button;
        int32_t x;
        int32_t column;
        const char* type;
        bool toggles;
    } cases[] = {
        {1, 300, 1, "Audio", true}, {1, 0, 1, "Audio", true},   {1, 301, 1, "Audio", false},
        {1, 300, 2, "Audio", false}, {1, 300, 1, "Data", false}, {4, 120, 1, "Audio", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " at " + std::to_string(c.x) + " in " + std::to_string(c.column) + " " + c.type);
        MainWindow main;
        const QString path = scratch("clicks.flst");
        // Row a starts marked (Inc "1") with the case's type; row b starts unmarked.
        ASSERT_TRUE(qvtest::writeFile(path, (listRecord(wav("a.wav", 200), "1", {}, "1", {}, {}, {}, c.type) +
                                             listRecord(wav("b.wav", 200), "0")).toUtf8() + "\r\n"));
        ASSERT_TRUE(main.openList(path));
        main.grid.setSelectedRow(1);
        main.grid.setSelectedCol(c.column);
        // The file is overwritten with "stale", so only a toggle writes the list again. After a
        // toggle both rows are Inc 0, hence a count of 2.
        ASSERT_TRUE(qvtest::writeFile(path, "stale"));
        main.calls.clear();
        main.lists.cGrid1_MouseUp(c.button, 0, c.x, 100);
        EXPECT_EQ(icon(main.grid, 1, "Inc"), c.toggles ? 0 : 1);
        EXPECT_EQ(icon(main.grid, 2, "Inc"), 0);
        if (c.toggles) EXPECT_EQ(qvtest::readFile(path).count("<Inc>0</Inc>"), 2);
        else EXPECT_EQ(qvtest::readFile(path), "stale");
        // ShowSelectedItemLength depends only on x <= 300, not on the column or the row's type:
        // the x = 300 cases in column 2 and on the Data row still call it.
        EXPECT_EQ(main.calls.contains("ShowSelectedItemLength"), c.x <= 300);
        // A second click toggles it back.
        if (c.toggles) {
            main.lists.cGrid1_MouseUp(c.button, 0, c.x, 100);
            EXPECT_EQ(icon(main.grid, 1, "Inc"), 1);
        }
    }
}

TEST(ItemsGridEvents, ARightClickPopsTheListMenuUpOnlyOverRows) {
    MainWindow main;
    QList<QPoint> popups;
    main.lists.PopupListMenu = [&](int32_t x, int32_t y) { popups << QPoint(x, y); };
    // On an empty grid it is a left click: no menu (and no row to mark).
    main.lists.cGrid1_MouseUp(2, 0, 150, 90);
    // On an empty grid the right button falls through to the left-click path, which still shows
    // the selected item's length.
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(main.calls.contains("ShowSelectedItemLength"));

    const QString path = openLetters(main, "AB", 1);
    main.grid.setSelectedCol(1);
    main.calls.clear();
    main.lists.cGrid1_MouseUp(2, 0, 150, 90);
    // With rows, the menu pops up at the click's own coordinates. Row 1's mark is unchanged and
    // nothing else is called.
    EXPECT_EQ(popups, QList<QPoint>{QPoint(150, 90)});
    EXPECT_EQ(icon(main.grid, 1, "Inc"), 0);
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST(ItemsGridEvents, DoubleClicksOpenItemPropertiesButNotOnADataTrack) {
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    int shows = 0;
    QStringList files;
    commands::ToolWindow window;
    // The tool window records each file it is asked to open and checks that Busy is already
    // cleared while it opens.
    window.open = [&](const commands::ToolJob& job) {
        EXPECT_FALSE(main.lists.Busy);
        ++shows;
        files << job.selectedFile;
        return commands::ToolOutcome::done();
    };
    commands::RegisterTool(commands::kItemProperties, window);
    int leftTopmost = 0;
    main.lists.LeaveTopmost = [&] { ++leftTopmost; };
    const QString path = scratch("tracks.flst");
    // Row 1 (a.wav) is audio and row 2 (d.wav) is a Data track, which refuses item properties.
    ASSERT_TRUE(qvtest::writeFile(path, (listRecord(wav("a.wav", 200)) +
                                         listRecord(wav("d.wav", 200), "0", {}, "1", {}, {}, {}, "Data")).toUtf8() + "\r\n"));
    ASSERT_TRUE(main.openList(path));

    main.lists.cGrid1_DblClick(1, 3);
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith("a.wav")) << files[0].toStdString();
    // A double-click on the Data row opens no window and shows one information box, padded with 36
    // blanks.
    main.lists.cGrid1_DblClick(2, 5);
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Cannot edit a data track." + blanks(36));
    EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbInformation);

    // "Rename Item" and the information grid's double-click take the selected row.
    main.grid.setSelectedRow(2);
    // Rename Item on the Data row leaves topmost mode first, then gives the same data-track
    // message instead of the window.
    EXPECT_TRUE(main.lists.RunCommand("Rename Item"));
    EXPECT_EQ(leftTopmost, 1);
    EXPECT_EQ(box.requests().size(), 2);
    main.grid.setSelectedRow(1);
    // The information grid's double-click and Rename Item both open the window for the selected
    // row 1, taking the count from 1 to 3.
    main.lists.cGridInfo_DblClick();
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(main.lists.RunCommand("Rename Item"));
    EXPECT_EQ(shows, 3);
    // The registered window captures this test's locals, so the command registry is cleared before
    // they go out of scope.
    commands::Clear();
}

TEST(ListCommands, SaveAsCopiesTheSelectedItemsFile) {
    platform::ui::ScriptedFileDialogs dialogs;
    MainWindow main;
    // The name has two dots; the extension is taken after the last one, giving "wav".
    const QString source = wav("take.one.wav", 300);
    const QString bare = scratch("noext");
    // A file with no extension, which is not audio.
    ASSERT_TRUE(qvtest::writeFile(bare, "not audio at all"));
    const QString path = scratch("save.flst");
    ASSERT_TRUE(qvtest::writeFile(path, (listRecord(source) + listRecord(bare, "1", "noext")).toUtf8() + "\r\n"));
    ASSERT_TRUE(main.openList(path));

    // The filter and the default extension come from the item's name.
    const QString copy = scratch("copy.wav");
    main.grid.setSelectedRow(1);
    dialogs.choose(copy);
    EXPECT_TRUE(main.lists.RunCommand("Save As"));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, platform::ui::ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(dialogs.requests()[0].title, "Save As");
    // The filter is the label, a NUL character, then the pattern. The default name is empty.
    EXPECT_EQ(dialogs.requests()[0].filter, QString("Audio Files (*.wav)") + QChar(0) + "*.wav");
    EXPECT_EQ(dialogs.requests()[0].defaultExtension, "wav");
    EXPECT_EQ(dialogs.requests()[0].defaultName, "");
    // cmp exits 0 only when the copy is byte for byte the source file.
    EXPECT_EQ(qvtest::run("cmp", {source, copy}).exitCode, 0);

    // Without a "." in the name: an empty extension; cancelled, nothing is copied.
    main.grid.setSelectedRow(2);
    dialogs.cancel();
    EXPECT_TRUE(main.lists.RunCommand("Save As"));
    ASSERT_EQ(dialogs.requests().size(), 2);
    // With no "." in the name the extension is empty, leaving "*." in both parts of the filter.
    EXPECT_EQ(dialogs.requests()[1].filter, QString("Audio Files (*.)") + QChar(0) + "*.");
    // The cancelled dialog copies nothing, so besides the list, its two items and the earlier
    // copy, the folder holds only the "records not read" text file written beside the list for the
    // item that could not be opened.
    EXPECT_EQ(dialogs.requests()[1].defaultExtension, "");
    // No copy; the item that cannot be opened is kept beside the list.
    EXPECT_EQ(QDir(qvtest::scratchDir()).entryList(QDir::Files),
              (QStringList{"copy.wav", "noext", "save - records not read.txt", "save.flst", "take.one.wav"}));
}
