// A speech voice: the engine's voices, rate and volume, an audio output or a wave file as
// its output stream, and a queue of texts it speaks one after another on the engine's
// thread. Events are delivered through queued signals on the thread that owns the voice.
//
// Failing calls throw platform::RaisedError with a number and a description.
#pragma once

#include "platform/audio/Playback.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QEventLoop;

namespace platform::speech {

// Speak flags, as the engine numbers them.
enum SpeakFlag : int32_t {
    FlagAsync = 1,
    FlagPurgeBeforeSpeak = 2,
    FlagIsFilename = 4,
    FlagIsXML = 8,
    FlagIsNotXML = 16,
    FlagPersistXML = 32,
    FlagSpeakPunc = 64,
};

// Error numbers of the speech layer.
constexpr int32_t kErrInvalidArgument = static_cast<int32_t>(0x80070057);
constexpr int32_t kErrEngine = static_cast<int32_t>(0x80004005);
constexpr int32_t kErrPathNotFound = static_cast<int32_t>(0x80070003);
constexpr int32_t kErrAccessDenied = static_cast<int32_t>(0x80070005);
constexpr int32_t kErrDiskFull = static_cast<int32_t>(0x80070070);
constexpr int32_t kErrWriteFault = static_cast<int32_t>(0x8007001D);
constexpr int32_t kErrStreamClosed = static_cast<int32_t>(0x80030103);
constexpr int32_t kErrAborted = static_cast<int32_t>(0x80004004);

struct VoiceState;

class Voice : public QObject {
    Q_OBJECT
public:
    // Starts the engine when this is its first voice; throws when the engine cannot start.
    explicit Voice(QObject* parent = nullptr);
    // Drops this voice's speech, queued and under way.
    ~Voice() override;

    // Descriptions of the voices that can speak here, in the engine's order but for the
    // voice of the user's language (English when none matches), which comes first.
    QStringList voiceNames() const;
    // Names of the audio outputs (playback devices).
    QStringList audioOutputNames() const;

    void setVoice(int position);        // 0-based position in voiceNames()
    void setAudioOutput(int position);  // 0-based position in audioOutputNames()
    // The format type of the current output stream (4..39).
    int formatType() const { return m_formatType; }
    void setFormatType(int type);

    int rate() const { return m_rate; }  // -10..10
    void setRate(int rate);
    int volume() const { return m_volume; }  // 0..100
    void setVolume(int volume);

    // Speaks `text` with SpeakFlag bits. Without FlagAsync returns when it has been spoken.
    // An empty text speaks nothing (with FlagPurgeBeforeSpeak it still drops the queue).
    void speak(const QString& text, int32_t flags);
    // Speaks `text` into a PCM wave file in the current format type and returns when the
    // file is complete. Called on the voice's thread while it runs an event loop, the loop keeps
    // running meanwhile (the window repaints, and a purge stops the speech: the call then throws
    // kErrAborted). Afterwards the output stream is that (closed) file until
    // setAudioOutput chooses a device again.
    void speakToWaveFile(const QString& text, const QString& fileName, int32_t flags);

    void pause();
    void resume();
    // Waits until everything queued has been spoken; false on time-out (ms < 0: no limit).
    bool waitUntilDone(int ms);

signals:
    void startStream();
    void endStream();
    // 0-based offset and length of the word in the caller's UTF-16 text.
    void word(int position, int length);

public:
    // A job that the voice waits for has ended (the engine's thread calls this through a queued
    // call): the wait's loop returns.
    void jobEnded();

private:
    QEventLoop* m_fileWait = nullptr;
    std::shared_ptr<VoiceState> m_state;
    QString m_voiceId;
    QString m_device;  // empty: the default device
    bool m_streamIsClosedFile = false;
    int m_formatType;
    int m_rate = 0;
    int m_volume = 100;
};

}  // namespace platform::speech
