// The audio CD burning control as the audio CD maker and the duplicator drive it: its members and
// its events as handlers, so that a test can stand in a recorder that reports what it is told.
// And the recorder list, speed list and disc labels that both windows show the same way.
#pragma once

#include "controls/gui/FormControls.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioBurnerControl {
public:
    virtual ~AudioBurnerControl() = default;

    virtual int32_t DriveCount() = 0;
    virtual QString DriveName(int32_t index) = 0;  // from 1
    virtual int32_t SpeedCount(QString& drive) = 0;
    virtual int32_t SpeedValue(int32_t index) = 0;  // from 1
    virtual int64_t DiscSizeText(const QString& drive) = 0;
    virtual int64_t DiscCapacity(const QString& drive) = 0;
    virtual QString DriveState(const QString& drive) = 0;
    virtual bool Eject(const QString& drive) = 0;
    virtual bool CloseTray(const QString& drive) = 0;
    virtual bool AddTrack(const QString& file) = 0;
    virtual int32_t TrackCount() = 0;
    virtual void ClearTracks() = 0;
    virtual void setTestWriteOff(bool value) = 0;
    // Returns when the burn is over: 0 on success.
    virtual int32_t Burn(QString& drive, int32_t speed) = 0;
    virtual void AbortBurn() = 0;
    virtual bool DeInit() = 0;

    // The events, raised on the window's thread while Burn runs.
    std::function<void(int16_t percent, int16_t track)> Progress;
    std::function<void(int16_t percent)> BufferProgress;
    std::function<void()> ClosingSession;
    std::function<void()> ClosingTrack;
    std::function<void()> CachingTrack;
    std::function<void()> WritingTrack;
    std::function<void()> Finished;
    std::function<void(int32_t code, const QString& text)> Error;

    // Drops every handler, so that no event reaches a window that is going.
    void clearEvents() {
        Progress = nullptr;
        BufferProgress = nullptr;
        ClosingSession = ClosingTrack = CachingTrack = WritingTrack = Finished = nullptr;
        Error = nullptr;
    }
};

// The real control behind the interface; it owns its cAudioBurner.
std::unique_ptr<AudioBurnerControl> MakeAudioBurnerControl();

// The recorder side of the audio CD maker's settings page, which the duplicator shows too: the
// recorder list (`cboDrv`), its speeds (`cboSpeed`, "Max." last) and the size, capacity and state
// of the disc in the chosen recorder.
class RecorderChoice {
public:
    using Label = controls::gui::LabelModel;
    using ComboBox = controls::gui::ComboBoxModel;

    explicit RecorderChoice(AudioBurnerControl& burner);

    ComboBox cboDrv, cboSpeed;
    Label lblDiskSize, lblDiskCapacity, lblState;
    // The state label's weight: bold while it shows a state that is not "ready".
    bool StateBold() const { return m_stateBold; }
    std::function<void(bool)> setStateBold;

    // Fills the recorder list and chooses the first entry, which runs the recorder choice.
    void ListBurnerDrives();
    // Fills the speed list of the chosen recorder and chooses "Max.".
    void ListDriveSpeeds();
    // The recorder choice: speeds, disc size, capacity and state.
    void RecorderChosen();
    // The chosen recorder's letter ("" with none), and the chosen speed in KB/s.
    QString Letter() const { return cboDrv.Text().left(1); }
    int32_t Speed() const;

    // "7056 KB/s (40x)".
    static QString SpeedText(int32_t kbPerSecond);
    // Fills a speed list with `count` speeds (`speed(i)` in KB/s, i from 1) and "Max." last, which
    // it chooses; `data` gets each entry's speed. A speed that cannot be read is left out.
    static void FillSpeeds(ComboBox& list, std::vector<int32_t>& data, int32_t count,
                           const std::function<int32_t(int32_t)>& speed);
    // The capacity in whole minutes (capacity / 153535 / 60, halves to even); nothing outside
    // the 16-bit range.
    static std::optional<int16_t> CapacityMinutes(int64_t capacity);

    static constexpr int32_t kMaxSpeed = 0xFFFF;
    static constexpr int32_t kGreen = 0x8000;
    static constexpr int32_t kRed = 0x0000FF;

private:
    AudioBurnerControl& m_burner;
    std::vector<int32_t> m_speedData;  // the item data of cboSpeed's entries
    bool m_stateBold = false;
};
