// The audio CD burning control: lists the recorders (numbered from 1, each named by its drive
// letter), takes any file the converter decodes as a track, and burns the tracks as 44.1 kHz
// 16-bit stereo audio in one closed session.
//
// Burn is synchronous: the work runs on a worker thread, and the calling thread raises the
// events while Burn waits, without running the event loop. A handler that yields to the loop
// lets the user's AbortBurn through.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::mastering {
class AudioWriter;
}

class cAudioBurner : public QObject {
    Q_OBJECT
public:
    // Burn's answer when another Burn still runs; no event is raised for it.
    static constexpr int32_t kBurnRunning = -2;
    // The highest speed.
    static constexpr int32_t kMaxSpeed = 0xFFFF;

    explicit cAudioBurner(QObject* parent = nullptr);
    ~cAudioBurner() override;

    // Recorders, numbered from 1. DriveCount looks for recorders anew.
    int32_t DriveCount();
    // "E: vendor model", "F: out.iso"; empty for an index out of range.
    QString DriveName(int32_t index);

    // Members that name a recorder take its drive letter ("E", or a text that starts with it).
    // The write speeds of the recorder, in KB/s; SpeedValue answers for the recorder of the
    // last SpeedCount, from 1.
    int32_t SpeedCount(QString& drive);
    int32_t SpeedValue(int32_t index) const;
    // Sectors free on a blank disc; 0 otherwise.
    int64_t DiscSizeText(const QString& drive);
    // Bytes free on a blank disc (2048 a sector); 0 otherwise.
    int64_t DiscCapacity(const QString& drive);
    // "" while a blank disc is ready to be written, else a short text saying why not.
    QString DriveState(const QString& drive);
    bool Eject(const QString& drive);
    bool CloseTray(const QString& drive);

    // False for a file the converter cannot decode; it is left out.
    bool AddTrack(const QString& file);
    int32_t TrackCount() const { return int32_t(m_tracks.size()); }
    void ClearTracks();
    // Kept for the windows that set it: no value makes a burn a simulation.
    bool TestWriteOff() const { return m_testWriteOff; }
    void setTestWriteOff(bool value) { m_testWriteOff = value; }

    // Burns the tracks; returns when the burn is over: 0 on success, else the failure's code
    // (after an Error event), or kBurnRunning while another Burn runs.
    int32_t Burn(QString& drive, int32_t speed);
    // Stops the running burn from a handler; nothing while no burn runs.
    void AbortBurn();
    bool IsBurning() const { return m_burning; }
    // Lets the recorders go and forgets the tracks; refused (false) while a burn runs.
    bool DeInit();

signals:
    void Progress(int16_t percent, int16_t track);
    void BufferProgress(int16_t percent, int16_t unused);
    void ClosingSession();
    void ClosingTrack(int32_t track);
    void CachingTrack();
    void WritingTrack();
    void Finished();
    void Error(int32_t code, const QString& text);

private:
    QStringList recorderIds();
    // The mastering id of the recorder with that letter; empty for none.
    std::string recorderId(const QString& drive);
    struct DiscInfo {
        bool found = false;     // a recorder has that letter and could be opened
        bool present = false;   // a disc (or the image's folder) is there
        bool blank = false;
        int64_t sectors = 0;
    };
    DiscInfo discInfo(const QString& drive);
    int32_t fail(int32_t code, const QString& text);

    bool m_started = false;
    QStringList m_ids;
    std::vector<int32_t> m_speeds;
    QStringList m_tracks;
    bool m_testWriteOff = false;
    bool m_burning = false;
    std::atomic<platform::mastering::AudioWriter*> m_writer{nullptr};
};
