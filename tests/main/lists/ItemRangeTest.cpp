// The range arithmetic of the Item Properties dialog, apart from the dialog.
#include "tests/common/QvTest.h"

#include "main/lists/ItemWindow.h"

#include <gtest/gtest.h>

TEST(ItemRange, CellsOfAWholeFileAndOfARangeByTime) {
    const ItemRange::Cells whole = ItemRange::WholeFile();
    EXPECT_EQ(whole.all, "1");
    EXPECT_TRUE(whole.start.isEmpty() && whole.length.isEmpty());
    EXPECT_EQ(whole.shown, "All");

    struct Case {
        QTime start, until;
        bool taken;
        const char* startCell;
        const char* lengthCell;
        const char* shown;
    } cases[] = {
        {QTime(0, 1, 30), QTime(0, 2, 0), true, "90", "30", "00:01:30 - 00:02:00"},
        {QTime(0, 0, 0), QTime(23, 59, 59), true, "0", "86399", "00:00:00 - 23:59:59"},
        {QTime(1, 0, 0), QTime(1, 0, 1), true, "3600", "1", "01:00:00 - 01:00:01"},
        // Start equal to until, or after it: refused.
        {QTime(0, 0, 5), QTime(0, 0, 5), false, "", "", ""},
        {QTime(0, 0, 6), QTime(0, 0, 5), false, "", "", ""},
        // Whole seconds count: a fraction does not make a range.
        {QTime(0, 0, 5, 100), QTime(0, 0, 5, 900), false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toString("HH:mm:ss.zzz").toStdString());
        const auto cells = ItemRange::ByTime(c.start, c.until);
        ASSERT_EQ(cells.has_value(), c.taken);
        if (!cells) continue;
        EXPECT_EQ(cells->all, "0");
        EXPECT_EQ(cells->start, c.startCell);
        EXPECT_EQ(cells->length, c.lengthCell);
        EXPECT_EQ(cells->shown, c.shown);
    }
}

TEST(ItemRange, SecondsAndTimesOfDay) {
    EXPECT_EQ(ItemRange::TimeOf(0), QTime(0, 0, 0));
    EXPECT_EQ(ItemRange::TimeOf(86399), QTime(23, 59, 59));
    EXPECT_FALSE(ItemRange::TimeOf(86400));
    EXPECT_FALSE(ItemRange::TimeOf(-1));
    // The grid's durations; one past a day is held to the picker's last time.
    EXPECT_EQ(ItemRange::TimeOfDuration("00:07:41"), QTime(0, 7, 41));
    EXPECT_EQ(ItemRange::TimeOfDuration("25:00:00"), QTime(23, 59, 59));
    EXPECT_EQ(ItemRange::TimeOfDuration(""), QTime(0, 0, 0));
}
