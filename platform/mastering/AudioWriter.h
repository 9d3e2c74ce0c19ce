// The audio writer: writes tracks of CD audio (16-bit little-endian stereo at 44.1 kHz) as one
// closed session, each track padded with zeros to whole sectors and following the one before
// without a pregap.
//
// A real drive is written through a CUE/BIN made in a temporary folder. An image recorder with
// the file P receives a CUE sheet and its BIN instead of P itself: P without its extension,
// plus ".cue" and ".bin".
#pragma once

#include "platform/mastering/Recorder.h"
#include "platform/mastering/Status.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::mastering {

// A sector of CD audio: 588 stereo frames of 16-bit samples.
constexpr int64_t kAudioSectorSize = 2352;
// An 80-minute CD-R, in sectors.
constexpr int32_t kAudioDiscSectors = 80 * 60 * 75;

// The PCM of one track, read once from its beginning.
class AudioTrackSource {
public:
    virtual ~AudioTrackSource() = default;
    // Makes the track ready to read; a failure ends the write.
    virtual Status open() = 0;
    // The bytes the track is expected to give, for progress; 0 when unknown.
    virtual int64_t expectedSize() const = 0;
    // Up to `length` bytes of PCM; `got` is 0 at the end of the track.
    virtual Status read(uint8_t* buffer, size_t length, size_t& got) = 0;
    virtual void close() = 0;
};

enum AudioWriteEvent : int32_t {
    AudioCachingTrack = 0,  // a track is being made ready
    AudioWritingTrack = 1,  // a track is being written
    AudioTrackProgress = 2,  // percent of the current track
    AudioClosingTrack = 3,
    AudioClosingSession = 4,
    AudioBufferLevel = 5,  // percent of the recorder's buffer that holds data
};

struct AudioWriteProgress {
    int32_t event = AudioCachingTrack;
    int32_t track = 0;  // from 1; 0 for the session
    int32_t percent = 0;
};

// Receives the writer's progress; called on the thread that writes.
class AudioWriteSink {
public:
    virtual ~AudioWriteSink() = default;
    virtual void update(const AudioWriteProgress& progress) = 0;
};

class AudioWriter {
public:
    AudioWriter();
    ~AudioWriter();

    Status setRecorder(std::shared_ptr<Recorder> recorder);
    // kB/s as Recorder::writeSpeeds() gives them; 0 or DataWriter::kHighestSpeed and above
    // mean the highest the drive can.
    Status setWriteSpeed(int32_t kbPerSecond);
    void setSink(AudioWriteSink* sink) { m_sink = sink; }

    // The CUE sheet and BIN an image recorder writes; empty for a real drive.
    static void imageFiles(const Recorder& recorder, std::string& cue, std::string& bin);
    // Whether the recorder holds a blank disc that takes audio tracks. An image recorder is
    // blank while none of its files (P, its CUE and its BIN) holds data.
    static Status mediumBlank(const Recorder& recorder, bool& blank);

    // Writes every track; returns when writing has ended. A recorder that is not blank is
    // left untouched (kMediumNotBlank); a failed or aborted write removes what it wrote to an
    // image recorder.
    Status write(const std::vector<AudioTrackSource*>& tracks);
    // Stops a write from any thread, or the next one: it returns kWriteAborted. A writer
    // stopped once stays stopped.
    void abort() { m_abort = true; }

private:
    struct Bin;
    Status writeBin(const std::vector<AudioTrackSource*>& tracks, Bin& bin, bool reportWriting);
    Status writeImage(const std::vector<AudioTrackSource*>& tracks);
    Status writeDrive(const std::vector<AudioTrackSource*>& tracks);
    void report(int32_t event, int32_t track, int32_t percent);

    std::shared_ptr<Recorder> m_recorder;
    int32_t m_speed = 0;
    AudioWriteSink* m_sink = nullptr;
    std::atomic<bool> m_abort{false};
};

}  // namespace platform::mastering
