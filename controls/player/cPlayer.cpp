/*
 * Plays one file at a time. PlayRange opens and positions a decoder and starts a Session whose
 * worker thread opens the device, fills it ahead, and answers through a promise; PlayRange blocks
 * until that answer comes. The worker then loops under the session mutex: it applies the owner's
 * pause and seek requests, feeds decoded blocks to the device, records them in History and copies
 * the device's played count. At the end or on failure it queues finished to the owner's thread.
 * Session ids compared with m_lastId let queued events from a session that has already been
 * released be dropped.
 */
#include "controls/player/cPlayer.h"

#include "controls/converter/AudioDecoder.h"
#include "controls/player/AudioFrames.h"
#include "platform/audio/Playback.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// The longest the worker sleeps between feeds when nothing wakes it.
constexpr auto kPoll = std::chrono::milliseconds(10);
// Frames AudioData hands to the graphs.
constexpr int64_t kGraphFrames = 2048;

// The source's own rate, channels and samples, in a sample type the device takes.
PcmFormat deviceFormat(PcmFormat source) {
    // 24-bit samples are widened to 32 bits, and more than 8 channels become stereo. The rate is
    // kept.
    if (source.type == SampleType::S24) source.type = SampleType::S32;
    if (source.channels > 8) source.channels = 2;
    return source;
}

// The latest bytes handed to the device, addressed by where they lie in the stream of bytes
// the device takes.
class History {
public:
    // Sets the capacity and zero-fills it. It must be called with a non-zero size before append,
    // since append takes positions modulo the capacity.
    void reserve(size_t bytes) { m_buf.assign(bytes, 0); }
    // The next byte appended lies at `at`.
    void restart(uint64_t at) {
        m_end = at;
        m_held = 0;
    }
    void append(const uint8_t* data, size_t n) {
        const size_t cap = m_buf.size();
        if (n > cap) {
            // Only the last cap bytes of an oversized block are kept, and m_end moves past the
            // skipped ones so addresses stay right. Example: cap 100 and n 150 skip the first 50
            // bytes.
            m_end += n - cap;
            data += n - cap;
            n = cap;
        }
        const size_t at = size_t(m_end % cap);
        // The copy is split at the end of the ring: first up to the end, then the rest from the
        // start.
        const size_t first = std::min(n, cap - at);
        std::memcpy(m_buf.data() + at, data, first);
        std::memcpy(m_buf.data(), data + first, n - first);
        m_end += n;
        m_held = std::min<uint64_t>(cap, m_held + n);
    }
    // The bytes of [from, to) that are still held.
    std::vector<uint8_t> slice(int64_t from, int64_t to) const {
        // The request is clamped to the bytes still held. Example: m_end 1000 with 300 held keeps
        // from at 700 or later.
        from = std::max<int64_t>(from, int64_t(m_end - m_held));
        to = std::min<int64_t>(to, int64_t(m_end));
        std::vector<uint8_t> out;
        for (int64_t i = from; i < to; ++i) out.push_back(m_buf[size_t(uint64_t(i) % m_buf.size())]);
        return out;
    }

private:
    std::vector<uint8_t> m_buf;
    uint64_t m_end = 0;
    // Set to 0 by restart, so bytes from before a seek are never returned by slice.
    uint64_t m_held = 0;
};

}  // namespace

struct cPlayer::Outcome {
    int32_t code = 0;
    QString text;
};

struct cPlayer::Session {
    quint64 id = 0;
    PcmFormat format;
    int64_t totalFrames = -1;
    std::unique_ptr<converter::AudioDecoder> decoder;  // the worker's alone once it runs
    std::thread thread;

    std::mutex mutex;
    std::condition_variable wake;
    // Set by the owner.
    bool stop = false;
    bool paused = false;
    // -1 means no seek is waiting; the worker takes the value and puts back -1 in one step.
    int64_t seekTo = -1;
    // Set by the worker; the owner's Seek moves the segment at once.
    int latencyFrames = 0;
    uint64_t taken = 0;         // bytes the device has taken since it opened
    int64_t segmentFrame = 0;   // the frame the last start or seek began at
    uint64_t segmentTaken = 0;  // where that frame lies in what the device takes
    History history;

    // The frame the device is sounding, by what it has taken less its latency; under the mutex.
    int64_t playedFrame() const {
        // Example: at 48000 Hz stereo S16 (4 bytes per frame), 96000 bytes taken since the segment
        // began give 24000 frames; less 2400 of latency that is 21600 past segmentFrame. Clamping
        // at 0 holds the position at the seek frame until the device catches up.
        const int64_t since = (int64_t(taken) - int64_t(segmentTaken)) / format.frameBytes() - latencyFrames;
        const int64_t frame = segmentFrame + std::max<int64_t>(0, since);
        return totalFrames > 0 ? std::min(frame, totalFrames) : frame;
    }

    void run(cPlayer* owner, const QString& device, std::promise<Outcome> started);
};

void cPlayer::Session::run(cPlayer* owner, const QString& device, std::promise<Outcome> started) {
    platform::audio::Playback out;
    QString failure;
    // On failure the promise carries kErrDevice, and PlayRange returns that code.
    if (!out.open(device, format, true, &failure)) {
        started.set_value({kErrDevice, failure});
        return;
    }
    const int frameBytes = format.frameBytes();
    const int latencyMs = out.latencyMs();
    // Example: a latency of 50 ms at 48000 Hz is 2400 frames.
    const int deviceFrames = int(int64_t(latencyMs) * format.rate / 1000);
    // Half a second queued ahead keeps the device fed between polls, and through a while of a
    // busy machine not giving the worker its turn.
    const uint64_t ahead = uint64_t(std::max(format.rate / 2, 4 * deviceFrames)) * frameBytes;
    {
        std::lock_guard lock(mutex);
        latencyFrames = deviceFrames;
        // Room for what is queued ahead (a block may go past it), the device's buffer and the
        // frames the graphs take.
        history.reserve(size_t(2 * ahead + uint64_t(deviceFrames + kGraphFrames) * frameBytes));
    }
    bool decoded = false;  // the decoder has handed on its last block
    const auto feed = [&] {
        // Stops once ahead bytes are queued; the last block may push past that amount.
        while (!decoded && out.bytesQueued() < ahead) {
            converter::AudioDecoder::Block block;
            if (!decoder->read(block)) {
                failure = decoder->errorText();
                return false;
            }
            // A block of zero frames marks the end of decoding.
            if (block.frames == 0) {
                decoded = true;
                break;
            }
            const size_t bytes = size_t(block.frames) * size_t(frameBytes);
            if (!out.write(block.data, bytes)) {
                failure = QStringLiteral("the sound device takes no more audio.");
                return false;
            }
            // The mutex is held only for the history. The decoder read and the device write run
            // unlocked, so the owner's calls do not wait on them.
            std::lock_guard lock(mutex);
            history.append(block.data, bytes);
        }
        return true;
    };
    if (!feed()) {
        started.set_value({kErrFileOpen, failure});
        return;
    }
    // A file that decodes to no frames at all is reported as kErrNoAudio, not as a play that ends
    // at once.
    if (out.bytesWritten() == 0) {
        started.set_value({kErrNoAudio, QStringLiteral("the file holds no audio.")});
        return;
    }
    started.set_value({});
    out.setPaused(false);

    // The reason stays kEndOfFile unless a break below sets kFailed.
    int32_t reason = kEndOfFile;
    int32_t error = kErrDecode;  // what a failure is, for PlayError
    bool devicePaused = false;
    bool draining = false;
    std::chrono::steady_clock::time_point drainedAt;
    std::unique_lock lock(mutex);
    for (;;) {
        // A stop request returns without queueing finished; endSession, which set stop, is already
        // tearing the session down.
        if (stop) return;
        if (paused != devicePaused) {
            devicePaused = paused;
            out.setPaused(devicePaused);
        }
        if (seekTo >= 0) {
            // Taking the request clears it, so a seek requested while this one runs unlocked is
            // handled on the next pass.
            const int64_t frame = std::exchange(seekTo, -1);
            lock.unlock();
            out.clear();
            const bool sought = decoder->seek(frame);
            lock.lock();
            segmentFrame = frame;
            // This replaces the provisional segmentTaken set by Seek with the device's own count
            // after clearing. Restarting the history keeps the graphs from showing audio from
            // before the seek, and resetting decoded lets feeding resume.
            segmentTaken = out.bytesPlayed();
            history.restart(segmentTaken);
            decoded = false;
            if (!sought) {
                failure = decoder->errorText();
                reason = kFailed;
                break;
            }
        }
        lock.unlock();
        const bool fed = feed();
        lock.lock();
        taken = out.bytesPlayed();
        if (!fed) {
            reason = kFailed;
            break;
        }
        if (out.lost()) {
            failure = QStringLiteral("the sound device stopped playing.");
            error = kErrDevice;
            reason = kFailed;
            break;
        }
        // Once the queue is empty the device's own buffer still sounds for its latency.
        if (decoded && !devicePaused && out.bytesQueued() == 0) {
            const auto now = std::chrono::steady_clock::now();
            if (!draining) drainedAt = now;
            draining = true;
            if (now - drainedAt >= std::chrono::milliseconds(latencyMs)) break;
        } else {
            draining = false;
        }
        // Wakes early for a stop, a seek or a pause change; otherwise it wakes after kPoll to feed
        // the device again.
        wake.wait_for(lock, kPoll, [&] { return stop || seekTo >= 0 || paused != devicePaused; });
    }
    lock.unlock();
    out.close();
    // finished runs on the owner's thread with this session's id, and it ignores a session that
    // has already ended.
    QMetaObject::invokeMethod(
        owner, [owner, id = id, reason, error, failure] { owner->finished(id, reason, error, failure); },
        Qt::QueuedConnection);
}

cPlayer::cPlayer(QObject* parent) : QObject(parent) {}

cPlayer::~cPlayer() { DeInit(); }

void cPlayer::setInfo(double length, int32_t rate, int32_t bitrate, int32_t channels) {
    m_length = length;
    m_sampleRate = rate;
    m_bitrate = bitrate;
    m_channels = channels;
}

namespace {

// Length in seconds and kbit/s of an open decoder.
double lengthOf(const converter::AudioDecoder& d) {
    const int64_t frames = d.totalFrames();
    // The exact frame count is preferred; the decoder's duration is used only when the count is
    // unknown.
    return frames > 0 ? double(frames) / d.sourceFormat().rate : double(d.durationMs()) / 1000.0;
}
int32_t kbitsOf(const converter::AudioDecoder& d) { return int32_t(std::llround(double(d.bitRate()) / 1000.0)); }

}  // namespace

int32_t cPlayer::OpenFile(const QString& path) {
    converter::AudioDecoder d;
    if (!d.open(path)) {
        setInfo(0, 0, 0, 0);
        return kErrFileOpen;
    }
    setInfo(lengthOf(d), d.sourceFormat().rate, kbitsOf(d), d.sourceFormat().channels);
    return 0;
}

int32_t cPlayer::PlayFile(const QString& path, int32_t device) { return PlayRange(path, device, 0, -1); }

int32_t cPlayer::PlayRange(const QString& path, int32_t device, int64_t startFrame, int64_t frameCount) {
    // Only one session at a time.
    if (m_session) return kErrPlaying;
    auto decoder = std::make_unique<converter::AudioDecoder>();
    if (!decoder->open(path)) return kErrFileOpen;
    const PcmFormat source = decoder->sourceFormat();
    const PcmFormat format = deviceFormat(source);
    if (!decoder->setOutputFormat(format)) return kErrFileOpen;
    startFrame = std::max<int64_t>(0, startFrame);
    // The decoder is seeked only when a start or a count is given; a frameCount of -1 plays to the
    // end.
    if ((startFrame > 0 || frameCount >= 0) && !decoder->seek(startFrame, frameCount)) return kErrFileOpen;
    const QStringList devices = platform::audio::playbackDevices();
    // A device number outside the list gives an empty name.
    const QString deviceName = device >= 0 && device < devices.size() ? devices[device] : QString();

    auto s = std::make_unique<Session>();
    s->id = m_lastId + 1;
    s->format = format;
    s->totalFrames = decoder->totalFrames();
    s->segmentFrame = startFrame;
    if (frameCount >= 0)
        s->totalFrames = s->totalFrames < 0 ? startFrame + frameCount : std::min(s->totalFrames, startFrame + frameCount);
    const double length = lengthOf(*decoder);
    const int32_t kbits = kbitsOf(*decoder);
    s->decoder = std::move(decoder);
    std::promise<Outcome> started;
    std::future<Outcome> result = started.get_future();
    // The session stays owned by s. Its thread is joined before s can be freed, whether the start
    // failed or m_session took it over.
    Session* raw = s.get();
    s->thread = std::thread(
        [this, raw, deviceName, started = std::move(started)]() mutable { raw->run(this, deviceName, std::move(started)); });
    // Blocks the caller until the worker has opened the device and fed it, or has failed.
    const Outcome o = result.get();
    if (o.code != 0) {
        // After a failed start the worker has already returned, so this join does not block for
        // long.
        s->thread.join();
        return o.code;
    }
    m_session = std::move(s);
    m_lastId = m_session->id;
    m_paused = false;
    m_file = path;
    setInfo(length, source.rate, kbits, source.channels);
    return 0;
}

void cPlayer::endSession() {
    {
        // stop is set under the mutex so that the worker's wait sees it when notified.
        std::lock_guard lock(m_session->mutex);
        m_session->stop = true;
    }
    m_session->wake.notify_all();
    m_session->thread.join();
    m_session.reset();
    m_paused = false;
    m_file.clear();
}

void cPlayer::finished(quint64 id, int32_t reason, int32_t error, const QString& text) {
    if (!m_session || m_session->id != id) return;  // stopped meanwhile: that Stop reports it
    const QString file = m_file;
    endSession();
    // The file name is taken before endSession clears m_file.
    if (reason == kFailed) emit PlayError(error, text, file);
    // A slot on PlayError that starts a new play raises m_lastId, and then no PlayDone is sent for
    // the old one.
    if (m_lastId == id) emit PlayDone(reason);
}

void cPlayer::Stop() {
    if (!m_session) return;
    endSession();
    // PlayDone(kStopped) is queued. It is dropped if a later play or DeInit has changed m_lastId
    // before it runs.
    const quint64 id = m_lastId;
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (id == m_lastId && !m_session) emit PlayDone(kStopped);
        },
        Qt::QueuedConnection);
}

void cPlayer::setPaused(bool paused) {
    if (!m_session) return;
    m_paused = paused;
    {
        std::lock_guard lock(m_session->mutex);
        m_session->paused = paused;
    }
    m_session->wake.notify_all();
}

void cPlayer::Pause() { setPaused(true); }
void cPlayer::Resume() { setPaused(false); }

double cPlayer::Position() const {
    if (!m_session) return 0;
    std::lock_guard lock(m_session->mutex);
    return double(m_session->playedFrame()) / m_session->format.rate;
}

int64_t cPlayer::PositionFrame() const {
    if (!m_session) return 0;
    std::lock_guard lock(m_session->mutex);
    return m_session->playedFrame();
}

void cPlayer::Seek(int32_t seconds) {
    if (!m_session) return;
    // Negative seconds seek to frame 0; the target is not checked against the file's length.
    const int64_t frame = int64_t(std::max(seconds, 0)) * m_session->format.rate;
    {
        std::lock_guard lock(m_session->mutex);
        m_session->seekTo = frame;
        // Position shows the target at once, before the worker has sought. The worker later
        // replaces segmentTaken with the device's count.
        m_session->segmentFrame = frame;
        m_session->segmentTaken = m_session->taken;
    }
    m_session->wake.notify_all();
}

QString cPlayer::FormatTime(int32_t seconds) const {
    const int32_t s = std::max(seconds, 0);
    // Example: 3725 seconds gives "1:02:05".
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

int32_t cPlayer::AudioData() const {
    if (!m_session) return 0;
    Session& s = *m_session;
    std::lock_guard lock(s.mutex);
    const int frameBytes = s.format.frameBytes();
    // This is where the sounding audio lies in the device's byte stream; the graphs get the
    // kGraphFrames frames just before it. When nothing is held, an empty frame set is still shared
    // under a new handle.
    const int64_t played = int64_t(s.taken) - int64_t(s.latencyFrames) * frameBytes;
    const std::vector<uint8_t> bytes = s.history.slice(played - kGraphFrames * frameBytes, played);
    return controls::player::ShareAudioFrames(
        controls::player::AudioFrames::fromPcm(bytes.data(), int64_t(bytes.size()) / frameBytes, s.format));
}

void cPlayer::DeInit() {
    if (m_session) endSession();
    // The bump makes a Stop lambda or finished call already queued find a mismatched id and do
    // nothing.
    ++m_lastId;  // what is still queued belongs to what has just been released
    setInfo(0, 0, 0, 0);
}
