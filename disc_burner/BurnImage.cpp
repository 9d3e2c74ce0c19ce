/*
 * Writes a ready-made disc image named by an "IMAGE:" line of fileslist.brn to the recorder at the
 * chosen index. The writer is set up first, then the list is read, each image is checked by
 * OpenImageStream, and there is a cancel check before the sink is connected and the write starts.
 * Status flows through Gated as in BurnDisc. SinkGuard releases the sink on the early returns.
 */
#include "disc_burner/Discorra.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>

namespace discorra {

using namespace platform::mastering;

// The image must be a whole number of kSectorSize sectors, and its sector count must fit in
// 0x7FFFFFFF. A file one byte over a whole sector count fails the first test. The out-stream is
// filled only when both tests pass.
Status OpenImageStream(std::unique_ptr<FileStream>& stream, const std::string& path) {
    stream.reset();
    std::unique_ptr<FileStream> opened;
    Status status = FileStream::open(path, opened);
    if (failed(status)) {
        std::printf("ERROR to open file %s\n", path.c_str());
        PrintErrorDescription(status);
        return status;
    }
    const int64_t size = opened->size();
    if (size % kSectorSize != 0) {
        std::printf("File is not multiple of 2048 bytes.  File size is %" PRId64 " (%" PRIx64 ")\n", size, size);
        status = kFail;
    } else if (size / kSectorSize > 0x7FFFFFFF) {
        std::printf("File is too large, # of sectors won't fit a LONG.  File size is %" PRId64 " (%" PRIx64 ")\n",
                    size, size);
        status = kFail;
    }
    if (succeeded(status)) stream = std::move(opened);
    return status;
}

Status BurnImage(BurnOptions options) {
    Status hr = kOk;
    auto writer = std::make_unique<DataWriter>();
    std::unique_ptr<FileStream> imageStream;
    CTestDataWriter2Event* sink = nullptr;
    // The guard holds a reference to the sink variable, so it sees the pointer ConnectSink sets
    // later. It is declared after writer and so destroyed before it, which keeps Unadvise working
    // on a live writer.
    struct SinkGuard {
        CTestDataWriter2Event*& sink;
        ~SinkGuard() { ReleaseSink(sink); }
    } sinkGuard{sink};

    {
        // Scoped so that the local recorder pointer ends once it has been handed to the writer.
        std::shared_ptr<Recorder> recorder;
        Gated(hr, "CoCreateInstance failed\n", [&] { return GetMediaRecorder(options.driveIndex, recorder); });
        Gated(hr, "ERROR put_Recorder()\n", [&] { return writer->setRecorder(recorder); });
    }
    Gated(hr, "ERROR to set client name for ISO write!\n", [&] { return writer->setClientName(ClientName(options)); });
    Gated(hr, "ERROR get_SupportedMediaTypes()\n", [&] {
        std::vector<int32_t> types;
        return writer->supportedMediaTypes(types);
    });

    const std::string folder = AppFolder();
    const std::string listPath = folder + "fileslist.brn";
    const std::string cancelPath = folder + "cancel.brn";

    if (succeeded(hr)) {
        const bool opened = ReadFilesList(listPath, cancelPath, [&](const std::string& line) {
            // Only "IMAGE:" lines count; every other line is skipped, and the reading always
            // continues.
            if (line.rfind("IMAGE:", 0) != 0) return true;
            const std::string path = line.substr(6);
            std::cout << "Adding Image:" << path << std::endl;
            // Each image that opens replaces the one before; after a failure none is opened.
            Gated(hr, "ERROR to create data stream for writing\n", [&] {
                std::unique_ptr<FileStream> stream;
                const Status status = OpenImageStream(stream, path);
                if (succeeded(status)) imageStream = std::move(stream);
                return status;
            });
            return true;
        });
        // An unopenable list leaves hr a success, so the function returns success without writing.
        if (!opened) return hr;
    }
    std::printf("Done Adding");
    std::remove(listPath.c_str());
    if (FileExists(cancelPath)) {
        std::printf("\n");
        std::cout << "BurnerCanceled" << std::endl;
        std::remove(cancelPath.c_str());
        return hr;
    }
    ConnectSink(hr, *writer, sink);
    WriteStream(hr, *writer, imageStream.get());
    if (sink && sink->IsConnected()) sink->Unadvise();
    Gated(hr, "ERROR put_Recorder(NULL)\n", [&] { return writer->setRecorder(nullptr); });
    // Released explicitly, then the writer and the stream are destroyed in that order. After this
    // sink is null, so the guard's destructor does nothing.
    ReleaseSink(sink);
    writer.reset();
    imageStream.reset();
    std::cout << "BurnerCompleted" << std::endl;
    if (succeeded(hr)) {
        std::cout << "BurnerDoneBurn" << std::endl;
    } else {
        std::printf("BurnDisc FAILED for drive index %d\n", options.driveIndex);
        PrintErrorDescription(hr);
    }
    return hr;
}

}  // namespace discorra
