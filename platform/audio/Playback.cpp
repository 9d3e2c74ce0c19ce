#include "platform/audio/Playback.h"

#include <SDL.h>

#include <mutex>

namespace platform::audio {

namespace {

bool initAudio(QString* error) {
    static std::once_flag once;
    static bool ok = false;
    static QString failure;
    std::call_once(once, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok) failure = QString::fromUtf8(SDL_GetError());
    });
    if (!ok && error) *error = failure;
    return ok;
}

}  // namespace

QStringList playbackDevices() {
    QStringList names;
    if (!initAudio(nullptr)) return names;
    const int n = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        if (name) names << QString::fromUtf8(name);
    }
    return names;
}

Playback::~Playback() { close(); }

bool Playback::open(const QString& device, const PcmFormat& format, bool startPaused, QString* error) {
    close();
    if (!initAudio(error)) return false;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    switch (format.type) {
    case SampleType::U8: want.format = AUDIO_U8; break;
    case SampleType::S16: want.format = AUDIO_S16LSB; break;
    case SampleType::S32: want.format = AUDIO_S32LSB; break;
    case SampleType::Float: want.format = AUDIO_F32LSB; break;
    default:
        if (error) *error = QStringLiteral("the audio system does not play packed 24-bit samples.");
        return false;
    }
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    const QByteArray name = device.toUtf8();
    m_device = SDL_OpenAudioDevice(device.isEmpty() ? nullptr : name.constData(), 0, &want, &have, 0);
    if (m_device == 0) {
        if (error) *error = QString::fromUtf8(SDL_GetError());
        return false;
    }
    m_format = format;
    m_bufferFrames = have.samples;
    m_written = 0;
    m_dropped = 0;
    SDL_PauseAudioDevice(m_device, startPaused ? 1 : 0);
    return true;
}

void Playback::close() {
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

bool Playback::write(const void* data, size_t bytes) {
    if (m_device == 0) return false;
    if (SDL_QueueAudio(m_device, data, static_cast<Uint32>(bytes)) != 0) return false;
    m_written += bytes;
    return true;
}

uint64_t Playback::bytesPlayed() const {
    if (m_device == 0) return m_written;
    return m_written - SDL_GetQueuedAudioSize(m_device) - m_dropped;
}

int Playback::latencyMs() const {
    return m_format.rate > 0 ? static_cast<int>(1000LL * m_bufferFrames / m_format.rate) : 0;
}

void Playback::setPaused(bool paused) {
    if (m_device != 0) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void Playback::clear() {
    if (m_device == 0) return;
    m_dropped += SDL_GetQueuedAudioSize(m_device);
    SDL_ClearQueuedAudio(m_device);
}

}  // namespace platform::audio
