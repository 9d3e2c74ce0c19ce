/*
 * Implements the audio CD control. Recorders are found by drive letter through the drive table.
 * Each added file is decoded on demand into 44.1 kHz 16-bit stereo by DecodedTrack while the
 * AudioWriter consumes it. Burn runs the writer on a worker thread. The writer's reports reach
 * EventQueue on that thread, and Burn drains the queue on the calling thread and emits them as
 * signals. Burn sets m_writer only while the worker runs, and AbortBurn uses it from a signal
 * handler to stop the write. The mastering layer is started lazily by recorderIds and shut down by
 * DeInit or the destructor.
 */
#include "controls/burner/cAudioBurner.h"

#include "controls/cdrom/CdDisc.h"
#include "controls/cdrom/DriveTable.h"
#include "controls/converter/AudioDecoder.h"
#include "platform/mastering/AudioWriter.h"
#include "platform/mastering/ImageStream.h"
#include "platform/mastering/Recorder.h"

#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

using namespace platform::mastering;

namespace {

using Clock = std::chrono::steady_clock;

// The PCM format of Red Book CD audio. Every track is converted to it before writing.
constexpr platform::audio::PcmFormat kCdFormat{44100, 2, platform::audio::SampleType::S16};
// BufferProgress comes at least this often while a burn runs.
constexpr auto kBufferInterval = std::chrono::milliseconds(200);

// Adds a fixed sentence for statuses that the layer has no text for.
QString statusText(Status status) {
    QString text = QString::fromStdString(describeStatus(status)).trimmed();
    return text.isEmpty() ? QStringLiteral("Writing the disc failed.") : text;
}

// One item, decoded to CD audio while it is written; never held whole.
class DecodedTrack : public AudioTrackSource {
public:
    explicit DecodedTrack(QString path) : m_path(std::move(path)) {}

    // Verifies that the file both opens and converts to the CD format. Any failure goes through
    // failRead so that error() names the file.
    Status open() override {
        if (!m_decoder.open(m_path) || !m_decoder.setOutputFormat(kCdFormat)) return failRead();
        const int rate = m_decoder.sourceFormat().rate;
        const int64_t frames = m_decoder.totalFrames();
        // The size is the source frame count rescaled to 44100 Hz and then turned into bytes. For
        // example, 96000 frames at 48000 Hz gives 88200 CD frames. Multiplying before dividing
        // keeps the integer result exact here. An unknown rate or length gives 0.
        m_expected = rate > 0 && frames > 0 ? frames * kCdFormat.rate / rate * kCdFormat.frameBytes() : 0;
        m_left = 0;
        return kOk;
    }
    int64_t expectedSize() const override { return m_expected; }
    // Fills the buffer across as many decoder blocks as needed. A block that is larger than the
    // space left is kept through m_at and m_left for the next call. At the true end of the file it
    // returns kOk with got possibly below length.
    Status read(uint8_t* buffer, size_t length, size_t& got) override {
        got = 0;
        while (got < length) {
            if (m_left == 0) {
                converter::AudioDecoder::Block block;
                if (!m_decoder.read(block)) return failRead();
                // A file that ends short of what it announces was cut: it is not burned as whole.
                if (block.frames <= 0) return m_decoder.checkComplete() ? kOk : failRead();
                m_at = block.data;
                m_left = size_t(block.frames) * size_t(kCdFormat.frameBytes());
            }
            const size_t n = std::min(length - got, m_left);
            std::memcpy(buffer + got, m_at, n);
            m_at += n;
            m_left -= n;
            got += n;
        }
        return kOk;
    }
    void close() override { m_decoder.close(); }

    QString error() const { return m_error; }

private:
    // Stores a message naming the file for Burn to report. It returns kTrackReadFailed, which is
    // the status Burn checks before it looks for that message.
    Status failRead() {
        m_error = QStringLiteral("Cannot read %1: %2").arg(QFileInfo(m_path).fileName(), m_decoder.errorText());
        return kTrackReadFailed;
    }

    QString m_path;
    converter::AudioDecoder m_decoder;
    QString m_error;
    int64_t m_expected = 0;
    const uint8_t* m_at = nullptr;
    size_t m_left = 0;
};

// Hands the writer's reports from its thread to the thread that waits in Burn.
class EventQueue : public AudioWriteSink {
public:
    void update(const AudioWriteProgress& progress) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(progress);
        }
        m_wake.notify_one();
    }
    // Called exactly once, after writer.write returns on the worker thread. Its status becomes the
    // burn's result.
    void finish(Status status) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_status = status;
            m_done = true;
        }
        m_wake.notify_one();
    }
    // Waits a little for reports; true once the write has ended and every report was taken.
    bool take(std::deque<AudioWriteProgress>& out, Status& status) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done || !m_events.empty(); });
        out.swap(m_events);
        m_events.clear();
        status = m_status;
        return m_done && out.empty();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<AudioWriteProgress> m_events;
    bool m_done = false;
    Status m_status = kOk;
};

}  // namespace

cAudioBurner::cAudioBurner(QObject* parent) : QObject(parent) {}

// Ends the mastering layer only if this control started it.
cAudioBurner::~cAudioBurner() {
    if (m_started) platform::mastering::shutdown();
}

QStringList cAudioBurner::recorderIds() {
    // A failed start is not remembered here, so the next call tries again.
    if (!m_started) m_started = succeeded(platform::mastering::initialize());
    QStringList ids;
    if (!m_started) return ids;
    for (const std::string& id : DiscMaster::recorderIds())
        if (cdrom::recorderEntry(id, nullptr)) ids << QString::fromStdString(id);
    return ids;
}

int32_t cAudioBurner::DriveCount() {
    m_ids = recorderIds();
    return int32_t(m_ids.size());
}

QString cAudioBurner::DriveName(int32_t index) {
    // Uses the cached list from DriveCount when there is one. The index is 1-based, so index 1
    // maps to m_ids[0].
    if (m_ids.isEmpty()) m_ids = recorderIds();
    if (index < 1 || index > m_ids.size()) return {};
    cdrom::DriveEntry entry;
    if (!cdrom::recorderEntry(m_ids[index - 1].toStdString(), &entry)) return {};
    return entry.text(cdrom::driveDescription(entry));
}

// Lists the recorders again on each call and compares only the upper-cased first character with
// each recorder's letter.
std::string cAudioBurner::recorderId(const QString& drive) {
    if (drive.isEmpty()) return {};
    const QChar letter = drive.at(0).toUpper();
    for (const QString& id : recorderIds()) {
        cdrom::DriveEntry entry;
        if (cdrom::recorderEntry(id.toStdString(), &entry) && entry.letter == letter) return id.toStdString();
    }
    return {};
}

cAudioBurner::DiscInfo cAudioBurner::discInfo(const QString& drive) {
    DiscInfo info;
    const std::string id = recorderId(drive);
    Recorder recorder;
    if (id.empty() || failed(recorder.initialize(id))) return info;
    info.found = true;
    const Status status = AudioWriter::mediumBlank(recorder, info.blank);
    // The disc counts as absent only when the status is kNoMedium. Other failures still count as a
    // disc being there.
    info.present = status != kNoMedium;
    // A disc that is not blank keeps sectors at 0, which DiscSizeText and DiscCapacity then
    // return.
    if (!info.blank) return info;
    if (recorder.isImageRecorder()) {
        // An image recorder has no real medium, so the control's fixed audio-disc size is used
        // instead.
        info.sectors = kAudioDiscSectors;
    } else {
        int32_t sectors = 0;
        if (succeeded(recorder.freeSectorsOnMedia(sectors))) info.sectors = sectors;
    }
    return info;
}

int32_t cAudioBurner::SpeedCount(QString& drive) {
    m_speeds.clear();
    const std::string id = recorderId(drive);
    Recorder recorder;
    if (id.empty() || failed(recorder.initialize(id))) return 0;
    std::vector<int32_t> speeds;
    if (succeeded(recorder.writeSpeeds(speeds))) m_speeds = speeds;
    return int32_t(m_speeds.size());
}

int32_t cAudioBurner::SpeedValue(int32_t index) const {
    // The index is 1-based over the speeds from the most recent SpeedCount. Out of range gives 0.
    return index >= 1 && index <= int32_t(m_speeds.size()) ? m_speeds[size_t(index - 1)] : 0;
}

int64_t cAudioBurner::DiscSizeText(const QString& drive) { return discInfo(drive).sectors; }

int64_t cAudioBurner::DiscCapacity(const QString& drive) { return discInfo(drive).sectors * kSectorSize; }

QString cAudioBurner::DriveState(const QString& drive) {
    const DiscInfo info = discInfo(drive);
    if (!info.found) return QStringLiteral("No recorder.");
    if (!info.present) return QStringLiteral("No disc in the drive.");
    if (!info.blank) return QStringLiteral("The disc is not blank.");
    return {};
}

bool cAudioBurner::Eject(const QString& drive) {
    const std::string id = recorderId(drive);
    Recorder recorder;
    return !id.empty() && succeeded(recorder.initialize(id)) && succeeded(recorder.ejectMedia());
}

bool cAudioBurner::CloseTray(const QString& drive) {
    const std::string id = recorderId(drive);
    Recorder recorder;
    return !id.empty() && succeeded(recorder.initialize(id)) && succeeded(recorder.loadMedia());
}

bool cAudioBurner::AddTrack(const QString& file) {
    // The decoder is opened only to check the file and is then thrown away. Only the path is
    // stored, and decoding happens again during Burn.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    converter::AudioDecoder decoder;
    if (!decoder.open(file) || !decoder.setOutputFormat(kCdFormat)) return false;
    m_tracks << file;
    return true;
}

void cAudioBurner::ClearTracks() {
    // The list is left alone while a burn runs, because Burn reads m_tracks to build its sources.
    if (!m_burning) m_tracks.clear();
}

int32_t cAudioBurner::fail(int32_t code, const QString& text) {
    emit Error(code, text);
    return code;
}

int32_t cAudioBurner::Burn(QString& drive, int32_t speed) {
    // Checking m_burning keeps a handler from starting a second burn while this one is still
    // waiting.
    if (m_burning) return kBurnRunning;
    m_burning = true;
    // The destructor clears m_burning on every return path below, including the early failures.
    struct Idle {
        bool& burning;
        ~Idle() { burning = false; }
    } idle{m_burning};

    if (m_tracks.isEmpty()) return fail(kInvalidArg, QStringLiteral("Nothing to burn."));
    const std::string id = recorderId(drive);
    if (id.empty()) return fail(kNoRecorder, QStringLiteral("No recorder has the drive letter %1.").arg(drive.left(1)));
    auto recorder = std::make_shared<Recorder>();
    Status status = recorder->initialize(id);
    if (failed(status)) return fail(status, statusText(status));

    std::vector<std::unique_ptr<DecodedTrack>> tracks;
    std::vector<AudioTrackSource*> sources;
    for (const QString& file : m_tracks) {
        tracks.push_back(std::make_unique<DecodedTrack>(file));
        sources.push_back(tracks.back().get());
    }
    AudioWriter writer;
    writer.setRecorder(recorder);
    // A negative speed becomes 0 before it is passed to the writer.
    writer.setWriteSpeed(speed < 0 ? 0 : speed);
    EventQueue queue;
    writer.setSink(&queue);
    // The pointer is stored atomically so that AbortBurn, called from a signal handler during the
    // loop, reaches this writer.
    m_writer = &writer;

    // The first buffer report comes before any work, so that a handler can stop the burn
    // before anything is written.
    int16_t bufferLevel = 0;
    emit BufferProgress(bufferLevel, 0);
    auto lastBuffer = Clock::now();

    // The thread captures locals by reference. The join below comes before they go out of scope.
    std::thread worker([&writer, &sources, &queue] { queue.finish(writer.write(sources)); });
    std::deque<AudioWriteProgress> events;
    for (;;) {
        const bool ended = queue.take(events, status);
        // Signals are emitted on Burn's own thread, in the order the writer reported them.
        for (const AudioWriteProgress& e : events) {
            switch (e.event) {
            case AudioCachingTrack: emit CachingTrack(); break;
            case AudioWritingTrack: emit WritingTrack(); break;
            case AudioTrackProgress: emit Progress(int16_t(e.percent), int16_t(e.track)); break;
            case AudioClosingTrack: emit ClosingTrack(e.track); break;
            case AudioClosingSession: emit ClosingSession(); break;
            case AudioBufferLevel:
                bufferLevel = int16_t(e.percent);
                emit BufferProgress(bufferLevel, 0);
                lastBuffer = Clock::now();
                break;
            default: break;
            }
        }
        events.clear();
        if (ended) break;
        // When the writer is quiet, the last buffer level is sent again at least every 200 ms, so
        // handlers keep being called.
        if (Clock::now() - lastBuffer >= kBufferInterval) {
            emit BufferProgress(bufferLevel, 0);
            lastBuffer = Clock::now();
        }
    }
    worker.join();
    // Cleared after the join, so AbortBurn can no longer reach a writer that is about to be
    // destroyed.
    m_writer = nullptr;
    // The drive is let go before the last event, whose handler may open its tray.
    writer.setRecorder(nullptr);
    recorder.reset();

    if (succeeded(status)) {
        emit Finished();
        return 0;
    }
    // On a read failure, the first track that recorded an error supplies a message naming its
    // file.
    if (status == kTrackReadFailed) {
        for (const auto& t : tracks)
            if (!t->error().isEmpty()) return fail(status, t->error());
    }
    return fail(status, statusText(status));
}

void cAudioBurner::AbortBurn() {
    // Does nothing when no burn is running, because m_writer is null outside Burn's loop.
    if (AudioWriter* writer = m_writer.load()) writer->abort();
}

bool cAudioBurner::DeInit() {
    // Refused during a burn, so the state Burn uses stays in place.
    if (m_burning) return false;
    m_tracks.clear();
    m_ids.clear();
    m_speeds.clear();
    if (m_started) platform::mastering::shutdown();
    m_started = false;
    return true;
}
