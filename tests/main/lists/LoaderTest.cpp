// Reading a list file into the items grid, on generated lists and audio files.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/lists/ItemsListFile.h"
#include "main/lists/ItemsListLoader.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/FailingCloseMount.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

using namespace liststest;
using controls::gui::GridModel;

namespace {

// Joins the records with nothing between them and ends the file with one CR LF, so each record's
// own "<ITEM>" start is its only separator; EXPECT rather than ASSERT is used because the helper
// returns a value.
QString writeList(const QString& name, const QStringList& records) {
    const QString path = scratch(name);
    EXPECT_TRUE(qvtest::writeFile(path, records.join(QString()).toUtf8() + "\r\n"));
    return path;
}

// The records of a list's side file, each without its "<ITEM>" and its line end.
QStringList sideRecords(const QString& list) {
    const QByteArray bytes = qvtest::readFile(ItemsListFile::SideFilePath(list));
    QStringList records;
    for (const ItemsListFile::Span& span : ItemsListFile::RecordSpans(bytes)) {
        // Chopping in a loop removes a CR LF pair as well as a lone CR or LF, so the comparison
        // does not depend on which line end the side file writes.
        QString text = ItemsListFile::PieceText(bytes, span);
        while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
        records << text;
    }
    return records;
}

}  // namespace

// Both a zero-byte file and a file holding only CR LF must load as a list with no rows.
TEST(ListLoader, EmptyListsShowTheEmptyListPanel) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n")}) {
        // Labels any failure with 0 or 2, the byte count of the case.
        SCOPED_TRACE(bytes.size());
        MainWindow main;
        const QString path = scratch("empty.flst");
        ASSERT_TRUE(qvtest::writeFile(path, bytes));
        ASSERT_TRUE(main.openList(path));
        EXPECT_EQ(main.grid.Rows(), 0);
        EXPECT_TRUE(main.lists.EmptyListPanelVisible);
        EXPECT_EQ(main.lists.AddOrDragCaption, "Add or Drag and Drop audio items to here.");
        // The properties panel still shows zero counts, size and time rather than staying blank.
        EXPECT_EQ(main.panelTexts.value("Items List Properties"), "0 Items, 0 KB, 00:00:00");
        EXPECT_FALSE(main.gaugeVisible);
        EXPECT_FALSE(main.lists.Busy);
        EXPECT_EQ(main.info.Rows(), 0);
        EXPECT_EQ(main.lists.ListTitle, "list");
        // Saving it writes an empty list.
        main.lists.SaveGridToFile();
        // In the zero-byte case this means the file grows to the two-byte CR LF form.
        EXPECT_EQ(qvtest::readFile(path), "\r\n");
    }
}

// Loads three records (two WAVs and an MP3) and checks every visible and hidden column, then
// checks that saving writes the same bytes back.
TEST(ListLoader, RowsFollowTheFileAndSaveToTheSameBytes) {
    MainWindow main;
    const QString a = wav("a.wav", 2500);
    const QString b = wav("b.wav", 3500, 2);
    const QString c = mp3("c.mp3", 1.0);
    // The seven tags go in the order album, artist, comment, genre, year, title, track (the same
    // order the tag test below expects); the comment holds a CR LF to test line breaks inside a
    // value.
    const std::array<QString, 7> tags{"Album", "Artist", "Line one\r\nline two", "Genre", "2024", "Title", "7"};
    // Record b is unmarked with range start 30 and length 90, so its Range cell below reads from
    // 00:00:30 to 30 + 90 = 120 s, shown as 00:02:00; the name "First <one>" checks that angle
    // brackets survive the load.
    const QString path = writeList("round.flst", {listRecord(a, "1", "First <one>"), listRecord(b, "0", "Second", "0", "30", "90"),
                                                  listRecord(c, "1", QStringLiteral("Drëi ☕"), "1", "", "", tags)});
    const QByteArray bytes = qvtest::readFile(path);
    ASSERT_TRUE(main.openList(path));
    GridModel& g = main.grid;
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(column(g, "Item Name"), (QStringList{"First <one>", "Second", QStringLiteral("Drëi ☕")}));
    EXPECT_EQ(column(g, "Time"), (QStringList{"00:00:02", "00:00:04", "00:00:01"}));
    EXPECT_EQ(column(g, "Range"), (QStringList{"All", "00:00:30 - 00:02:00", "All"}));
    // The hidden range columns keep the raw record values; rows covering the whole file leave
    // start and length empty.
    EXPECT_EQ(column(g, "COL_RANGE_ALL"), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(column(g, "COL_RANGE_START_TIME"), (QStringList{"", "30", ""}));
    EXPECT_EQ(column(g, "COL_RANGE_LENGTH_TIME"), (QStringList{"", "90", ""}));
    // COL_BYTES_SIZE holds each file's exact byte count as found on disk, not the formatted Size
    // text.
    EXPECT_EQ(column(g, "COL_BYTES_SIZE"),
              (QStringList{QString::number(QFileInfo(a).size()), QString::number(QFileInfo(b).size()),
                           QString::number(QFileInfo(c).size())}));
    EXPECT_EQ(cell(g, 1, "Size"), "19.6 KB");
    // The Inc icon follows the record's mark: 1 for "1", 0 for "0".
    EXPECT_EQ(icon(g, 1, "Inc"), 1);
    EXPECT_EQ(icon(g, 2, "Inc"), 0);
    EXPECT_EQ(icon(g, 3, "Type"), 3);
    EXPECT_EQ(cell(g, 3, "COL_TAG_COMMENT"), "Line one\r\nline two");
    // Created holds a QDateTime value, not text, so it can be compared and sorted as a date.
    EXPECT_EQ(g.cellData(1, g.ColumnIndex("Created")).value.typeId(), QMetaType::QDateTime);
    // The end of the load.
    EXPECT_FALSE(main.lists.EmptyListPanelVisible);
    // Once rows exist, the caption changes to a different text from the empty-list one.
    EXPECT_EQ(main.lists.AddOrDragCaption, "Insert an Audio CD to the CD drive.");
    EXPECT_EQ(g.SelectedRow(), 1);
    EXPECT_TRUE(g.Redraw());
    EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");
    EXPECT_EQ(main.panelTexts.value("Items List Properties"),
              "3 Items, " + ItemsGrid::GetTotalSize(g, false) + ", 00:01:33");
    EXPECT_EQ(main.info.Rows(), 9);
    // The gauge was shown during the load with one step per record, and it is hidden again when
    // the load ends.
    EXPECT_TRUE(main.calls.contains("ShowGauge:on"));
    EXPECT_TRUE(main.calls.contains("SetGaugeMax:3"));
    EXPECT_FALSE(main.gaugeVisible);

    // The escaped "<one>" name and the non-ASCII name must be written back byte for byte.
    main.lists.SaveGridToFile();
    // The tag's line break came back as CR LF, so it is written so; the rest is the same.
    EXPECT_EQ(qvtest::readFile(path), bytes);

    // With the options on, the last row is selected and the tags come from the files.
    ProgramOptions.g_bSelectTheLastItem = true;
    // With copying on, tags are read from the audio files; c.mp3 was made without tags, so the
    // album and comment stored in the record are replaced by empty values.
    ProgramOptions.g_bCopyID3FromSource = true;
    // Unlike openList, the reopen returns before the load ends, so the test waits until IsLoading
    // turns false.
    main.lists.ReopenCurrentList();
    ASSERT_TRUE(waitFor([&] { return !main.lists.IsLoading(); }));
    EXPECT_EQ(g.SelectedRow(), 3);
    EXPECT_EQ(cell(g, 3, "COL_TAG_ALBUM"), "");
    EXPECT_EQ(cell(g, 3, "COL_TAG_COMMENT"), "");
}

// Records are kept only when their file exists and opens as audio; the rest go to the side file.
TEST(ListLoader, MissingFilesAreDroppedAndKeptBesideTheList) {
    MainWindow main;
    const QString a = wav("a.wav", 1000), c = wav("c.wav", 1000);
    const QString gone = scratch("gone.wav");
    const QString notAudio = scratch("notes.wav");
    ASSERT_TRUE(qvtest::writeFile(notAudio, "these are notes, not a wave"));
    // The five records are an existing file, a missing file, a non-audio file, an empty path and
    // another existing file.
    const QString path = writeList("dropped.flst", {listRecord(a), listRecord(gone), listRecord(notAudio), listRecord(""), listRecord(c)});
    ASSERT_TRUE(main.openList(path));
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{a, c}));
    main.lists.SaveGridToFile();
    // The save writes only the two loaded rows, so the dropped records survive only in the side
    // file.
    EXPECT_EQ(qvtest::readFile(path), (listRecord(a) + listRecord(c)).toUtf8() + "\r\n");
    // The items whose file is gone or cannot be opened are kept beside the list; the record
    // without a path holds no item.
    EXPECT_EQ(qvtest::readFile(ItemsListFile::SideFilePath(path)),
              (listRecord(gone) + "\r\n" + listRecord(notAudio) + "\r\n").toUtf8());
}

// Records whose fields cannot be read are skipped. A non-numeric mark, a non-numeric range start,
// and a mark written as a lowercase "<inc>" (element names are matched with case) each make a
// record unreadable.
TEST(ListLoader, UnreadableRecordsAreSkippedAndKeptBesideTheList) {
    MainWindow main;
    const QString a = wav("a.wav", 1000), b = wav("b.wav", 1000), c = wav("c.wav", 1000), d = wav("d.wav", 1000);
    const QString badInc = listRecord(b, "x");
    const QString badStart = listRecord(c, "1", "c", "0", "soon", "5");
    const QString noInc = QString(listRecord(d)).replace("<Inc>1</Inc>", "<inc>1</inc>");
    // d appears twice: the copy with the lowercase mark is skipped, while the one marked "0"
    // loads, so the same path can be both kept in the side file and shown as a row.
    const QString path = writeList("bad.flst", {listRecord(a), badInc, badStart, noInc, listRecord(d, "0")});
    ASSERT_TRUE(main.openList(path));
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{a, d}));
    EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");
    // Skipped records do not move the selection off the first loaded row.
    EXPECT_EQ(main.grid.SelectedRow(), 1);
    const QString side = ItemsListFile::SideFilePath(path);
    // The side file holds the unreadable records in list order, each followed by CR LF.
    EXPECT_EQ(qvtest::readFile(side), (badInc + "\r\n" + badStart + "\r\n" + noInc + "\r\n").toUtf8());

    // The next save keeps the readable rows; the others stay in the side file, which a second
    // load adds to, without the records it holds already.
    main.lists.SaveGridToFile();
    EXPECT_EQ(qvtest::readFile(path), (listRecord(a) + listRecord(d, "0")).toUtf8() + "\r\n");
    const QString otherBadInc = listRecord(b, "y");
    // The rewritten list repeats badInc and badStart, which the side file already holds, and adds
    // otherBadInc, a new unreadable record.
    ASSERT_TRUE(qvtest::writeFile(path, (badInc + listRecord(a) + otherBadInc + badStart).toUtf8()));
    ASSERT_TRUE(main.openList(path));
    // Only otherBadInc is appended; the records already in the side file are not written twice,
    // and their order is kept.
    EXPECT_EQ(qvtest::readFile(side),
              (badInc + "\r\n" + badStart + "\r\n" + noInc + "\r\n" + otherBadInc + "\r\n").toUtf8());
}

TEST(ListLoader, TagsFromTheFileOrTheRecord) {
    const QString tagged = mp3("tagged.mp3", 0.5,
                               {"title=Song", "artist=Singer", "album=Record", "date=2021", "genre=Pop",
                                "comment=Nice", "track=4"});
    const QString untagged = wav("untagged.wav", 500);
    const std::array<QString, 7> stored{"A", "B", "C", "D", "E", "F", "G"};
    // The test uses index 1 for the tagged record and index 2 for the untagged one.
    const QStringList pieces = ItemsListFile::SplitRecords(
        listRecord(tagged, "1", "t", "1", "", "", stored) + listRecord(untagged, "1", "u", "1", "", "", {"", "", "", "", "", "", ""}));
    // copy is the copy-from-file flag; first and second are the tags expected for the tagged and
    // the untagged record.
    struct Case {
        bool copy;
        std::array<QString, 7> first, second;
    } cases[] = {
        {true, {"Record", "Singer", "Nice", "Pop", "2021", "Song", "4"}, {}},
        {false, stored, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        LoadedItemRow row;
        // Starts true so the test proves that LoadRecord clears it for a readable record.
        bool unreadable = true;
        ASSERT_TRUE(ItemsListLoader::LoadRecord(pieces[1], c.copy, row, unreadable));
        EXPECT_FALSE(unreadable);
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(row.tags[i], c.first[i]) << i;
        // The same row is reused, so the untagged record must overwrite all seven tags from the
        // first call; with copying on, the untagged WAV gives empty tags, and with copying off,
        // its stored tags are empty too.
        ASSERT_TRUE(ItemsListLoader::LoadRecord(pieces[2], c.copy, row, unreadable));
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(row.tags[i], c.second[i]) << i;
    }
}

// The type word stored in a record picks the Type icon, and a mark with blanks around it still
// counts.
TEST(ListLoader, TypeWordsAndMarksComeBackAsIcons) {
    MainWindow main;
    const QString a = wav("a.wav", 500);
    const QString path = writeList("types.flst", {listRecord(a, "1", "", "1", "", "", {}, "Data"), listRecord(a, "0", "", "1", "", "", {}, "Other"),
                                                  listRecord(a, " 1 ", "", "", "", "", {}, "Audio")});
    ASSERT_TRUE(main.openList(path));
    ASSERT_EQ(main.grid.Rows(), 3);
    // The words map to icons as follows: Data gives 4, Other gives 0, and Audio gives 3.
    EXPECT_EQ(icon(main.grid, 1, "Type"), 4);
    EXPECT_EQ(icon(main.grid, 2, "Type"), 0);
    EXPECT_EQ(icon(main.grid, 3, "Type"), 3);
    // The mark " 1 " is read as marked despite its blanks.
    EXPECT_EQ(icon(main.grid, 3, "Inc"), 1);
    // An empty "COL_RANGE_ALL" means the whole file.
    EXPECT_EQ(cell(main.grid, 3, "Range"), "All");
    main.lists.SaveGridToFile();
    // The saved records match listRecord's default form, differing only in the second row's mark,
    // so the type words, the padded mark and the empty range flag are not written back as they
    // stood.
    EXPECT_EQ(qvtest::readFile(path), (listRecord(a) + listRecord(a, "0") + listRecord(a)).toUtf8() + "\r\n");
}

// With four loader threads, rows must still arrive in the order of the file's records.
TEST(ListLoader, ThreeHundredRecordsLoadInFileOrder) {
    MainWindow main;
    main.lists.LoadOptions.threads = 4;
    QStringList records, expected;
    for (int i = 0; i < 300; ++i) {
        // Zero-padded names such as f007.wav give every record its own file.
        const QString path = scratch(QStringLiteral("f%1.wav").arg(i, 3, 10, QLatin1Char('0')));
        // The indexes 3, 10, ... 297 are skipped, which is 43 records, so 257 of the 300 rows are
        // expected.
        if (i % 7 == 3) {
            records << listRecord(path);  // never written: dropped
            continue;
        }
        // Each file gets a different length, 100 + i, so no two files are alike.
        wav(path, 100 + i);
        records << listRecord(path, QString::number(i % 2), QStringLiteral("item %1").arg(i));
        expected << QStringLiteral("item %1").arg(i);
    }
    const QString list = writeList("many.flst", records);
    int rowEvents = 0;
    main.lists.ViewChanged = [&] { ++rowEvents; };
    ASSERT_TRUE(main.openList(list));
    EXPECT_EQ(column(main.grid, "Item Name"), expected);
    // The gauge maximum counts all 300 records, but its value reaches only the 257 loaded rows.
    EXPECT_EQ(main.gaugeMax, 300);
    EXPECT_EQ(main.gaugeValue, int32_t(expected.size()));
    // Dropping the five-character "item " prefix leaves the index; for example, "item 17" gives
    // 17, so its mark must be 17 % 2 = 1.
    for (int32_t r = 1; r <= main.grid.Rows(); ++r)
        ASSERT_EQ(icon(main.grid, r, "Inc"), cell(main.grid, r, "Item Name").mid(5).toInt() % 2) << r;
}

TEST(ListLoader, WhileLoadingNothingChangesOrSavesTheListAndStopEndsItCleanly) {
    MainWindow main;
    // A single thread keeps the load slow enough to stop it part way.
    main.lists.LoadOptions.threads = 1;
    // So long a list that a busy machine, holding the window's thread back, still stops it part way.
    constexpr int kRows = 4000;
    const QString record = listRecord(wav(QStringLiteral("s.wav"), 100));
    const QString list = writeList("slow.flst", QStringList(kRows, record));
    const QByteArray bytes = qvtest::readFile(list);
    // An empty record list writes a file holding only CR LF.
    const QString other = writeList("other.flst", {});
    // Tree nodes are keyed by the list's path, which is how Item(other) finds the node again
    // below.
    main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, other, "other");
    controls::gui::cTreeViewNode* node = main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, list, "slow");

    // The click starts the load and returns before the load finishes.
    main.lists.NodeClick(node);
    ASSERT_TRUE(main.lists.IsLoading());
    EXPECT_TRUE(main.gaugeVisible);
    EXPECT_TRUE(main.lists.Busy);
    // Clicks on other nodes, saving and adding are ignored meanwhile.
    main.lists.NodeClick(main.listsTree.Nodes().Item(other));
    // The ignored click leaves the selection on the loading list.
    EXPECT_EQ(main.listsTree.SelectedItem(), node);
    main.lists.SaveGridToFile();
    main.lists.cGrid1_OLEDragDrop({wav("extra.wav", 100)});
    // Waits for the first rows, so the stop below cuts a load that has started.
    ASSERT_TRUE(waitFor([&] { return main.grid.Rows() > 0; }));
    main.lists.Stop();
    EXPECT_FALSE(main.lists.IsLoading());
    const int32_t rows = main.grid.Rows();
    EXPECT_LT(rows, kRows);
    EXPECT_FALSE(main.gaugeVisible);
    // Nothing arrives after the stop, and the part that was read is never saved over the list.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(main.grid.Rows(), rows);
    // A save after a stopped load must not replace the list with the part that was read.
    main.lists.SaveGridToFile();
    EXPECT_EQ(qvtest::readFile(list), bytes);

    // Opening the list again reads all of it.
    ASSERT_TRUE(main.open(node));
    EXPECT_EQ(main.grid.Rows(), kRows);
}

TEST(ListLoader, AFailedSaveIsReportedAndKeepsTheOldFile) {
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    const QString a = wav("a.wav", 500);
    const QString path = writeList("keep.flst", {listRecord(a)});
    ASSERT_TRUE(main.openList(path));
    main.lists.SetAllItemsMarked(false);
    EXPECT_EQ(qvtest::readFile(path), listRecord(a, "0").toUtf8() + "\r\n");
    {
        // Caps file size at 8 bytes within this scope, so the save inside fails with EFBIG; the
        // limit ends at the closing brace.
        qvtest::FileSizeLimit limit(8);
        main.lists.SetAllItemsMarked(true);
    }
    // The failure is reported once through the scripted message box, which records the request
    // instead of showing it.
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "The Items List cannot be saved to " + path + ": " +
                                            QString::fromLocal8Bit(std::strerror(EFBIG)) +
                                            ". The file keeps what it held before.");
    EXPECT_EQ(qvtest::readFile(path), listRecord(a, "0").toUtf8() + "\r\n");
}

// On a mount that refuses the list file only when it is closed, the save says why and the list
// file keeps its bytes.
TEST(ListLoader, AListRefusedAtCloseIsReportedAndKeepsTheOldFile) {
    const QString folder = scratch("mount");
    ASSERT_TRUE(QDir().mkpath(folder));
    qvtest::FailingCloseMount disk(folder);
    // Skips the test where the platform cannot provide such a mount.
    if (!disk.unavailable().isEmpty()) GTEST_SKIP() << disk.unavailable().toStdString();
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    const QString path = disk.path() + "/keep.flst";
    const QByteArray bytes = listRecord(wav("a.wav", 500)).toUtf8() + "\r\n";
    ASSERT_TRUE(qvtest::writeFile(path, bytes));
    ASSERT_TRUE(main.openList(path));
    // The failure is turned on only after the load, so reading the list still works.
    ASSERT_TRUE(disk.failAtClose(true));
    main.lists.SetAllItemsMarked(false);
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "The Items List cannot be saved to " + path + ": " +
                                            QString::fromLocal8Bit(std::strerror(EIO)) +
                                            ". The file keeps what it held before.");
    EXPECT_EQ(qvtest::readFile(path), bytes);
    // Counting hidden files too, the folder holds only the list, so the failed save leaves no
    // extra file behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.flst"});
}

// For each case, every record ends up either as a row or once in the side file, and that holds
// across a save and two more loads.
TEST(ListLoader, EveryItemStaysInTheListOrBesideItOnce) {
    // An item of the list: its record, and the path its row shows, or none when the record is to
    // be kept beside the list.
    struct Item {
        QString record;
        QString file;
    };
    struct Case {
        const char* what;
        QString folder;
        QString name;
        QVector<Item> items;
        QByteArray end = "\r\n";
    };
    // listed expects the record's path as a row; kept expects the record in the side file.
    auto listed = [](const QString& path) { return Item{listRecord(path), path}; };
    auto kept = [](const QString& record) { return Item{record, {}}; };
    // Folder paths end in '/' so a case can append file names directly.
    auto folder = [](const QString& name) {
        const QString path = scratch(name) + u'/';
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };
    std::vector<Case> cases;

    {
        const QString f = folder("breaks");
        cases.push_back({"file names with CR and LF", f, "breaks",
                         {listed(wav(f + "line\nbreak.wav", 300)), listed(wav(f + "carriage\rreturn.wav", 300)),
                          listed(wav(f + "both\r\nends.wav", 300)), listed(wav(f + "ends in a break\n", 300)),
                          listed(wav(f + "\n\rleading.wav", 300))}});
    }
    {
        // Written as every writer of the format wrote such paths: a blank after the "<".
        const QString f = folder("elements");
        // These folders must exist because the file names below contain '/', so
        // "x</COL_FILE>y.wav" is the file "COL_FILE>y.wav" in the folder "x<".
        for (const char* sub : {"x<", "a<", "<  "}) ASSERT_TRUE(QDir().mkpath(f + sub));
        cases.push_back({"paths holding element texts", f, "elements",
                         {listed(wav(f + "<ITEM>.wav", 300)), listed(wav(f + "x</COL_FILE>y.wav", 300)),
                          listed(wav(f + "a</ITEM><ITEM>b<Inc>.wav", 300)), listed(wav(f + "< ITEM>.wav", 300)),
                          listed(wav(f + "<  /COL_FILE>\n.wav", 300))}});
    }
    {
        const QString f = folder("damaged");
        const QString a = wav(f + "a.wav", 300);
        const QString whole = listRecord(a);
        // noClose drops the closing path tag.
        const QString noClose = QString(whole).remove("</COL_FILE>");
        QString noPath = whole;
        // noPath removes everything from "<COL_FILE>" up to "<COL_RANGE_ALL>", so the whole path
        // element is gone.
        noPath.remove(whole.indexOf("<COL_FILE>"), whole.indexOf("<COL_RANGE_ALL>") - whole.indexOf("<COL_FILE>"));
        // The result is "</COL_FILE>path<COL_FILE>": every opening tag first becomes a closing
        // one, then the tag just before "<COL_RANGE_ALL>" is turned back into an opening one.
        const QString closeFirst = QString(whole).replace("<COL_FILE>", "</COL_FILE>").replace(
            "</COL_FILE><COL_RANGE_ALL>", "<COL_FILE><COL_RANGE_ALL>");
        // The cut lands inside the path: 10 is the length of "<COL_FILE>", plus half the folder's
        // length.
        const QString cut = whole.left(whole.indexOf("<COL_FILE>") + 10 + f.size() / 2);
        cases.push_back({"damaged paths, the file ending inside one", f, "damaged",
                         {listed(a), kept(noClose), kept(noPath), kept(closeFirst), listed(a), kept(cut)}, ""});
        cases.push_back({"damaged paths, the last line ending inside one", f, "damaged2",
                         {kept(noClose), listed(a), kept(cut)}});
    }
    {
        // Each é takes two UTF-8 bytes, so 125 of them make 250 bytes for both the folder and the
        // list name.
        const QString f = folder(QString(125, QChar(0xe9)));
        const QString name = QString(125, QChar(0xe9));  // 250 bytes
        const QString a = wav(f + "a.wav", 300);
        cases.push_back({"a 250-byte list name", f, name,
                         {listed(a), kept(listRecord(f + "gone.wav")), kept(QString(listRecord(a)).remove("</COL_FILE>"))}});
    }
    {
        const QString f = folder("missing");
        const QString a = wav(f + "a.wav", 300);
        // The file is made inside "drive", then that folder is renamed, so the recorded path no
        // longer exists.
        const QString moved = wav(folder("missing/drive") + "on the drive.wav", 300);
        ASSERT_TRUE(QDir().rename(f + "drive", f + "unplugged"));
        const QString notAudio = f + "notes.wav";
        ASSERT_TRUE(qvtest::writeFile(notAudio, "not a wave"));
        cases.push_back({"missing files", f, "missing",
                         {kept(listRecord(f + "gone.wav")), listed(a), kept(listRecord(moved, "0", "moved")),
                          kept(listRecord(notAudio)), kept(listRecord(f + "gone.wav")), listed(a)}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ui::ScriptedMsgBox box;
        MainWindow main;
        const QString list = c.folder + c.name + ".flst";
        QString text;
        QStringList rows, side;
        for (const Item& item : c.items) {
            text += item.record;
            if (!item.file.isEmpty()) rows << item.file;
            // Kept once, however often it stands in the list.
            else if (!side.contains(item.record.mid(6))) side << item.record.mid(6);
        }
        // c.end is an empty string for the case that ends inside a record.
        ASSERT_TRUE(qvtest::writeFile(list, text.toUtf8() + c.end));

        ASSERT_TRUE(main.openList(list));
        EXPECT_EQ(column(main.grid, "COL_FILE"), rows);
        EXPECT_EQ(sideRecords(list), side);
        main.lists.SaveGridToFile();
        const QByteArray saved = qvtest::readFile(list);
        QStringList savedFiles;
        // Parses the saved file with the format's own reader to check that each path survives the
        // write, including CR, LF and element text inside it.
        for (const ItemsListFile::Span& span : ItemsListFile::RecordSpans(saved))
            savedFiles << ItemsListFile::ParseRecord(ItemsListFile::PieceText(saved, span)).file;
        EXPECT_EQ(savedFiles, rows);
        // Two more loads must neither lose rows nor add side records already held.
        for (int open = 0; open < 2; ++open) {
            ASSERT_TRUE(main.openList(list));
            EXPECT_EQ(column(main.grid, "COL_FILE"), rows);
            EXPECT_EQ(sideRecords(list), side);
        }
        // No case may raise a message box.
        EXPECT_EQ(box.requests().size(), 0);
    }
}
