/*
 * Supplies the real AudioBurnerControl, a thin wrapper over cAudioBurner whose signals reach the
 * std::function members only when those are set. It also supplies RecorderChoice, which lists
 * recorder drives, fills the speed list and shows the chosen drive's disc size, its capacity in
 * minutes and its state. Choosing a drive in cboDrv runs RecorderChosen, which lists the speeds
 * again before it reads the disc fields.
 */
#include "main/jobs/AudioBurnerControl.h"

#include "controls/burner/cAudioBurner.h"
#include "platform/Steps.h"

#include <cmath>
#include <limits>

namespace {

// Each signal is connected with the member control c as context, so the connections end when the
// wrapper, and c with it, is destroyed.
class RealAudioBurner : public AudioBurnerControl {
public:
    RealAudioBurner() {
        QObject::connect(&c, &cAudioBurner::Progress, &c, [this](int16_t p, int16_t t) {
            if (Progress) Progress(p, t);
        });
        // The signal's second value is dropped; BufferProgress takes the percent only.
        QObject::connect(&c, &cAudioBurner::BufferProgress, &c, [this](int16_t p, int16_t) {
            if (BufferProgress) BufferProgress(p);
        });
        QObject::connect(&c, &cAudioBurner::ClosingSession, &c, [this] {
            if (ClosingSession) ClosingSession();
        });
        // The value ClosingTrack carries is dropped.
        QObject::connect(&c, &cAudioBurner::ClosingTrack, &c, [this](int32_t) {
            if (ClosingTrack) ClosingTrack();
        });
        QObject::connect(&c, &cAudioBurner::CachingTrack, &c, [this] {
            if (CachingTrack) CachingTrack();
        });
        QObject::connect(&c, &cAudioBurner::WritingTrack, &c, [this] {
            if (WritingTrack) WritingTrack();
        });
        QObject::connect(&c, &cAudioBurner::Finished, &c, [this] {
            if (Finished) Finished();
        });
        QObject::connect(&c, &cAudioBurner::Error, &c, [this](int32_t code, const QString& text) {
            if (Error) Error(code, text);
        });
    }
    int32_t DriveCount() override { return c.DriveCount(); }
    QString DriveName(int32_t index) override { return c.DriveName(index); }
    int32_t SpeedCount(QString& drive) override { return c.SpeedCount(drive); }
    int32_t SpeedValue(int32_t index) override { return c.SpeedValue(index); }
    int64_t DiscSizeText(const QString& drive) override { return c.DiscSizeText(drive); }
    int64_t DiscCapacity(const QString& drive) override { return c.DiscCapacity(drive); }
    QString DriveState(const QString& drive) override { return c.DriveState(drive); }
    bool Eject(const QString& drive) override { return c.Eject(drive); }
    bool CloseTray(const QString& drive) override { return c.CloseTray(drive); }
    bool AddTrack(const QString& file) override { return c.AddTrack(file); }
    int32_t TrackCount() override { return c.TrackCount(); }
    void ClearTracks() override { c.ClearTracks(); }
    void setTestWriteOff(bool value) override { c.setTestWriteOff(value); }
    int32_t Burn(QString& drive, int32_t speed) override { return c.Burn(drive, speed); }
    void AbortBurn() override { c.AbortBurn(); }
    bool DeInit() override { return c.DeInit(); }

private:
    cAudioBurner c;
};

}  // namespace

// The caller owns the control through the unique_ptr.
std::unique_ptr<AudioBurnerControl> MakeAudioBurnerControl() { return std::make_unique<RealAudioBurner>(); }

RecorderChoice::RecorderChoice(AudioBurnerControl& burner) : m_burner(burner) {
    lblDiskSize.setCaption(QStringLiteral("Disk Size"));
    lblDiskCapacity.setCaption(QStringLiteral("Disk Capacity"));
    lblState.setCaption(QStringLiteral("State"));
    // Choosing a drive refreshes everything shown about it.
    cboDrv.Click = [this] { RecorderChosen(); };
}

void RecorderChoice::ListBurnerDrives() {
    platform::Steps step;
    int32_t count = 0;
    step.assign(count, [&] { return m_burner.DriveCount(); });
    // Drive indexes run from 1 to count; a count of 0 adds nothing.
    for (int32_t i = 1; i <= count; ++i) step([&] { cboDrv.AddItem(m_burner.DriveName(i)); });
    // The first drive is selected only when the list has at least one entry.
    if (cboDrv.ListCount() > 0) step([&] { cboDrv.setListIndex(0); });
}

QString RecorderChoice::SpeedText(int32_t kbPerSecond) {
    // 176 KB/s counts as 1x, rounding down: 1764 gives "1764 KB/s (10x)".
    return QString::number(kbPerSecond) + QStringLiteral(" KB/s (") + QString::number(kbPerSecond / 176) + QStringLiteral("x)");
}

// Value i of the list is kept at index i of data, so Speed can read the value back from the list
// index.
void RecorderChoice::FillSpeeds(ComboBox& list, std::vector<int32_t>& data, int32_t count,
                                const std::function<int32_t(int32_t)>& speed) {
    platform::Steps step;
    list.Clear();
    data.clear();
    for (int32_t i = 1; i <= count; ++i)
        step([&] {
            const int32_t v = speed(i);
            list.AddItem(SpeedText(v));
            data.push_back(v);
        });
    // "Max." with kMaxSpeed is always added last and selected, so each refilled list starts at the
    // maximum speed.
    list.AddItem(QStringLiteral("Max."));
    data.push_back(kMaxSpeed);
    list.setListIndex(list.ListCount() - 1);
}

void RecorderChoice::ListDriveSpeeds() {
    QString letter = Letter();
    int32_t count = 0;
    platform::Steps().assign(count, [&] { return m_burner.SpeedCount(letter); });
    FillSpeeds(cboSpeed, m_speedData, count, [this](int32_t i) { return m_burner.SpeedValue(i); });
}

int32_t RecorderChoice::Speed() const {
    const int32_t i = cboSpeed.ListIndex();
    // An index outside data, such as -1 with nothing selected, gives 0.
    return i >= 0 && i < int32_t(m_speedData.size()) ? m_speedData[size_t(i)] : 0;
}

// Divides the capacity by 153535 and then by 60: a capacity of 681695400 gives exactly 74.
std::optional<int16_t> RecorderChoice::CapacityMinutes(int64_t capacity) {
    // Rounded to the nearest, halves to even, as the default rounding mode does.
    const double minutes = std::nearbyint(double(capacity) / 153535.0 / 60.0);
    // A result outside the int16_t range gives no value.
    if (minutes < std::numeric_limits<int16_t>::min() || minutes > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return int16_t(minutes);
}

void RecorderChoice::RecorderChosen() {
    platform::Steps step;
    step([&] { ListDriveSpeeds(); });
    const QString letter = Letter();
    step([&] { lblDiskSize.setCaption(QString::number(m_burner.DiscSizeText(letter))); });
    step([&] {
        const std::optional<int16_t> minutes = CapacityMinutes(m_burner.DiscCapacity(letter));
        // Returning false leaves the capacity caption unchanged.
        if (!minutes) return false;
        lblDiskCapacity.setCaption(QString::number(*minutes) + QStringLiteral(" Min"));
        return true;
    });
    step([&] {
        const QString state = m_burner.DriveState(letter);
        // An empty state means the drive is ready: a green caption in normal weight. Any other
        // text is shown in red and bold.
        const bool ready = state.isEmpty();
        lblState.setCaption(ready ? QStringLiteral("OK - Ready to be burn.") : state);
        lblState.setForeColor(ready ? kGreen : kRed);
        m_stateBold = !ready;
        // setStateBold lets the view apply the weight; m_stateBold keeps it when no view is set.
        if (setStateBold) setStateBold(m_stateBold);
    });
}
