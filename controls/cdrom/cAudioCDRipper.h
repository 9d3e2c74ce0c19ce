// The ripping control: knows the CD drives (real drives, then CUE/BIN image drives), the disc
// in the selected drive, and rips one track (whole or a part) into WAV, ACM WAV, MP3, WMA, OGG
// or APE on a worker thread. Its rip events arrive on the thread that owns it, never from
// inside the call that started the rip.
#pragma once

#include "controls/cdrom/CdDisc.h"
#include "controls/cdrom/DriveTable.h"
#include "controls/converter/ControlJob.h"
#include "controls/converter/DestinationOptions.h"
#include "controls/converter/TagFields.h"

#include <QObject>
#include <QString>
#include <vector>

// Its destination format and options come through DestinationOptions (setDestFormat,
// SetWAVOptions ... SetAPEOptions), its tag texts through TagFields.
class cAudioCDRipper : public QObject, public converter::DestinationOptions, public converter::TagFields {
    Q_OBJECT
public:
    // The Error event's code, and the number raised by a track query, for a drive without a disc.
    static constexpr int32_t kNoCdNumber = 91;

    explicit cAudioCDRipper(QObject* parent = nullptr);
    ~cAudioCDRipper() override;

    // Drives, numbered from 0. DriveCount looks for drives anew.
    int32_t DriveCount();
    // "D: vendor model", "E: disc.cue"; empty for an index out of range.
    QString DriveName(int32_t index);
    // False for an index out of range; a drive without a disc can be selected.
    bool SelectDrive(int32_t index);

    // The disc in the selected drive. The table of contents is read again only when the drive's
    // media state has changed.
    bool IsAudioCD();
    int32_t TrackCount();  // every track; 0 without a disc
    // Whole seconds (sectors / 75); 1 for an audio track, 2 for a data track. 0 for a track that
    // is not on the disc; a drive without a disc raises number 91.
    int32_t TrackLength(int32_t track);
    int32_t TrackType(int32_t track);
    // The disc's table of contents; empty without a disc.
    cdrom::DiscToc Toc();
    bool Eject();
    bool CloseTray();

    // The rip.
    // The drive to rip from; -1 (the default) rips from the selected drive.
    int32_t DriveIndex() const { return m_driveIndex; }
    void setDriveIndex(int32_t index) { m_driveIndex = index; }
    int32_t TrackNumber() const { return m_track; }
    void setTrackNumber(int32_t track);  // also drops the range: a new track rips whole
    int32_t RangeStart() const { return m_rangeStart; }
    void setRangeStart(int32_t seconds);
    int32_t RangeLength() const { return m_rangeLength; }
    void setRangeLength(int32_t seconds);
    QString DestFile() const { return m_dest; }
    void setDestFile(const QString& path) { m_dest = path; }

    // Starts the rip and returns at once: 0 when started, -1 while another rip still runs.
    int32_t StartRip();
    // Stops the running rip, which then raises Aborted; nothing while no rip runs.
    void AbortRip();
    bool IsRipping() const { return m_job.running(); }
    // Stops any rip (without its events) and lets the disc go. May be called again; the drive
    // list and the selected drive stay, so Eject still works.
    void DeInit();

signals:
    void Progress(int32_t percent);
    void Done();
    void Aborted();
    void Error(int32_t code, const QString& text);

private:
    void loadDrives();
    const cdrom::DriveEntry* selected() const;
    bool refreshDisc();  // true while a disc is in the selected drive
    void requireDisc();
    const cdrom::TrackInfo* trackAt(int32_t track) const;

    std::vector<cdrom::DriveEntry> m_drives;
    bool m_drivesLoaded = false;
    int32_t m_selected = -1;
    // Each drive's table of contents as last read, with the media stamp it was read at: going
    // from drive to drive (as the poll does) reads none again while its disc stays.
    struct KnownDisc {
        cdrom::DiscToc toc;
        quint64 stamp = 0;
    };
    std::vector<KnownDisc> m_discs;
    cdrom::DiscToc m_toc;  // the selected drive's

    int32_t m_driveIndex = -1;
    int32_t m_track = 0;
    int32_t m_rangeStart = 0;
    int32_t m_rangeLength = 0;
    bool m_ranged = false;
    QString m_dest;

    converter::ControlJob m_job;  // last: stopped before the rest goes
};
