// The wave recorder and player control: records from a sound-input device into a PCM wave
// file, with a level meter, and plays a wave file back. Recording and playing run on worker
// threads; the events arrive on the thread that owns the control, queued, never from inside
// the call that caused them.
#pragma once

#include "platform/audio/RiffWave.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

using platform::audio::WAVEFORMATEX;

// One sound device.
struct WaveDeviceInfo {
    QString Name;
    int32_t Channels = 0;  // as the audio system reports it; 0 when it does not know
};

// One wave file: its format, where it is and how long it plays.
struct WaveFileInfo : WAVEFORMATEX {
    QString FileName;  // the name without its folder
    QString FilePath;  // the folder
    int32_t SecondsLength = 0;  // whole seconds
};

class cWave : public QObject {
    Q_OBJECT
public:
    // Device kinds.
    static constexpr int32_t kCaptureDevices = 2;

    // Error codes of the members that return one; 0 is success.
    enum : int32_t {
        kErrNoDevice = 1,
        kErrBadFormat,
        kErrDeviceOpen,
        kErrFileCreate,
        kErrFileWrite,
        kErrRecording,
        kErrNotRecording,
        kErrPlaying,
        kErrFileOpen,
        kErrNotPcmWave,
        kErrDeviceKind,
        kErrCutShort,
    };

    explicit cWave(QObject* parent = nullptr);
    ~cWave() override;  // as DeInit

    // Devices of a kind (only kCaptureDevices is known), in the audio system's order.
    int32_t DeviceCount(int32_t kind) const;
    // Fills `info` for the 0-based `device`; 0, kErrDeviceKind or kErrNoDevice.
    int32_t GetDeviceCaps(int32_t device, WaveDeviceInfo& info, int32_t kind) const;

    // While on, MeterLevel reports the input level of a recording. Off at first.
    bool MeterEnabled() const { return m_meterEnabled; }
    void setMeterEnabled(bool on) { m_meterEnabled = on; }

    // The control keeps no input open outside a recording, so there is nothing to close.
    void ClosePreview() {}

    // Records from capture device `device` (-1: the default device) in exactly `format` into
    // `fileName`, which is replaced only when the recording stops; until then the audio goes
    // to a temporary file beside it. `bufferHint` is accepted for callers' sake: the control
    // sizes its own buffers. Returns 0 when recording has started, else an error code.
    int32_t RecordStart(int32_t device, const QString& fileName, const WAVEFORMATEX& format, int16_t bufferHint);
    // Ends the recording and completes the file; DoneRecord follows. 0, kErrNotRecording,
    // kErrCutShort when the file could take only part of it (what it took is kept, as a whole
    // wave file), or kErrFileWrite when nothing could be kept (the old file, if any, stays).
    int32_t RecordStop();
    // A paused recording takes no audio until it resumes.
    void RecordPause();
    void RecordResume();
    bool IsRecordPaused() const;

    // Reads a wave file's format and length; 0, kErrFileOpen or kErrNotPcmWave (not a wave file).
    int32_t GetFileInfo(const QString& fileName, WaveFileInfo& info) const;

    // Plays a PCM wave file (8 or 16 bits) on the playback device at the position `device`,
    // or on the default device when there is none there. `bufferHint` as for RecordStart.
    // Returns 0 when playing has started, else an error code. DonePlay follows its end.
    int32_t PlayStart(const QString& fileName, int16_t device, int16_t bufferHint);
    // True from a successful PlayStart until the file's end or PlayStop, paused or not.
    bool IsPlaying() const;
    // The position of what has played: 0 to 100 of the length, and whole seconds. They stay
    // at the end once the file has played, and go back to 0 at PlayStop.
    int32_t PlayPosition() const;
    int32_t PlayPositionText() const;
    // Stops playing (0 also when nothing played); DonePlay does not follow.
    int32_t PlayStop();
    void PlayPause();
    void PlayResume();

    // "H:MM:SS"; a negative number of seconds reads as 0.
    static QString SecondsToText(int32_t seconds);
    // A text for every error code the control returns.
    QString ErrorText(int32_t code) const;

    // Stops playing and recording (a recording is completed, without DoneRecord) and releases
    // the devices. The control can be used again.
    void DeInit();

signals:
    void DonePlay();
    void DoneRecord();
    // Follows the DoneRecord of a recording whose file could not be written to its end, by a
    // stop or by itself (a full disk ends it there): `reason` is the system's, `kept` says
    // whether what reached the file was kept. Not after DeInit.
    void RecordWriteFailed(const QString& fileName, const QString& reason, bool kept);
    void MeterLevel(int16_t level);  // 0 (silence) to 120 (full scale)

private:
    struct Recording;
    struct Playing;

    int32_t fail(int32_t code, const QString& detail = QString());
    // Joins the recording's worker and completes its file, or keeps what reached it, or
    // discards it; the result code. With `announce`, DoneRecord and RecordWriteFailed follow.
    int32_t finishRecording(bool announce);
    void recordingBrokeOff(quint64 generation);
    void stopPlaying();

    bool m_meterEnabled = false;
    std::unique_ptr<Recording> m_rec;
    std::unique_ptr<Playing> m_play;
    quint64 m_recGeneration = 0;
    quint64 m_playGeneration = 0;
    int32_t m_lastError = 0;
    QString m_lastDetail;
};
