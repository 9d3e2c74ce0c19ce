// Adding files: the add routine, the "Add Files" command and drops.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsListFile.h"
#include "main/lists/StatWindow.h"
#include "platform/ui/ScriptedFileDialogs.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace liststest;
using controls::gui::GridModel;

namespace {

// A view that notes what the window showed after each file, and can press Cancel.
class NotingView {
public:
    QStringList shown;
    int cancelAfter = -1;
    int refreshes = 0;
    bool open = false;
    // Gives the add this view, as the lists' view gives it its window.
    void attach(StatWindow& w) {
        w.ShowWindow = [this, &w](QWidget*) { show(w); };
    }
    // The window shown as the add starts: it notes each file and the close.
    void show(StatWindow& w) {
        open = true;
        shown << QStringLiteral("show %1..%2").arg(w.Progress.Min()).arg(w.Progress.Max());
        w.Refresh = [this, &w] {
            shown << QStringLiteral("%1 %2").arg(w.Progress.Value()).arg(w.lblStat.Caption());
            if (++refreshes == cancelAfter) w.cmdCancel_Click();
        };
        w.UnloadWindow = [this] {
            open = false;
            shown << QStringLiteral("close");
        };
    }
};

// A list file, opened in the main window, that already holds one item.
void openListWithOneItem(MainWindow& main) {
    const QString path = scratch("list.flst");
    ASSERT_TRUE(qvtest::writeFile(path, listRecord(wav("old.wav", 1000), "0").toUtf8() + "\r\n"));
    ASSERT_TRUE(main.openList(path));
    ASSERT_EQ(main.grid.Rows(), 1);
}

}  // namespace

TEST(AddFiles, SupportedNamesAndLegalNames) {
    struct Case {
        const char* name;
        bool supported;
    } cases[] = {
        {"/audio/take.mp3", true}, {"/audio/TAKE.WAV", true}, {"/audio/x.wma", true},
        {"/audio/README", true},  // no "." at all
        {"/audio/notes.txt", false},
        {"/my.dir/take", false},      // tested with "dir/take"
        {"/audio/x.audio", true},     // a part of a word of the filter
        {"/audio/x.mp", true},
        {"/audio/x.ogg", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StatWindow::SupportAudioFile(c.name), c.supported) << c.name;

    EXPECT_EQ(StatWindow::getLegaName("a:b?c<d>e\\f/g*h|i"), "abcdefghi");
    EXPECT_EQ(StatWindow::getLegaName("a::b??c"), "a:b?c");  // only the first of each
    EXPECT_EQ(StatWindow::getLegaName("take.mp3"), "take.mp3");
}

TEST(AddFiles, ThreeFilesOfWhichTheSecondCannotBeOpened) {
    platform::ui::ScriptedMsgBox box;
    NotingView view;
    MainWindow main;
    openListWithOneItem(main);
    const QString first = wav("first.wav", 2500);
    const QString broken = scratch("broken.wav");
    ASSERT_TRUE(qvtest::writeFile(broken, "RIFF, but not really"));
    const QString third = wav("third.wav", 3500, 2);
    main.calls.clear();

    StatWindow stat(&main.lists);
    view.attach(stat);
    stat.Form_Load();
    stat.AddFilesToList({first, broken, third}, main.grid, nullptr);
    ASSERT_EQ(main.grid.Rows(), 3);
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{cell(main.grid, 1, "COL_FILE"), first, third}));
    EXPECT_EQ(column(main.grid, "Time"), (QStringList{"00:00:01", "00:00:02", "00:00:04"}));
    EXPECT_EQ(cell(main.grid, 3, "Item Name"), "third.wav");
    EXPECT_EQ(cell(main.grid, 3, "Range"), "All");
    EXPECT_EQ(cell(main.grid, 3, "COL_RANGE_ALL"), "1");
    EXPECT_EQ(cell(main.grid, 3, "COL_RANGE_START_TIME"), "");
    EXPECT_EQ(icon(main.grid, 3, "Inc"), 1);
    EXPECT_EQ(icon(main.grid, 3, "Type"), 3);
    EXPECT_EQ(main.grid.cellData(3, main.grid.ColumnIndex("COL_BYTES_SIZE")).value,
              QVariant(qint64(QFileInfo(third).size())));
    EXPECT_EQ(main.grid.cellData(3, main.grid.ColumnIndex("Created")).value.typeId(), QMetaType::QDateTime);

    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "Cannot add " + broken);
    EXPECT_EQ(box.requests()[0].buttons, platform::ui::vbInformation);
    // The bar went 1..4 and ended one short of its end.
    EXPECT_EQ(view.shown, (QStringList{"show 1..4", "1 Adding " + first, "2 Adding " + first, "3 Adding " + third, "close"}));
    EXPECT_EQ(stat.Progress.Value(), 3);
    EXPECT_EQ(stat.Caption.Caption(), "Adding " + third);
    EXPECT_TRUE(stat.CancelRequested());  // the window's unload sets it
    // The closing steps: the selection, the information grid, the panels by key.
    EXPECT_EQ(main.grid.SelectedRow(), 1);
    EXPECT_EQ(main.grid.SelectedCol(), 2);
    EXPECT_EQ(main.info.Rows(), 9);
    EXPECT_FALSE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");
    EXPECT_FALSE(main.panelTexts.contains("Notes"));
    EXPECT_EQ(main.panelTexts.value("Items List Properties"),
              "3 Items, " + ItemsGrid::GetTotalSize(main.grid, false) + ", 00:00:07");
    EXPECT_TRUE(main.grid.Redraw());
}

TEST(AddFiles, DurationsMatchFfprobe) {
    MainWindow main;
    QStringList files = mp3s("m", {0.4, 1.5, 2.6});
    files << wav("w.wav", 2500) << wav("x.wav", 3500);
    StatWindow stat(&main.lists);
    stat.AddFilesToList(files, main.grid, nullptr);
    ASSERT_EQ(main.grid.Rows(), files.size());
    for (int32_t r = 1; r <= main.grid.Rows(); ++r) {
        const auto probe = qvtest::run("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                                   files[r - 1]});
        ASSERT_EQ(probe.exitCode, 0);
        const int64_t ms = std::llround(probe.out.trimmed().toDouble() * 1000);
        EXPECT_EQ(cell(main.grid, r, "Time"), ItemsGrid::DurationText(ItemsGrid::RoundedSeconds(ms)))
            << files[r - 1].toStdString() << " " << ms;
    }
}

TEST(AddFiles, WhatIsSkippedAndWhatIsReported) {
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    const QString readme = scratch("README");
    ASSERT_TRUE(qvtest::writeFile(readme, "Read me first."));
    const QString notes = scratch("notes.txt");
    ASSERT_TRUE(qvtest::writeFile(notes, "notes"));
    QDir().mkpath(scratch("my.dir"));
    const QString inDottedFolder = wav(scratch("my.dir/take"), 500);
    const QString empty = scratch("empty.wav");
    ASSERT_TRUE(qvtest::writeFile(empty, ""));
    QDir().mkpath(scratch("folder.wav"));
    const QString missing = scratch("missing.mp3");
    const QString good = wav("good.wav", 500);

    StatWindow stat(&main.lists);
    stat.AddFilesToList({readme, notes, inDottedFolder, empty, scratch("folder.wav"), missing, good, good}, main.grid,
                        nullptr);
    // README is offered and cannot be opened; a path that names nothing is reported the same way.
    QStringList prompts;
    for (const auto& r : box.requests()) prompts << r.prompt;
    EXPECT_EQ(prompts, (QStringList{"Cannot add " + readme, "Cannot add " + missing}));
    // The same file twice gives two rows.
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{good, good}));
}

TEST(AddFiles, ASparseThreeGigabyteWaveCountsInSixtyFourBits) {
    MainWindow main;
    const QString big = scratch("big.wav");
    const uint64_t data = 3000000000ULL;
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::audio::pcmWaveHeader(2, 44100, 16, data));
        ASSERT_TRUE(f.resize(qint64(44 + data)));
    }
    StatWindow stat(&main.lists);
    stat.AddFilesToList({big, big}, main.grid, nullptr);
    ASSERT_EQ(main.grid.Rows(), 2);
    const qint64 size = QFileInfo(big).size();
    EXPECT_EQ(main.grid.cellData(1, main.grid.ColumnIndex("COL_BYTES_SIZE")).value, QVariant(qint64(size)));
    EXPECT_EQ(cell(main.grid, 1, "Size"), "2.79 GB");
    EXPECT_EQ(ItemsGrid::TotalBytes(main.grid, false), 2 * size);
    EXPECT_EQ(ItemsGrid::GetTotalSize(main.grid, false), mdlFunctions::FormatByteCount(2 * size));
    // 3e9 bytes of 16-bit stereo at 44.1 kHz last 17006.8 s.
    EXPECT_EQ(cell(main.grid, 1, "Time"), "04:43:27");

    // The list file keeps the rows and reads back with the same sizes.
    const QString list = scratch("big.flst");
    ASSERT_TRUE(qvtest::writeFile(list, ""));
    main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, list, "big");
    main.listsTree.setSelectedItem(main.listsTree.Nodes().Item(list));
    main.lists.SaveGridToFile();
    ASSERT_TRUE(main.openList(list));
    ASSERT_EQ(main.grid.Rows(), 2);
    EXPECT_EQ(ItemsGrid::TotalBytes(main.grid, false), 2 * size);
}

TEST(AddFiles, CancelStopsBetweenFilesAndTheClosingStepsRun) {
    NotingView view;
    view.cancelAfter = 2;
    MainWindow main;
    QStringList files;
    for (int i = 0; i < 5; ++i) files << wav(QStringLiteral("c%1.wav").arg(i), 200);
    StatWindow stat(&main.lists);
    view.attach(stat);
    stat.Form_Load();
    stat.AddFilesToList(files, main.grid, nullptr);
    EXPECT_EQ(main.grid.Rows(), 2);
    EXPECT_EQ(view.shown.last(), "close");
    EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");

    // An empty collection still shows and closes the window; an empty grid shows the panel.
    MainWindow other;
    view.shown.clear();
    view.cancelAfter = -1;
    StatWindow again(&other.lists);
    view.attach(again);
    again.Form_Load();
    again.AddFilesToList({}, other.grid, nullptr);
    EXPECT_EQ(view.shown, (QStringList{"show 1..1", "close"}));
    EXPECT_TRUE(other.lists.EmptyListPanelVisible);
    EXPECT_FALSE(other.panelTexts.contains("Main"));
}

TEST(AddFiles, TheAddFilesCommandAndDrops) {
    platform::ui::ScriptedFileDialogs dialogs;
    platform::ui::ScriptedMsgBox box;
    MainWindow main;
    loadEdition();
    const QString list = scratch("list.flst");
    ASSERT_TRUE(qvtest::writeFile(list, ""));
    ASSERT_TRUE(main.openList(list));
    const QString a = wav("a.wav", 500), b = wav("b.wav", 500);
    const QString hidden = wav(".hidden.wav", 500);
    const QString empty = scratch("empty.wav");
    ASSERT_TRUE(qvtest::writeFile(empty, ""));

    // A cancelled dialog adds and saves nothing.
    dialogs.cancel();
    main.lists.AddFiles();
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_EQ(qvtest::readFile(list), "");
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, "Add audio files");
    EXPECT_TRUE(dialogs.requests()[0].multiSelect);

    dialogs.choose(QStringList{b, hidden, empty, a});
    main.lists.AddFiles();
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{b, a}));
    EXPECT_EQ(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(list)).size(), 3);
    // The next "Add Files" starts in the folder those files came from.
    EXPECT_EQ(dialogs.requests()[1].initial, QDir::homePath());
    dialogs.cancel();
    main.lists.AddFiles();
    ASSERT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(dialogs.requests()[2].initial, QFileInfo(b).absolutePath());

    // Drops: hidden and empty files stay out, folders reach the routine and are passed over.
    QDir().mkpath(scratch("dropped folder"));
    main.lists.cGrid1_OLEDragDrop({hidden, scratch("dropped folder"), empty, a});
    EXPECT_EQ(column(main.grid, "COL_FILE"), (QStringList{b, a, a}));
    EXPECT_EQ(ItemsListFile::SplitRecords(ItemsListFile::ReadListText(list)).size(), 4);
    EXPECT_TRUE(box.requests().isEmpty());

    // A drop with a root selected is ignored.
    controls::gui::cTreeViewNode* root =
        main.listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, "##MAINITEMS" + scratch(""), "Items Lists");
    main.listsTree.setSelectedItem(root);
    main.lists.cGrid1_OLEDragDrop({a});
    EXPECT_EQ(main.grid.Rows(), 3);
}

TEST(AddFiles, TagRuleAndTheSelectedRowFollowTheSettings) {
    MainWindow main;
    const QString tagged = mp3("tagged.mp3", 0.5, {"title=Song", "artist=Singer", "album=Record", "date=2021",
                                                    "genre=Pop", "comment=Nice", "track=4"});
    const QString plain = wav("plain.wav", 500);
    ProgramOptions.g_sTagAlbum = "My album";
    ProgramOptions.g_sTagSong = "Track [TRACK_NUM]";
    ProgramOptions.g_sTagYear = "[YEAR]";
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << plain;
    StatWindow(&main.lists).AddFilesToList(ten, main.grid, nullptr);
    main.grid.setSelectedRow(5);

    struct Case {
        bool copy, selectLast;
        QString file;
        QStringList tags;  // album, artist, comment, genre, year, title, track
        int32_t selected;
    } cases[] = {
        {false, false, tagged, {"My album", "", "", "", "[YEAR]", "Track [TRACK_NUM]", ""}, 1},
        {true, true, tagged, {"Record", "Singer", "Nice", "Pop", "2021", "Song", "4"}, 12},
        {true, false, plain, {"", "", "", "", "", "", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.copy ? " copy" : " defaults"));
        ProgramOptions.g_bCopyID3FromSource = c.copy;
        ProgramOptions.g_bSelectTheLastItem = c.selectLast;
        StatWindow(&main.lists).AddFilesToList({c.file}, main.grid, nullptr);
        const int32_t row = main.grid.Rows();
        QStringList tags;
        for (const char* key : {"COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT", "COL_TAG_GEN", "COL_TAG_YEAR",
                                "COL_TAG_TITLE", "COL_TAG_TRACK"})
            tags << cell(main.grid, row, key);
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(main.grid.SelectedRow(), c.selected);
    }
}

TEST(AddFiles, AThousandFilesComeInAsTheyAreReadAndCancelAtTheFiveHundredthStopsThem) {
    NotingView view;
    view.cancelAfter = 500;
    MainWindow main;
    // The rows in the grid each time the window's thread shows a file.
    QList<int32_t> rowsAtFiles;
    main.lists.ShowAddFilesWindow = [&view, &rowsAtFiles, &main](StatWindow& adding, QWidget*) {
        view.show(adding);
        adding.Refresh = [&rowsAtFiles, &main, noted = adding.Refresh] {
            rowsAtFiles << main.grid.Rows();
            noted();
        };
    };
    const QString list = scratch("thousand.flst");
    ASSERT_TRUE(qvtest::writeFile(list, ""));
    ASSERT_TRUE(main.openList(list));
    const QByteArray bytes = qvtest::readFile(wav("one.wav", 100));
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        files << scratch(QStringLiteral("t%1.wav").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(qvtest::writeFile(files.last(), bytes));
    }

    // A 10 ms timer on the window's thread, noting the rows it finds at each tick.
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QList<int32_t> rowsAtTicks;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        rowsAtTicks << main.grid.Rows();
    });
    clock.start();
    ticker.start();
    main.lists.AddFilesToList(files);
    ticker.stop();
    RecordProperty("longest_gap_ms", int(std::max(longestGap, clock.elapsed() - last)));

    // Cancel after the 500th file: the add stopped there, and the list closed as usual.
    ASSERT_EQ(main.grid.Rows(), 500);
    EXPECT_EQ(column(main.grid, "COL_FILE"), files.mid(0, 500));
    EXPECT_EQ(view.shown.size(), 1 + 500 + 1);
    EXPECT_EQ(view.shown.last(), "close");
    EXPECT_TRUE(main.grid.Redraw());
    EXPECT_EQ(main.panelTexts.value("Main"), "Ready.");
    EXPECT_FALSE(main.lists.IsBusy());
    // The list file holds the rows added, once each.
    const QStringList records = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(list));
    QStringList listed;
    for (const QString& r : records)
        if (!r.trimmed().isEmpty()) listed << ItemsListFile::ParseRecord(r).file;
    EXPECT_EQ(listed, files.mid(0, 500));
    // The window's thread kept running while the files were read: the rows came in part by part
    // as it showed the files (its timer may see none of that when the files are read fast).
    EXPECT_TRUE(std::any_of(rowsAtFiles.begin(), rowsAtFiles.end(), [](int32_t n) { return n > 0 && n < 500; }))
        << rowsAtFiles.size() << " files shown, " << rowsAtTicks.size() << " ticks";
}
