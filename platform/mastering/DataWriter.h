// The data writer: writes a stream of 2048-byte sectors as one data track on a recorder,
// and reports its progress to a connected sink.
#pragma once

#include "platform/mastering/ImageStream.h"
#include "platform/mastering/Recorder.h"
#include "platform/mastering/Status.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::mastering {

enum WriteAction : int32_t {
    ValidatingMedia = 0,
    FormattingMedia = 1,
    InitializingHardware = 2,
    CalibratingPower = 3,
    WritingData = 4,
    Finalization = 5,
    Completed = 6,
};

struct WriteProgress {
    int32_t currentAction = ValidatingMedia;
    int32_t startLba = 0;
    int32_t sectorCount = 0;
    int32_t lastWrittenLba = 0;
};

// Receives the writer's progress while it is connected. Called on the thread that writes.
class WriteProgressSink {
public:
    virtual ~WriteProgressSink() = default;
    virtual void update(const WriteProgress& progress) = 0;
};

class DataWriter {
public:
    DataWriter();
    ~DataWriter();

    // Hands the writer a recorder, or takes it away with nullptr.
    Status setRecorder(std::shared_ptr<Recorder> recorder);
    const std::shared_ptr<Recorder>& recorder() const { return m_recorder; }
    Status setClientName(const std::string& name);
    const std::string& clientName() const { return m_clientName; }
    Status supportedMediaTypes(std::vector<int32_t>& profiles) const;
    // Close the medium after writing, so that nothing can be added to it.
    Status setForceMediaToBeClosed(bool close);
    // The speed to write at, in kB/s as Recorder::writeSpeeds() gives them; 0 or
    // kHighestSpeed and above mean the highest the drive can.
    static constexpr int32_t kHighestSpeed = 0xFFFF;
    Status setWriteSpeed(int32_t kbPerSecond);

    // One sink at a time; the cookie is what disconnect() takes.
    Status connect(WriteProgressSink* sink, uint32_t& cookie);
    Status disconnect(uint32_t cookie);

    // Writes the whole stream; returns when writing has ended.
    Status write(ImageStream* stream);

private:
    void report(const WriteProgress& progress);
    std::shared_ptr<Recorder> m_recorder;
    std::string m_clientName;
    bool m_forceClose = false;
    int32_t m_speed = 0;
    WriteProgressSink* m_sink = nullptr;
    uint32_t m_cookie = 0;
};

}  // namespace platform::mastering
