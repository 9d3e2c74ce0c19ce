// The preview player control: plays one audio file at a time on a sound device, tells the
// length and format of a file, and hands the audio being played to the graphs.
//
// A worker thread decodes the file a block at a time and keeps the device's queue half a
// second ahead of what it plays; the file is never held whole. The events arrive on the
// thread that owns the control, queued, never from inside a call.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class cPlayer : public QObject {
    Q_OBJECT
public:
    // Results of OpenFile and PlayFile, and the number PlayError carries; 0 is success.
    enum : int32_t {
        kErrFileOpen = 1,  // no such file, or not audio that can be decoded
        kErrNoAudio,       // the file opens but holds no audio to play
        kErrDevice,        // the sound device cannot be opened, or stopped playing
        kErrPlaying,       // a file is playing: Stop it first
        kErrDecode,        // decoding failed while the file played
    };
    // Why playback ended, as PlayDone tells it.
    enum : int32_t {
        kEndOfFile = 0,  // the last sample has been played
        kStopped = 1,    // Stop ended it
        kFailed = 2,     // a playback error ended it, after PlayError
    };

    explicit cPlayer(QObject* parent = nullptr);
    ~cPlayer() override;  // as DeInit

    // Reads a file's length and format for Length, SampleRate, Bitrate and Channels, which are
    // 0 when it cannot be read. Does not touch what plays. 0 or kErrFileOpen.
    int32_t OpenFile(const QString& path);
    // Of the file last opened or played: length in seconds, samples a second, kbit/s of the
    // stored stream (0 when unknown), channels.
    double Length() const { return m_length; }
    int32_t SampleRate() const { return m_sampleRate; }
    int32_t Bitrate() const { return m_bitrate; }
    int32_t Channels() const { return m_channels; }

    // Starts playing `path` on playback device `device`: -1, or a number that names no device,
    // is the default device; n is entry n of platform::audio::playbackDevices(). Returns 0 once
    // the device plays; any other result (kErrFileOpen, kErrNoAudio, kErrDevice, kErrPlaying)
    // means nothing started and no event follows.
    int32_t PlayFile(const QString& path, int32_t device);
    // The same for `frameCount` frames of the file from frame `startFrame` (frameCount < 0: to
    // the end); playback ends, with PlayDone(kEndOfFile), after the last frame of the range.
    int32_t PlayRange(const QString& path, int32_t device, int64_t startFrame, int64_t frameCount);
    // True from a successful PlayFile until its PlayDone is raised, or until Stop; paused or not.
    bool IsPlaying() const { return m_session != nullptr; }
    bool IsPaused() const { return m_session != nullptr && m_paused; }
    // Holds playback at the sample the device has reached; Resume goes on from it.
    void Pause();
    void Resume();
    // Ends playback at once; afterwards IsPlaying and IsPaused are False and the device is
    // closed. PlayDone(kStopped) follows once the caller is back in the event loop.
    void Stop();
    // Seconds the device has played of the file (what it has taken, less its own latency).
    double Position() const;
    // The same as a frame of the file; 0 while stopped.
    int64_t PositionFrame() const;
    // Moves playback to whole second `seconds` of the file (paused or not); past the end, the
    // file ends. Nothing while stopped.
    void Seek(int32_t seconds);
    // Whole seconds as "H:MM:SS" ("0:00:00"); a negative number reads as 0.
    QString FormatTime(int32_t seconds) const;
    // A handle to the last 2048 frames the device has played, for cAudioGraph::SetData; 0
    // while nothing plays. A handle stays valid for a few dozen newer ones.
    int32_t AudioData() const;

    // Stops playing without PlayDone, drops events still queued and forgets the file's
    // information. The control can be used again.
    void DeInit();

signals:
    // Raised once for each successful PlayFile, after the end of the file, after Stop or after
    // a playback error. `reason` is kEndOfFile only when the file played to its end. A PlayDone
    // of a Stop that has not arrived yet when PlayFile starts the next file is dropped.
    void PlayDone(int32_t reason);
    // Raised when playback fails (kErrDecode: the file cannot be decoded further; kErrDevice: the
    // device stopped playing), with a sentence saying why, just before PlayDone(kFailed).
    void PlayError(int32_t number, const QString& description, const QString& file);

private:
    struct Session;
    struct Outcome;

    void setPaused(bool paused);
    void setInfo(double length, int32_t rate, int32_t bitrate, int32_t channels);
    void finished(quint64 id, int32_t reason, int32_t error, const QString& text);
    void endSession();

    std::unique_ptr<Session> m_session;
    bool m_paused = false;
    QString m_file;        // the file playing
    quint64 m_lastId = 0;  // the last playback started; a Stop's PlayDone is for it only
    double m_length = 0;
    int32_t m_sampleRate = 0;
    int32_t m_bitrate = 0;
    int32_t m_channels = 0;
};
