// The items grid's rows (ItemsGridRow): its 19 columns, the two icon columns, marking, moving
// and copying rows, and the totals. The same columns, in the same order, make every tool
// window's job grid, so a tool sets its job grid up with SetupItemsGrid as well.
//
// Everything here works on the grid's model; the window gives the grid its image list.
#pragma once

#include "main/core/ToolJob.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <QVariant>
#include <cstdint>

namespace controls::gui {
class GridModel;
}

namespace ItemsGrid {

// Column keys, in column order.
inline const QString kInc = QStringLiteral("Inc");
inline const QString kType = QStringLiteral("Type");
inline const QString kItemName = QStringLiteral("Item Name");
inline const QString kSize = QStringLiteral("Size");
inline const QString kTime = QStringLiteral("Time");
inline const QString kCreated = QStringLiteral("Created");
inline const QString kRange = QStringLiteral("Range");
inline const QString kFile = QStringLiteral("COL_FILE");
inline const QString kRangeAll = QStringLiteral("COL_RANGE_ALL");
inline const QString kRangeStart = QStringLiteral("COL_RANGE_START_TIME");
inline const QString kRangeLength = QStringLiteral("COL_RANGE_LENGTH_TIME");
inline const QString kBytesSize = QStringLiteral("COL_BYTES_SIZE");
inline const QString kTagAlbum = QStringLiteral("COL_TAG_ALBUM");
inline const QString kTagArtist = QStringLiteral("COL_TAG_ARTIST");
inline const QString kTagComment = QStringLiteral("COL_TAG_COMMENT");
inline const QString kTagGenre = QStringLiteral("COL_TAG_GEN");
inline const QString kTagYear = QStringLiteral("COL_TAG_YEAR");
inline const QString kTagTitle = QStringLiteral("COL_TAG_TITLE");
inline const QString kTagTrack = QStringLiteral("COL_TAG_TRACK");

// The text format of the two icon cells: one line, cut at a word with an ellipsis.
inline constexpr int32_t kIconCellFormat = 0x40020;
// Icons of the grid's image list.
inline constexpr int32_t kUnmarked = 0;
inline constexpr int32_t kMarked = 1;
inline constexpr int32_t kAudioIcon = 3;
inline constexpr int32_t kDataIcon = 4;

// The system window-text colour as a Long, the items grid's SetupColour.
inline constexpr int32_t kWindowTextColour = 0x000000;

// The items grid: row height 24, the 19 columns, then its look.
void SetupItemsGrid(controls::gui::GridModel& grid);
// The information grid: row height 20, the columns "Name" (70) and "Value" (150).
void SetupInfoGrid(controls::gui::GridModel& grid);
// "Audio" 3, "Data" 4, any other word 0 (exact, case-sensitive).
int32_t GetItemTypeIcon(const QString& typeWord);

// Marks.
int32_t CountMarkedItems(const controls::gui::GridModel& grid);
bool AnyItemMarked(const controls::gui::GridModel& grid);
// Every row's mark, with drawing off meanwhile. The caller then saves the list file.
void SetAllItemsMarked(controls::gui::GridModel& grid, bool mark);
// Swaps the selected row with the row `offset` rows away (columns 2 to the last and the mark)
// and selects that row. Nothing moves when either row does not exist.
void ReplaceRow(controls::gui::GridModel& grid, int32_t offset);
// Copies the rows (or only the marked rows, renumbered from 1, without their mark) of `source`
// into `target`, from row 1 on; gives the number of rows copied.
int32_t CopyGridRows(controls::gui::GridModel& source, controls::gui::GridModel& target, bool markedOnly);
// A row as the record a tool is handed: the texts of columns 2 to the last by key, and its mark.
commands::ItemRecord Record(controls::gui::GridModel& grid, int32_t row);
// Every row with its mark, or only the marked rows without it, as records.
QVector<commands::ItemRecord> Records(controls::gui::GridModel& grid, bool markedOnly);
// A tool's job grid from the records it was handed, from row 1 on: each record's cells by key
// (a key the grid lacks is passed over) and, with `marks`, each row's mark; row 1 is selected.
// Gives the number of rows written.
int32_t FillJobGrid(controls::gui::GridModel& target, const QVector<commands::ItemRecord>& rows, bool marks);

// Totals of all rows or of the marked rows: the playing time in whole seconds as decimal text,
// and the byte size as byte-count text.
QString GetTotalTime(const controls::gui::GridModel& grid, bool markedOnly);
QString GetTotalSize(const controls::gui::GridModel& grid, bool markedOnly);
int64_t TotalSeconds(const controls::gui::GridModel& grid, bool markedOnly);
int64_t TotalBytes(const controls::gui::GridModel& grid, bool markedOnly);

// Texts of the cells.
// The system's time separator (":" in most places).
QString TimeSeparator(const QLocale& locale = QLocale::system());
// Whole seconds as "HH:MM:SS" with the time separator; hours go on past 24 ("25:00:00").
QString DurationText(int64_t seconds, const QLocale& locale = QLocale::system());
// A duration text of the grid ("HH:MM:SS" with the time separator, or with ":") in seconds;
// 0 when it is no duration.
int64_t DurationSeconds(const QString& text, const QLocale& locale = QLocale::system());
// Milliseconds to whole seconds, halves to the even neighbour (2500 gives 2, 3500 gives 4).
int64_t RoundedSeconds(int64_t milliseconds);
// A range of whole seconds as "HH:mm:ss - HH:mm:ss" (start, then start plus length).
QString RangeText(int64_t startSeconds, int64_t endSeconds, const QLocale& locale = QLocale::system());

// Numbers read from texts.
// The leading number of a text (blanks before it skipped), 0 when there is none.
double LeadingNumber(const QString& text);
// A whole number as a Long conversion reads it: blanks around it allowed, a fraction rounded
// halves to even; nothing for a text that is no number or does not fit 32 bits.
bool ToLong(const QString& text, int32_t& value);
// A number (whole or with a fraction); false for a text that is no number.
bool ToNumber(const QVariant& value, double& number);

}  // namespace ItemsGrid
