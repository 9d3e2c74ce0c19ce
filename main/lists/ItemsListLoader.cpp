#include "main/lists/ItemsListLoader.h"

#include "controls/converter/AudioDecoder.h"
#include "controls/gui/GridModel.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFileTime.h"
#include "main/lists/ItemsGrid.h"
#include "platform/system/System.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using controls::gui::GridModel;

namespace {

// How long the loading thread appends rows before it lets its event loop run again, and how
// often it looks for new rows while the workers read.
constexpr int kSliceMs = 12;
constexpr int kPollMs = 15;

struct Columns {
    explicit Columns(const GridModel& g) {
        const QString* keys[] = {&ItemsGrid::kInc,        &ItemsGrid::kType,      &ItemsGrid::kItemName,
                                 &ItemsGrid::kTime,       &ItemsGrid::kSize,      &ItemsGrid::kFile,
                                 &ItemsGrid::kCreated,    &ItemsGrid::kBytesSize, &ItemsGrid::kRangeAll,
                                 &ItemsGrid::kRange,      &ItemsGrid::kRangeStart, &ItemsGrid::kRangeLength};
        for (size_t i = 0; i < std::size(keys); ++i) fixed[i] = g.ColumnIndex(*keys[i]);
        for (int i = 0; i < 7; ++i) tags[size_t(i)] = g.ColumnIndex(ItemsListFile::TagKeys()[i]);
    }
    std::array<int32_t, 12> fixed{};
    std::array<int32_t, 7> tags{};
};

void writeRow(GridModel& grid, const Columns& c, int32_t row, const LoadedItemRow& item) {
    // The first cell written appends the row.
    grid.CellDetails(row, c.fixed[0], QVariant(), ItemsGrid::kIconCellFormat, item.inc);
    grid.CellDetails(row, c.fixed[1], QString(), ItemsGrid::kIconCellFormat, item.typeIcon);
    grid.CellDetails(row, c.fixed[2], item.itemName);
    grid.CellDetails(row, c.fixed[3], item.time);
    grid.CellDetails(row, c.fixed[4], item.size);
    grid.CellDetails(row, c.fixed[5], item.file);
    grid.CellDetails(row, c.fixed[6], item.created);
    grid.CellDetails(row, c.fixed[7], item.bytes);
    if (item.wholeFile) {
        grid.CellDetails(row, c.fixed[8], QStringLiteral("1"));
        grid.CellDetails(row, c.fixed[9], QStringLiteral("All"));
    } else {
        grid.CellDetails(row, c.fixed[8], QStringLiteral("0"));
        grid.CellDetails(row, c.fixed[10], item.rangeStart);
        grid.CellDetails(row, c.fixed[11], item.rangeLength);
        grid.CellDetails(row, c.fixed[9], item.range);
    }
    for (size_t i = 0; i < 7; ++i) grid.CellDetails(row, c.tags[i], item.tags[i]);
}

bool loadRecord(converter::AudioDecoder& dec, const QString& piece, bool copyTags, LoadedItemRow& row,
                bool& unreadable) {
    unreadable = false;
    if (piece.isEmpty()) return false;
    const ItemsListFile::ListRecord r = ItemsListFile::ParseRecord(piece);
    int32_t inc = 0, start = 0;
    const bool whole = r.rangeAll != QLatin1String("0");
    // A damaged path is no empty one: the record is asked whether it can be read before its file
    // is looked for.
    if (!ItemsListFile::HasElement(ItemsGrid::kFile, piece) || !ItemsGrid::ToLong(r.inc, inc) ||
        (!whole && !ItemsGrid::ToLong(r.rangeStart, start))) {
        unreadable = true;
        return false;
    }
    if (r.file.isEmpty()) return false;
    // An item whose file is away (an unplugged drive, a renamed folder) is kept beside the list,
    // as the next save leaves it out of the list.
    if (!mdlFileSystem::FileExists(r.file) || !dec.open(r.file)) {
        unreadable = true;
        return false;
    }
    row.inc = inc;
    row.typeIcon = ItemsGrid::GetItemTypeIcon(r.type);
    row.itemName = r.itemName;
    row.time = ItemsGrid::DurationText(ItemsGrid::RoundedSeconds(dec.durationMs()));
    row.bytes = QFileInfo(r.file).size();
    row.size = mdlFileSystem::FormatFileSize(double(row.bytes));
    row.file = r.file;
    row.created = mdlFileTime::DateToDateTime(mdlFileTime::GetFileCreated(r.file));
    row.wholeFile = whole;
    if (!whole) {
        row.rangeStart = r.rangeStart;
        row.rangeLength = r.rangeLength;
        const double end = std::nearbyint(ItemsGrid::LeadingNumber(r.rangeStart) + ItemsGrid::LeadingNumber(r.rangeLength));
        row.range = ItemsGrid::RangeText(start, int64_t(end));
    }
    if (copyTags) {
        const converter::AudioTags t = dec.tags();
        row.tags = {t.album, t.artist, t.comment, t.genre, t.year, t.title, t.track};
    } else {
        row.tags = r.tags;
    }
    dec.close();
    return true;
}

}  // namespace

struct ItemsListLoader::Work {
    enum State : uint8_t { Pending, Dropped, Unreadable, Loaded };
    struct Result {
        State state = Pending;
        LoadedItemRow row;
        QString text;  // the record, when it cannot be read
    };

    QString path;
    bool copyTags = false;
    int threads = 1;
    std::atomic<bool> stop{false};
    std::atomic<bool> posted{false};
    std::thread master;

    std::mutex m;
    bool counted = false;
    bool done = false;
    std::vector<Result> results;

    // Used by the loading thread only.
    size_t next = 0;
    bool countReported = false;
    std::unique_ptr<Columns> columns;
};

ItemsListLoader::ItemsListLoader(QObject* parent) : QObject(parent) {}

ItemsListLoader::~ItemsListLoader() { Stop(); }

bool ItemsListLoader::LoadRecord(const QString& piece, bool copyTags, LoadedItemRow& row, bool& unreadable) {
    converter::AudioDecoder dec;
    return loadRecord(dec, piece, copyTags, row, unreadable);
}

void ItemsListLoader::WriteRow(GridModel& grid, int32_t row, const LoadedItemRow& item) {
    writeRow(grid, Columns(grid), row, item);
}

void ItemsListLoader::Start(const QString& path, GridModel& grid, const Options& options) {
    Stop();
    m_grid = &grid;
    m_rows = 0;
    m_unreadable.clear();
    m_loading = true;
    const quint64 generation = ++m_generation;
    m_work = std::make_unique<Work>();
    Work* w = m_work.get();
    w->path = path;
    w->copyTags = options.copyTagsFromSource;
    w->threads = options.threads > 0 ? options.threads : std::clamp(QThread::idealThreadCount() - 1, 1, 8);
    w->columns = std::make_unique<Columns>(grid);

    auto post = [this, w, generation] {
        if (!w->posted.exchange(true))
            QMetaObject::invokeMethod(this, [this, generation] { resultsReady(generation); }, Qt::QueuedConnection);
    };
    w->master = std::thread([w, post] {
        // The workers (this thread and those it starts) yield to the window's thread, so that
        // the window keeps answering on a busy machine.
        platform::system::lowerThreadPriority();
        // The records are found in the bytes; each worker makes the text of the ones it takes.
        const QByteArray bytes = ItemsListFile::ReadListBytes(w->path);
        const QVector<ItemsListFile::Span> spans = ItemsListFile::RecordSpans(bytes);
        {
            std::lock_guard lock(w->m);
            w->results.resize(size_t(spans.size()));
            w->counted = true;
        }
        post();
        std::atomic<size_t> next{0};
        auto work = [w, &bytes, &spans, &next, &post] {
            converter::AudioDecoder dec;
            for (;;) {
                if (w->stop) return;
                const size_t i = next++;
                if (i >= size_t(spans.size())) return;
                const QString piece = ItemsListFile::PieceText(bytes, spans[qsizetype(i)]);
                Work::Result r;
                bool unreadable = false;
                if (loadRecord(dec, piece, w->copyTags, r.row, unreadable)) r.state = Work::Loaded;
                else if (unreadable) {
                    r.state = Work::Unreadable;
                    r.text = piece;
                } else {
                    r.state = Work::Dropped;
                }
                {
                    std::lock_guard lock(w->m);
                    w->results[i] = std::move(r);
                }
                post();
            }
        };
        const int helpers = std::min<int>(w->threads, int(spans.size())) - 1;
        std::vector<std::thread> others;
        for (int t = 0; t < helpers; ++t) others.emplace_back(work);
        work();
        for (auto& t : others) t.join();
        {
            std::lock_guard lock(w->m);
            w->done = true;
        }
        post();
    });
}

void ItemsListLoader::Stop() {
    if (!m_work) return;
    m_work->stop = true;
    if (m_work->master.joinable()) m_work->master.join();
    m_work.reset();
    ++m_generation;
    m_loading = false;
}

void ItemsListLoader::resultsReady(quint64 generation) {
    if (generation != m_generation || !m_work || m_draining) return;
    drain();
}

void ItemsListLoader::drain() {
    Work* w = m_work.get();
    const quint64 generation = m_generation;
    m_draining = true;
    QElapsedTimer clock;
    clock.start();
    const int32_t rowsBefore = m_rows;
    int32_t records = -1;
    bool ended = false;
    bool more = false;
    std::vector<Work::Result> batch;
    for (;;) {
        batch.clear();
        {
            std::lock_guard lock(w->m);
            if (w->counted && !w->countReported) {
                w->countReported = true;
                records = int32_t(w->results.size());
            }
            while (w->next < w->results.size() && w->results[w->next].state != Work::Pending && batch.size() < 64)
                batch.push_back(std::move(w->results[w->next++]));
            ended = w->done && w->next == w->results.size();
            more = w->next < w->results.size() && w->results[w->next].state != Work::Pending;
        }
        for (const Work::Result& r : batch) {
            if (r.state == Work::Loaded) {
                writeRow(*m_grid, *w->columns, m_grid->Rows() + 1, r.row);
                ++m_rows;
            } else if (r.state == Work::Unreadable) {
                m_unreadable << r.text;
            }
        }
        if (!more || clock.elapsed() >= kSliceMs) break;
    }
    m_draining = false;
    if (records >= 0 && RecordsCounted) RecordsCounted(records);
    if (generation != m_generation) return;
    if (m_rows != rowsBefore && RowsAdded) RowsAdded(m_rows);
    if (generation != m_generation) return;
    if (ended) {
        if (w->master.joinable()) w->master.join();
        m_work.reset();
        ++m_generation;
        m_loading = false;
        const QStringList unreadable = m_unreadable;
        m_unreadable.clear();
        if (Finished) Finished(unreadable);
        return;
    }
    // What is ready but not yet written follows once the event loop has run; the rest is looked
    // for now and then: the workers wake this thread only for their first result, not for each.
    QTimer::singleShot(more ? 0 : kPollMs, this, [this, generation] { resultsReady(generation); });
}
