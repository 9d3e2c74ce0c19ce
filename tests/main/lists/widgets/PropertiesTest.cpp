// The Item Properties and Items List Properties dialogs, driven through their widgets over a real
// list: list files on disk, wave files read by the conversion control, the message-box double.
#include "tests/common/DialogDriver.h"
#include "tests/common/StubOpener.h"
#include "tests/main/lists/ListsTestSupport.h"

#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/lists/ItemWindow.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "main/lists/widgets/PropertiesWindows.h"
#include "main/lists/widgets/frmDirProperties.h"
#include "main/lists/widgets/frmItem.h"
#include "main/core/CommandRegistry.h"
#include "main/settings/SettingsWindows.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimeEdit>
#include <QTextDocument>
#include <QToolTip>

using namespace liststest;
using platform::ui::ScriptedMsgBox;

namespace {

// Builds a run of n spaces; several message prompts end in a fixed count of blanks, so expected
// prompts are built as text plus blanks(n), for example "Empty Item Name." plus 42 spaces.
QString blanks(int n) { return QString(n, u' '); }

QString label(QWidget* w, const char* name) {
    QLabel* l = qvtest::findControl<QLabel>(w, QLatin1String(name));
    return l ? l->text() : QStringLiteral("<none>");
}

// A list of wave files in the lists folder, opened in the main window.
struct ListFixture {
    // Declared before the main window, so it is constructed first and destroyed last; tests read
    // its requests() and script its answers.
    ScriptedMsgBox box;
    MainWindow main;
    // Ends in a slash so that folder + name + ".flst" forms the list's path directly.
    QString folder = scratch("lists/");
    QString listPath;

    // Records are joined with no separator and one trailing "\r\n" is added, so the file holds
    // exactly what listRecord produced. The program's lists folder is set before the tree is built
    // from it and the list is opened, so the tree, the grid and both dialogs all work over this
    // one folder.
    explicit ListFixture(const QStringList& records = {}, const QString& name = "Songs") {
        // The offscreen platform cannot raise the balloon that the name boxes show.
        qvtest::allowQtWarning(QRegularExpression("does not support raise"));
        ProgramOptions.g_sItemsListMainDir = folder;
        QDir().mkpath(folder);
        listPath = folder + name + ".flst";
        EXPECT_TRUE(qvtest::writeFile(listPath, records.join(QString()).toUtf8() + "\r\n"));
        ListsTree::setTree(main.listsTree, folder);
        EXPECT_TRUE(main.openList(listPath));
    }
    // Unloads both global windows, so each test, and each case of a looping test with its own
    // fixture, starts with neither window loaded.
    ~ListFixture() {
        g_frmItem.Unload();
        g_frmDirProperties.Unload();
    }
    // Raw bytes, so that tests can compare whole files byte for byte before and after an action.
    QByteArray file() const { return qvtest::readFile(listPath); }
};

// The factory captures the main window by reference, so it must outlive the window. The row is
// selected before Load, and the window opens on it; rows count from 1, and row 1 is the first
// record. Waiting for exposure lets widget visibility be checked right after.
frmItem* openItem(MainWindow& main, int32_t row) {
    g_frmItem.setFactory([&main] { return new frmItem(main, forwardingSettingsWindows()); });
    main.grid.setSelectedRow(row);
    frmItem* f = g_frmItem.Load();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    return f;
}

// Replaces the box's text as a paste does: past the key filter, reaching the window as typing does.
void paste(QLineEdit* box, const QString& text) {
    // selectAll then insert replaces the whole text without key events, so the key filter never
    // sees the characters and the window's own checks on apply must catch them.
    box->selectAll();
    box->insert(text);
}

// The tab bar counts from 0, while the control's TabText, TabImage and TabKey count from 1;
// processEvents lets the page switch take effect before visibility is checked.
void showTab(frmItem* f, int index) {
    f->cTabControl1()->tabBar()->setCurrentIndex(index);
    QApplication::processEvents();
}

}  // namespace

// ---- Item Properties ---------------------------------------------------------------------------

TEST(ItemProperties, ShowsTheRowAndWalksTheRowsReadingEachFile) {
    // Two files with different channel counts and sample rates, so that moving between rows shows
    // changed labels.
    const QString mono = wav("mono.wav", 1500, 1, 8000);
    const QString stereo = wav("stereo.wav", 2500, 2, 16000);
    // Rows 1 to 3; row 3 reuses the mono file, so a move to it reads a file that was already read
    // once.
    ListFixture list({listRecord(mono, "1", "First"), listRecord(stereo, "0", "Second"), listRecord(mono, "0", "Third")});
    frmItem* f = openItem(list.main, 1);
    ItemWindow& l = f->logic();

    // Three tabs with their captions and keys; the information page shows first.
    controls::gui::cTabControl* tabs = f->cTabControl1();
    // TabText(3) is the third tab and, through showTab(f, 2), the same tab as TabTags, which shows
    // the two numbering bases side by side.
    ASSERT_EQ(tabs->TabCount(), 3);
    EXPECT_EQ(tabs->TabText(3), "Destination ID3 Tags  ");
    EXPECT_EQ(tabs->TabImage(1), 39);
    EXPECT_EQ(tabs->TabKey(2), "Range");
    EXPECT_TRUE(qvtest::findControl(f, "TabInfo")->isVisible());
    EXPECT_FALSE(qvtest::findControl(f, "TabRange")->isVisible());
    showTab(f, 2);
    EXPECT_TRUE(qvtest::findControl(f, "TabTags")->isVisible());
    EXPECT_FALSE(qvtest::findControl(f, "TabInfo")->isVisible());

    EXPECT_EQ(label(f, "lblTitle"), "First");
    EXPECT_EQ(label(f, "lblFileName"), "mono.wav");
    EXPECT_EQ(label(f, "lblPath"), QFileInfo(mono).absolutePath() + "/");
    EXPECT_EQ(label(f, "lblFormat"), "WAV");
    EXPECT_EQ(label(f, "lblSamples"), "8000");
    EXPECT_EQ(label(f, "lblBitrate"), "8");
    EXPECT_EQ(label(f, "lblChannels"), "MONO");
    EXPECT_EQ(label(f, "lblTotalTime"), cell(list.main.grid, 1, "Time"));
    // One release after the first reading; each later reading adds one, as the next step checks
    // with 2.
    EXPECT_EQ(l.ConverterReleases(), 1);

    // Next: the control, released after the first reading, reads the second file; the page
    // shown stays shown.
    ASSERT_TRUE(qvtest::clickButton(f, ">>"));
    // The grid selection and the window's own item index both follow the move.
    EXPECT_EQ(list.main.grid.SelectedRow(), 2);
    EXPECT_EQ(l.lItem, 2);
    EXPECT_EQ(label(f, "lblTitle"), "Second");
    EXPECT_EQ(label(f, "lblSamples"), "16000");
    EXPECT_EQ(label(f, "lblChannels"), "STEREO");
    EXPECT_EQ(l.ConverterReleases(), 2);
    EXPECT_TRUE(qvtest::findControl(f, "TabTags")->isVisible());

    // Next and Back enabled by the row: first, middle, last.
    const auto enabled = [&](const char* name) { return qvtest::findControl(f, QLatin1String(name))->isEnabled(); };
    // On the middle row of three both buttons are enabled; on row 3 only Back is; after two steps
    // back to row 1 only Next is.
    EXPECT_TRUE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdBack"));
    ASSERT_TRUE(qvtest::clickButton(f, ">>"));
    EXPECT_FALSE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdBack"));
    ASSERT_TRUE(qvtest::clickButton(f, "<<"));
    ASSERT_TRUE(qvtest::clickButton(f, "<<"));
    EXPECT_EQ(list.main.grid.SelectedRow(), 1);
    EXPECT_TRUE(enabled("cmdNext"));
    EXPECT_FALSE(enabled("cmdBack"));
    // Nothing was written by walking.
    EXPECT_TRUE(list.box.requests().isEmpty());
}

// With one row both buttons start disabled, yet the handlers are called directly to check that
// they do nothing.
TEST(ItemProperties, NextAndBackOnTheOnlyRow) {
    ListFixture list({listRecord(wav("a.wav", 300), "1", "Only")});
    frmItem* f = openItem(list.main, 1);
    EXPECT_FALSE(qvtest::findControl(f, "cmdNext")->isEnabled());
    EXPECT_FALSE(qvtest::findControl(f, "cmdBack")->isEnabled());
    // A step past either end shows nothing else and keeps counting from the row on show.
    f->logic().cmdNext_Click();
    // The row count stays at 1 in both directions, and the grid selection is left alone.
    EXPECT_EQ(f->logic().l_lGridRowNum, 1);
    f->logic().cmdBack_Click();
    EXPECT_EQ(f->logic().l_lGridRowNum, 1);
    EXPECT_EQ(list.main.grid.SelectedRow(), 1);
}

// The range picked follows the three cells as they stand. With no start time the pickers span the
// whole file, 0 to 9 seconds. Otherwise the end is start plus length: a start of 2 and a length of
// 4 give 00:00:02 until 00:00:06.
TEST(ItemProperties, TheRangeAsTheRowHoldsIt) {
    struct Case {
        const char* all;
        const char* start;
        const char* length;
        bool byTime;
        QTime from, until;
    } cases[] = {
        {"1", "", "", false, QTime(0, 0, 0), QTime(0, 0, 9)},
        // A start time wins over the whole-file marker.
        {"1", "5", "3", true, QTime(0, 0, 5), QTime(0, 0, 8)},
        {"0", "2", "4", true, QTime(0, 0, 2), QTime(0, 0, 6)},
    };
    const QString file = wav("nine.wav", 9000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + "/" + c.start);
        // A fresh fixture per case, so each case opens its own list and window.
        ListFixture list({listRecord(file, "1", "Nine")});
        // As a tool may leave them: the list reader never gives a start with the whole-file marker.
        controls::gui::GridModel& g = list.main.grid;
        // The cells are written after the list is loaded and before the window opens, so the
        // window reads them as the grid holds them, not as the reader would have written them.
        g.Cell(1, g.ColumnIndex("COL_RANGE_ALL")).setText(QString(c.all));
        g.Cell(1, g.ColumnIndex("COL_RANGE_START_TIME")).setText(QString(c.start));
        g.Cell(1, g.ColumnIndex("COL_RANGE_LENGTH_TIME")).setText(QString(c.length));
        frmItem* f = openItem(list.main, 1);
        EXPECT_EQ(qvtest::findControl<QRadioButton>(f, "ptnConvertByTime")->isChecked(), c.byTime);
        EXPECT_EQ(qvtest::findControl<QRadioButton>(f, "ptnAllFile")->isChecked(), !c.byTime);
        EXPECT_EQ(f->dtStartAfter()->Value(), c.from);
        EXPECT_EQ(f->dtUntil()->Value(), c.until);
        // The pickers and their buttons work only for a range by time.
        EXPECT_EQ(f->dtStartAfter()->editor()->isEnabled(), c.byTime);
        EXPECT_EQ(qvtest::findControl(f, "cmdGoToEnd")->isEnabled(), c.byTime);
        // Unloaded inside the loop so that the next openItem loads a new window on the new
        // fixture's grid.
        g_frmItem.Unload();
    }
}

// The file lasts 9 seconds, so every picker value is kept within 0 to 00:00:09.
TEST(ItemProperties, PickersAreHeldToTheTotalTime) {
    ListFixture list({listRecord(wav("nine.wav", 9000), "1", "Nine")});
    frmItem* f = openItem(list.main, 1);
    showTab(f, 1);
    ASSERT_TRUE(qvtest::findControl<QRadioButton>(f, "ptnConvertByTime") != nullptr);
    // A real mouse click, so the radio button's handler enables the pickers, as the next assertion
    // requires.
    QTest::mouseClick(qvtest::findControl<QRadioButton>(f, "ptnConvertByTime"), Qt::LeftButton);
    ASSERT_TRUE(f->dtUntil()->editor()->isEnabled());
    // Typed past the end: taken back to the total time; up to it: kept.
    f->dtStartAfter()->editor()->setTime(QTime(0, 0, 30));
    // A typed 30 seconds is cut down to the total time of 9 seconds.
    EXPECT_EQ(f->dtStartAfter()->Value(), QTime(0, 0, 9));
    f->dtStartAfter()->editor()->setTime(QTime(0, 0, 4));
    EXPECT_EQ(f->dtStartAfter()->Value(), QTime(0, 0, 4));
    f->dtUntil()->editor()->setTime(QTime(1, 0, 0));
    // One hour is cut down to 9 seconds as well.
    EXPECT_EQ(f->dtUntil()->Value(), QTime(0, 0, 9));
    ASSERT_TRUE(qvtest::clickButton(f, "<<"));  // go to start, on the range page
    // Go-to-start sets the start picker to zero.
    EXPECT_EQ(f->dtStartAfter()->Value(), QTime(0, 0, 0));
    f->dtUntil()->editor()->setTime(QTime(0, 0, 3));
    // The search is limited to the range page so that its ">>" is clicked rather than the Next
    // button; the end picker goes from 3 seconds to the total of 9.
    ASSERT_TRUE(qvtest::clickButton(qvtest::findControl(f, "TabRange"), ">>"));
    EXPECT_EQ(f->dtUntil()->Value(), QTime(0, 0, 9));
}

// The row starts by time from 2 seconds for 4 seconds. Setting start and until both to 6 seconds
// makes start not less than until, and the range is refused.
TEST(ItemProperties, ARefusedRangeLeavesTheRangeCellsAndTheFile) {
    ListFixture list({listRecord(wav("nine.wav", 9000), "1", "Nine", "0", "2", "4")});
    const QByteArray before = list.file();
    frmItem* f = openItem(list.main, 1);
    f->dtStartAfter()->setValue(QTime(0, 0, 6));
    f->dtUntil()->setValue(QTime(0, 0, 6));
    qvtest::typeInto(f->txtItemName(), "Renamed");
    qvtest::typeInto(qvtest::findControl(f, "txtTagArtist"), "Someone");
    // ApplyItem returns 1 for the refused range, where a good apply returns 0 and a bad name
    // returns -1 in the tests below.
    EXPECT_EQ(f->logic().ApplyItem(), 1);
    ASSERT_EQ(list.box.requests().size(), 1);
    // The prompt is compared as the program writes it, spelling included, followed by nine blanks.
    EXPECT_EQ(list.box.requests()[0].prompt, "'Start after' field is more or an equel to the 'Until' field." + blanks(9));
    EXPECT_EQ(list.box.requests()[0].buttons, platform::ui::vbInformation);
    // The name is in the row; the range cells and the tags are as they were; nothing is saved.
    EXPECT_EQ(cell(list.main.grid, 1, "Item Name"), "Renamed");
    EXPECT_EQ(cell(list.main.grid, 1, "COL_RANGE_ALL"), "0");
    EXPECT_EQ(cell(list.main.grid, 1, "COL_RANGE_START_TIME"), "2");
    EXPECT_EQ(cell(list.main.grid, 1, "COL_RANGE_LENGTH_TIME"), "4");
    EXPECT_EQ(cell(list.main.grid, 1, "COL_TAG_ARTIST"), "");
    // Nothing is written to the list file.
    EXPECT_EQ(list.file(), before);
    // OK keeps the dialog open.
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    // After the refusal, OK leaves the window loaded.
    EXPECT_TRUE(g_frmItem.IsLoaded());
}

// Each case pastes a name and applies it. Surrounding blanks are trimmed and the result stored; an
// empty or blank-only name, or one with an illegal character, is refused with -1, one message, and
// "Old" kept in the row.
TEST(ItemProperties, NamesAreTrimmedAndChecked) {
    struct Case {
        QString typed;
        int32_t result;
        QString message;
        QString stored;
    } cases[] = {
        {"  Spaced out  ", 0, "", "Spaced out"},
        {"", -1, "Empty Item Name." + blanks(42), "Old"},
        {"    ", -1, "Empty Item Name." + blanks(42), "Old"},
        {" a?b ", -1, "Illegal Item Name." + blanks(42), "Old"},
        {"x|y", -1, "Illegal Item Name." + blanks(42), "Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ListFixture list({listRecord(wav("a.wav", 300), "1", "Old")});
        frmItem* f = openItem(list.main, 1);
        // Clears any balloon left from an earlier case, so the balloon checks below see only this
        // case's.
        QToolTip::hideText();
        // Pasted: the key filter sees no keys.
        paste(f->txtItemName(), c.typed);
        EXPECT_EQ(f->logic().ApplyItem(), c.result);
        EXPECT_EQ(cell(list.main.grid, 1, "Item Name"), c.stored);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(list.box.requests().isEmpty());
            // On success the trimmed name is saved in the row's record in the file, between its
            // Item Name tags.
            EXPECT_TRUE(list.file().contains("<Item Name>" + c.stored.toUtf8() + "</Item Name>")) << list.file().toStdString();
        } else {
            ASSERT_EQ(list.box.requests().size(), 1);
            EXPECT_EQ(list.box.requests()[0].prompt, c.message);
            // Focus returns to the name box, or, with the offscreen platform, no widget may hold
            // focus at all.
            EXPECT_TRUE(f->txtItemName()->hasFocus() || !QApplication::focusWidget());
        }
        // An illegal name shows the balloon on the box, trimmed.
        if (c.message.startsWith("Illegal")) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_TRUE(QToolTip::text().contains("Illegal name."));
            // The box itself is left with the trimmed text, " a?b " becoming "a?b".
            EXPECT_EQ(f->txtItemName()->text(), c.typed.trimmed());
        }
    }
}

TEST(ItemProperties, TheNameKeyFilterDropsIllegalCharactersWithABalloon) {
    ListFixture list({listRecord(wav("a.wav", 300), "1", "Old")});
    frmItem* f = openItem(list.main, 1);
    QToolTip::hideText();
    f->txtItemName()->clear();
    f->txtItemName()->setFocus();
    // Typed keys go through the filter; legal characters raise no balloon.
    QTest::keyClicks(f->txtItemName(), "ab");
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::keyClicks(f->txtItemName(), "?c*");
    // "?" and "*" are dropped and "c" is kept, so "ab" plus "?c*" gives "abc".
    EXPECT_EQ(f->txtItemName()->text(), "abc");
    EXPECT_TRUE(QToolTip::isVisible());
    // Shown as the message reads, its blanks and characters as they are.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), "Illegal name.\n\nThe chars:   /\\:?*<>\"|   are not legal.");
}

TEST(ItemProperties, ApplyWritesTheRowAndItsRecordAndWholeFileEmptiesTheTimes) {
    const QString a = wav("a.wav", 300);
    const QString nine = wav("nine.wav", 9000);
    // The second row starts by time from 2 seconds for 4 seconds.
    ListFixture list({listRecord(a, "1", "First"), listRecord(nine, "0", "Nine", "0", "2", "4")});
    const QString firstRecord = listRecord(a, "1", "First");

    // By time, with the tags, through Apply: the dialog stays open.
    frmItem* f = openItem(list.main, 2);
    f->dtStartAfter()->setValue(QTime(0, 0, 1));
    // From 1 until 7 seconds is stored as start 1, length 6, as the expected record shows.
    f->dtUntil()->setValue(QTime(0, 0, 7));
    // Values in the same order as the boxes below and as listRecord's tag argument; the comment
    // holds a "\r\n" line break.
    const std::array<QString, 7> tags{"Album", "Artist", "Line one\r\nline two", "Genre", "2025", "Title", "7"};
    const char* boxes[] = {"txtTagAlbum", "txtTagArtist", "txtTagComment", "txtTagGenre", "txtTagYear", "txtTagSong", "txtTagTrack"};
    for (int i = 0; i < 7; ++i) {
        // The comment box is a plain-text edit while the other six are line edits, so each is
        // filled through its own type.
        if (auto* line = qvtest::findControl<QLineEdit>(f, boxes[i])) qvtest::typeInto(line, tags[size_t(i)]);
        else qvtest::findControl<QPlainTextEdit>(f, boxes[i])->setPlainText(tags[size_t(i)]);
    }
    qvtest::typeInto(f->txtItemName(), "Nine, cut");
    ASSERT_TRUE(qvtest::clickButton(f, "Apply"));
    EXPECT_TRUE(g_frmItem.IsLoaded());
    // The Range column shows both ends of the range as times.
    EXPECT_EQ(cell(list.main.grid, 2, "Range"), "00:00:01 - 00:00:07");
    // The first record is unchanged, and the second record carries the new name, range and tags.
    const QByteArray expected = (firstRecord + listRecord(nine, "0", "Nine, cut", "0", "1", "6", tags)).toUtf8() + "\r\n";
    EXPECT_EQ(list.file(), expected);

    // The whole file empties both time cells and shows "All"; OK closes.
    showTab(f, 1);
    // A real click on the whole-file button, so its handler runs before OK applies.
    QTest::mouseClick(qvtest::findControl<QRadioButton>(f, "ptnAllFile"), Qt::LeftButton);
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_FALSE(g_frmItem.IsLoaded());
    EXPECT_EQ(cell(list.main.grid, 2, "COL_RANGE_ALL"), "1");
    EXPECT_EQ(cell(list.main.grid, 2, "COL_RANGE_START_TIME"), "");
    EXPECT_EQ(cell(list.main.grid, 2, "COL_RANGE_LENGTH_TIME"), "");
    EXPECT_EQ(cell(list.main.grid, 2, "Range"), "All");
    // The saved record holds "1" for the whole file and empty start and length cells.
    EXPECT_EQ(list.file(), (firstRecord + listRecord(nine, "0", "Nine, cut", "1", "", "", tags)).toUtf8() + "\r\n");
}

// Tag texts that look like the list file's own tags, with blanks inside some, must survive saving
// and reading without splitting or changing the record.
TEST(ItemProperties, TagsHoldingTheListFilesTextsComeBackAsTypedAfterEverySave) {
    const QString a = wav("a.wav", 300);
    ListFixture list({listRecord(a, "1", "First")});
    struct Tag {
        const char* box;
        const char* column;
        QString text;
    } tags[] = {
        {"txtTagSong", "COL_TAG_TITLE", "a<ITEM>b"},
        {"txtTagGenre", "COL_TAG_GEN", "m</COL_TAG_GEN>n"},
        {"txtTagAlbum", "COL_TAG_ALBUM", "x< ITEM>y"},
        {"txtTagArtist", "COL_TAG_ARTIST", "p<  /ITEM>q"},
    };
    frmItem* f = openItem(list.main, 1);
    for (const Tag& t : tags) qvtest::typeInto(qvtest::findControl<QLineEdit>(f, t.box), t.text);
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    // Checked right after the first save: the split finds two pieces, and the reopened list shows
    // exactly one row.
    EXPECT_EQ(ItemsListFile::SplitRecords(QString::fromUtf8(list.file())).size(), 2);
    // Saved, read again and saved again, twice over: the boxes show what was typed each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Reopens the file from disk, so the cells and boxes come from what was saved.
        ASSERT_TRUE(list.main.openList(list.listPath));
        ASSERT_EQ(list.main.grid.Rows(), 1);
        f = openItem(list.main, 1);
        for (const Tag& t : tags) {
            EXPECT_EQ(cell(list.main.grid, 1, t.column), t.text);
            EXPECT_EQ(qvtest::findControl<QLineEdit>(f, t.box)->text(), t.text);
        }
        ASSERT_TRUE(qvtest::clickButton(f, "OK"));
        // Marking changes the list, which saves it again, as ARenameMoves shows with its later
        // save, so each round reads back a second save.
        list.main.lists.RunCommand("MarkUnmark All");
    }
}

// Typed edits that are never applied are lost on a move and never written; Exit closes without
// saving either.
TEST(ItemProperties, AMoveDropsEditsNotAppliedAndExitWritesNothing) {
    ListFixture list({listRecord(wav("a.wav", 300), "1", "First"), listRecord(wav("b.wav", 300), "1", "Second")});
    const QByteArray before = list.file();
    frmItem* f = openItem(list.main, 1);
    qvtest::typeInto(qvtest::findControl(f, "txtTagArtist"), "Not applied");
    ASSERT_TRUE(qvtest::clickButton(f, ">>"));
    // The artist typed on row 1 did not reach the row before the move to row 2.
    EXPECT_EQ(cell(list.main.grid, 1, "COL_TAG_ARTIST"), "");
    EXPECT_EQ(qvtest::findControl<QLineEdit>(f, "txtTagArtist")->text(), "");
    ASSERT_TRUE(qvtest::clickButton(f, "<<"));
    // Back on row 1 the box is reread from the row, so the unapplied text is gone.
    EXPECT_EQ(qvtest::findControl<QLineEdit>(f, "txtTagArtist")->text(), "");
    qvtest::typeInto(f->txtItemName(), "Changed");
    ASSERT_TRUE(qvtest::clickButton(f, "Exit"));
    EXPECT_FALSE(g_frmItem.IsLoaded());
    EXPECT_EQ(cell(list.main.grid, 1, "Item Name"), "First");
    // The file is byte for byte as before.
    EXPECT_EQ(list.file(), before);
}

TEST(ItemProperties, TheLinksOpenTheFileItsFolderAndTheSettings) {
    // Records every path the program asks the shell to open; waitFor(n) waits until n have
    // arrived.
    qvtest::StubOpener opener;
    const QString file = wav("a.wav", 300);
    ListFixture list({listRecord(file, "1", "First")});
    frmItem* f = openItem(list.main, 1);
    QTest::mouseClick(qvtest::findControl<QLabel>(f, "lblFileName"), Qt::LeftButton);
    QTest::mouseClick(qvtest::findControl<QLabel>(f, "lblPath"), Qt::LeftButton);
    // The file-name link opens the file itself; the path link opens its folder, with a trailing
    // slash.
    EXPECT_EQ(opener.waitFor(2), (QStringList{file, QFileInfo(file).absolutePath() + "/"}));

    // The two tag links open the Options dialog on its "ID3 Tags" page and the placeholder help
    // on its tags section.
    struct Settings : SettingsWindows {
        QStringList shown;
        void ShowOptionsPage(const QString& key) override { shown << "Options:" + key; }
        void ShowParameters(int32_t section) override { shown << "Parameters:" + QString::number(section); }
    } settings;
    // Installed before the clicks and removed after them, so no later test sees this double.
    setSettingsWindows(&settings);
    showTab(f, 2);
    QTest::mouseClick(qvtest::findControl<QLabel>(f, "lblDefaultID3Tags"), Qt::LeftButton);
    QTest::mouseClick(qvtest::findControl<QLabel>(f, "lblID3TagParameters"), Qt::LeftButton);
    setSettingsWindows(nullptr);
    // The Options page goes by its key and the help goes by section number 1.
    EXPECT_EQ(settings.shown, (QStringList{"Options:ID3 Tags", "Parameters:1"}));
}

// The double-click opens the window modally, and the call does not return until it closes.
TEST(ItemProperties, TheGridsDoubleClickShowsItModallyOnTheSelectedRow) {
    ListFixture list({listRecord(wav("a.wav", 300), "1", "First"), listRecord(wav("b.wav", 300), "1", "Second")});
    InstallPropertiesWindows(list.main, list.main, forwardingSettingsWindows());
    list.main.grid.setSelectedRow(2);
    QString seen;
    bool modal = false;
    // A polling timer runs inside the modal loop: once the window is up, it stops itself, records
    // what is shown and clicks Exit, which lets the double-click call return.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmItem* f = g_frmItem.get();
        if (!f || !f->isVisible()) return;
        watch.stop();
        seen = label(f, "lblTitle");
        // Modal means Qt reports this window as the active modal widget.
        modal = QApplication::activeModalWidget() == f;
        qvtest::clickButton(f, "Exit");
    });
    watch.start();
    // Column 3 of row 2; the shown title proves the window opened on the selected row.
    list.main.lists.cGrid1_DblClick(2, 3);
    EXPECT_EQ(seen, "Second");
    EXPECT_TRUE(modal);
    EXPECT_FALSE(g_frmItem.IsLoaded());
}

// ---- Items List Properties ---------------------------------------------------------------------

namespace {

// Installs the windows, selects the node, puts a text in the panel that the dialog shows as its
// contents line, and runs the command by name. Returns null when no dialog came up, after a failed
// expectation.
frmDirProperties* openProperties(ListFixture& list, controls::gui::cTreeViewNode* node) {
    InstallPropertiesWindows(list.main, list.main, forwardingSettingsWindows());
    node->setSelected(true);
    // The dialog copies this panel text into its contents label, as the first dialog test checks.
    list.main.panelTexts["Items List Properties"] = "3 Items, 9.8 MB, 00:07:41";
    commands::Find("Items List Properties")();
    frmDirProperties* f = g_frmDirProperties.get();
    EXPECT_TRUE(f && f->isVisible());
    return f;
}

// Folders count too, so a folder named like a list file shows up in the listing.
QStringList listFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

}  // namespace

// A modeless dialog on the list node; on the root the command shows nothing.
TEST(ItemsListProperties, ShowsTheListModelessAndNothingForTheRoot) {
    ListFixture list;
    controls::gui::cTreeViewNode* node = list.main.listsTree.Nodes().Item(list.listPath);
    frmDirProperties* f = openProperties(list, node);
    ASSERT_TRUE(f);
    // Not modal, unlike the item window.
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->txtFolderName()->text(), "Songs");
    EXPECT_TRUE(f->txtFolderName()->isEnabled());
    EXPECT_EQ(label(f, "lblContain"), "3 Items, 9.8 MB, 00:07:41");
    EXPECT_EQ(qvtest::findControl<QPlainTextEdit>(f, "txtPath")->toPlainText(), list.listPath);
    EXPECT_TRUE(qvtest::findControl<QPlainTextEdit>(f, "txtPath")->isReadOnly());
    // OK without a change closes and changes nothing.
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_FALSE(g_frmDirProperties.IsLoaded());
    EXPECT_EQ(listFiles(list.folder), QStringList{"Songs.flst"});

    // The root: the command ends silently and shows nothing.
    g_nodItemsLists->setSelected(true);
    // The command returns false for the root and loads no dialog.
    EXPECT_FALSE(commands::Find("Items List Properties")());
    EXPECT_FALSE(g_frmDirProperties.IsLoaded());
}

// Each refused name gets one information message, leaves the dialog up, changes no file and leaves
// the node's caption alone. Name clashes are checked after trimming and regardless of case, and
// against folders as well as files.
TEST(ItemsListProperties, RefusedNamesKeepTheDialogAndTheFiles) {
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {"", "Empty Item Name." + blanks(42)},
        {"   ", "Empty Item Name." + blanks(42)},
        {"a:b", "Illegal Item Name." + blanks(42)},
        // Its file would be hidden: the list would be gone when the tree is built again.
        {".hidden", "Illegal Item Name." + blanks(42)},
        {" .x ", "Illegal Item Name." + blanks(42)},
        {"Other", "Folder name already exists, please select a different name."},
        {" OTHER ", "Folder name already exists, please select a different name."},
        {"sub", "Folder name already exists, please select a different name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ListFixture list;
        // Another list, and a folder named as a list would be, give two names to clash with.
        ASSERT_TRUE(qvtest::writeFile(list.folder + "Other.flst", "\r\n"));
        // A folder, not a file: "sub" is refused as well, so a folder named as a list also counts
        // as a clash.
        ASSERT_TRUE(QDir().mkpath(list.folder + "sub.flst"));
        const QStringList files = listFiles(list.folder);
        frmDirProperties* f = openProperties(list, list.main.listsTree.Nodes().Item(list.listPath));
        ASSERT_TRUE(f);
        paste(f->txtFolderName(), c.name);
        ASSERT_TRUE(qvtest::clickButton(f, "OK"));
        ASSERT_EQ(list.box.requests().size(), 1);
        EXPECT_EQ(list.box.requests()[0].prompt, c.message);
        EXPECT_EQ(list.box.requests()[0].buttons, platform::ui::vbInformation);
        EXPECT_TRUE(g_frmDirProperties.IsLoaded() && f->isVisible());
        // The folder lists exactly the same entries as before the OK.
        EXPECT_EQ(listFiles(list.folder), files);
        EXPECT_EQ(list.main.listsTree.Nodes().Item(list.listPath)->Text(), "Songs");
        // Started again, the tree still lists the list under its name.
        ASSERT_TRUE(qvtest::clickButton(f, "Cancel"));
        // Rebuilding the tree from disk finds the list still under its old key and caption.
        ListsTree::setTree(list.main.listsTree, list.folder);
        ASSERT_TRUE(list.main.listsTree.Nodes().Exists(list.listPath));
        EXPECT_EQ(list.main.listsTree.Nodes().Item(list.listPath)->Text(), "Songs");
    }
}

// A rename trims the name, moves the file under the new name with its content unchanged, and gives
// the tree node the new path as its key, so later saves go to the new file.
TEST(ItemsListProperties, ARenameMovesTheFileAndTheKeyAndLaterSavesFollow) {
    ListFixture list({listRecord(wav("a.wav", 300), "1", "First")});
    const QByteArray content = list.file();
    controls::gui::cTreeViewNode* node = list.main.listsTree.Nodes().Item(list.listPath);
    frmDirProperties* f = openProperties(list, node);
    ASSERT_TRUE(f);
    // Surrounding blanks are trimmed: the file becomes "Live sets.flst".
    qvtest::typeInto(f->txtFolderName(), "  Live sets  ");
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_TRUE(list.box.requests().isEmpty());
    EXPECT_FALSE(g_frmDirProperties.IsLoaded());
    const QString renamed = list.folder + "Live sets.flst";
    EXPECT_EQ(listFiles(list.folder), QStringList{"Live sets.flst"});
    EXPECT_EQ(qvtest::readFile(renamed), content);
    EXPECT_EQ(node->Key(), renamed);
    EXPECT_EQ(node->Text(), "Live sets");
    // The title of the open list follows the rename.
    EXPECT_EQ(list.main.listTitle, "Live sets");
    // The open list is saved under its new name.
    list.main.lists.RunCommand("MarkUnmark All");
    // The later save lands in the renamed file, and no file under the old name reappears.
    EXPECT_TRUE(qvtest::readFile(renamed).contains("<Inc>0</Inc>"));
    EXPECT_EQ(listFiles(list.folder), QStringList{"Live sets.flst"});
}

// The dialog keeps the node it was opened for, not the tree's selection at the time OK is pressed.
TEST(ItemsListProperties, OkActsOnTheNodeItWasOpenedFor) {
    ListFixture list;
    ASSERT_TRUE(qvtest::writeFile(list.folder + "Other.flst", "\r\n"));
    // The tree is rebuilt so that it shows the second list.
    ListsTree::setTree(list.main.listsTree, list.folder);
    controls::gui::cTreeViewNode* songs = list.main.listsTree.Nodes().Item(list.listPath);
    controls::gui::cTreeViewNode* other = list.main.listsTree.Nodes().Item(list.folder + "Other.flst");
    frmDirProperties* f = openProperties(list, songs);
    ASSERT_TRUE(f);
    // Meanwhile another list is selected: OK still renames the first one, and the title, which
    // names the list on show, stays.
    other->setSelected(true);
    paste(f->txtFolderName(), "Renamed");
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_EQ(songs->Text(), "Renamed");
    EXPECT_EQ(other->Text(), "Other");
    EXPECT_EQ(other->Key(), list.folder + "Other.flst");
    // The title is expected empty after this rename, unlike the rename of the open list above.
    EXPECT_TRUE(list.main.listTitle.isEmpty());
    EXPECT_EQ(listFiles(list.folder), (QStringList{"Other.flst", "Renamed.flst"}));

    // The node it was opened for is gone: OK closes without a change.
    f = openProperties(list, songs);
    ASSERT_TRUE(f);
    paste(f->txtFolderName(), "Third");
    other->setSelected(true);
    songs->Remove();
    // With its node gone, OK closes the dialog and renames nothing, the other list included.
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_FALSE(g_frmDirProperties.IsLoaded());
    EXPECT_EQ(other->Text(), "Other");
    EXPECT_EQ(listFiles(list.folder), (QStringList{"Other.flst", "Renamed.flst"}));
}

// A drive node's key is not a path: the rename changes only the caption and the title and touches
// no file.
TEST(ItemsListProperties, ACDDriveGetsOnlyANewCaption) {
    ListFixture list;
    controls::gui::cTreeViewNode* cds =
        list.main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##MAINCDSAudio CDs", "Audio CDs");
    controls::gui::cTreeViewNode* drive = cds->Children().Add(nullptr, controls::gui::tvwChild, "##CDD:", "D:");
    // A file that the drive's key would name, were it taken for a path.
    QDir::setCurrent(qvtest::scratchDir());
    const QStringList before = listFiles(qvtest::scratchDir());
    frmDirProperties* f = openProperties(list, drive);
    ASSERT_TRUE(f);
    // The path box shows the key as it stands.
    EXPECT_EQ(qvtest::findControl<QPlainTextEdit>(f, "txtPath")->toPlainText(), "##CDD:");
    paste(f->txtFolderName(), "Concert disc");
    ASSERT_TRUE(qvtest::clickButton(f, "OK"));
    EXPECT_TRUE(list.box.requests().isEmpty());
    EXPECT_EQ(drive->Text(), "Concert disc");
    EXPECT_EQ(drive->Key(), "##CDD:");
    EXPECT_EQ(list.main.listTitle, "Concert disc");
    // No entry appeared in the scratch folder, and the lists folder still holds only the one list.
    EXPECT_EQ(listFiles(qvtest::scratchDir()), before);
    EXPECT_EQ(listFiles(list.folder), QStringList{"Songs.flst"});
}

// The folder name box drops typed "<", ">" and '"' and raises a balloon.
TEST(ItemsListProperties, TheNameBoxFiltersKeys) {
    ListFixture list;
    frmDirProperties* f = openProperties(list, list.main.listsTree.Nodes().Item(list.listPath));
    ASSERT_TRUE(f);
    QToolTip::hideText();
    f->txtFolderName()->clear();
    QTest::keyClicks(f->txtFolderName(), "a<b>\"c");
    EXPECT_EQ(f->txtFolderName()->text(), "abc");
    EXPECT_TRUE(QToolTip::isVisible());
}

// ---- Opening folders ---------------------------------------------------------------------------

TEST(OpenDestFolder, OpensAnExistingFolderOrAsksToCreateIt) {
    // Each case gives a path, whether it exists, the scripted answer (0 scripts none), whether the
    // folder exists afterwards, whether the shell is asked to open it, and whether a second
    // message about failure follows.
    struct Case {
        QString path;  // under the scratch folder
        bool exists;
        int32_t answer;
        bool created;
        bool opened;
        QString failure;
    } cases[] = {
        {"there", true, 0, true, true, ""},
        {"there/", true, 0, true, true, ""},
        {"new/deeper", false, platform::ui::vbYes, true, true, ""},
        {"refused", false, platform::ui::vbNo, false, false, ""},
        // Under a file: no folder can be made there; the shell is still asked.
        {"afile/sub", false, platform::ui::vbYes, false, true, "cannot"},
    };
    // One opener for all cases, so its list of opened paths grows case by case.
    qvtest::StubOpener opener;
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedMsgBox box;
        // A separate base per case, numbered by the case's index, so no case sees folders that
        // another case made.
        const QString base = scratch("open-") + QString::number(&c - cases) + "/";
        QDir().mkpath(base + "there");
        ASSERT_TRUE(qvtest::writeFile(base + "afile", "x"));
        QString full = base + c.path;
        // The folder is always reported and opened with one trailing slash, whether or not the
        // path had one.
        const QString withSlash = full.endsWith(u'/') ? full : full + "/";
        // Scripted only when the question will be asked, that is, for a folder that does not
        // exist.
        if (c.answer) box.answer(c.answer);
        OpenDestFolder(full);
        // created stands for whether the folder exists after the call, so the existing cases count
        // as true.
        EXPECT_EQ(QDir(withSlash).exists(), c.created);
        if (c.exists) {
            EXPECT_TRUE(box.requests().isEmpty());
        } else {
            // At least one request, since the failing case adds a second.
            ASSERT_GE(box.requests().size(), 1);
            EXPECT_EQ(box.requests()[0].prompt,
                      "The folder " + withSlash + " does not exist." + blanks(44) + "\r\n\r\nWould you like to create it?");
            EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbYesNo | platform::ui::vbInformation);
        }
        if (!c.failure.isEmpty()) {
            // mkpath cannot make a folder under a file, so a second message reports it; the folder
            // is still handed to the shell.
            ASSERT_EQ(box.requests().size(), 2);
            EXPECT_EQ(box.requests()[1].prompt, "The path: " + withSlash + " cannot be created.");
            EXPECT_EQ(box.requests()[1].buttons, platform::ui::vbOKOnly);
        }
        if (c.opened) {
            ++opened;
            // Waits for the running total and checks the newest entry, since the list holds every
            // case's opens.
            EXPECT_EQ(opener.waitFor(opened).value(opened - 1), withSlash);
        }
    }
    // Only the refused creation opened nothing.
    QTest::qWait(200);
    EXPECT_EQ(opener.opened().size(), 4);
}

// The command opens the folder of the selected list's file; the root, the CDs node and a drive
// node all open the lists folder instead.
TEST(OpenDestFolder, TheCommandAndTheLinkOpenTheListsFolderNeverANodeKey) {
    qvtest::StubOpener opener;
    ListFixture list;
    InstallPropertiesWindows(list.main, list.main, forwardingSettingsWindows());
    // A folder of lists beside the lists folder, shown in the tree.
    const QString elsewhere = scratch("elsewhere/");
    QDir().mkpath(elsewhere);
    // A list whose file lies outside the lists folder, so its folder differs from the lists
    // folder.
    controls::gui::cTreeViewNode* away =
        g_nodItemsLists->Children().Add(nullptr, controls::gui::tvwChild, elsewhere + "Away.flst", "Away");
    controls::gui::cTreeViewNode* cds =
        list.main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##MAINCDSAudio CDs", "Audio CDs");
    controls::gui::cTreeViewNode* drive = cds->Children().Add(nullptr, controls::gui::tvwChild, "##CDD:", "D:");
    const std::pair<controls::gui::cTreeViewNode*, QString> cases[] = {
        {away, elsewhere}, {g_nodItemsLists, list.folder}, {cds, list.folder}, {drive, list.folder}};
    int n = 0;
    for (const auto& [node, folder] : cases) {
        node->setSelected(true);
        // The command returns true for each node and asks no question, as the empty message list
        // confirms.
        EXPECT_TRUE(commands::Find("Open Destination Folder")());
        ++n;
        EXPECT_EQ(opener.waitFor(n).value(n - 1), folder);
    }
    EXPECT_TRUE(list.box.requests().isEmpty());

    // The dialog's link: the folder of the list it shows, asked to be made again when it went.
    frmDirProperties* f = openProperties(list, away);
    ASSERT_TRUE(f);
    // The folder is removed after the dialog opens, and the box is told to say yes.
    QDir(elsewhere).removeRecursively();
    list.box.answer(platform::ui::vbYes);
    QTest::mouseClick(qvtest::findControl<QLabel>(f, "lblOpenDestinationDestinationFolder"), Qt::LeftButton);
    ASSERT_EQ(list.box.requests().size(), 1);
    // The link asks to make the missing folder, and on yes makes it and opens it.
    EXPECT_TRUE(list.box.requests()[0].prompt.startsWith("The folder " + elsewhere + " does not exist."));
    EXPECT_TRUE(QDir(elsewhere).exists());
    ++n;
    EXPECT_EQ(opener.waitFor(n).value(n - 1), elsewhere);
    // The path box still shows the list file's path.
    EXPECT_EQ(qvtest::findControl<QPlainTextEdit>(f, "txtPath")->toPlainText(), elsewhere + "Away.flst");
}
