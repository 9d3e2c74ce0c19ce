// Discorra: burns a data disc built from a files list, or a ready disc image, on a recorder
// chosen by index, and reports its progress as lines on standard output.
#pragma once

#include "platform/mastering/DataWriter.h"
#include "platform/mastering/Recorder.h"
#include "platform/mastering/Status.h"

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace discorra {

using platform::mastering::Status;

struct BurnOptions {
    bool burnDisc = false;
    bool burnImage = false;
    bool fsIso = false;
    bool fsJoliet = false;
    bool fsUdf = false;
    const char* path = nullptr;
    const char* volName = nullptr;
    const char* appName = nullptr;
    int32_t driveIndex = 0;
};

bool ParseCommandLine(int count, char** arguments, BurnOptions& options);
void PrintUsage(const char* programName);
std::string GetAppPath();
bool FileExists(const std::string& path);
// The folder of the executable, ending in its separator.
std::string AppFolder();
const char* ClientName(const BurnOptions& options);

void PrintErrorDescription(Status status);
void PrintWritingProgress(uint32_t written, uint32_t total);

// Turns the data writer's progress events into output lines.
class CTestDataWriter2Event : public platform::mastering::WriteProgressSink {
public:
    static Status CreateInstance(CTestDataWriter2Event*& out);
    uint32_t AddRef();
    uint32_t Release();
    Status Advise(platform::mastering::DataWriter& writer);
    Status Unadvise();
    bool IsConnected() const { return m_cookie != 0; }
    void update(const platform::mastering::WriteProgress& progress) override { Update(progress); }
    Status Update(const platform::mastering::WriteProgress& progress);

private:
    CTestDataWriter2Event() = default;
    std::atomic<uint32_t> m_refCount{0};
    platform::mastering::DataWriter* m_writer = nullptr;
    uint32_t m_cookie = 0;
};

// Reads the files list line by line while the cancel marker does not exist, handing each
// line (without its line break) to `handle`; a handler that returns false ends the reading.
// Returns false when the list cannot be opened, after printing so.
bool ReadFilesList(const std::string& listPath, const std::string& cancelPath,
                   const std::function<bool(const std::string&)>& handle);

// A gated step: runs only while `status` is a success; a failure prints the step's error line
// and the description line.
template <class Step>
void Gated(Status& status, const char* errorLine, Step&& step) {
    if (platform::mastering::failed(status)) return;
    status = step();
    if (platform::mastering::failed(status)) {
        std::printf("%s", errorLine);
        PrintErrorDescription(status);
    }
}

// Creates the event sink, takes a reference to it and connects it to the writer (gated).
void ConnectSink(Status& status, platform::mastering::DataWriter& writer, CTestDataWriter2Event*& sink);
// Prints "BurnerStartBurning" and writes the stream (gated).
void WriteStream(Status& status, platform::mastering::DataWriter& writer, platform::mastering::ImageStream* stream);
// Disconnects and lets go of the sink.
void ReleaseSink(CTestDataWriter2Event*& sink);

Status GetMediaRecorder(int32_t index, std::shared_ptr<platform::mastering::Recorder>& recorder);
Status BurnDisc(BurnOptions options, bool& nothingToBurn);
Status BurnImage(BurnOptions options);

}  // namespace discorra
