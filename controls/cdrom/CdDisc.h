// The disc in a drive of the drive table, read through libcdio: a real drive and a CUE/BIN
// image drive are opened differently and then read by the same code.
#pragma once

#include "controls/cdrom/DriveTable.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace cdrom {

constexpr int kSectorsPerSecond = 75;
constexpr int kSectorBytes = 2352;

struct TrackInfo {
    int number = 0;        // from 1
    int32_t startLsn = 0;  // sector where the track's audio starts (its INDEX 01)
    int32_t sectors = 0;   // up to the next track's start, or the lead-out
    bool audio = true;
};

struct DiscToc {
    std::vector<TrackInfo> tracks;
    int32_t leadoutLsn = 0;
    bool isEmpty() const { return tracks.empty(); }
};

// Whether a disc is in the drive, from the drive's media state alone: answers at once. An
// image drive holds its disc while its CUE sheet and BIN exist and it is not ejected.
bool discPresent(const DriveEntry& drive);
// A number that changes when the disc in the drive may have changed.
quint64 mediaStamp(const DriveEntry& drive);
// The vendor and model of a real drive, the CUE sheet's file name of an image drive.
QString driveDescription(const DriveEntry& drive);
// The disc's table of contents; false with `error` set when there is no disc or it cannot be read.
bool readToc(const DriveEntry& drive, DiscToc* toc, QString* error);
// The BIN that holds an image drive's sectors: the CUE sheet's name with ".bin".
QString binOfCue(const QString& cuePath);

// Opens the tray (takes the disc out of an image drive) and closes it again.
bool ejectDrive(const DriveEntry& drive);
bool closeDriveTray(const DriveEntry& drive);

}  // namespace cdrom
