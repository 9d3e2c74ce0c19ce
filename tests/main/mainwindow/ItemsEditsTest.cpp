// The items grid of the loaded main window, driven through its widgets: rows chosen with the
// mouse and removed by "Remove Item", the mark toggled by a click near the left edge, the
// right-click menu, the double-click on a data track, and the list emptied at exit.
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

namespace {

// The list "Letters" of the files a.wav, b.wav, ... (type "Data" for the letters in `data`).
QString writeLetters(const QString& letters, const QString& data = {}) {
    QString records;
    for (const QChar c : letters) {
        ItemsListFile::ListRecord r;
        r.inc = QStringLiteral("0");
        r.type = data.contains(c) ? QStringLiteral("Data") : QStringLiteral("Audio");
        r.file = waveFile(QString(c) + ".wav");
        r.itemName = QString(c) + ".wav";
        r.rangeAll = QStringLiteral("1");
        records += ItemsListFile::BuildRecord(r);
    }
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    const QString path = folder + "Letters.flst";
    EXPECT_TRUE(qvtest::writeFile(path, records.toUtf8() + "\r\n"));
    return path;
}

QString lettersInFile(const QString& path) {
    QString s;
    const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
    for (qsizetype i = 1; i < pieces.size(); ++i) s += ItemsListFile::ParseRecord(pieces[i]).itemName.left(1);
    return s;
}

// A double-click as the user makes it: the first click, then the second.
void doubleClick(QWidget* w, const QPoint& p) {
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
}

class ItemsEdits : public MainWindowTest {
protected:
    QString letters() {
        QString s;
        for (int32_t r = 1; r <= grid().Rows(); ++r)
            s += grid().Cell(r, grid().ColumnIndex(ItemsGrid::kItemName)).Text().left(1);
        return s;
    }
    controls::gui::cGrid* view() { return g_frmMain->cGrid1; }
    // A point of row `row` in the grid's viewport, `x` pixels from the grid's own left edge.
    QPoint at(int32_t row, int x) {
        const QRect r = view()->visualRect(view()->model()->index(row - 1, 0));
        return QPoint(x - view()->viewport()->x(), r.center().y());
    }
    void click(int32_t row, int x, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(view()->viewport(), button, mods, at(row, x));
        QApplication::processEvents();
    }
    int32_t mark(int32_t row) { return grid().Cell(row, 1).IconIndex(); }
};

}  // namespace

TEST_F(ItemsEdits, RowsChosenWithTheMouseAreRemoved) {
    const QString path = writeLetters("ABCDE");
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    ASSERT_EQ(letters(), "ABCDE");
    // Clicks in the name column, away from the mark.
    click(2, 100);
    click(3, 100, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(grid().RowSelected(2));
    EXPECT_TRUE(grid().RowSelected(3));
    m->RunKey("Remove Item");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid().Rows() == 3; }, 5000));
    EXPECT_EQ(letters(), "ADE");
    EXPECT_EQ(lettersInFile(path), "ADE");
    EXPECT_EQ(grid().SelectedRow(), 2);
    EXPECT_EQ(m->PanelText("Items List Properties").left(8), "3 Items,");
    EXPECT_TRUE(f->picEmptyMsg->isHidden());

    // The last rows go too: the empty-list panel shows, and the file has no records left.
    click(1, 100);
    click(3, 100, Qt::LeftButton, Qt::ShiftModifier);
    m->RunKey("Remove Item");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid().Rows() == 0; }, 5000));
    EXPECT_FALSE(f->picEmptyMsg->isHidden());
    EXPECT_EQ(lettersInFile(path), "");
}

TEST_F(ItemsEdits, ClicksMarkRowsAndTheRightClickOffersTheListMenu) {
    const QString path = writeLetters("ABC");
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    // 20 pixels are 300 twips: the mark toggles and is saved; 21 pixels are past the edge.
    click(2, 20);
    EXPECT_EQ(mark(2), 1);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>1</Inc>"), 1);
    click(2, 21);
    EXPECT_EQ(mark(2), 1);
    click(2, 20);
    EXPECT_EQ(mark(2), 0);

    // The right click pops the items-list menu up at the point; its choice runs the command.
    QStringList seen;
    QPoint popupAt;
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        popupAt = popup->pos();
        for (QAction* a : popup->actions())
            if (!a->isSeparator()) seen << a->text();
        for (QAction* a : popup->actions())
            if (a->data().toInt() == index("MarkUnmark All")) popup->setActiveAction(a);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QPoint point = at(3, 150);
    click(3, 150, Qt::RightButton);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "Mark/Unmark All");
    EXPECT_TRUE(seen.contains("Remove All"));
    EXPECT_LE((popupAt - view()->viewport()->mapToGlobal(point)).manhattanLength(), 3);
    EXPECT_EQ(ItemsGrid::CountMarkedItems(grid()), 3);
    EXPECT_EQ(qvtest::readFile(path).count("<Inc>1</Inc>"), 3);
}

// Names holding the list file's own texts: a dropped file whose name made legal is "<ITEM>.wav",
// and a name put in the grid that looks like a path's element. Saved by a click on a mark, they
// are the same names when the program starts again, and are saved to the same bytes.
TEST_F(ItemsEdits, NamesHoldingTheListFilesTextsComeBackAfterARestart) {
    const QString folder = ListsTree::ListsFolder();
    QDir().mkpath(folder);
    const QString path = folder + "Names.flst";
    ASSERT_TRUE(qvtest::writeFile(path, ""));
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    emit f->cGrid1->OLEDragDrop({waveFile("<<ITEM>>.wav"), waveFile("hosts.wav")});
    waitLoaded();
    ASSERT_EQ(grid().Rows(), 2);
    const QStringList typed{"<ITEM>.wav", "<COL_FILE>/etc/hosts</COL_FILE>"};
    auto names = [&] {
        QStringList s;
        for (int32_t r = 1; r <= grid().Rows(); ++r) s << grid().Cell(r, grid().ColumnIndex(ItemsGrid::kItemName)).Text();
        return s;
    };
    EXPECT_EQ(names().first(), typed[0]);
    grid().Cell(2, grid().ColumnIndex(ItemsGrid::kItemName)).setText(typed[1]);
    click(2, 20);
    ASSERT_EQ(mark(2), 0);
    const QByteArray saved = qvtest::readFile(path);
    EXPECT_EQ(ItemsListFile::SplitRecords(QString::fromUtf8(saved)).size(), 3);

    g_frmMain.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    EXPECT_EQ(names(), typed);
    click(2, 20);
    click(2, 20);
    EXPECT_EQ(qvtest::readFile(path), saved);
}

TEST_F(ItemsEdits, ARightClickOnAnEmptyGridOpensNoMenu) {
    writeLetters("");
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    ASSERT_EQ(grid().Rows(), 0);
    bool popped = false;
    QTimer::singleShot(50, [&] {
        if (auto* popup = QApplication::activePopupWidget()) {
            popped = true;
            popup->close();
        }
    });
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, QPoint(40, 20));
    QTest::qWait(100);
    EXPECT_FALSE(popped);
}

TEST_F(ItemsEdits, ADoubleClickOnADataTrackIsRefused) {
    writeLetters("AB", "B");
    platform::ui::ScriptedMsgBox box;
    int shown = 0;
    commands::RegisterTool(commands::kItemProperties, {[&](const commands::ToolJob&) {
                               ++shown;
                               return commands::ToolOutcome::done();
                           }});
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    doubleClick(view()->viewport(), at(2, 100));
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Cannot edit a data track." + QString(36, u' '));
    EXPECT_EQ(shown, 0);
    doubleClick(view()->viewport(), at(1, 100));
    EXPECT_EQ(shown, 1);
    // The information grid's double-click opens the selected row's.
    const QModelIndex first = g_frmMain->cGridInfo->model()->index(0, 1);
    doubleClick(g_frmMain->cGridInfo->viewport(), g_frmMain->cGridInfo->visualRect(first).center());
    EXPECT_EQ(shown, 2);
}

TEST_F(ItemsEdits, TheListIsEmptiedAtExitWhenSoSet) {
    const QString path = writeLetters("AB");
    load();
    ProgramOptions.g_bClearOnExit = true;
    g_frmMain.Unload();
    EXPECT_EQ(qvtest::readFile(path), "\r\n");
}

// Lists on a disk that fills up and then takes no writes at all, root's neither: a mark that
// cannot be saved says why; a lists folder where no list can be made says why, when the main
// window turns to it and at the next start, and no row of the list before stays on show.
TEST_F(ItemsEdits, ListsThatCannotBeWrittenSayWhy) {
    const QString disk = qvtest::scratchDir() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    qvtest::TmpfsMount mount(disk, "256k");
    if (!mount.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ProgramOptions.g_sItemsListMainDir = disk + "/lists/";
    const QString path = writeLetters("ABC");
    const QString empty = disk + "/empty/";
    ASSERT_TRUE(QDir().mkpath(empty));
    platform::ui::ScriptedMsgBox boxes;
    frmMain* f = load();
    ASSERT_TRUE(qvtest::showExposed(f));
    ASSERT_EQ(letters(), "ABC");
    const QByteArray saved = qvtest::readFile(path);

    ASSERT_TRUE(qvtest::fillDisk(disk, "hog"));
    click(2, 20);
    EXPECT_EQ(mark(2), 1);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].prompt, "The Items List cannot be saved to " + path +
                                              ": No space left on device. The file keeps what it held before.");
    EXPECT_EQ(qvtest::readFile(path), saved);

    ASSERT_TRUE(mount.makeReadOnly());
    ASSERT_FALSE(qvtest::writeFile(disk + "/probe", "x"));
    click(3, 20);
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.requests()[1].prompt, "The Items List cannot be saved to " + path +
                                              ": Read-only file system. The file keeps what it held before.");
    EXPECT_EQ(qvtest::readFile(path), saved);

    const QString cannotCreate = "An Items List cannot be created in " + empty + ": Read-only file system.";
    ProgramOptions.g_sItemsListMainDir = empty;
    mainWindowServices().ListsFolderChanged();
    waitLoaded();
    ASSERT_EQ(boxes.requests().size(), 3);
    EXPECT_EQ(boxes.requests()[2].prompt, cannotCreate);
    EXPECT_EQ(grid().Rows(), 0);

    g_frmMain.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    load();
    ASSERT_EQ(boxes.requests().size(), 4);
    EXPECT_EQ(boxes.requests()[3].prompt, cannotCreate);
    EXPECT_EQ(grid().Rows(), 0);
    EXPECT_TRUE(QDir(empty).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
