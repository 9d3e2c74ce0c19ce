/*
 * Wraps one SDL capture device through the shared sdl helpers: open() first closes any earlier
 * device, opens the named one, keeps its format and sets the pause state, read() dequeues captured
 * bytes in whole frames, and close() releases the device and resets the id to 0.
 */
#include "platform/audio/Capture.h"

#include "platform/audio/SdlAudio.h"

#include <SDL.h>

namespace platform::audio {

QList<CaptureDevice> captureDevices() {
    QList<CaptureDevice> devices;
    const QStringList names = sdl::deviceNames(true);
    // Names and channel counts are fetched by the same index, so each entry's channels belong to
    // the device listed at that position.
    for (int i = 0; i < names.size(); ++i) devices << CaptureDevice{names[i], sdl::deviceChannels(i, true)};
    return devices;
}

Capture::~Capture() { close(); }

bool Capture::open(const QString& device, const PcmFormat& format, bool startPaused, QString* error) {
    close();
    m_device = sdl::openDevice(device, true, format, 1024, nullptr, error);
    if (m_device == 0) return false;
    m_format = format;
    SDL_PauseAudioDevice(m_device, startPaused ? 1 : 0);
    return true;
}

void Capture::close() {
    if (m_device == 0) return;
    sdl::closeDevice(m_device);
    m_device = 0;
}

size_t Capture::read(void* data, size_t bytes) {
    if (m_device == 0) return 0;
    const size_t frame = size_t(m_format.frameBytes());
    // Trims the request to whole frames: with S16 stereo (4-byte frames) 1027 bytes becomes 1024,
    // and anything under 4 becomes 0, which returns without dequeuing.
    bytes -= bytes % frame;
    return bytes ? SDL_DequeueAudio(m_device, data, static_cast<Uint32>(bytes)) : 0;
}

void Capture::setPaused(bool paused) {
    if (m_device != 0) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

}  // namespace platform::audio
