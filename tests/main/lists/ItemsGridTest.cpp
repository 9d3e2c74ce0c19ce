// The items grid's columns, marks, moves, copies and totals, and the information grid.
#include "tests/main/lists/ListsTestSupport.h"

#include "main/core/mdlFunctions.h"
#include "main/lists/InfoGrid.h"

#include <QDateTime>

using namespace liststest;
using controls::gui::GridModel;

namespace {

// Rows named by letters, marked where the mark string says "1" ("10100": rows 1 and 3).
void fill(GridModel& g, const QString& names, const QString& marks, int32_t selected) {
    // Rows are numbered from 1. Each gets the mark icon 1 or 0 in column 1, type icon 3 in column
    // 2, its letter as the name in column 3, a four-minute time, a whole-file range and 1000000000
    // bytes, so the totals tests can add known numbers.
    for (int i = 0; i < names.size(); ++i) {
        const int32_t row = i + 1;
        g.CellDetails(row, 1, QVariant(), ItemsGrid::kIconCellFormat, marks[i] == u'1' ? 1 : 0);
        g.CellDetails(row, 2, QString(), ItemsGrid::kIconCellFormat, 3);
        g.CellDetails(row, 3, QString(names[i]));
        g.CellDetails(row, g.ColumnIndex(ItemsGrid::kTime), QStringLiteral("00:04:00"));
        g.CellDetails(row, g.ColumnIndex(ItemsGrid::kRangeAll), QStringLiteral("1"));
        // The size is stored as a qint64 value, not text. Three such rows add up to 3000000000,
        // which is more than a 32-bit int can hold.
        g.CellDetails(row, g.ColumnIndex(ItemsGrid::kBytesSize), qint64(1000000000));
    }
    g.setSelectedRow(selected);
}

// Reads column 3 from the top down, so after rows A and B swap the result reads "BACD".
QString names(GridModel& g) {
    QString s;
    for (int32_t r = 1; r <= g.Rows(); ++r) s += g.Cell(r, 3).Text();
    return s;
}

QString marks(GridModel& g) {
    QString s;
    for (int32_t r = 1; r <= g.Rows(); ++r) {
        // A negative icon index means the cell has no icon, and it is shown as "-". Copied rows
        // that carry no mark read this way.
        const int32_t i = g.Cell(r, 1).IconIndex();
        s += i < 0 ? QStringLiteral("-") : QString::number(i);
    }
    return s;
}

}  // namespace

// The expected table lists the columns in grid order. The first seven have headers and widths, and
// the last twelve are data columns of width -1. Only four of the columns are shown.
TEST(ItemsGrid, SetupMakesTheNineteenColumnsAndTheInfoGridsTwo) {
    GridModel g;
    ItemsGrid::SetupItemsGrid(g);
    struct Col {
        const char* key;
        const char* header;
        int32_t width;
        bool shown;
    } expected[] = {
        {"Inc", "Inc", 26, true},
        {"Type", "Type", 40, true},
        {"Item Name", "Item Name", 180, true},
        {"Size", "Size", 80, false},
        {"Time", "Time-Length", 80, false},
        {"Created", "Created", 140, false},
        {"Range", "Range", 120, true},
        {"COL_FILE", "COL_FILE", -1, false},
        {"COL_RANGE_ALL", "COL_RANGE_ALL", -1, false},
        {"COL_RANGE_START_TIME", "COL_RANGE_START_TIME", -1, false},
        {"COL_RANGE_LENGTH_TIME", "COL_RANGE_LENGTH_TIME", -1, false},
        {"COL_BYTES_SIZE", "COL_BYTES_SIZE", -1, false},
        {"COL_TAG_ALBUM", "COL_TAG_ALBUM", -1, false},
        {"COL_TAG_ARTIST", "COL_TAG_ARTIST", -1, false},
        {"COL_TAG_COMMENT", "COL_TAG_COMMENT", -1, false},
        {"COL_TAG_GEN", "COL_TAG_GEN", -1, false},
        {"COL_TAG_YEAR", "COL_TAG_YEAR", -1, false},
        {"COL_TAG_TITLE", "COL_TAG_TITLE", -1, false},
        {"COL_TAG_TRACK", "COL_TAG_TRACK", -1, false},
    };
    // Asserted rather than expected, so the loop below never indexes past the 19 entries of
    // expected.
    ASSERT_EQ(g.Columns(), 19);
    QStringList shown;
    for (int32_t c = 1; c <= 19; ++c) {
        const auto& col = g.Column(c);
        const Col& e = expected[c - 1];
        EXPECT_EQ(col.key, e.key);
        EXPECT_EQ(col.header, e.header);
        EXPECT_EQ(col.width, e.width) << e.key;
        EXPECT_EQ(col.shown, e.shown) << e.key;
        EXPECT_EQ(col.alignment, 0);
        EXPECT_EQ(col.headerIcon, -1);
        // Collects the keys that are not hidden. This must match exactly the four entries whose
        // shown flag is true.
        if (!col.hidden()) shown << col.key;
        // ColumnIndex turns a key back into its 1-based position, which the other tests use to
        // reach hidden columns.
        EXPECT_EQ(g.ColumnIndex(e.key), c);
    }
    EXPECT_EQ(shown, (QStringList{"Inc", "Type", "Item Name", "Range"}));
    EXPECT_EQ(g.DefaultRowHeight(), 24);
    EXPECT_TRUE(g.GridLines());
    EXPECT_TRUE(g.HotTrack());
    // Hidden columns still hold values.
    g.CellDetails(1, g.ColumnIndex("COL_TAG_TRACK"), QStringLiteral("7"));
    EXPECT_EQ(cell(g, 1, "COL_TAG_TRACK"), "7");

    // The information grid is set up on its own: a 70-wide Name column, a 150-wide Value column
    // and rows 20 high.
    GridModel info;
    ItemsGrid::SetupInfoGrid(info);
    ASSERT_EQ(info.Columns(), 2);
    EXPECT_EQ(info.Column(1).key, "Name");
    EXPECT_EQ(info.Column(1).width, 70);
    EXPECT_EQ(info.Column(2).key, "Value");
    EXPECT_EQ(info.Column(2).width, 150);
    EXPECT_EQ(info.DefaultRowHeight(), 20);
}

TEST(ItemsGrid, TypeIconsAreExactWords) {
    // The match is exact. A change of case or a trailing space gives icon 0, the same as an empty
    // or unknown type.
    EXPECT_EQ(ItemsGrid::GetItemTypeIcon("Audio"), 3);
    EXPECT_EQ(ItemsGrid::GetItemTypeIcon("Data"), 4);
    EXPECT_EQ(ItemsGrid::GetItemTypeIcon("audio"), 0);
    EXPECT_EQ(ItemsGrid::GetItemTypeIcon(""), 0);
    EXPECT_EQ(ItemsGrid::GetItemTypeIcon("Audio "), 0);
}

// Each case fills a fresh grid, runs one menu action and checks the order of names, the marks, the
// selection and that a redraw was asked for.
TEST(ItemsGrid, MarkingMovingCopyingAndTotalsTable) {
    struct Case {
        const char* what;
        const char* names;
        const char* marks;
        int32_t selected;
        std::function<void(GridModel&)> act;
        const char* namesAfter;
        const char* marksAfter;
        int32_t selectedAfter;
    };
    // ReplaceRow swaps the selected row with the row at selected plus the offset, moving its mark
    // and the selection with it. In Move To Last, B is at row 2 of 4, so the offset is 2 and B
    // swaps with row 4. From row 1 an offset of -1 points at row 0, and nothing moves.
    const std::vector<Case> cases{
        {"Move To First with the first row selected swaps it with itself", "ABCD", "1010", 1,
         [](GridModel& g) { ItemsGrid::ReplaceRow(g, 1 - g.SelectedRow()); }, "ABCD", "1010", 1},
        {"Move Up", "ABCD", "1000", 2, [](GridModel& g) { ItemsGrid::ReplaceRow(g, -1); }, "BACD", "0100", 1},
        {"Move Down", "ABCD", "1000", 1, [](GridModel& g) { ItemsGrid::ReplaceRow(g, 1); }, "BACD", "0100", 2},
        {"Move To Last with B selected swaps B and D", "ABCD", "0100", 2,
         [](GridModel& g) { ItemsGrid::ReplaceRow(g, g.Rows() - g.SelectedRow()); }, "ADCB", "0001", 4},
        {"A move beyond the rows moves nothing", "ABC", "100", 1, [](GridModel& g) { ItemsGrid::ReplaceRow(g, -1); },
         "ABC", "100", 1},
        {"MarkUnmark All with one of five marked unmarks all", "ABCDE", "00100", 1,
         [](GridModel& g) { ItemsGrid::SetAllItemsMarked(g, !ItemsGrid::AnyItemMarked(g)); }, "ABCDE", "00000", 1},
        {"MarkUnmark All with none marked marks all", "ABCDE", "00000", 1,
         [](GridModel& g) { ItemsGrid::SetAllItemsMarked(g, !ItemsGrid::AnyItemMarked(g)); }, "ABCDE", "11111", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridModel g;
        ItemsGrid::SetupItemsGrid(g);
        fill(g, c.names, c.marks, c.selected);
        c.act(g);
        EXPECT_EQ(names(g), c.namesAfter);
        EXPECT_EQ(marks(g), c.marksAfter);
        EXPECT_EQ(g.SelectedRow(), c.selectedAfter);
        // A redraw is expected even in the cases where no row moved.
        EXPECT_TRUE(g.Redraw());
    }
}

// Moving row 2 up leaves row 1 with B's typed values. Row 2 receives A's values converted to text.
TEST(ItemsGrid, SwappedValuesArriveAsTextInTheSelectedRowsPlace) {
    GridModel g;
    ItemsGrid::SetupItemsGrid(g);
    fill(g, "AB", "10", 2);
    // The date is given in UTC so the stored value does not depend on the machine's time zone.
    const QDateTime when(QDate(2025, 12, 13), QTime(14, 5, 33), Qt::UTC);
    g.CellDetails(1, g.ColumnIndex("Created"), when);
    ItemsGrid::ReplaceRow(g, -1);
    // Row 1 got B's values as they were; row 2 got A's as text.
    EXPECT_EQ(g.cellData(2, g.ColumnIndex("Created")).value.typeId(), QMetaType::QString);
    EXPECT_EQ(g.cellData(2, g.ColumnIndex("COL_BYTES_SIZE")).value, QVariant(QStringLiteral("1000000000")));
    EXPECT_EQ(g.cellData(1, g.ColumnIndex("COL_BYTES_SIZE")).value, QVariant(qint64(1000000000)));
    // The total still reads the text.
    EXPECT_EQ(ItemsGrid::TotalBytes(g, false), 2000000000);
}

// CopyGridRows returns the number of rows copied. It leaves the target with row 1 selected,
// whatever row was selected in the source.
TEST(ItemsGrid, CopyGridRowsMarkedOrAll) {
    GridModel source, marked, all;
    for (GridModel* g : {&source, &marked, &all}) ItemsGrid::SetupItemsGrid(*g);
    fill(source, "ABCDE", "01010", 3);

    // Only the marked rows B and D are copied. Their mark cell is written with no icon, which is
    // why marks reads "--".
    EXPECT_EQ(ItemsGrid::CopyGridRows(source, marked, true), 2);
    EXPECT_EQ(names(marked), "BD");
    EXPECT_EQ(marks(marked), "--");  // no mark icon at all
    EXPECT_EQ(marked.SelectedRow(), 1);
    EXPECT_EQ(cell(marked, 2, "COL_BYTES_SIZE"), "1000000000");

    EXPECT_EQ(ItemsGrid::CopyGridRows(source, all, false), 5);
    EXPECT_EQ(names(all), "ABCDE");
    EXPECT_EQ(marks(all), "01010");
    EXPECT_EQ(all.SelectedRow(), 1);

    GridModel empty, target;
    ItemsGrid::SetupItemsGrid(empty);
    ItemsGrid::SetupItemsGrid(target);
    // An empty source copies nothing and adds no rows to the target.
    EXPECT_EQ(ItemsGrid::CopyGridRows(empty, target, false), 0);
    EXPECT_EQ(target.Rows(), 0);
}

TEST(ItemsGrid, TotalsCountRangesAndSixtyFourBitSizes) {
    GridModel g;
    ItemsGrid::SetupItemsGrid(g);
    // With no rows, both totals are the text "0", for marked-only and for all rows.
    EXPECT_EQ(ItemsGrid::GetTotalTime(g, false), "0");
    EXPECT_EQ(ItemsGrid::GetTotalSize(g, false), "0");
    EXPECT_EQ(ItemsGrid::GetTotalTime(g, true), "0");
    EXPECT_EQ(ItemsGrid::GetTotalSize(g, true), "0");

    // A and B are marked. Each row is 240 seconds and 1000000000 bytes.
    fill(g, "ABC", "110", 1);
    // Row 2 is the range 00:01:00 - 00:01:30 of its four-minute file.
    g.Cell(2, g.ColumnIndex("COL_RANGE_ALL")).setText(QStringLiteral("0"));
    g.Cell(2, g.ColumnIndex("COL_RANGE_START_TIME")).setText(QStringLiteral("60"));
    g.Cell(2, g.ColumnIndex("COL_RANGE_LENGTH_TIME")).setText(QStringLiteral("30"));
    // Row 2's COL_RANGE_ALL is "0", so its range length of 30 counts instead of its file time: 240
    // + 30 + 240 = 510. Counting marked rows only gives 240 + 30 = 270.
    EXPECT_EQ(ItemsGrid::GetTotalTime(g, false), "510");
    EXPECT_EQ(ItemsGrid::GetTotalTime(g, true), "270");
    // 3000000000 is above 2147483647, so the sum must be kept in 64 bits.
    EXPECT_EQ(ItemsGrid::TotalBytes(g, false), 3000000000LL);
    EXPECT_EQ(ItemsGrid::GetTotalSize(g, false), mdlFunctions::FormatByteCount(3000000000LL));
    // Only the marked rows A and B count here, so the total is 2 × 1000000000.
    EXPECT_EQ(ItemsGrid::GetTotalSize(g, true), mdlFunctions::FormatByteCount(2000000000LL));
    EXPECT_EQ(ItemsGrid::CountMarkedItems(g), 2);

    // Cells that are no numbers add nothing.
    g.Cell(3, g.ColumnIndex("COL_BYTES_SIZE")).setText(QStringLiteral("lots"));
    g.Cell(2, g.ColumnIndex("COL_RANGE_LENGTH_TIME")).setText(QString());
    EXPECT_EQ(ItemsGrid::TotalBytes(g, false), 2000000000LL);
    EXPECT_EQ(ItemsGrid::GetTotalTime(g, false), "480");
}

TEST(ItemsGrid, DurationAndNumberTexts) {
    const QLocale c = QLocale::c();
    EXPECT_EQ(ItemsGrid::DurationText(205, c), "00:03:25");
    // 90000 seconds is 25 hours. The hours are not wrapped at a day, and DurationSeconds reads the
    // same text back.
    EXPECT_EQ(ItemsGrid::DurationText(90000, c), "25:00:00");  // hours go on past a day
    EXPECT_EQ(ItemsGrid::DurationSeconds("25:00:00", c), 90000);
    // The input is milliseconds. An exact half goes to the even second (2500 gives 2, 3500 gives
    // 4), and anything above a half rounds up (2501 gives 3).
    EXPECT_EQ(ItemsGrid::RoundedSeconds(2500), 2);
    EXPECT_EQ(ItemsGrid::RoundedSeconds(3500), 4);
    EXPECT_EQ(ItemsGrid::RoundedSeconds(2501), 3);
    EXPECT_EQ(ItemsGrid::RangeText(30, 120, c), "00:00:30 - 00:02:00");
    // The locale's time separator is used both when writing durations and when reading them back.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    EXPECT_EQ(ItemsGrid::TimeSeparator(finnish), ".");
    EXPECT_EQ(ItemsGrid::DurationText(3725, finnish), "01.02.05");
    EXPECT_EQ(ItemsGrid::DurationSeconds("01.02.05", finnish), 3725);

    // LeadingNumber skips leading spaces and reads the number at the start, exponent included
    // ("1.5e1" gives 15). It stops at the first character that is not part of the number. Text
    // that does not start with a number gives 0.
    EXPECT_EQ(ItemsGrid::LeadingNumber("  30 seconds"), 30);
    EXPECT_EQ(ItemsGrid::LeadingNumber("1.5e1x"), 15);
    EXPECT_EQ(ItemsGrid::LeadingNumber("x30"), 0);
    // ToLong trims spaces and truncates 2.5 to 2. It fails on empty text, on trailing letters and
    // on a value beyond 32 bits.
    int32_t v = 0;
    EXPECT_TRUE(ItemsGrid::ToLong(" 12 ", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(ItemsGrid::ToLong("2.5", v));
    EXPECT_EQ(v, 2);
    for (const char* bad : {"", "x", "1x", "99999999999"}) EXPECT_FALSE(ItemsGrid::ToLong(bad, v)) << bad;
}

TEST(InfoGrid, NineRowsFromTheSelectedRowAndThePlayer) {
    MainWindow main;
    GridModel& g = main.grid;
    GridModel& info = main.info;

    // With no selected row and no items, the info grid gets no rows at all.
    InfoGrid::GetFileInfoToGridInfo(g, info, main.player);
    EXPECT_EQ(info.Rows(), 0);  // no rows at all, not even the names

    // The expected bitrates equal sample rate × channels × 8 / 1000, truncated: 8000 × 1 × 8 /
    // 1000 = 64 and 11025 × 2 × 8 / 1000 = 176.4, which gives 176.
    const QString mono = wav("take.one.wav", 1000, 1, 8000);
    const QString stereo = wav("stereo.wav", 1000, 2, 11025);
    // A copy of the mono file under a name with no dot. Its Format is blank, yet its samples are
    // still read as 8000.
    const QString noDot = scratch("nodot");
    ASSERT_TRUE(QFile::copy(mono, noDot));
    const QDateTime when(QDate(2025, 12, 13), QTime(14, 5, 33), Qt::UTC);
    int32_t row = 0;
    for (const QString& file : {mono, stereo, noDot}) {
        ++row;
        g.CellDetails(row, g.ColumnIndex("Item Name"), QStringLiteral("Shown name %1").arg(row));
        g.CellDetails(row, g.ColumnIndex("Time"), QStringLiteral("00:00:01"));
        g.CellDetails(row, g.ColumnIndex("Size"), QStringLiteral("7.85 KB"));
        g.CellDetails(row, g.ColumnIndex("Created"), when);
        g.CellDetails(row, g.ColumnIndex("COL_FILE"), file);
    }
    // Selecting row 0 gives blank texts, zero numbers, "STEREO" for the channels and "0" for Item.
    // Otherwise the Item row holds the selected row number.
    struct Case {
        int32_t selected;
        QStringList values;
    } cases[] = {
        {1, {"Shown name 1", "00:00:01", "7.85 KB", "", "WAV", "8000", "64", "MONO", "1"}},
        {2, {"Shown name 2", "00:00:01", "7.85 KB", "", "WAV", "11025", "176", "STEREO", "2"}},
        {3, {"Shown name 3", "00:00:01", "7.85 KB", "", "", "8000", "64", "MONO", "3"}},
        {0, {"", "", "", "", "", "0", "0", "STEREO", "0"}},
    };
    const QStringList names{"File Name", "Total Time", "File Size", "Created", "Format",
                            "Samples",   "Bitrate",    "Channels",  "Item"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        g.setSelectedRow(c.selected);
        InfoGrid::GetFileInfoToGridInfo(g, info, main.player);
        ASSERT_EQ(info.Rows(), 9);
        for (int32_t r = 1; r <= 9; ++r) {
            EXPECT_EQ(info.Cell(r, 1).Text(), names[r - 1]);
            // Row 4 is skipped here because Created holds a date value, not text. That value is
            // checked below instead.
            if (r != 4) {
                EXPECT_EQ(info.Cell(r, 2).Text(), c.values[r - 1]) << names[r - 1].toStdString();
            }
        }
        // "Created" keeps the date value as stored.
        if (c.selected) {
            EXPECT_EQ(info.cellData(4, 2).value, QVariant(when));
        }
        // Every refill of the info grid, including the one for row 0, asks for a redraw.
        EXPECT_TRUE(info.Redraw());
    }
}
