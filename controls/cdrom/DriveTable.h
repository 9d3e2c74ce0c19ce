// The drive letters of the CD tools. Optical devices take D:, E:, ... in device-name order
// (sr0, sr1, ..., sr10); the CUE sheets of $QUILLVOX_CD_IMAGES follow as image drives, then the
// image recorders of $QUILLVOX_RECORDERS. A real drive keeps one letter whether it is used to
// read or to write. Past Z: there are no letters, and such entries are left out.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace cdrom {

struct DriveEntry {
    enum Kind { Optical, CdImage, ImageRecorder };
    QChar letter;  // 'D', 'E', ...
    Kind kind = Optical;
    QString path;  // "/dev/sr0", the CUE sheet, the recorder's image file

    // "D:"
    QString drive() const { return QString(letter) + QLatin1Char(':'); }
    // The entry as the drive lists show it: the letter, a colon, a blank and `name`.
    QString text(const QString& name) const { return drive() + QLatin1Char(' ') + name; }
};

// The optical devices of `devFolder` ("sr" and a number), in device-name order.
QStringList opticalDevices(const QString& devFolder = QStringLiteral("/dev"));
// The colon-separated files of an environment variable, empty parts left out.
QStringList pathListFromEnvironment(const char* variable);

// The whole table, lettered.
std::vector<DriveEntry> driveTable(const QString& devFolder = QStringLiteral("/dev"));
// The CD drives, for reading: the optical devices, then the image drives.
std::vector<DriveEntry> cdDrives(const QString& devFolder = QStringLiteral("/dev"));
// The entry of a recorder by its mastering id (a device path, or "stdio:" and an image file);
// false when the table holds no such recorder.
bool recorderEntry(const std::string& recorderId, DriveEntry* entry,
                   const QString& devFolder = QStringLiteral("/dev"));
// The entry of a drive letter ("E" or "E:" or "E: out.iso"); false for none.
bool entryForLetter(const QString& drive, DriveEntry* entry, const QString& devFolder = QStringLiteral("/dev"));

// The folder a drive's files are seen in: for a real drive the mount point of its disc while
// the disc is mounted (as `mountsFile` lists it), for an image drive or recorder the folder of
// its file; empty when there is none.
QString driveRoot(const DriveEntry& entry, const QString& mountsFile = QStringLiteral("/proc/self/mounts"));

// Image drives keep their discs in the CUE/BIN files; Eject takes the disc out of the drive for
// every control in the program until CloseTray puts it back. The files are never touched.
void setImageEjected(const QString& cuePath, bool ejected);
bool isImageEjected(const QString& cuePath);

}  // namespace cdrom
