// One row of a job as the runs take it: typed once, from the record the main window handed over
// or from what a window listed itself, never read back from a grid's texts.
#pragma once

#include "main/core/ToolJob.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <cstdint>

struct JobRow {
    int32_t number = 0;  // from 1: "[123]" of the names, the ripper's track
    QString file;        // "COL_FILE"
    QString itemName;    // "Item Name"
    QString range;       // "Range", as shown
    // The part of the file the row takes: all of it, or `rangeLength` seconds from `rangeStart`.
    bool wholeFile = true;
    int32_t rangeStart = 0;
    int32_t rangeLength = 0;
    // The seconds the row plays: the item's time, or its range's length.
    int32_t seconds = 0;
    bool marked = false;
    // The tag texts in the order album, artist, comment, genre, title, track, year.
    QStringList tags;

    // The row of a handed-over record; a range that is no number starts at 0 and has no length.
    static JobRow FromRecord(const commands::ItemRecord& record, int32_t number, const QLocale& locale);
    static QVector<JobRow> FromRecords(const QVector<commands::ItemRecord>& records, const QLocale& locale);
};
