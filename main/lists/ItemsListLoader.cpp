#include "main/lists/ItemsListLoader.h"

#include "controls/converter/AudioDecoder.h"
#include "controls/gui/GridModel.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFileTime.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlSupportedFormats.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/StatWindow.h"
#include "platform/system/System.h"

#include <QDateTime>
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

// The one path from an audio file to a row's file cells.
// Only the headers are read: a row needs the length and the tags, not a decoder.
bool readFileRow(const QString& path, bool copyTags, LoadedItemRow& row) {
    converter::AudioFacts facts;
    if (!converter::readAudioFacts(path, facts)) return false;
    row.time = ItemsGrid::DurationText(ItemsGrid::RoundedSeconds(facts.durationMs));
    row.bytes = facts.bytes;
    row.size = mdlFileSystem::FormatFileSize(double(row.bytes));
    row.file = path;
    row.created = mdlFileTime::DateToDateTime(mdlFileTime::GetReadFileCreated(path));
    if (copyTags) {
        const converter::AudioTags& t = facts.tags;
        row.tags = {t.album, t.artist, t.comment, t.genre, t.year, t.title, t.track};
    }
    return true;
}

bool loadRecord(const QString& piece, bool copyTags, LoadedItemRow& row,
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
    if (!mdlFileSystem::FileExists(r.file) || !readFileRow(r.file, copyTags, row)) {
        unreadable = true;
        return false;
    }
    row.inc = inc;
    row.typeIcon = ItemsGrid::GetItemTypeIcon(r.type);
    row.itemName = r.itemName;
    row.wholeFile = whole;
    if (!whole) {
        row.rangeStart = r.rangeStart;
        row.rangeLength = r.rangeLength;
        const double end = std::nearbyint(ItemsGrid::LeadingNumber(r.rangeStart) + ItemsGrid::LeadingNumber(r.rangeLength));
        row.range = ItemsGrid::RangeText(start, int64_t(end));
    }
    if (!copyTags) row.tags = r.tags;
    return true;
}

// An added file: a path that names nothing is taken whatever its name (and then reported as
// not opened); otherwise a file longer than 0 bytes with a supported name.
ItemsListLoader::FileResult addFile(const QString& path,
                                    const ItemsListLoader::Options& options, const QString& filter,
                                    LoadedItemRow& row) {
    using R = ItemsListLoader::FileResult;
    const QFileInfo fi(path);
    const bool taken = !fi.exists() || (fi.size() > 0 && !mdlFunctions::IsFolder(path) &&
                                        StatWindow::SupportAudioFile(path, filter));
    if (!taken) return R::Passed;
    if (!readFileRow(path, options.copyTagsFromSource, row)) return R::NotOpened;
    row.inc = ItemsGrid::kMarked;
    row.typeIcon = ItemsGrid::kAudioIcon;
    row.itemName = StatWindow::getLegaName(mdlFunctions::GetFileName(path));
    row.wholeFile = true;
    if (!options.copyTagsFromSource) row.tags = options.defaultTags;
    return R::Added;
}

}  // namespace

struct ItemsListLoader::Work {
    enum State : uint8_t { Pending, Dropped, Unreadable, Loaded };
    struct Result {
        State state = Pending;
        LoadedItemRow row;
        QString text;  // the record, when it cannot be read
        FileResult file = FileResult::Passed;  // adding files: what became of the file
    };

    QString path;
    // Adding files: the files, the options and the supported names (lower case).
    bool adding = false;
    QStringList files;
    Options options;
    QString filter;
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

ItemsListLoader::ItemsListLoader(QObject* parent) : QObject(parent) {
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] { resultsReady(m_generation); });
}

ItemsListLoader::~ItemsListLoader() { Stop(); }

bool ItemsListLoader::LoadRecord(const QString& piece, bool copyTags, LoadedItemRow& row, bool& unreadable) {
    return loadRecord(piece, copyTags, row, unreadable);
}

bool ItemsListLoader::ReadFileRow(const QString& path, bool copyTags, LoadedItemRow& row) {
    return readFileRow(path, copyTags, row);
}

ItemsListLoader::FileResult ItemsListLoader::AddFile(const QString& path, const Options& options, LoadedItemRow& row) {
    return addFile(path, options, mdlSupportedFormats::GetAudioFilter().toLower(), row);
}

void ItemsListLoader::WriteRow(GridModel& grid, int32_t row, const LoadedItemRow& item) {
    writeRow(grid, Columns(grid), row, item);
}

void ItemsListLoader::begin(GridModel& grid, const Options& options, const QString& path, const QStringList* files) {
    Stop();
    m_grid = &grid;
    m_rows = 0;
    m_unreadable.clear();
    m_loading = true;
    m_work = std::make_unique<Work>();
    Work* w = m_work.get();
    w->path = path;
    w->adding = files != nullptr;
    if (files) {
        w->files = *files;
        w->filter = mdlSupportedFormats::GetAudioFilter().toLower();
    }
    w->options = options;
    w->copyTags = options.copyTagsFromSource;
    w->threads = options.threads > 0 ? options.threads : std::clamp(QThread::idealThreadCount() - 1, 1, 8);
    w->columns = std::make_unique<Columns>(grid);
    const quint64 generation = ++m_generation;

    auto post = [this, w, generation] {
        if (!w->posted.exchange(true))
            QMetaObject::invokeMethod(this, [this, generation] { resultsReady(generation); }, Qt::QueuedConnection);
    };
    w->master = std::thread([w, post] {
        // The workers (this thread and those it starts) yield to the window's thread, so that
        // the window keeps answering on a busy machine.
        platform::system::lowerThreadPriority();
        // A list's records are found in its bytes; each worker makes the text of the ones it takes.
        QByteArray bytes;
        QVector<ItemsListFile::Span> spans;
        if (!w->adding) {
            bytes = ItemsListFile::ReadListBytes(w->path);
            spans = ItemsListFile::RecordSpans(bytes);
        }
        const size_t count = w->adding ? size_t(w->files.size()) : size_t(spans.size());
        {
            std::lock_guard lock(w->m);
            w->results.resize(count);
            w->counted = true;
        }
        post();
        std::atomic<size_t> next{0};
        auto work = [w, count, &bytes, &spans, &next, &post] {
            for (;;) {
                if (w->stop) return;
                const size_t i = next++;
                if (i >= count) return;
                Work::Result r;
                if (w->adding) {
                    r.file = addFile(w->files.at(qsizetype(i)), w->options, w->filter, r.row);
                    r.state = r.file == FileResult::Added ? Work::Loaded : Work::Dropped;
                } else {
                    const QString piece = ItemsListFile::PieceText(bytes, spans[qsizetype(i)]);
                    bool unreadable = false;
                    if (loadRecord(piece, w->copyTags, r.row, unreadable)) r.state = Work::Loaded;
                    else if (unreadable) {
                        r.state = Work::Unreadable;
                        r.text = piece;
                    } else {
                        r.state = Work::Dropped;
                    }
                }
                {
                    std::lock_guard lock(w->m);
                    w->results[i] = std::move(r);
                }
                post();
            }
        };
        const int helpers = std::min<int>(w->threads, int(count)) - 1;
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

void ItemsListLoader::Start(const QString& path, GridModel& grid, const Options& options) {
    begin(grid, options, path, nullptr);
}

void ItemsListLoader::StartFiles(const QStringList& files, GridModel& grid, const Options& options) {
    begin(grid, options, QString(), &files);
}

void ItemsListLoader::Stop() {
    m_next.stop();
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
        size_t first = 0;
        {
            std::lock_guard lock(w->m);
            if (w->counted && !w->countReported) {
                w->countReported = true;
                records = int32_t(w->results.size());
            }
            first = w->next;
            // Added files come one at a time, so that the window shows each before the next.
            const size_t most = w->adding ? 1 : 64;
            while (w->next < w->results.size() && w->results[w->next].state != Work::Pending && batch.size() < most)
                batch.push_back(std::move(w->results[w->next++]));
            ended = w->done && w->next == w->results.size();
            more = w->next < w->results.size() && w->results[w->next].state != Work::Pending;
        }
        for (size_t k = 0; k < batch.size(); ++k) {
            const Work::Result& r = batch[k];
            if (r.state == Work::Loaded) {
                writeRow(*m_grid, *w->columns, m_grid->Rows() + 1, r.row);
                ++m_rows;
            } else if (r.state == Work::Unreadable) {
                m_unreadable << r.text;
            }
            if (w->adding && FileDone) {
                const qsizetype i = qsizetype(first + k);
                FileDone(int32_t(i) + 1, w->files.at(i), r.file);
                // The add may have been cancelled (the loader stopped) meanwhile.
                if (generation != m_generation) {
                    m_draining = false;
                    return;
                }
            }
        }
        if (!more || w->adding || clock.elapsed() >= kSliceMs) break;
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
    // (A timer, not a posted call, so that the window's own timers run between slices.)
    m_next.start(more ? 0 : kPollMs);
}

void RowsOnShow::rowsAdded(GridModel& grid) {
    // The rows read so far show at once, then now and then: the drawing is off meanwhile.
    constexpr qint64 kShowRowsEveryMs = 250;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastShown == 0 || now - m_lastShown >= kShowRowsEveryMs) {
        m_lastShown = now;
        grid.setRedraw(true);
        grid.setRedraw(false);
    }
}
