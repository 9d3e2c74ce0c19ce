// Reads an items list file into the items grid. Worker threads, each with a decoder of its own,
// do the work of each record (is the file there, does it open, its length, size, creation time
// and tags); the thread that started the load appends the rows in file order as the results
// arrive, a slice at a time, so that its event loop keeps running. A load can be stopped at any
// moment: Stop returns once the workers have ended, and nothing arrives afterwards.
//
// Records whose audio file is missing or cannot be opened are dropped, and so is a record that
// cannot be read (a damaged "COL_FILE", an "Inc" that is no number, or a range start that is no
// number); the text of each of them is handed back so that it can be kept beside the list. A
// record with an empty "COL_FILE" is skipped.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "main/lists/ItemsListFile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace controls::gui {
class GridModel;
}

// One row as the workers make it, its cells ready to write.
struct LoadedItemRow {
    int32_t inc = 0;
    int32_t typeIcon = 0;
    QString itemName;
    QString time;
    QString size;
    QString file;
    QDateTime created;
    qint64 bytes = 0;
    bool wholeFile = true;
    QString rangeStart;
    QString rangeLength;
    QString range;
    std::array<QString, 7> tags;  // album, artist, comment, genre, year, title, track
};

class ItemsListLoader : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool copyTagsFromSource = false;
        int threads = 0;  // 0: one fewer than the machine runs at once (the window's thread keeps one), 1 to 8
    };

    explicit ItemsListLoader(QObject* parent = nullptr);
    ~ItemsListLoader() override;

    // Starts reading `path` into `grid`, which must have the items grid's columns and stay alive
    // until the load ends or is stopped. The rows are appended after the grid's last row; the
    // caller empties the grid first and handles its drawing.
    void Start(const QString& path, controls::gui::GridModel& grid, const Options& options);
    // Ends the load: the workers stop after their current record and no row is added afterwards.
    // Finished is not raised.
    void Stop();
    bool IsLoading() const { return m_loading; }

    // The work of one record, as a worker does it: false when the record is dropped; `unreadable`
    // set when its text is to be kept beside the list (all but an empty piece or path).
    static bool LoadRecord(const QString& piece, bool copyTags, LoadedItemRow& row, bool& unreadable);
    // Writes a row's cells into row `row` of the grid (the row after the last appends it).
    static void WriteRow(controls::gui::GridModel& grid, int32_t row, const LoadedItemRow& item);

    // Called by the loading thread while the load runs and when it ends.
    std::function<void(int32_t records)> RecordsCounted;  // the number of records in the file
    std::function<void(int32_t rows)> RowsAdded;          // rows loaded so far
    // The load has ended by itself: the texts of the records to keep beside the list.
    std::function<void(const QStringList& unreadable)> Finished;

private:
    struct Work;
    void resultsReady(quint64 generation);
    void drain();

    std::unique_ptr<Work> m_work;
    controls::gui::GridModel* m_grid = nullptr;
    bool m_loading = false;
    bool m_draining = false;
    quint64 m_generation = 0;
    int32_t m_rows = 0;
    QStringList m_unreadable;
};
