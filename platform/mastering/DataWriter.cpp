#include "platform/mastering/DataWriter.h"
#include "platform/mastering/WriteThread.h"

#include "platform/files/SafeSave.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <sys/time.h>
#include <sys/types.h>
#include <thread>
#include <vector>

// libburn declares everything in namespace burn.
#include <libburn/libburn.h>

namespace platform::mastering {

namespace {

using Clock = std::chrono::steady_clock;

// Feeds libburn from an ImageStream, one sector per call, through a buffer so that the
// stream is read in large blocks.
struct SourceData {
    ImageStream* stream = nullptr;
    off_t fixedSize = 0;
    std::vector<uint8_t> buffer;
    size_t filled = 0;
    size_t taken = 0;
    bool ended = false;
    Status error = kOk;
    std::atomic<bool> used{false};  // libburn's write thread asked for data
};

int readSector(burn::burn_source* source, unsigned char* out, int size) {
    auto* data = static_cast<SourceData*>(source->data);
    data->used = true;
    int delivered = 0;
    while (delivered < size) {
        if (data->taken == data->filled) {
            if (data->ended) break;
            size_t got = 0;
            const Status status = data->stream->read(data->buffer.data(), data->buffer.size(), got);
            if (failed(status)) {
                data->error = status;
                return -1;
            }
            data->filled = got;
            data->taken = 0;
            if (got < data->buffer.size()) data->ended = true;
            if (got == 0) break;
        }
        const size_t n = std::min(static_cast<size_t>(size - delivered), data->filled - data->taken);
        std::memcpy(out + delivered, data->buffer.data() + data->taken, n);
        data->taken += n;
        delivered += static_cast<int>(n);
    }
    return delivered;
}

off_t sourceSize(burn::burn_source* source) { return static_cast<SourceData*>(source->data)->fixedSize; }

int setSourceSize(burn::burn_source* source, off_t size) {
    static_cast<SourceData*>(source->data)->fixedSize = size;
    return 1;
}

void freeSource(burn::burn_source*) {
    // The SourceData belongs to the write call.
}

int32_t clampSectors(int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

}  // namespace

DataWriter::DataWriter() = default;
DataWriter::~DataWriter() = default;

Status DataWriter::setRecorder(std::shared_ptr<Recorder> recorder) {
    if (recorder && !recorder->isInitialized()) return kInvalidArg;
    m_recorder = std::move(recorder);
    return kOk;
}

Status DataWriter::setClientName(const std::string& name) {
    m_clientName = name;
    return kOk;
}

Status DataWriter::supportedMediaTypes(std::vector<int32_t>& profiles) const {
    profiles.clear();
    if (!m_recorder) return kNoRecorder;
    return m_recorder->supportedMediaTypes(profiles);
}

Status DataWriter::setForceMediaToBeClosed(bool close) {
    m_forceClose = close;
    return kOk;
}

Status DataWriter::setWriteSpeed(int32_t kbPerSecond) {
    if (kbPerSecond < 0) return kInvalidArg;
    m_speed = kbPerSecond >= kHighestSpeed ? 0 : kbPerSecond;
    return kOk;
}

Status DataWriter::connect(WriteProgressSink* sink, uint32_t& cookie) {
    cookie = 0;
    if (!sink) return kInvalidArg;
    if (m_sink) return kFail;
    m_sink = sink;
    m_cookie = m_cookie + 1;
    cookie = m_cookie;
    return kOk;
}

Status DataWriter::disconnect(uint32_t cookie) {
    if (!m_sink || cookie != m_cookie) return kInvalidArg;
    m_sink = nullptr;
    return kOk;
}

void DataWriter::report(const WriteProgress& progress) {
    if (m_sink) m_sink->update(progress);
}

// The drive turns idle before libburn's write thread has finished: the thread still files a
// last report, and a library shut down meanwhile (the program ending) would crash it. That
// report is the sign that the thread is done with the library.
void awaitWriteThreadEnd() {
    constexpr int kWriteThreadEnded = 0x00020178;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
        int code = 0;
        int osErrno = 0;
        char text[BURN_MSGS_MESSAGE_LEN];
        char severity[80];
        while (burn::burn_msgs_obtain(const_cast<char*>("ALL"), &code, text, &osErrno, severity) > 0)
            if (code == kWriteThreadEnded) ended = true;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Status DataWriter::write(ImageStream* stream) {
    if (!m_recorder || !m_recorder->isInitialized()) return kNoRecorder;
    if (!stream) return kNoStream;
    auto* drive = static_cast<burn::burn_drive*>(m_recorder->drive());

    WriteProgress progress;
    progress.currentAction = ValidatingMedia;
    report(progress);
    const burn::burn_disc_status discStatus = burn::burn_disc_get_status(drive);
    if (discStatus == burn::BURN_DISC_EMPTY || discStatus == burn::BURN_DISC_UNREADY) return kNoMedium;
    if (discStatus != burn::BURN_DISC_BLANK && discStatus != burn::BURN_DISC_APPENDABLE) return kMediumNotWritable;
    const int64_t bytes = stream->size();
    if (bytes < 0 || bytes % kSectorSize != 0) return kInvalidArg;
    const int32_t sectors = clampSectors(bytes / kSectorSize);

    // An image recorder's file is written as every file of the program is: under a temporary
    // name beside it, put in its place only once the write has succeeded. A failed, stopped or
    // killed write, or a full disk, leaves the file that was there, or none.
    platform::SafeSave imageFile;
    std::unique_ptr<Recorder> temporary;
    if (m_recorder->isImageRecorder()) {
        if (!imageFile.open(QFile::decodeName(QByteArray::fromStdString(m_recorder->imagePath()))))
            return statusFromErrno(imageFile.errorCode());
        temporary = std::make_unique<Recorder>();
        const Status taken = temporary->initialize("stdio:" + QFile::encodeName(imageFile.temporaryPath()).toStdString());
        if (failed(taken)) return taken;
        drive = static_cast<burn::burn_drive*>(temporary->drive());
    }

    SourceData data;
    data.stream = stream;
    data.fixedSize = bytes;
    data.buffer.resize(256 * 1024);
    burn::burn_source source{};
    source.refcount = 1;
    source.read = readSector;
    source.get_size = sourceSize;
    source.set_size = setSourceSize;
    source.free_data = freeSource;
    source.data = &data;

    burn::burn_disc* disc = burn::burn_disc_create();
    burn::burn_session* session = burn::burn_session_create();
    burn::burn_track* track = burn::burn_track_create();
    burn::burn_disc_add_session(disc, session, BURN_POS_END);
    burn::burn_track_define_data(track, 0, 0, 0, BURN_MODE1);
    Status status = kOk;
    if (burn::burn_track_set_source(track, &source) != burn::BURN_SOURCE_OK) status = kFail;
    burn::burn_session_add_track(session, track, BURN_POS_END);
    // The disc holds its session and track from here on.
    burn::burn_track_free(track);
    burn::burn_session_free(session);

    burn::burn_write_opts* opts = burn::burn_write_opts_new(drive);
    if (succeeded(status)) {
        // A medium that cannot take further sessions is written closed.
        int keepOpen = 0;
        burn::burn_multi_caps* caps = nullptr;
        if (!m_forceClose && burn::burn_disc_get_multi_caps(drive, burn::BURN_WRITE_NONE, &caps, 0) > 0 && caps)
            keepOpen = caps->multi_session ? 1 : 0;
        if (caps) burn::burn_disc_free_multi_caps(&caps);
        burn::burn_write_opts_set_multi(opts, keepOpen);
        burn::burn_write_opts_set_underrun_proof(opts, 1);
        burn::burn_write_opts_set_simulate(opts, 0);
        // 0 asks libburn for the highest speed; the read speed is left at the drive's best.
        if (!m_recorder->isImageRecorder()) burn::burn_drive_set_speed(drive, 0, m_speed);
        // An image file is flushed once, as it is put in place.
        if (m_recorder->isImageRecorder()) burn::burn_write_opts_set_stdio_fsync(opts, -1);
        char reasons[BURN_REASONS_LEN] = {};
        if (burn::burn_write_opts_auto_write_type(opts, disc, reasons, 0) == burn::BURN_WRITE_NONE) {
            status = kMediumNotWritable;
        }
    }
    if (succeeded(status)) {
        progress.currentAction = InitializingHardware;
        report(progress);
        // Reports are queued only for this run, so that the write thread's end can be seen.
        burn::burn_msgs_set_severities(const_cast<char*>("DEBUG"), const_cast<char*>("NEVER"), const_cast<char*>(""));
        burn::burn_disc_write(opts, disc);
        // A drive that is idle here and never asked for data was refused the run: no thread started.
        const bool spawning = burn::burn_drive_get_status(drive, nullptr) != burn::BURN_DRIVE_IDLE;

        // libburn writes on its own thread; follow it until the drive is idle again.
        bool writingSeen = false;
        int32_t lastReported = -1;
        auto lastReport = Clock::now() - std::chrono::hours(1);
        for (;;) {
            burn::burn_progress p{};
            const burn::burn_drive_status state = burn::burn_drive_get_status(drive, &p);
            if (state == burn::BURN_DRIVE_IDLE) break;
            if (state == burn::BURN_DRIVE_WRITING && Clock::now() - lastReport >= std::chrono::milliseconds(250)) {
                progress.currentAction = WritingData;
                progress.startLba = p.start_sector;
                progress.sectorCount = sectors;
                progress.lastWrittenLba = p.start_sector + std::min(p.sector, sectors);
                report(progress);
                writingSeen = true;
                lastReported = progress.lastWrittenLba;
                lastReport = Clock::now();
                // A long image's commit then waits only for its last part.
                imageFile.writeBack();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (spawning || data.used) awaitWriteThreadEnd();
        burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
        if (failed(data.error))
            status = data.error;
        else if (!burn::burn_drive_wrote_well(drive))
            status = kWriteFailed;
        if (succeeded(status)) {
            if (!writingSeen) {
                progress.currentAction = WritingData;
                progress.sectorCount = sectors;
                progress.lastWrittenLba = progress.startLba;
                report(progress);
            }
            if (lastReported != progress.startLba + sectors) {
                progress.currentAction = WritingData;
                progress.sectorCount = sectors;
                progress.lastWrittenLba = progress.startLba + sectors;
                report(progress);
            }
            if (temporary) temporary->finishImage(bytes);
        }
    }
    burn::burn_write_opts_free(opts);
    burn::burn_disc_free(disc);
    if (temporary) {
        // libburn lets go of the file before it is put in place.
        temporary.reset();
        if (succeeded(status) && !imageFile.commit()) status = statusFromErrno(imageFile.errorCode());
    }
    if (succeeded(status)) {
        progress.currentAction = Finalization;
        report(progress);
        progress.currentAction = Completed;
        report(progress);
    }
    return status;
}

}  // namespace platform::mastering
