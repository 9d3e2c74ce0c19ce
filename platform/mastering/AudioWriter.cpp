/*
 * Writes audio tracks either to a CUE and BIN image or to a disc through libburn. write() checks
 * the recorder, the track list and that the medium is blank, then picks writeImage or writeDrive.
 * Both paths decode the tracks through writeBin into a BIN padded to whole sectors, which records
 * each track's start, and build a CUE sheet from those starts. The image path commits two SafeSave
 * files, BIN first. The drive path writes both files to a private temporary folder, hands the CUE
 * to libburn, and polls the drive to report progress to m_sink. m_abort is checked between steps.
 */
#include "platform/mastering/AudioWriter.h"

#include "platform/mastering/DataWriter.h"
#include "platform/mastering/WriteThread.h"

#include "platform/files/SafeSave.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

// libburn declares everything in namespace burn.
#include <libburn/libburn.h>

namespace platform::mastering {

namespace {

using Clock = std::chrono::steady_clock;

// The reusable read buffer; the BIN is written in whole blocks, except for the end of each track.
constexpr size_t kBlockSize = 1 << 20;

// A missing file and an empty file both count as having no content.
bool fileHasContent(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// "/a/disc.bin" gives "disc.bin"; a path without a slash is returned as it is.
std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "mm:ss:ff" of a sector count, 75 sectors a second.
std::string msf(int64_t sector) {
    char text[16];
    // Example: sector 4575 is 1 minute (4575/4500), 1 second (61 % 60) and frame 0, giving
    // "01:01:00".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(sector / (75 * 60)), int(sector / 75 % 60), int(sector % 75));
    return text;
}

std::string cueSheet(const std::string& binName, const std::vector<int64_t>& starts) {
    // One FILE line, then for each track a two-digit TRACK line and INDEX 01 at its start sector;
    // the two digits match write()'s limit of 99 tracks.
    std::string cue = "FILE \"" + binName + "\" BINARY\n";
    for (size_t i = 0; i < starts.size(); ++i) {
        char track[32];
        std::snprintf(track, sizeof track, "  TRACK %02d AUDIO\n", int(i + 1));
        cue += track;
        cue += "    INDEX 01 " + msf(starts[i]) + "\n";
    }
    return cue;
}

// A name the CUE sheet can quote.
bool quotable(const std::string& name) { return name.find_first_of("\"\r\n") == std::string::npos; }

Status writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // Retries after EINTR and continues after short writes until every byte is written; any
        // other error becomes a Status.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return statusFromErrno(errno);
        }
        data += n;
        size -= size_t(n);
    }
    return kOk;
}

Status writeTextFile(const std::string& path, const std::string& text) {
    // Written in place with truncation, not through SafeSave. A close error replaces the status
    // only when the writes succeeded, so the first error is kept.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return statusFromErrno(errno);
    Status status = writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (::close(fd) != 0 && succeeded(status)) status = statusFromErrno(errno);
    return status;
}

// Opens an image file to write as every file of the program is written (platform::SafeSave).
Status openImageFile(platform::SafeSave& file, const std::string& path) {
    // The path goes through decodeName, so SafeSave sees the same file name bytes.
    return file.open(QFile::decodeName(QByteArray::fromStdString(path))) ? kOk : statusFromErrno(file.errorCode());
}

Status commitImageFile(platform::SafeSave& file) { return file.commit() ? kOk : statusFromErrno(file.errorCode()); }

}  // namespace

// starts and lengths are in sectors; sectors is the running total, which is also the next track's
// start.
struct AudioWriter::Bin {
    int fd = -1;
    std::vector<int64_t> starts;  // each track's first sector
    std::vector<int64_t> lengths;  // each track's sectors
    int64_t sectors = 0;
};

AudioWriter::AudioWriter() = default;
AudioWriter::~AudioWriter() = default;

Status AudioWriter::setRecorder(std::shared_ptr<Recorder> recorder) {
    // A null recorder is accepted and clears the current one; an uninitialized one is refused.
    if (recorder && !recorder->isInitialized()) return kInvalidArg;
    m_recorder = std::move(recorder);
    return kOk;
}

Status AudioWriter::setWriteSpeed(int32_t kbPerSecond) {
    if (kbPerSecond < 0) return kInvalidArg;
    // Speeds at or above DataWriter::kHighestSpeed are stored as 0, which writeDrive passes to
    // burn_drive_set_speed.
    m_speed = kbPerSecond >= DataWriter::kHighestSpeed ? 0 : kbPerSecond;
    return kOk;
}

void AudioWriter::imageFiles(const Recorder& recorder, std::string& cue, std::string& bin) {
    cue.clear();
    bin.clear();
    const std::string& path = recorder.imagePath();
    if (path.empty()) return;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash and not as the name's first character: "/a/disc.iso"
    // gives "/a/disc.cue", "/a/.hidden" gives "/a/.hidden.cue", and "/a.b/disc" gives
    // "/a.b/disc.cue".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    cue = base + ".cue";
    bin = base + ".bin";
}

Status AudioWriter::mediumBlank(const Recorder& recorder, bool& blank) {
    blank = false;
    if (!recorder.isInitialized()) return kNoRecorder;
    if (recorder.isImageRecorder()) {
        bool present = false;
        const Status status = recorder.mediumPresent(present);
        if (failed(status)) return status;
        if (!present) return kNoMedium;
        std::string cue;
        std::string bin;
        imageFiles(recorder, cue, bin);
        // An image recorder is blank only when its image path, CUE and BIN all lack content.
        blank = !fileHasContent(recorder.imagePath()) && !fileHasContent(cue) && !fileHasContent(bin);
        return kOk;
    }
    auto* drive = static_cast<burn::burn_drive*>(recorder.drive());
    const burn::burn_disc_status status = burn::burn_disc_get_status(drive);
    // A drive with no disc or an unready disc reports kNoMedium rather than "not blank".
    if (status == burn::BURN_DISC_EMPTY || status == burn::BURN_DISC_UNREADY) return kNoMedium;
    blank = status == burn::BURN_DISC_BLANK;
    return kOk;
}

void AudioWriter::report(int32_t event, int32_t track, int32_t percent) {
    if (m_sink) m_sink->update({event, track, percent});
}

Status AudioWriter::write(const std::vector<AudioTrackSource*>& tracks) {
    if (m_abort) return kWriteAborted;
    if (!m_recorder || !m_recorder->isInitialized()) return kNoRecorder;
    // The limit of 99 follows from the two-digit track numbers in the CUE sheet.
    if (tracks.empty() || tracks.size() > 99) return kInvalidArg;
    for (AudioTrackSource* t : tracks)
        if (!t) return kInvalidArg;
    bool blank = false;
    const Status status = mediumBlank(*m_recorder, blank);
    if (failed(status)) return status;
    if (!blank) return kMediumNotBlank;
    return m_recorder->isImageRecorder() ? writeImage(tracks) : writeDrive(tracks);
}

// Decodes every track into the BIN, each padded to whole sectors.
Status AudioWriter::writeBin(const std::vector<AudioTrackSource*>& tracks, Bin& bin, bool reportWriting) {
    std::vector<uint8_t> block(kBlockSize);
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Track numbers reported to the sink start at 1.
        const int32_t number = int32_t(i + 1);
        AudioTrackSource* track = tracks[i];
        report(AudioCachingTrack, number, 0);
        if (m_abort) return kWriteAborted;
        Status status = track->open();
        if (failed(status)) return status;
        // Writing events come from here only when reportWriting is set; writeDrive passes false
        // and reports writing from libburn's progress instead.
        if (reportWriting) report(AudioWritingTrack, number, 0);
        const int64_t expected = track->expectedSize();
        int64_t bytes = 0;
        size_t filled = 0;
        int32_t lastPercent = 0;
        for (;;) {
            if (m_abort) {
                track->close();
                return kWriteAborted;
            }
            size_t got = 0;
            // Each read fills the rest of the block; a read of zero bytes ends the track.
            status = track->read(block.data() + filled, block.size() - filled, got);
            if (failed(status)) {
                track->close();
                return status;
            }
            if (got == 0) break;
            filled += got;
            bytes += int64_t(got);
            if (filled == block.size()) {
                status = writeAll(bin.fd, block.data(), filled);
                if (failed(status)) {
                    track->close();
                    return status;
                }
                filled = 0;
            }
            if (reportWriting && expected > 0) {
                // Held at 99 until the padding is written, then 100 is sent; 500 of 1000 expected
                // bytes gives 50.
                const int32_t percent = int32_t(std::min<int64_t>(99, bytes * 100 / expected));
                if (percent > lastPercent) {
                    lastPercent = percent;
                    report(AudioTrackProgress, number, percent);
                }
            }
        }
        track->close();
        // Zeros to the end of the last sector; a track with no audio still takes one sector.
        const int64_t sectors = std::max<int64_t>(1, (bytes + kAudioSectorSize - 1) / kAudioSectorSize);
        const size_t padding = size_t(sectors * kAudioSectorSize - bytes);
        // Writes out what is buffered first when the padding would not fit behind it.
        if (filled + padding > block.size()) {
            status = writeAll(bin.fd, block.data(), filled);
            if (failed(status)) return status;
            filled = 0;
        }
        std::memset(block.data() + filled, 0, padding);
        filled += padding;
        status = writeAll(bin.fd, block.data(), filled);
        if (failed(status)) return status;
        // The start is the running total before this track is added, so starts are cumulative.
        bin.starts.push_back(bin.sectors);
        bin.lengths.push_back(sectors);
        bin.sectors += sectors;
        if (reportWriting) {
            report(AudioTrackProgress, number, 100);
            report(AudioClosingTrack, number, 100);
        }
    }
    return kOk;
}

Status AudioWriter::writeImage(const std::vector<AudioTrackSource*>& tracks) {
    std::string cuePath;
    std::string binPath;
    imageFiles(*m_recorder, cuePath, binPath);
    // Checked before any file is made, since the bare BIN name goes into the FILE line quotes.
    if (!quotable(nameOf(binPath))) return kInvalidArg;
    // A file has no buffer to run dry.
    report(AudioBufferLevel, 0, 100);

    // Both files are put in place only whole: a failed or stopped write leaves neither.
    platform::SafeSave binFile;
    // Both SafeSaves remove their uncommitted temporary files when they go out of scope on any
    // early failure.
    platform::SafeSave cueFile;
    Bin bin;
    Status status = openImageFile(binFile, binPath);
    if (succeeded(status)) {
        // writeAll goes straight to the descriptor, so the SafeSave's QFile buffer stays empty.
        bin.fd = binFile.handle();
        status = writeBin(tracks, bin, true);
    }
    // Catches an abort that arrives after the last track has been read.
    if (succeeded(status) && m_abort) status = kWriteAborted;
    if (succeeded(status)) {
        report(AudioClosingSession, 0, 100);
        status = openImageFile(cueFile, cuePath);
        if (succeeded(status)) {
            // The sheet names the BIN by its bare name; both files share one base path, so the
            // name resolves beside the CUE.
            const std::string sheet = cueSheet(nameOf(binPath), bin.starts);
            status = writeAll(cueFile.handle(), reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size());
        }
    }
    // The BIN goes in first, so that a CUE sheet never names a missing file.
    if (succeeded(status)) status = commitImageFile(binFile);
    if (succeeded(status)) {
        status = commitImageFile(cueFile);
        // The BIN is already in place here, so it is removed to leave neither file.
        if (failed(status)) ::unlink(binPath.c_str());
    }
    return status;
}

Status AudioWriter::writeDrive(const std::vector<AudioTrackSource*>& tracks) {
    auto* drive = static_cast<burn::burn_drive*>(m_recorder->drive());
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp makes a private folder with a random suffix under TMPDIR, or under /tmp when TMPDIR
    // is unset or empty.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillvox-audio-XXXXXX";
    if (!::mkdtemp(folder.data())) return statusFromErrno(errno);
    // libburn's CUE loader reads the BIN by the path the sheet gives: it must be absolute.
    if (folder.front() != '/') {
        // If realpath fails, the folder stays relative, and quotable still governs the sheet.
        char* absolute = ::realpath(folder.c_str(), nullptr);
        if (absolute) {
            folder = absolute;
            std::free(absolute);
        }
    }
    const std::string binPath = folder + "/tracks.bin";
    const std::string cuePath = folder + "/tracks.cue";

    Bin bin;
    // The BIN is readable by its owner only, and it lives only for this call.
    bin.fd = ::open(binPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Status status = bin.fd < 0 ? statusFromErrno(errno) : kOk;
    if (succeeded(status)) {
        status = writeBin(tracks, bin, false);
        if (::close(bin.fd) != 0 && succeeded(status)) status = statusFromErrno(errno);
    }
    // The full path is checked here because this sheet names the BIN by absolute path.
    if (succeeded(status) && !quotable(binPath)) status = kInvalidArg;
    if (succeeded(status)) status = writeTextFile(cuePath, cueSheet(binPath, bin.starts));
    if (succeeded(status) && m_abort) status = kWriteAborted;

    if (succeeded(status)) {
        // One disc with a single session appended at its end.
        burn::burn_disc* disc = burn::burn_disc_create();
        burn::burn_session* session = burn::burn_session_create();
        burn::burn_disc_add_session(disc, session, BURN_POS_END);
        burn::burn_source* fifo = nullptr;
        std::string cueArg = cuePath;
        // No CD-TEXT: the sheet holds none.
        if (burn::burn_session_by_cue_file(session, cueArg.data(), 4 * 1024 * 1024, &fifo, nullptr, nullptr, 1) <= 0)
            status = kFail;
        // Created even when loading the CUE failed, so that the frees below cover every case.
        burn::burn_write_opts* opts = burn::burn_write_opts_new(drive);
        if (succeeded(status)) {
            // One closed session, written at once so that no pregap is added between tracks.
            burn::burn_write_opts_set_write_type(opts, burn::BURN_WRITE_SAO, burn::BURN_BLOCK_SAO);
            burn::burn_write_opts_set_multi(opts, 0);
            burn::burn_write_opts_set_underrun_proof(opts, 1);
            burn::burn_write_opts_set_simulate(opts, 0);
            burn::burn_drive_set_speed(drive, 0, m_speed);
            char reasons[BURN_REASONS_LEN] = {};
            // Any precheck refusal becomes kMediumNotWritable; the reasons text is not used.
            if (burn::burn_precheck_write(opts, disc, reasons, 0) <= 0) status = kMediumNotWritable;
        }
        if (succeeded(status)) {
            // Message severities are set for the write and set back once it ends.
            burn::burn_msgs_set_severities(const_cast<char*>("DEBUG"), const_cast<char*>("NEVER"), const_cast<char*>(""));
            burn::burn_disc_write(opts, disc);
            // A drive that is not idle right after burn_disc_write has started a write thread;
            // only then is awaitWriteThreadEnd waited for.
            const bool spawning = burn::burn_drive_get_status(drive, nullptr) != burn::BURN_DRIVE_IDLE;
            int32_t current = 0;
            int32_t lastPercent = -1;
            bool closing = false;
            bool cancelled = false;
            // Starts an hour back so that the first poll reports the buffer level at once.
            auto lastBuffer = Clock::now() - std::chrono::hours(1);
            // Polls every 20 ms until the drive goes idle, which ends the loop for success,
            // failure and cancel alike.
            for (;;) {
                burn::burn_progress p{};
                const burn::burn_drive_status state = burn::burn_drive_get_status(drive, &p);
                if (state == burn::BURN_DRIVE_IDLE) break;
                // Cancels once, then keeps polling until libburn reaches idle.
                if (m_abort && !cancelled) {
                    burn::burn_drive_cancel(drive);
                    cancelled = true;
                }
                if (state == burn::BURN_DRIVE_WRITING) {
                    // p.track counts from 0; it is moved to 1-based and capped at the track count.
                    const int32_t track = std::min<int32_t>(int32_t(tracks.size()), p.track + 1);
                    if (track != current) {
                        if (current > 0) report(AudioClosingTrack, current, 100);
                        current = track;
                        lastPercent = -1;
                        report(AudioWritingTrack, current, 0);
                    }
                    // Sector 300 of 1200 gives 25; a zero sector count gives 0.
                    const int32_t percent = p.sectors > 0 ? int32_t(std::min<int64_t>(100, int64_t(p.sector) * 100 / p.sectors)) : 0;
                    if (percent != lastPercent) {
                        lastPercent = percent;
                        report(AudioTrackProgress, current, percent);
                    }
                }
                // closing ensures the closing events are sent once, whichever closing state
                // appears first.
                if ((state == burn::BURN_DRIVE_CLOSING_SESSION || state == burn::BURN_DRIVE_CLOSING_TRACK) && !closing) {
                    if (current > 0) report(AudioClosingTrack, current, 100);
                    report(AudioClosingSession, 0, 100);
                    closing = true;
                    current = 0;
                }
                if (Clock::now() - lastBuffer >= std::chrono::milliseconds(200) && p.buffer_capacity > 0) {
                    // Capacity 4000 with 1000 available gives 3000 held, reported as 75.
                    const unsigned held = p.buffer_capacity - std::min(p.buffer_available, p.buffer_capacity);
                    report(AudioBufferLevel, 0, int32_t(uint64_t(held) * 100 / p.buffer_capacity));
                    lastBuffer = Clock::now();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (spawning) awaitWriteThreadEnd();
            burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
            // A cancel takes precedence over a failed write in the result.
            if (cancelled)
                status = kWriteAborted;
            else if (!burn::burn_drive_wrote_well(drive))
                status = kWriteFailed;
            else if (!closing) {
                // Sends the closing events when the poll never saw a closing state, so a
                // successful write always reports them.
                if (current > 0) report(AudioClosingTrack, current, 100);
                report(AudioClosingSession, 0, 100);
            }
        }
        burn::burn_write_opts_free(opts);
        burn::burn_disc_free(disc);
        if (fifo) burn::burn_source_free(fifo);
    }
    ::unlink(binPath.c_str());
    ::unlink(cuePath.c_str());
    ::rmdir(folder.c_str());
    // Reached after the temporary BIN, CUE and folder are removed, on every path past mkdtemp.
    return status;
}

}  // namespace platform::mastering
