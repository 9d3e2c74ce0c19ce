/*
 * Wraps one SDL playback device fed by queueing. write() pushes bytes and adds them to m_written,
 * clear() drops the queue and adds what it dropped to m_dropped, and bytesPlayed() derives what
 * the device took from those counters and the queue's current size. open() resets both counters,
 * so they run from the latest open.
 */
#include "platform/audio/Playback.h"

#include "platform/audio/SdlAudio.h"

#include <SDL.h>

namespace platform::audio {

QStringList playbackDevices() { return sdl::deviceNames(false); }

Playback::~Playback() { close(); }

bool Playback::open(const QString& device, const PcmFormat& format, bool startPaused, QString* error) {
    close();
    m_device = sdl::openDevice(device, false, format, 1024, &m_bufferFrames, error);
    if (m_device == 0) return false;
    m_format = format;
    m_written = 0;
    m_dropped = 0;
    SDL_PauseAudioDevice(m_device, startPaused ? 1 : 0);
    return true;
}

void Playback::close() {
    if (m_device == 0) return;
    sdl::closeDevice(m_device);
    m_device = 0;
}

bool Playback::write(const void* data, size_t bytes) {
    if (m_device == 0) return false;
    if (SDL_QueueAudio(m_device, data, static_cast<Uint32>(bytes)) != 0) return false;
    m_written += bytes;
    return true;
}

uint64_t Playback::bytesPlayed() const {
    // After close the queue is gone, so the written total is reported.
    if (m_device == 0) return m_written;
    // With 10000 bytes written, 3000 cleared earlier and 2000 still queued, 5000 have been played.
    return m_written - SDL_GetQueuedAudioSize(m_device) - m_dropped;
}

uint64_t Playback::bytesQueued() const { return m_device == 0 ? 0 : SDL_GetQueuedAudioSize(m_device); }

int Playback::latencyMs() const {
    // Uses the buffer size the device granted: 1024 frames at 44100 Hz gives 23 ms.
    return m_format.rate > 0 ? static_cast<int>(1000LL * m_bufferFrames / m_format.rate) : 0;
}

void Playback::setPaused(bool paused) {
    if (m_device != 0) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

bool Playback::lost() const { return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

void Playback::clear() {
    if (m_device == 0) return;
    // The queue size is counted before clearing, since afterwards it would read zero.
    m_dropped += SDL_GetQueuedAudioSize(m_device);
    SDL_ClearQueuedAudio(m_device);
}

}  // namespace platform::audio
