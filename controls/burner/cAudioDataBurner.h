// The first data-disc engine: recorders numbered from 1, named by their drive letter, with their
// write speeds, tray and medium checks; it burns the files added to it as one ISO 9660 disc with
// Rock Ridge (and Joliet for "CDFS"). Burn returns at once; the events come queued on the thread
// that owns the control and end in exactly one of Finished and Error.
#pragma once

#include "controls/burner/DataDiscBurn.h"
#include "controls/converter/ControlJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class cAudioDataBurner : public QObject {
    Q_OBJECT
public:
    explicit cAudioDataBurner(QObject* parent = nullptr);
    ~cAudioDataBurner() override;

    // Looks for recorders anew; 0 when there are none.
    int32_t DriveCount();
    // "E: out.iso"; empty for an index out of range.
    QString DriveName(int32_t index);
    // Speeds of a drive letter's recorder, in KB/s; SpeedValue answers for the drive of the
    // last SpeedCount. An image recorder has none.
    int32_t SpeedCount(const QString& drive);
    int32_t SpeedValue(int32_t index);
    // The tray of a real drive; false for an image recorder or an unknown letter.
    bool Eject(const QString& drive);
    bool CloseTray(const QString& drive);
    // A medium is in the drive (an image recorder: its folder exists).
    bool IsDriveReady(const QString& drive);
    // The medium in the drive holds nothing (an image recorder: its file is missing or empty).
    bool IsDiscBlank(const QString& drive);

    // True when the file is a readable ordinary file; it then joins the next burn.
    bool AddFile(const QString& path);
    QString VolumeName;
    // "CDFS": ISO 9660 and Joliet; "ISO9660": ISO 9660 alone; "UDF" is refused when burning.
    QString FileSystem = QStringLiteral("CDFS");
    QString ApplicationName;
    QString PublisherName;
    // False closes the disc.
    bool MultiSession = false;

    // Starts the burn of the added files (which the control then forgets) on the drive with
    // `speed` KB/s (65535: the highest). False, with no event, while a burn runs.
    bool Burn(const QString& drive, int32_t speed);
    bool IsBurning() const { return m_job.running(); }
    // Waits for a running burn to end, without its events.
    void DeInit();

signals:
    void StartBurning();
    void Progress(int16_t percent);
    void ClosingSession();
    void Finished();
    void Error(int32_t code, const QString& message);

private:
    bool recorder(const QString& drive, burner::RecorderEntry* out) { return m_recorders.forLetter(drive, out); }
    burner::RecorderList m_recorders;
    std::vector<int32_t> m_speeds;
    QStringList m_files;
    converter::ControlJob m_job;  // last: stopped before the rest goes
};
