/*
 * Holds the SDL calls shared by Playback and Capture. init() starts SDL's audio subsystem once per
 * process and remembers the outcome, and every device function lists, opens, closes or queries
 * devices under one process-wide mutex. openDevice maps a PcmFormat onto an SDL_AudioSpec, opens
 * the named or default device and returns SDL's device id, 0 on any failure.
 */
#include "platform/audio/SdlAudio.h"

#include <SDL.h>

#include <mutex>

namespace platform::audio::sdl {

namespace {

// Playback and capture open and close devices from worker threads of their own; the audio
// system's device list is not meant to change under two of them at once.
std::mutex& deviceMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

bool init(QString* error) {
    // The first call's outcome is final: a failed start is not retried, and its message is handed
    // to every later caller that asks for it.
    static std::once_flag once;
    static bool ok = false;
    static QString failure;
    std::call_once(once, [] {
        // Set before the subsystem starts, so it takes effect for this initialisation.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok) failure = QString::fromUtf8(SDL_GetError());
    });
    if (!ok && error) *error = failure;
    return ok;
}

QStringList deviceNames(bool capture) {
    QStringList names;
    // When the audio system cannot start, the list is empty.
    if (!init(nullptr)) return names;
    std::lock_guard lock(deviceMutex());
    const int n = SDL_GetNumAudioDevices(capture ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, capture ? 1 : 0);
        // A missing name becomes an empty string, so each name stays at its device index.
        names << QString::fromUtf8(name ? name : "");
    }
    return names;
}

uint32_t openDevice(const QString& name, bool capture, const PcmFormat& format, int frames, int* bufferFrames,
                    QString* error) {
    if (!init(error)) return 0;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    switch (format.type) {
    case SampleType::U8: want.format = AUDIO_U8; break;
    case SampleType::S16: want.format = AUDIO_S16LSB; break;
    case SampleType::S32: want.format = AUDIO_S32LSB; break;
    case SampleType::Float: want.format = AUDIO_F32LSB; break;
    // S24 has no matching SDL format, so opening fails with this message and open() in Playback or
    // Capture returns false.
    default:
        if (error) *error = QStringLiteral("the audio system does not take packed 24-bit samples.");
        return 0;
    }
    want.channels = static_cast<Uint8>(format.channels);
    // The requested buffer size in frames; the size SDL grants is reported through bufferFrames.
    want.samples = static_cast<Uint16>(frames);
    SDL_AudioSpec have{};
    const QByteArray utf8 = name.toUtf8();
    std::lock_guard lock(deviceMutex());
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(name.isEmpty() ? nullptr : utf8.constData(), capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        if (error) *error = QString::fromUtf8(SDL_GetError());
        return 0;
    }
    // The granted buffer size, which Playback uses for its latency.
    if (bufferFrames) *bufferFrames = have.samples;
    return device;
}

void closeDevice(uint32_t device) {
    std::lock_guard lock(deviceMutex());
    SDL_CloseAudioDevice(device);
}

int deviceChannels(int index, bool capture) {
    std::lock_guard lock(deviceMutex());
    SDL_AudioSpec spec{};
    // A failed query gives 0, the value CaptureDevice uses for an unknown count.
    return SDL_GetAudioDeviceSpec(index, capture ? 1 : 0, &spec) == 0 ? spec.channels : 0;
}

}  // namespace platform::audio::sdl
