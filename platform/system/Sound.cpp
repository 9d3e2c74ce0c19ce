/*
 * Plays a PCM wave file without blocking the caller. PlaySoundAsync stops any current sound, reads
 * the wave header, maps it to a device format and opens an output device. It then hands the device
 * and file to a Sound whose own thread feeds the device in chunks. A single Sound lives in g_sound
 * under g_mutex, and replacing or releasing it stops its thread. Any failure before playback
 * starts calls the installed beep handler instead.
 */
#include "platform/system/Sound.h"

#include "platform/audio/Playback.h"
#include "platform/audio/RiffWave.h"

#include <QFile>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::system {

namespace {

std::function<void()>& beepHandler() {
    static std::function<void()> handler;
    return handler;
}

void beep() {
    if (beepHandler()) beepHandler()();
}

// The layout the device plays for a wave format; 24-bit samples are widened to 32 bits.
bool deviceFormat(const audio::WAVEFORMATEX& w, audio::PcmFormat* out, bool* widen24) {
    *widen24 = false;
    if (w.nChannels == 0 || w.nChannels > 8 || w.nSamplesPerSec == 0) return false;
    // An extensible format is taken as integer PCM; the float kind of it is not told apart here.
    const bool extensible = w.wFormatTag == 0xFFFE;
    if (w.wFormatTag == 3) {
        if (w.wBitsPerSample != 32) return false;
        *out = audio::PcmFormat{int(w.nSamplesPerSec), w.nChannels, audio::SampleType::Float};
        return true;
    }
    if (w.wFormatTag != 1 && !extensible) return false;
    // Tag 1 or extensible with 8, 16 or plain 32 bits maps directly. 24-bit samples are widened
    // because they are played as 32-bit. An extensible 32-bit format is refused.
    switch (w.wBitsPerSample) {
    case 32:
        if (extensible) return false;
        [[fallthrough]];
    case 8:
    case 16:
        *out = audio::PcmFormat::integer(int(w.nSamplesPerSec), w.nChannels, w.wBitsPerSample);
        return true;
    case 24:
        *out = audio::PcmFormat{int(w.nSamplesPerSec), w.nChannels, audio::SampleType::S32};
        *widen24 = true;
        return true;
    default:
        return false;
    }
}

QByteArray widen(const QByteArray& packed) {
    QByteArray out;
    out.resize(packed.size() / 3 * 4);
    const auto* in = reinterpret_cast<const uchar*>(packed.constData());
    auto* o = reinterpret_cast<uchar*>(out.data());
    // Each 3-byte little-endian sample goes into the top three bytes of a 4-byte one with a zero
    // low byte, which multiplies its value by 256: bytes 01 02 03 become 00 01 02 03.
    for (qsizetype i = 0; i + 2 < packed.size(); i += 3, o += 4) {
        o[0] = 0;
        o[1] = in[i];
        o[2] = in[i + 1];
        o[3] = in[i + 2];
    }
    return out;
}

// One sound: its device and file fed from a thread of its own, so the caller never waits.
class Sound {
public:
    // `readChunk`: the bytes of whole frames read at a time, a tenth of a second or so.
    Sound(std::unique_ptr<audio::Playback> device, std::unique_ptr<QFile> file, qint64 bytes, qint64 readChunk,
          bool widen24)
        : m_device(std::move(device)), m_file(std::move(file)), m_left(bytes), m_chunk(readChunk), m_widen24(widen24) {
        // The thread starts last, after every member it reads is set; m_stop and m_done are
        // declared before m_thread, so they are initialised first.
        m_thread = std::thread([this] { feed(); });
    }
    ~Sound() {
        m_stop = true;
        m_thread.join();
    }
    bool playing() const { return !m_done; }

private:
    void feed() {
        using namespace std::chrono_literals;
        m_device->setPaused(false);
        while (!m_stop) {
            // Three chunks are kept queued ahead of the device.
            const uint64_t queued = m_device->bytesWritten() - m_device->bytesPlayed();
            // A chunk is read whenever bytes remain and fewer than four chunks' worth wait
            // unplayed; otherwise the loop sleeps for 10 ms.
            if (m_left > 0 && queued < uint64_t(m_chunk) * 4) {
                QByteArray data = m_file->read(qMin(m_left, m_chunk));
                if (data.isEmpty()) {
                    m_left = 0;
                    continue;
                }
                m_left -= data.size();
                if (m_widen24) data = widen(data);
                m_device->write(data.constData(), size_t(data.size()));
                continue;
            }
            if (m_left == 0 && queued == 0) break;
            std::this_thread::sleep_for(10ms);
        }
        // The device's own buffer still holds the last of the sound.
        if (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(m_device->latencyMs()));
        m_device->close();
        m_done = true;
    }
    std::unique_ptr<audio::Playback> m_device;
    std::unique_ptr<QFile> m_file;
    qint64 m_left;
    qint64 m_chunk;
    bool m_widen24;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

std::mutex g_mutex;
std::unique_ptr<Sound> g_sound;

}  // namespace

void setBeepHandler(std::function<void()> handler) { beepHandler() = std::move(handler); }

void StopSound() {
    std::unique_ptr<Sound> old;
    {
        std::lock_guard lock(g_mutex);
        // The Sound is moved out under the lock but destroyed after the lock is released, so the
        // join in its destructor never holds g_mutex against SoundPlaying.
        old = std::move(g_sound);
    }
}

bool SoundPlaying() {
    std::lock_guard lock(g_mutex);
    return g_sound && g_sound->playing();
}

bool PlaySoundAsync(const QString& file) {
    StopSound();
    if (file.isEmpty()) return true;
    auto f = std::make_unique<QFile>(file);
    audio::WaveFileFormat wave;
    audio::PcmFormat format;
    bool widen24 = false;
    if (!f->open(QIODevice::ReadOnly) || !audio::readWaveFileFormat(*f, &wave) ||
        !deviceFormat(wave.format, &format, &widen24)) {
        beep();
        return false;
    }
    auto device = std::make_unique<audio::Playback>();
    if (!device->open(QString(), format, true, nullptr)) {
        beep();
        return false;
    }
    std::lock_guard lock(g_mutex);
    const qint64 fileFrame = qint64(widen24 ? 3 : format.bytesPerSample()) * format.channels;
    // Reads a tenth of a second of frames at a time, at least one frame, counted in the file's own
    // sample width: 44100 Hz 16-bit stereo gives 4410 × 4 = 17640 bytes, and 48000 Hz 24-bit
    // stereo gives 4800 × 6 = 28800 bytes.
    const qint64 chunk = qMax<qint64>(1, wave.format.nSamplesPerSec / 10) * fileFrame;
    g_sound = std::make_unique<Sound>(std::move(device), std::move(f), wave.dataBytes, chunk, widen24);
    return true;
}

}  // namespace platform::system
