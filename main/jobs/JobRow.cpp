/*
 * Builds a job's typed rows from handed-over item records, reading each record's cells once and
 * numbering the rows from 1 in record order.
 */
#include "main/jobs/JobRow.h"

#include "main/lists/ItemsGrid.h"

JobRow JobRow::FromRecord(const commands::ItemRecord& record, int32_t number, const QLocale& locale) {
    JobRow r;
    r.number = number;
    r.file = record.cell(ItemsGrid::kFile);
    r.itemName = record.cell(ItemsGrid::kItemName);
    r.range = record.cell(ItemsGrid::kRange);
    // Only the cell text "1" marks the whole file; any other text, empty included, makes the row
    // take its range.
    r.wholeFile = record.cell(ItemsGrid::kRangeAll) == QLatin1String("1");
    r.marked = record.marked;
    if (!r.wholeFile) {
        if (!ItemsGrid::ToLong(record.cell(ItemsGrid::kRangeStart), r.rangeStart)) r.rangeStart = 0;
        if (!ItemsGrid::ToLong(record.cell(ItemsGrid::kRangeLength), r.rangeLength)) r.rangeLength = 0;
    }
    // A whole-file row plays the item's listed time read in `locale`; a ranged row plays its range
    // length, which is 0 when that cell was no number.
    r.seconds = r.wholeFile ? int32_t(ItemsGrid::DurationSeconds(record.cell(ItemsGrid::kTime), locale)) : r.rangeLength;
    for (const QString* key : {&ItemsGrid::kTagAlbum, &ItemsGrid::kTagArtist, &ItemsGrid::kTagComment, &ItemsGrid::kTagGenre,
                               &ItemsGrid::kTagTitle, &ItemsGrid::kTagTrack, &ItemsGrid::kTagYear})
        r.tags << record.cell(*key);
    return r;
}

QVector<JobRow> JobRow::FromRecords(const QVector<commands::ItemRecord>& records, const QLocale& locale) {
    QVector<JobRow> rows;
    // The number is taken before the row is appended, so the first record gets 1.
    for (const commands::ItemRecord& record : records) rows << FromRecord(record, int32_t(rows.size()) + 1, locale);
    return rows;
}
