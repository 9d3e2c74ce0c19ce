// Audio capture from the machine's sound-input devices.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform::audio {

struct CaptureDevice {
    QString name;
    int channels = 0;  // as the audio system reports it; 0 when it does not know
};

// The capture devices, in the order the audio system lists them; empty when there is none
// or the audio system cannot start.
QList<CaptureDevice> captureDevices();

// One open capture device whose audio is taken from its queue. Not thread-safe: one thread
// opens, reads and closes it.
class Capture {
public:
    Capture() = default;
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // device empty: the system's default device. The device delivers `format` exactly (the
    // audio system converts from the hardware). On failure returns false and sets error.
    bool open(const QString& device, const PcmFormat& format, bool startPaused, QString* error);
    bool isOpen() const { return m_device != 0; }
    void close();

    // Moves up to `bytes` (whole frames) of what the device captured into `data`; returns how
    // many bytes it moved, 0 when nothing is waiting.
    size_t read(void* data, size_t bytes);

    // A paused device captures nothing; what it captured before stays to be read.
    void setPaused(bool paused);

private:
    uint32_t m_device = 0;
    PcmFormat m_format;
};

}  // namespace platform::audio
