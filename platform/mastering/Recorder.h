// Recorders: the disc drives libburn finds, then the image recorders named in
// $QUILLVOX_RECORDERS (colon-separated files), which receive what is written as an image file.
#pragma once

#include "platform/mastering/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::mastering {

// Starts and ends the libraries under the layer. Call setlocale() before initialize():
// file names are converted to Joliet through the locale. The calls are counted: the
// libraries start at the first initialize() and end at the shutdown() that matches it; a
// shutdown() without an initialize() does nothing. Release every Recorder before the last
// shutdown().
Status initialize();
void shutdown();
// Whether initialize() has succeeded more often than shutdown() has been called.
bool isInitialized();

class DiscMaster {
public:
    // The unique ids of all recorders, in index order.
    static std::vector<std::string> recorderIds();
    // The unique id of the recorder at a 0-based index.
    static Status item(int32_t index, std::string& uniqueId);
};

class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Binds this object to the recorder with that unique id and takes hold of it.
    Status initialize(const std::string& uniqueId);
    bool isInitialized() const;
    bool isImageRecorder() const { return m_imagePath.size() > 0; }
    const std::string& uniqueId() const { return m_uniqueId; }
    // The file an image recorder writes; empty for a real drive.
    const std::string& imagePath() const { return m_imagePath; }

    // Media profiles (MMC profile numbers) the recorder can write.
    Status supportedMediaTypes(std::vector<int32_t>& profiles) const;
    // -1 when the medium has no previous session.
    Status startAddressOfPreviousSession(int32_t& lba) const;
    Status mediaHeuristicallyBlank(bool& blank) const;
    Status freeSectorsOnMedia(int32_t& sectors) const;
    Status writeProtectStatus(int32_t& flags) const;
    // A medium is in the drive; for an image recorder, the folder of its file exists.
    Status mediumPresent(bool& present) const;
    // The write speeds the drive offers for its medium, in kB/s (1000 bytes a second),
    // lowest first, each once. An image recorder has none: the list is empty.
    Status writeSpeeds(std::vector<int32_t>& kbPerSecond) const;
    // The maker and model the drive reports, without padding; empty for an image recorder.
    Status vendor(std::string& text) const;
    Status model(std::string& text) const;
    // Open and close the tray. An image recorder has no tray: nothing is done and the
    // answer is kNoTray. The recorder stays held across both.
    Status ejectMedia();
    Status loadMedia();

    // For the data writer.
    void* drive() const;
    // After a write to an image recorder, cut the file to what was written.
    void finishImage(int64_t writtenBytes) const;

private:
    Status retake(bool eject, bool load);
    struct Private;
    std::unique_ptr<Private> d;
    std::string m_uniqueId;
    std::string m_imagePath;
};

}  // namespace platform::mastering
