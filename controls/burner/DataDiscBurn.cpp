/*
 * Wraps the mastering layer for the data-disc engines: a process-wide start guarded by a mutex,
 * recorder lookup by drive letter, and short-lived recorder handles for single questions.
 * BurnDataDisc builds a FileSystemImage from the requested files, checks the recorder and its
 * medium, then streams the image through a DataWriter on the calling thread. A private StepSink
 * turns the writer's progress reports into the caller's DataDiscSteps. Every failure becomes a
 * DataDiscResult through one helper, so a result that reports failure always carries both a failed
 * status and a message.
 */
#include "controls/burner/DataDiscBurn.h"

#include "platform/mastering/DataWriter.h"
#include "platform/mastering/FileSystemImage.h"
#include "platform/mastering/ImageStream.h"
#include "platform/mastering/Recorder.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mutex>

namespace burner {

namespace m = platform::mastering;

namespace {

// Together these three flags make StartMastering try initialization only once, until StopMastering
// clears them. A failed start is remembered, so later calls return false without trying again.
std::mutex g_startLock;
bool g_startTried = false;
bool g_started = false;

std::string encoded(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Takes hold of a recorder for one question or one burn.
std::shared_ptr<m::Recorder> take(const RecorderEntry& recorder) {
    if (!StartMastering()) return nullptr;
    auto r = std::make_shared<m::Recorder>();
    if (m::failed(r->initialize(recorder.id))) return nullptr;
    return r;
}

// A status that does not count as failed is replaced by kFail, so the result's ok() is false. The
// message falls back first to the layer's text for the status and then to a fixed sentence.
DataDiscResult failure(m::Status status, const QString& message = QString()) {
    DataDiscResult result;
    result.status = m::failed(status) ? status : m::kFail;
    result.message = message.isEmpty() ? DescribeStatus(result.status) : message;
    if (result.message.isEmpty()) result.message = QStringLiteral("The burn failed.");
    return result;
}

// Turns the writer's reports into the burn's steps: writing from 0 to 100, each step once.
class StepSink : public m::WriteProgressSink {
public:
    // Holds a reference to the caller's steps, so the steps must outlive the sink. In BurnDataDisc
    // both live on the same stack frame.
    explicit StepSink(const DataDiscSteps& steps) : m_steps(steps) {}
    void update(const m::WriteProgress& p) override {
        switch (p.currentAction) {
        case m::InitializingHardware:
            if (!m_initialized && m_steps.initializing) m_steps.initializing();
            m_initialized = true;
            break;
        case m::WritingData: {
            // Percent is the span from startLba to the last written sector over sectorCount. For
            // example, start 0, last 250, count 1000 gives 25. When there is no sector count, the
            // result is 100.
            const int64_t done = int64_t(p.lastWrittenLba) - p.startLba;
            const int32_t percent = p.sectorCount > 0 ? int32_t(std::clamp<int64_t>(done * 100 / p.sectorCount, 0, 100)) : 100;
            // On a first report above zero, 0 is sent before it, so the writing step always opens
            // with 0.
            if (m_percent < 0 && percent > 0) write(0);
            write(percent);
            break;
        }
        case m::Finalization:
            // Makes sure 100 is reported even when the last write report was short of it.
            if (m_percent < 100) write(100);
            if (m_steps.finalization) m_steps.finalization();
            break;
        case m::Completed:
            if (m_steps.completed) m_steps.completed();
            break;
        default:
            break;
        }
    }

private:
    void write(int32_t percent) {
        // Drops repeated and falling values, so the writing step only ever receives rising
        // percentages.
        if (percent <= m_percent) return;
        m_percent = percent;
        if (m_steps.writing) m_steps.writing(percent);
    }
    const DataDiscSteps& m_steps;
    bool m_initialized = false;
    int32_t m_percent = -1;
};

}  // namespace

// Thread-safe through g_startLock. Only the first call after a start or a stop runs initialize;
// the rest return the stored outcome.
bool StartMastering() {
    const std::lock_guard<std::mutex> lock(g_startLock);
    if (!g_startTried) {
        g_startTried = true;
        g_started = m::succeeded(m::initialize());
    }
    return g_started;
}

bool MasteringStarted() {
    const std::lock_guard<std::mutex> lock(g_startLock);
    return g_started;
}

void StopMastering() {
    const std::lock_guard<std::mutex> lock(g_startLock);
    // Shuts down only a layer that actually started. Clearing both flags lets the next
    // StartMastering try again.
    if (g_started) m::shutdown();
    g_started = false;
    g_startTried = false;
}

std::vector<RecorderEntry> ListRecorders() {
    std::vector<RecorderEntry> out;
    if (!StartMastering()) return out;
    // A recorder whose id has no drive-table entry is skipped, so every listed entry has a drive
    // filled in.
    for (const std::string& id : m::DiscMaster::recorderIds()) {
        RecorderEntry entry;
        entry.id = id;
        if (cdrom::recorderEntry(id, &entry.drive)) out.push_back(entry);
    }
    return out;
}

bool RecorderForLetter(const std::vector<RecorderEntry>& list, const QString& drive, RecorderEntry* out) {
    // Only the first character counts, upper-cased, so "e", "E:" and "E: out.iso" all match drive
    // E. The first match in list order wins.
    if (drive.isEmpty()) return false;
    const QChar letter = drive.at(0).toUpper();
    for (const RecorderEntry& r : list) {
        if (r.drive.letter == letter) {
            if (out) *out = r;
            return true;
        }
    }
    return false;
}

QString RecorderModel(const RecorderEntry& recorder) {
    if (recorder.image()) return QFileInfo(recorder.drive.path).fileName();
    std::string text;
    // When the model query fails or returns nothing, the name falls back to the file name of the
    // drive path.
    if (auto r = take(recorder)) r->model(text);
    return text.empty() ? QFileInfo(recorder.drive.path).fileName() : QString::fromStdString(text);
}

QString RecorderVendor(const RecorderEntry& recorder) {
    if (recorder.image()) return QStringLiteral("ISO image");
    std::string text;
    if (auto r = take(recorder)) r->vendor(text);
    return QString::fromStdString(text);
}

QString RecorderText(const RecorderEntry& recorder) { return recorder.drive.text(RecorderModel(recorder)); }

bool MediumPresent(const RecorderEntry& recorder) {
    auto r = take(recorder);
    bool present = false;
    // False when the recorder cannot be taken, when the query fails, or when no medium is present.
    return r && m::succeeded(r->mediumPresent(present)) && present;
}

bool MediumBlank(const RecorderEntry& recorder) {
    auto r = take(recorder);
    bool blank = false;
    return r && m::succeeded(r->mediaHeuristicallyBlank(blank)) && blank;
}

std::vector<int32_t> WriteSpeeds(const RecorderEntry& recorder) {
    std::vector<int32_t> speeds;
    if (auto r = take(recorder)) r->writeSpeeds(speeds);
    return speeds;
}

bool MoveTray(const RecorderEntry& recorder, bool open) {
    if (recorder.image()) return false;
    auto r = take(recorder);
    // The recorder is a temporary handle; true only when initialization and the tray command both
    // succeed.
    return r && m::succeeded(open ? r->ejectMedia() : r->loadMedia());
}

DataDiscResult BurnDataDisc(const DataDiscRequest& request, const DataDiscSteps& steps) {
    // Checks are ordered from cheapest to the ones that touch the drive, so an invalid request
    // fails before the recorder is opened.
    if (!StartMastering()) return failure(m::kFail, QStringLiteral("The disc mastering libraries could not be started."));

    // The file systems first: a choice that cannot be made fails before any file is looked at.
    m::FileSystemImage image;
    if (const m::Status s = image.setFileSystemsToCreate(request.fileSystems); m::failed(s)) return failure(s);

    // The image receives references to these streams, and this vector keeps them open until the
    // function returns, which is after the write.
    std::vector<std::unique_ptr<m::FileStream>> sources;
    for (const QString& path : request.files) {
        if (steps.adding) steps.adding(path);
        std::unique_ptr<m::FileStream> source;
        m::Status s = m::FileStream::open(encoded(path), source);
        if (m::succeeded(s)) s = image.root().addFile(encoded(QFileInfo(path).fileName()), *source);
        if (m::failed(s))
            return failure(s, QStringLiteral("Couldn't add the file %1: %2").arg(path, DescribeStatus(s)));
        sources.push_back(std::move(source));
    }
    // One is subtracted from the directory count so the root is not counted as a folder.
    if (steps.counted) steps.counted(image.fileCount(), image.directoryCount() - 1);

    if (const m::Status s = image.setVolumeName(request.volumeName.toStdString()); m::failed(s)) return failure(s);
    // Ids longer than their fields keep their start.
    image.setApplicationId(request.applicationId.toUtf8().left(128).toStdString());
    image.setPublisherId(request.publisherId.toUtf8().left(128).toStdString());

    RecorderEntry entry;
    entry.id = request.recorderId;
    auto recorder = take(entry);
    if (!recorder) return failure(m::kRecorderUnavailable);
    bool present = false;
    if (m::failed(recorder->mediumPresent(present)) || !present) return failure(m::kNoMedium);
    bool blank = false;
    if (const m::Status s = recorder->mediaHeuristicallyBlank(blank); m::failed(s)) return failure(s);
    if (!blank) return failure(m::kMediumNotWritable, QStringLiteral("The disc in the recorder is not blank."));
    int32_t freeSectors = 0;
    // The free space is given to the image only when the query succeeds; otherwise the image is
    // created without it.
    if (m::succeeded(recorder->freeSectorsOnMedia(freeSectors))) image.setFreeMediaBlocks(freeSectors);

    std::unique_ptr<m::ImageStream> stream;
    if (const m::Status s = image.createResultImage(stream); m::failed(s)) return failure(s);

    m::DataWriter writer;
    writer.setRecorder(recorder);
    writer.setClientName(request.applicationId.toStdString());
    writer.setForceMediaToBeClosed(request.closeMedium);
    // A speed of zero or below asks for the highest speed.
    writer.setWriteSpeed(request.speed <= 0 ? m::DataWriter::kHighestSpeed : request.speed);
    StepSink sink(steps);
    uint32_t cookie = 0;
    writer.connect(&sink, cookie);
    if (steps.startBurning) steps.startBurning();
    const m::Status written = writer.write(stream.get());
    // The sink is a local variable, so it is disconnected before it goes out of scope.
    writer.disconnect(cookie);
    // A file that went or changed while the disc was written is named.
    const QString source = QFile::decodeName(QByteArray::fromStdString(stream->failedSource()));
    stream.reset();
    // Releasing the writer's hold on the recorder frees the drive before the result goes back to
    // the caller.
    writer.setRecorder(nullptr);
    if (m::failed(written) && !source.isEmpty())
        return failure(written, QStringLiteral("Couldn't burn the file %1: %2").arg(source, DescribeStatus(written)));
    if (m::failed(written)) return failure(written);
    return DataDiscResult{};
}

QString DescribeStatus(m::Status status) {
    return QString::fromStdString(m::describeStatus(status)).trimmed();
}

QString StatusCode(m::Status status) {
    // Eight lowercase hex digits padded with zeros; for example, status 0x1F gives "0000001f".
    return QStringLiteral("%1").arg(uint32_t(status), 8, 16, QLatin1Char('0'));
}

}  // namespace burner
