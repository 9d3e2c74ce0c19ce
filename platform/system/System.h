// Program folder, file times, temporary names, file attributes and thread priority.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::system {

// The folder that holds the program's working files: $QUILLVOX_HOME, else
// $XDG_DATA_HOME/Quillvox (~/.local/share/Quillvox).
QString programFolder();

// The running program's own file (used only where the program starts itself).
QString executablePath();

// File times as counts of 100-nanosecond intervals since 1 January 1601, 00:00 UTC.
struct FileTimes {
    uint64_t created = 0;   // birth time where the file system keeps one, else the last change
    uint64_t accessed = 0;
    uint64_t written = 0;
};
std::optional<FileTimes> fileTimes(const QString& path);
uint64_t fileTimeFromMSecsSinceEpoch(int64_t msecs);
int64_t msecsSinceEpochFromFileTime(uint64_t fileTime);

// The folder for temporary files ($TMPDIR, else /tmp).
QString tempFolder();
// Creates a new empty file "<prefix>XXXX.tmp" with a unique name in `folder` and returns its
// path; empty on failure.
QString tempFileName(const QString& folder, const QString& prefix);

// File attributes with the platform's customary bits.
enum FileAttribute : uint32_t {
    AttrReadOnly = 0x1,   // the owner may not write it
    AttrHidden = 0x2,     // its name starts with "."
    AttrSystem = 0x4,     // neither a regular file nor a folder (device, pipe, socket)
    AttrDirectory = 0x10,
    AttrArchive = 0x20,   // a regular file
};
// The attributes of an existing path (links are followed); empty when it cannot be read.
std::optional<uint32_t> fileAttributes(const QString& path);
// A file that exists and is neither a folder, hidden nor special.
bool isNormalFile(const QString& path);

// True when the two paths name the same file (also through links and other names of it); two
// paths of which one does not exist are the same only when they spell the same absolute path.
bool sameFile(const QString& a, const QString& b);

// Runs the calling thread below the program's other threads (5 steps nicer than now), for
// background work that must leave the window's thread the processor first; threads it starts
// inherit it. False when the system refused.
bool lowerThreadPriority();

}  // namespace platform::system
