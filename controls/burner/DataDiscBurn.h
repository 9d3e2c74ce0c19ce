// What both data-disc engines share: the recorders of the mastering layer with their drive
// letters, the layer's start, and one burn of a list of files as a streamed ISO 9660 image
// (Rock Ridge always, Joliet as chosen) run start to end on the calling thread.
#pragma once

#include "controls/cdrom/DriveTable.h"
#include "platform/mastering/Status.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace burner {

// Starts the mastering layer at its first use in the program; later calls answer whether it
// runs. The program's exit ends it (StopMastering), after every engine has been released.
bool StartMastering();
bool MasteringStarted();
void StopMastering();

// A recorder as the engines list it: its mastering id and its drive-table entry.
struct RecorderEntry {
    std::string id;  // "/dev/sr0", "stdio:/path/out.iso"
    cdrom::DriveEntry drive;
    bool image() const { return drive.kind == cdrom::DriveEntry::ImageRecorder; }
};

// The recorders, in the mastering layer's order; a recorder without a drive letter is left out.
std::vector<RecorderEntry> ListRecorders();
// The recorder of a drive letter ("E", "E:", "E: out.iso"); false for none.
bool RecorderForLetter(const std::vector<RecorderEntry>& list, const QString& drive, RecorderEntry* out);

// An engine's recorders: listed when counted, and at the first question before that.
class RecorderList {
public:
    // Looks for recorders anew.
    int32_t refresh() {
        m_recorders = ListRecorders();
        m_listed = true;
        return int32_t(m_recorders.size());
    }
    // The recorder at a 0-based index; nullptr out of range.
    const RecorderEntry* at(int32_t index) {
        if (!m_listed) refresh();
        return index >= 0 && index < int32_t(m_recorders.size()) ? &m_recorders[size_t(index)] : nullptr;
    }
    bool forLetter(const QString& drive, RecorderEntry* out) {
        if (!m_listed) refresh();
        return RecorderForLetter(m_recorders, drive, out);
    }

private:
    std::vector<RecorderEntry> m_recorders;
    bool m_listed = false;
};

// The drive's model text, or the image recorder's file name; and the drive's maker, or
// "ISO image" for an image recorder.
QString RecorderModel(const RecorderEntry& recorder);
QString RecorderVendor(const RecorderEntry& recorder);
// The recorder as a drive list shows it: "E: out.iso", "D: model".
QString RecorderText(const RecorderEntry& recorder);

// Answers about the medium in a recorder; false when the recorder cannot be taken.
bool MediumPresent(const RecorderEntry& recorder);
bool MediumBlank(const RecorderEntry& recorder);
// Write speeds in kB/s, lowest first; none for an image recorder.
std::vector<int32_t> WriteSpeeds(const RecorderEntry& recorder);
// Opens or closes a real drive's tray; an image recorder has none (false).
bool MoveTray(const RecorderEntry& recorder, bool open);

struct DataDiscRequest {
    std::string recorderId;
    QStringList files;           // each lands in the disc's root under its own name
    int32_t fileSystems = 0;     // platform::mastering::FileSystems flags
    QString volumeName;
    QString applicationId;
    QString publisherId;
    int32_t speed = 0xFFFF;      // kB/s; 0xFFFF for the highest
    bool closeMedium = true;     // no further session may be added
};

// What a burn reports, in this order; every call is on the burning thread.
struct DataDiscSteps {
    std::function<void(const QString& path)> adding;
    std::function<void(int32_t files, int32_t folders)> counted;  // folders without the root
    std::function<void()> startBurning;
    std::function<void()> initializing;
    std::function<void(int32_t percent)> writing;  // 0 first, 100 last, never backwards
    std::function<void()> finalization;
    std::function<void()> completed;
};

struct DataDiscResult {
    platform::mastering::Status status = platform::mastering::kOk;
    QString message;  // what failed, in words; empty on success
    bool ok() const { return platform::mastering::succeeded(status); }
};

// Every file is checked and the file systems, the recorder and its medium are asked before
// anything is written: a burn that fails there leaves the recorder untouched. A file that goes
// or changes its size while the disc is written fails the burn, in a message that names it.
DataDiscResult BurnDataDisc(const DataDiscRequest& request, const DataDiscSteps& steps);

// The layer's words for a status, without the line break ("" for an unknown one).
QString DescribeStatus(platform::mastering::Status status);
// The status as eight hex digits ("c0aa0301").
QString StatusCode(platform::mastering::Status status);

}  // namespace burner
