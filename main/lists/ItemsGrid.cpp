/*
 * Sets up the items and information grids and holds the helpers that read and change the items
 * grid. A row's mark is the icon index of its Inc cell, compared with kMarked. Rows are moved by
 * swapping cells, copied to another grid by column position, or turned into key and value records
 * that FillJobGrid places by column key. Time and size totals add the range or byte cells of all
 * rows or only the marked ones. The parsers below turn cell text into seconds and numbers, using
 * the C locale for numbers and the user's short time format for separators.
 */
#include "main/lists/ItemsGrid.h"

#include "controls/gui/GridModel.h"
#include "main/core/mdlFunctions.h"
#include "platform/Steps.h"

#include <cmath>
#include <limits>

using controls::gui::GridModel;

namespace ItemsGrid {

namespace {

struct ColumnSpec {
    // key refers to the shared key constant, so ColumnIndex lookups elsewhere use the same string.
    const QString& key;
    const char* header;
    int32_t width;
    bool shown;
};

// Cells that cannot be read count as unmarked, as a failing statement skips the row.
int32_t markOf(const GridModel& grid, int32_t row, int32_t incColumn) {
    try {
        return grid.cellData(row, incColumn).icon;
    } catch (const platform::StepError&) {
        return -1;
    }
}

QString cellText(GridModel& grid, int32_t row, int32_t column) { return grid.Cell(row, column).Text(); }

}  // namespace

// Columns are added in array order, so Inc is column 1, which the loops below that start at column
// 2 handle apart.
void SetupItemsGrid(GridModel& grid) {
    const ColumnSpec columns[] = {
        {kInc, "Inc", 26, true},
        {kType, "Type", 40, true},
        {kItemName, "Item Name", 180, true},
        {kSize, "Size", 80, false},
        {kTime, "Time-Length", 80, false},
        {kCreated, "Created", 140, false},
        {kRange, "Range", 120, true},
        {kFile, "COL_FILE", -1, false},
        {kRangeAll, "COL_RANGE_ALL", -1, false},
        {kRangeStart, "COL_RANGE_START_TIME", -1, false},
        {kRangeLength, "COL_RANGE_LENGTH_TIME", -1, false},
        {kBytesSize, "COL_BYTES_SIZE", -1, false},
        {kTagAlbum, "COL_TAG_ALBUM", -1, false},
        {kTagArtist, "COL_TAG_ARTIST", -1, false},
        {kTagComment, "COL_TAG_COMMENT", -1, false},
        {kTagGenre, "COL_TAG_GEN", -1, false},
        {kTagYear, "COL_TAG_YEAR", -1, false},
        {kTagTitle, "COL_TAG_TITLE", -1, false},
        {kTagTrack, "COL_TAG_TRACK", -1, false},
    };
    grid.setDefaultRowHeight(24);
    for (const ColumnSpec& c : columns)
        grid.AddColumn(c.key, QString::fromLatin1(c.header), 0, -1, c.width, c.shown);
    grid.SetupSwitchC = true;
    grid.setGridLines(true);
    grid.SetupSwitchB = true;
    grid.SetupSwitchA = true;
    grid.SetupSwitchE = false;
    grid.SetupColour = kWindowTextColour;
    grid.setHotTrack(true);
    grid.SetupSwitchD = false;
}

void SetupInfoGrid(GridModel& grid) {
    grid.setDefaultRowHeight(20);
    grid.AddColumn(QStringLiteral("Name"), QStringLiteral("Name"), 0, -1, 70);
    grid.AddColumn(QStringLiteral("Value"), QStringLiteral("Value"), 0, -1, 150);
    grid.SetupSwitchC = true;
    grid.setGridLines(true);
    grid.SetupSwitchB = true;
    grid.SetupSwitchE = false;
}

// Matches exactly and with case; any other word gets icon 0.
int32_t GetItemTypeIcon(const QString& typeWord) {
    if (typeWord == QLatin1String("Audio")) return kAudioIcon;
    if (typeWord == QLatin1String("Data")) return kDataIcon;
    return 0;
}

int32_t CountMarkedItems(const GridModel& grid) {
    const int32_t inc = grid.ColumnIndex(kInc);
    int32_t count = 0;
    for (int32_t r = 1; r <= grid.Rows(); ++r)
        if (markOf(grid, r, inc) == kMarked) ++count;
    return count;
}

// Stops at the first marked row, whereas CountMarkedItems visits every row.
bool AnyItemMarked(const GridModel& grid) {
    const int32_t inc = grid.ColumnIndex(kInc);
    for (int32_t r = 1; r <= grid.Rows(); ++r)
        if (markOf(grid, r, inc) == kMarked) return true;
    return false;
}

void SetAllItemsMarked(GridModel& grid, bool mark) {
    platform::Steps step;
    // Redraw is off while every Inc cell changes and back on at the end.
    grid.setRedraw(false);
    const int32_t inc = grid.ColumnIndex(kInc);
    for (int32_t r = 1; r <= grid.Rows(); ++r)
        step([&] { grid.Cell(r, inc).setIconIndex(mark ? kMarked : kUnmarked); });
    grid.setRedraw(true);
}

// offset -1 moves the selected row up and +1 moves it down; e.g. selection 3 with -1 swaps rows 3
// and 2 and selects 2. A selection or target outside 1..Rows leaves the grid as it is.
void ReplaceRow(GridModel& grid, int32_t offset) {
    const int32_t s = grid.SelectedRow();
    const int32_t t = s + offset;
    if (s < 1 || s > grid.Rows() || t < 1 || t > grid.Rows()) return;
    grid.setRedraw(false);
    for (int32_t c = 2; c <= grid.Columns(); ++c) {
        // The row moving up or down keeps its values' kinds; the one it changes places with
        // arrives as text.
        const QString held = cellText(grid, t, c);
        grid.Cell(t, c).setText(grid.cellData(s, c).value);
        grid.Cell(s, c).setText(held);
    }
    // Marks are swapped as icon indexes, apart from the text cells.
    const int32_t inc = grid.ColumnIndex(kInc);
    if (inc > 0) {
        const int32_t markS = grid.cellData(s, inc).icon;
        grid.Cell(s, inc).setIconIndex(grid.cellData(t, inc).icon);
        grid.Cell(t, inc).setIconIndex(markS);
    }
    grid.setSelectedRow(t);
    grid.setRedraw(true);
}

// Rows are written from row 1 by column position, so both grids need the same column order. The
// target is not cleared first, so its rows beyond n remain. Returns the number of rows written,
// which is 0 for an empty source.
int32_t CopyGridRows(GridModel& source, GridModel& target, bool markedOnly) {
    if (source.Rows() == 0) return 0;
    platform::Steps step;
    target.setRedraw(false);
    const int32_t inc = source.ColumnIndex(kInc);
    const int32_t targetInc = target.ColumnIndex(kInc);
    int32_t n = 0;
    for (int32_t row = 1; row <= source.Rows(); ++row) {
        if (markedOnly && markOf(source, row, inc) != kMarked) continue;
        ++n;
        // The first cell written makes the row; without the mark it is column 2's.
        if (!markedOnly)
            step([&] { target.CellDetails(n, targetInc, QVariant(), kIconCellFormat, markOf(source, row, inc)); });
        for (int32_t c = 2; c <= source.Columns(); ++c)
            step([&] { target.CellDetails(n, c, source.cellData(row, c).value); });
    }
    // The first target row becomes selected.
    step([&] { target.setSelectedRow(1); });
    target.setRedraw(true);
    return n;
}

// Keys travel with the values, so FillJobGrid can place them in a grid whose columns are in
// another order; each cell's text starts empty before step.assign.
commands::ItemRecord Record(GridModel& grid, int32_t row) {
    commands::ItemRecord r;
    r.marked = markOf(grid, row, grid.ColumnIndex(kInc)) == kMarked;
    platform::Steps step;
    for (int32_t c = 2; c <= grid.Columns(); ++c) {
        r.keys << grid.Column(c).key;
        QString text;
        step.assign(text, [&] { return cellText(grid, row, c); });
        r.values << text;
    }
    return r;
}

QVector<commands::ItemRecord> Records(GridModel& grid, bool markedOnly) {
    const int32_t inc = grid.ColumnIndex(kInc);
    QVector<commands::ItemRecord> out;
    for (int32_t row = 1; row <= grid.Rows(); ++row) {
        if (markedOnly && markOf(grid, row, inc) != kMarked) continue;
        out << Record(grid, row);
        // The marked rows go without their mark, as a copy of them does.
        if (markedOnly) out.last().marked = false;
    }
    return out;
}

// Each value goes to the target column named by the record's key. Keys the target lacks are
// skipped, and a missing value (values shorter than keys) becomes an empty QVariant through
// QList::value.
int32_t FillJobGrid(GridModel& target, const QVector<commands::ItemRecord>& rows, bool marks) {
    // An empty list leaves the target untouched and returns 0.
    if (rows.isEmpty()) return 0;
    platform::Steps step;
    target.setRedraw(false);
    const int32_t inc = target.ColumnIndex(kInc);
    int32_t n = 0;
    for (const commands::ItemRecord& r : rows) {
        ++n;
        // The first cell written makes the row; without the mark it is column 2's.
        if (marks && inc > 0)
            step([&] { target.CellDetails(n, inc, QVariant(), kIconCellFormat, r.marked ? kMarked : kUnmarked); });
        for (qsizetype i = 0; i < r.keys.size(); ++i) {
            const int32_t c = target.ColumnIndex(r.keys[i]);
            if (c > 0) step([&] { target.CellDetails(n, c, r.values.value(i)); });
        }
    }
    step([&] { target.setSelectedRow(1); });
    target.setRedraw(true);
    return n;
}

// A whole-file row adds its Time cell, and any other row adds its stored range length, rounded;
// e.g. a whole row of "00:03:20" and a range of "90" total 290.
int64_t TotalSeconds(const GridModel& grid, bool markedOnly) {
    const int32_t inc = grid.ColumnIndex(kInc);
    const int32_t rangeAll = grid.ColumnIndex(kRangeAll);
    const int32_t time = grid.ColumnIndex(kTime);
    const int32_t length = grid.ColumnIndex(kRangeLength);
    // cellText takes a non-const grid, hence the cast; nothing here writes.
    GridModel& g = const_cast<GridModel&>(grid);
    int64_t total = 0;
    platform::Steps step;
    for (int32_t r = 1; r <= grid.Rows(); ++r) {
        if (markedOnly && markOf(grid, r, inc) != kMarked) continue;
        step([&] {
            if (cellText(g, r, rangeAll) == QLatin1String("1")) {
                total += DurationSeconds(cellText(g, r, time));
                return;
            }
            double seconds = 0;
            if (ToNumber(grid.cellData(r, length).value, seconds)) total += int64_t(std::nearbyint(seconds));
        });
    }
    return total;
}

// Gives plain seconds such as "290", not a formatted time.
QString GetTotalTime(const GridModel& grid, bool markedOnly) { return QString::number(TotalSeconds(grid, markedOnly)); }

int64_t TotalBytes(const GridModel& grid, bool markedOnly) {
    const int32_t inc = grid.ColumnIndex(kInc);
    const int32_t bytes = grid.ColumnIndex(kBytesSize);
    int64_t total = 0;
    platform::Steps step;
    for (int32_t r = 1; r <= grid.Rows(); ++r) {
        if (markedOnly && markOf(grid, r, inc) != kMarked) continue;
        step([&] {
            const QVariant v = grid.cellData(r, bytes).value;
            bool ok = false;
            // Whole numbers are read directly. Other text such as "1500.0" goes through ToNumber
            // and is rounded, and text that is no number adds nothing.
            qlonglong n = v.toLongLong(&ok);
            if (!ok) {
                double d = 0;
                if (!ToNumber(v, d)) return;
                n = qlonglong(std::nearbyint(d));
            }
            total += n;
        });
    }
    return total;
}

QString GetTotalSize(const GridModel& grid, bool markedOnly) {
    return mdlFunctions::FormatByteCount(TotalBytes(grid, markedOnly));
}

// The separator is the first character after an hour letter that is neither a letter nor a space,
// outside quoted text; e.g. "HH:mm" gives ":" and "H.mm" gives ".". ":" is the fallback.
QString TimeSeparator(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    bool afterHours = false;
    for (const QChar ch : format) {
        if (ch == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (ch == u'h' || ch == u'H') {
            afterHours = true;
            continue;
        }
        if (afterHours && !ch.isLetter() && !ch.isSpace()) return QString(ch);
    }
    return QStringLiteral(":");
}

// Hours are not held to a day: 3725 gives "01:02:05" and 90000 gives "25:00:00". Negative input
// shows as zero.
QString DurationText(int64_t seconds, const QLocale& locale) {
    if (seconds < 0) seconds = 0;
    const QString sep = TimeSeparator(locale);
    auto two = [](int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + sep + two((seconds / 60) % 60) + sep + two(seconds % 60);
}

// The locale's separator is first turned into ':'. Three parts add up as ((h*60)+m)*60+s, so
// "01:02:05" gives 3725, with no range check on minutes or seconds. Any other part count goes to
// TimeToSeconds, and a part that is not a number or is negative gives 0.
int64_t DurationSeconds(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    const QString sep = TimeSeparator(locale);
    if (sep != QLatin1String(":")) t.replace(sep, QStringLiteral(":"));
    const QStringList parts = t.split(u':');
    if (parts.size() != 3) return mdlFunctions::TimeToSeconds(t);
    int64_t total = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const qlonglong v = p.toLongLong(&ok);
        if (!ok || v < 0) return 0;
        total = total * 60 + v;
    }
    return total;
}

// Rounds half to even: 1500 gives 2 (q=1 is odd), 2500 gives 2, 2501 gives 3 and 1499 gives 1.
int64_t RoundedSeconds(int64_t milliseconds) {
    int64_t q = milliseconds / 1000;
    const int64_t r = milliseconds % 1000;
    if (r > 500 || (r == 500 && (q % 2) != 0)) ++q;
    return q;
}

// E.g. 60 and 150 give "00:01:00 - 00:02:30" with a ':' separator.
QString RangeText(int64_t startSeconds, int64_t endSeconds, const QLocale& locale) {
    return DurationText(startSeconds, locale) + QStringLiteral(" - ") + DurationText(endSeconds, locale);
}

namespace {
// Length of the number at the start of `s` (after `from`): sign, digits, a fraction and an
// exponent; 0 when none.
qsizetype numberLength(const QString& s, qsizetype from) {
    // Only ASCII digits (unicode below 128) count, so digits of other scripts end the number. E.g.
    // "12.5e3x" gives 6, and "5e" gives 1 because an exponent without digits is left out.
    qsizetype i = from;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    const qsizetype digitsFrom = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
    }
    // A lone sign or point is not a number: "." and "+" give 0, while ".5" and "5." are accepted.
    if (i == digitsFrom || (i == digitsFrom + 1 && s[digitsFrom] == u'.')) return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        const qsizetype expFrom = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) ++j;
        if (j > expFrom) i = j;
    }
    return i - from;
}
}  // namespace

// Leading spaces and tabs are skipped and any tail after the number is ignored, so "  42abc" gives
// 42 and "abc" gives 0. The C locale fixes '.' as the decimal point, and a result that is not
// finite gives 0.
double LeadingNumber(const QString& text) {
    qsizetype from = 0;
    while (from < text.size() && (text[from] == u' ' || text[from] == u'\t')) ++from;
    const qsizetype n = numberLength(text, from);
    if (n == 0) return 0;
    const double v = QLocale::c().toDouble(text.mid(from, n));
    return std::isfinite(v) ? v : 0;
}

// Rounds to the nearest integer (2.7 gives 3) and refuses text that is not wholly a number or that
// falls outside int32.
bool ToLong(const QString& text, int32_t& value) {
    double d = 0;
    if (!ToNumber(QVariant(text), d)) return false;
    const double r = std::nearbyint(d);
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return false;
    value = int32_t(r);
    return true;
}

// Integer and double variants are taken as they are. Anything else must be, after trimming, one
// number and nothing more: "12" and "1.5e2" pass, while "12s" and "" fail.
bool ToNumber(const QVariant& value, double& number) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        number = value.toDouble();
        return true;
    default: break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return false;
    // The whole text must be one number, so trailing text is refused here rather than ignored as
    // in LeadingNumber.
    if (numberLength(text, 0) != text.size()) return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(d)) return false;
    number = d;
    return true;
}

}  // namespace ItemsGrid
