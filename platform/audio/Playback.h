// Audio playback on the machine's sound devices.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace platform::audio {

// Names of the playback devices, in the order the audio system lists them; empty when
// there is none or the audio system cannot start.
QStringList playbackDevices();

// One open playback device fed by pushing audio into its queue. Not thread-safe: one
// thread opens, feeds and closes it.
class Playback {
public:
    Playback() = default;
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // device empty: the system's default device. The device plays `format` exactly
    // (the audio system converts for the hardware). On failure returns false and sets error.
    bool open(const QString& device, const PcmFormat& format, bool startPaused, QString* error);
    bool isOpen() const { return m_device != 0; }
    void close();

    bool write(const void* data, size_t bytes);
    // Bytes pushed since open, and how many of them the device has taken.
    uint64_t bytesWritten() const { return m_written; }
    uint64_t bytesPlayed() const;
    // Bytes pushed and not yet taken (what clear() would drop).
    uint64_t bytesQueued() const;
    // How long the device's own buffer holds audio after taking it, in milliseconds.
    int latencyMs() const;

    void setPaused(bool paused);
    // The device has stopped by itself: it was unplugged, or its output failed.
    bool lost() const;
    // Drops everything queued and not yet taken by the device.
    void clear();

private:
    uint32_t m_device = 0;
    PcmFormat m_format;
    int m_bufferFrames = 0;
    uint64_t m_written = 0;
    uint64_t m_dropped = 0;
};

}  // namespace platform::audio
