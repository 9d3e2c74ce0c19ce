/*
 * Implements the recorder and player control with one worker thread each, sharing atomics with the
 * owner and reaching it through queued calls. RecordStart and PlayStart open the file on the
 * calling thread, start a worker that opens the device and reports success or an error text
 * through a promise, and block until it does. On failure they join the worker and bump the
 * generation counter. Each queued event carries the generation it started with and is dropped once
 * the counter has moved on, so stops, failures and DeInit silence events still queued. fail stores
 * the code and detail that ErrorText appends.
 */
#include "controls/recorder/cWave.h"

#include "platform/audio/Capture.h"
#include "platform/audio/Playback.h"
#include "platform/audio/RiffWave.h"
#include "platform/audio/WaveWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using platform::audio::PcmFormat;

namespace {

// How long a worker waits between polls: the recorder when the device had nothing ready, the
// player after each pass over its queue.
constexpr auto kPoll = std::chrono::milliseconds(15);

// The loudest sample of a block: 0 for silence, 120 at full scale.
int16_t meterLevel(const uint8_t* data, size_t bytes, int bits) {
    int peak = 0;
    int full = 0;
    if (bits == 8) {
        full = 127;
        // 8-bit samples are unsigned around 128, so the distance from 128 is the amplitude.
        for (size_t i = 0; i < bytes; ++i) peak = std::max(peak, std::abs(int(data[i]) - 128));
    } else {
        full = 32767;
        // 16-bit samples are little-endian byte pairs; an odd trailing byte is skipped.
        for (size_t i = 0; i + 1 < bytes; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(data[i]) | uint16_t(data[i + 1]) << 8))));
    }
    // Rounds to the nearest step: a 16-bit peak of 16384 gives (16384*120 + 16383) / 32767 = 60.
    // The cap matters for the 8-bit byte 0, whose distance of 128 would give 121.
    return int16_t(std::min(120, (peak * 120 + full / 2) / full));
}

bool supportedRecordFormat(const WAVEFORMATEX& f) {
    // Accepts only a consistent header: PCM tag 1, mono or stereo, 8 or 16 bits, one of four
    // rates, and a block align and byte rate that agree; 44100 Hz stereo 16-bit needs a block of 4
    // and 176400 bytes a second.
    const bool rate = f.nSamplesPerSec == 8000 || f.nSamplesPerSec == 11025 || f.nSamplesPerSec == 22050 ||
                      f.nSamplesPerSec == 44100;
    const uint32_t block = uint32_t(f.nChannels) * f.wBitsPerSample / 8;
    return f.wFormatTag == 1 && (f.nChannels == 1 || f.nChannels == 2) && (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           rate && f.nBlockAlign == block && f.nAvgBytesPerSec == block * f.nSamplesPerSec;
}

// A worker thread with the flags its owner sets; the owner's stop wakes it from its waits.
struct Worker {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stop{false};
    std::atomic<bool> paused{false};

    // Waits up to `timeout`, less when the owner stops the worker.
    void sleep(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        // The predicate is checked under the mutex, so a stop set before the wait begins ends it
        // at once, and a spurious wake-up keeps waiting.
        wake.wait_for(lock, timeout, [this] { return stop.load(); });
    }
    void stopAndJoin() {
        {
            // Setting stop under the mutex before notifying keeps a worker that is between its
            // check and its wait from missing the wake-up.
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
};

}  // namespace

// writeFailed is set by the worker when the file refuses a block and read by the owner after the
// join.
struct cWave::Recording : Worker {
    std::atomic<bool> writeFailed{false};
    platform::audio::WaveWriter file;
    QString fileName;  // as the caller named it
    PcmFormat format;
};

// played and total count bytes of audio data; the worker updates them for the position getters,
// and finished turns true only when playback ends on its own.
struct cWave::Playing : Worker {
    std::atomic<bool> finished{false};
    std::atomic<uint64_t> played{0};
    std::atomic<uint64_t> total{0};
    PcmFormat format;
};

cWave::cWave(QObject* parent) : QObject(parent) {}

cWave::~cWave() { DeInit(); }

// ErrorText appends the detail only while the code it is asked about is still the last one stored
// here.
int32_t cWave::fail(int32_t code, const QString& detail) {
    m_lastError = code;
    m_lastDetail = detail;
    return code;
}

int32_t cWave::DeviceCount(int32_t kind) const {
    // Any other kind counts as no devices.
    return kind == kCaptureDevices ? int32_t(platform::audio::captureDevices().size()) : 0;
}

int32_t cWave::GetDeviceCaps(int32_t device, WaveDeviceInfo& info, int32_t kind) const {
    if (kind != kCaptureDevices) return kErrDeviceKind;
    const auto devices = platform::audio::captureDevices();
    if (device < 0 || device >= devices.size()) return kErrNoDevice;
    info.Name = devices[device].name;
    info.Channels = devices[device].channels;
    return 0;
}

int32_t cWave::RecordStart(int32_t device, const QString& fileName, const WAVEFORMATEX& format, int16_t) {
    // The checks run in this order, so a busy control reports kErrRecording even for a bad format;
    // -1 leaves deviceName empty for the default device.
    if (m_rec) return fail(kErrRecording);
    if (!supportedRecordFormat(format)) return fail(kErrBadFormat);
    QString deviceName;
    if (device != -1) {
        const auto devices = platform::audio::captureDevices();
        if (device < 0 || device >= devices.size()) return fail(kErrNoDevice);
        deviceName = devices[device].name;
    }
    if (fileName.isEmpty()) return fail(kErrFileCreate);

    auto rec = std::make_unique<Recording>();
    rec->format = PcmFormat::integer(int(format.nSamplesPerSec), format.nChannels, format.wBitsPerSample);
    rec->file.setKeepOnFailure(true);  // a full disk keeps what it took
    // The file is opened before the device, so a path that cannot be created fails without
    // touching the audio system; the writer's error text becomes the detail.
    if (!rec->file.open(fileName, rec->format)) return fail(kErrFileCreate, rec->file.errorString());
    rec->fileName = fileName;

    std::promise<QString> opened;
    std::future<QString> openResult = opened.get_future();
    // The generation tags this recording's meter levels and break-off notice.
    const quint64 generation = ++m_recGeneration;
    Recording* r = rec.get();
    // The worker gets a raw pointer; every path that drops the Recording joins the thread first.
    rec->thread = std::thread([this, r, deviceName, generation, opened = std::move(opened)]() mutable {
        platform::audio::Capture capture;
        QString error;
        if (!capture.open(deviceName, r->format, false, &error)) {
            // An empty error text is replaced so that RecordStart's emptiness check still sees a
            // failure.
            opened.set_value(error.isEmpty() ? QStringLiteral("unknown failure") : error);
            return;
        }
        opened.set_value(QString());
        // Blocks of at most a twentieth of a second, so the meter follows the sound closely.
        const size_t frame = size_t(r->format.frameBytes());
        // Blocks are whole frames: 44100 Hz stereo 16-bit gives 176400 / 20 = 8820 bytes, 2205
        // frames of 4; the max keeps at least one frame at very low rates.
        std::vector<uint8_t> block(std::max<size_t>(frame, size_t(r->format.bytesPerSecond() / 20) / frame * frame));
        // A failed write only raises writeFailed; the loops decide what follows.
        const auto take = [&]() -> size_t {
            const size_t n = capture.read(block.data(), block.size());
            if (n && !r->file.write(block.data(), n)) r->writeFailed = true;
            return n;
        };
        bool paused = false;
        while (!r->stop && !r->writeFailed) {
            if (r->paused != paused) {
                paused = r->paused;
                capture.setPaused(paused);
            }
            const size_t n = take();
            // Nothing ready: wait one poll, waking early on stop.
            if (n == 0) {
                r->sleep(kPoll);
                continue;
            }
            // No level is reported for a block the file could not take.
            if (r->writeFailed) break;
            const int16_t level = meterLevel(block.data(), n, r->format.bits());
            // The level is emitted on the owner's thread only if this recording is still current
            // and the meter is on at that moment.
            QMetaObject::invokeMethod(
                this,
                [this, generation, level] {
                    if (generation == m_recGeneration && m_meterEnabled) emit MeterLevel(level);
                },
                Qt::QueuedConnection);
        }
        // What the device captured before the stop belongs to the recording.
        capture.setPaused(true);
        while (!r->writeFailed && take() > 0) {
        }
        capture.close();
        // Only a write failure asks the owner to finish; after a stop by the owner the generation
        // has already moved on, so such a request is dropped.
        if (r->writeFailed)
            QMetaObject::invokeMethod(this, [this, generation] { recordingBrokeOff(generation); }, Qt::QueuedConnection);
    });
    // Blocks until the worker has tried the device.
    const QString openError = openResult.get();
    if (!openError.isEmpty()) {
        // Joined before the Recording it points to is dropped; the bump drops anything it posted.
        rec->thread.join();
        rec->file.discard();
        ++m_recGeneration;
        return fail(kErrDeviceOpen, openError);
    }
    m_rec = std::move(rec);
    return 0;
}

int32_t cWave::finishRecording(bool announce) {
    // m_rec is empty from here on, so a queued recordingBrokeOff finds nothing to finish.
    std::unique_ptr<Recording> rec = std::move(m_rec);
    ++m_recGeneration;  // levels still queued belong to a recording that has ended
    rec->stopAndJoin();
    int32_t result = 0;
    // commit runs only if every write succeeded; on either failure, commitWritten's result picks
    // kErrCutShort (what reached the file was kept) over kErrFileWrite.
    if (rec->writeFailed || !rec->file.commit()) {
        // The recording up to where the file stopped growing is still a whole wave file.
        const QString reason = QString::fromLocal8Bit(std::strerror(rec->file.errorCode()));
        const QString why = rec->file.errorString();
        result = fail(rec->file.commitWritten() ? kErrCutShort : kErrFileWrite, why);
        if (announce)
            QMetaObject::invokeMethod(
                this,
                [this, file = rec->fileName, reason, kept = result == kErrCutShort] {
                    emit RecordWriteFailed(file, reason, kept);
                },
                Qt::QueuedConnection);
    }
    return result;
}

int32_t cWave::RecordStop() {
    if (!m_rec) return fail(kErrNotRecording);
    // DoneRecord is queued before finishRecording can queue RecordWriteFailed, so they arrive in
    // that order.
    QMetaObject::invokeMethod(this, &cWave::DoneRecord, Qt::QueuedConnection);
    return finishRecording(true);
}

void cWave::recordingBrokeOff(quint64 generation) {
    // A notice from an ended or replaced recording is ignored.
    if (generation != m_recGeneration || !m_rec) return;
    QMetaObject::invokeMethod(this, &cWave::DoneRecord, Qt::QueuedConnection);
    finishRecording(true);
}

void cWave::RecordPause() {
    // The worker applies the flag on its next pass.
    if (m_rec) m_rec->paused = true;
}

void cWave::RecordResume() {
    if (m_rec) m_rec->paused = false;
}

bool cWave::IsRecordPaused() const { return m_rec && m_rec->paused; }

int32_t cWave::GetFileInfo(const QString& fileName, WaveFileInfo& info) const {
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) return kErrFileOpen;
    platform::audio::WaveFileFormat f;
    if (!platform::audio::readWaveFileFormat(in, &f)) return kErrNotPcmWave;
    const QFileInfo where(fileName);
    // Copies only the WAVEFORMATEX base of info.
    static_cast<WAVEFORMATEX&>(info) = f.format;
    info.FileName = where.fileName();
    info.FilePath = where.absolutePath();
    // Whole seconds, rounded down: 441000 data bytes at 176400 a second gives 2; a zero byte rate
    // gives 0.
    info.SecondsLength = f.format.nAvgBytesPerSec ? int32_t(f.dataBytes / f.format.nAvgBytesPerSec) : 0;
    return 0;
}

int32_t cWave::PlayStart(const QString& fileName, int16_t device, int16_t) {
    if (IsPlaying()) return fail(kErrPlaying);
    // A file that finished on its own no longer counts as playing, but its worker still has to be
    // joined before a new one starts.
    stopPlaying();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) return fail(kErrFileOpen, file->errorString());
    platform::audio::WaveFileFormat f;
    const WAVEFORMATEX& w = f.format;
    // Unlike recording, any nonzero rate and 1 to 8 channels are accepted, with a block align that
    // matches them.
    if (!platform::audio::readWaveFileFormat(*file, &f) || w.wFormatTag != 1 || (w.wBitsPerSample != 8 && w.wBitsPerSample != 16) ||
        w.nChannels < 1 || w.nChannels > 8 || w.nSamplesPerSec == 0 || w.nBlockAlign != w.nChannels * w.wBitsPerSample / 8)
        return fail(kErrNotPcmWave);

    const QStringList outputs = platform::audio::playbackDevices();
    // An index outside the list leaves the name empty, the default device.
    const QString deviceName = device >= 0 && device < outputs.size() ? outputs[device] : QString();

    auto play = std::make_unique<Playing>();
    play->format = PcmFormat::integer(int(w.nSamplesPerSec), w.nChannels, w.wBitsPerSample);
    // total is rounded down to whole frames: 1003 data bytes with a block of 4 gives 1000.
    play->total = uint64_t(f.dataBytes) / w.nBlockAlign * w.nBlockAlign;
    std::promise<QString> opened;
    std::future<QString> openResult = opened.get_future();
    const quint64 generation = ++m_playGeneration;
    Playing* p = play.get();
    // The QFile moves into the worker, which alone reads it from here on.
    p->thread = std::thread([this, p, deviceName, generation, file = std::move(file),
                             opened = std::move(opened)]() mutable {
        platform::audio::Playback out;
        QString error;
        if (!out.open(deviceName, p->format, true, &error)) {
            opened.set_value(error.isEmpty() ? QStringLiteral("unknown failure") : error);
            return;
        }
        // A quarter of a second queued ahead keeps the device fed between polls.
        const uint64_t ahead = uint64_t(p->format.bytesPerSecond()) / 4 / p->format.frameBytes() * p->format.frameBytes();
        QByteArray chunk;
        const auto feed = [&] {
            // Tops up until `ahead` bytes wait unplayed or everything up to total is written,
            // never asking for more than remains of total.
            while (out.bytesWritten() < p->total && out.bytesWritten() - out.bytesPlayed() < ahead) {
                chunk = file->read(qint64(std::min<uint64_t>(ahead, p->total - out.bytesWritten())));
                if (chunk.isEmpty()) {
                    p->total = out.bytesWritten();  // the file was cut short while it played
                    break;
                }
                out.write(chunk.constData(), size_t(chunk.size()));
            }
        };
        feed();
        opened.set_value(QString());
        // Starts as true, so the first pass sees the unpaused flag and calls setPaused(false).
        bool paused = true;
        while (!p->stop) {
            if (p->paused != paused) {
                paused = p->paused;
                out.setPaused(paused);
            }
            feed();
            // Capped at total so the position never passes 100.
            p->played = std::min<uint64_t>(out.bytesPlayed(), p->total);
            // Ends only when everything up to total has been both written and played.
            if (p->played >= p->total && out.bytesWritten() >= p->total) break;
            p->sleep(kPoll);
        }
        // A stop by the owner returns without DonePlay.
        if (p->stop) return;
        // The device's own buffer still sounds after the queue has emptied.
        p->sleep(std::chrono::milliseconds(out.latencyMs()));
        out.close();
        // Set before DonePlay is posted, so IsPlaying is already false when the event arrives.
        p->finished = true;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                // Dropped if a stop or a new PlayStart has moved the generation on.
                if (generation == m_playGeneration) emit DonePlay();
            },
            Qt::QueuedConnection);
    });
    const QString openError = openResult.get();
    if (!openError.isEmpty()) {
        // Joined first, so the Playing outlives the worker that uses it.
        play->thread.join();
        ++m_playGeneration;
        return fail(kErrDeviceOpen, openError);
    }
    m_play = std::move(play);
    return 0;
}

bool cWave::IsPlaying() const { return m_play && !m_play->finished; }

int32_t cWave::PlayPosition() const {
    // Without data the position is 100 once finished, else 0; after PlayStop m_play is gone,
    // giving 0.
    if (!m_play || m_play->total == 0) return m_play && m_play->finished ? 100 : 0;
    // 88200 of 176400 bytes played gives 50.
    return int32_t(m_play->played * 100 / m_play->total);
}

int32_t cWave::PlayPositionText() const {
    if (!m_play) return 0;
    // Rounded down: 264600 bytes at 176400 a second gives 1.
    return int32_t(m_play->played / uint64_t(m_play->format.bytesPerSecond()));
}

void cWave::stopPlaying() {
    if (!m_play) return;
    m_play->stopAndJoin();
    m_play.reset();
    ++m_playGeneration;  // a DonePlay still queued belongs to what has just stopped
}

int32_t cWave::PlayStop() {
    stopPlaying();
    return 0;
}

void cWave::PlayPause() {
    if (m_play) m_play->paused = true;
}

void cWave::PlayResume() {
    if (m_play) m_play->paused = false;
}

QString cWave::SecondsToText(int32_t seconds) {
    // 3725 gives "1:02:05".
    const int32_t s = std::max<int32_t>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString cWave::ErrorText(int32_t code) const {
    static const char* const texts[] = {
        "No error.",
        "There is no sound device at that position.",
        "The format cannot be recorded: it must be PCM with 8 or 16 bits per sample, mono or stereo, at 8000, "
        "11025, 22050 or 44100 samples per second.",
        "The sound device could not be opened.",
        "The wave file could not be created.",
        "The wave file could not be written; the recording was not saved.",
        "A recording is already running.",
        "No recording is running.",
        "A file is already playing.",
        "The wave file could not be opened.",
        "The file is not a PCM wave file with 8 or 16 bits per sample.",
        "There are no devices of that kind.",
        "The wave file could not be written to its end; the recording was cut short there and what was written is kept.",
    };
    // Keeps the table in step with the codes: a new code needs a text.
    static_assert(std::size(texts) == kErrCutShort + 1, "one text for each code");
    if (code < 0 || code > kErrCutShort) return QStringLiteral("Unknown error %1.").arg(code);
    QString text = QString::fromLatin1(texts[code]);
    // The detail is added only for the last failure's code, so any other code's text comes alone.
    if (code != 0 && code == m_lastError && !m_lastDetail.isEmpty()) text += QStringLiteral(" (%1)").arg(m_lastDetail);
    return text;
}

void cWave::DeInit() {
    stopPlaying();
    // Finished without announcing, so neither DoneRecord nor RecordWriteFailed follows, and the
    // generation bump drops queued levels.
    if (m_rec) finishRecording(false);
}
