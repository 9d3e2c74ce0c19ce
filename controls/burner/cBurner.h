// The second data-disc engine: recorders numbered from 0 with their name and maker; it burns a
// list of files as one disc with the file systems chosen (ISO 9660 with Rock Ridge, Joliet; UDF
// is refused). Burn returns at once; the events come queued on the thread that owns the control,
// in the order of a burn, and end in exactly one of BurnEnd and Error.
#pragma once

#include "controls/burner/DataDiscBurn.h"
#include "controls/converter/ControlJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class cBurner : public QObject {
    Q_OBJECT
public:
    explicit cBurner(QObject* parent = nullptr);
    ~cBurner() override;

    // Looks for recorders anew.
    int32_t DriveCount();
    // "E: out.iso" and its maker ("ISO image" for an image recorder); empty out of range.
    QString DriveName(int32_t index);
    QString DriveVendor(int32_t index);

    void NewFileList() { m_files.clear(); }
    bool UseISO9660 = true;
    bool UseJoliet = true;
    bool UseUDF = false;
    QString VolumeName;
    // Adds a file to the list; it is checked when the burn starts.
    bool AddFile(const QString& path);

    // Starts the burn of the list on the recorder at `recorder` (from 0). False, with no event,
    // while a burn runs.
    bool Burn(int32_t recorder);
    bool IsBurning() const { return m_job.running(); }
    // Waits for a running burn to end, without its events.
    void DeInit();

signals:
    void AddingFile(const QString& path);
    void ListCounted(int32_t files, int32_t folders);
    void StartBurning();
    void Initializing();
    void Writing(int32_t percent);
    void Finalization();
    void Completed();
    void DoneBurn();
    void BurnEnd();
    void Error(const QString& code, const QString& message);

private:
    burner::RecorderList m_recorders;
    QStringList m_files;
    converter::ControlJob m_job;  // last: stopped before the rest goes
};
