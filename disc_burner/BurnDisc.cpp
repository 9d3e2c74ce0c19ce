/*
 * Builds a file-system image from the entries of fileslist.brn in the executable's folder and
 * writes it to the recorder chosen by index, printing marker lines such as BurnerCompleted on
 * standard output. Most steps go through Gated, so after the first failure the later gated steps
 * are skipped and hr carries that failure to the end. DiscRun owns the run's objects, so each
 * early return frees them. The steps run in this order: recorder and writer, image settings, the
 * list, a cancel check, the result image, the sink, a second cancel check, the write, then removal
 * of the burned FILE: sources.
 */
#include "disc_burner/Discorra.h"

#include "platform/mastering/FileSystemImage.h"

#include <cstdio>
#include <iostream>
#include <vector>

namespace discorra {

using namespace platform::mastering;

// The out-parameter is emptied first and filled only after both steps succeed, so a caller never
// holds a recorder whose initialize failed.
Status GetMediaRecorder(int32_t index, std::shared_ptr<Recorder>& recorder) {
    recorder.reset();
    Status status = kOk;
    std::string uniqueId;
    Gated(status, "ERROR tmpDiscMaster->get_Item\n", [&] { return DiscMaster::item(index, uniqueId); });
    auto candidate = std::make_shared<Recorder>();
    Gated(status, "ERROR to init disc recorder\n", [&] { return candidate->initialize(uniqueId); });
    if (succeeded(status)) recorder = std::move(candidate);
    return status;
}

namespace {

// The part of a path after its last separator; the whole path when it has none.
std::string NameOfPath(const std::string& path) {
    // For example, "/a/b.txt" gives "b.txt", "b.txt" stays whole, and "dir/" gives an empty name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The run's platform objects, let go of when the flow ends, wherever that is.
struct DiscRun {
    // The destructor body runs before any member is destroyed, so the sink is released while the
    // writer it is connected to still exists. root points into image and is valid only while image
    // lives.
    std::unique_ptr<DataWriter> writer = std::make_unique<DataWriter>();
    std::shared_ptr<Recorder> recorder;
    std::unique_ptr<FileSystemImage> image;
    DirectoryItem* root = nullptr;
    // addFile is given only a reference to each stream, so this vector keeps every opened source
    // alive for the whole run.
    std::vector<std::unique_ptr<FileStream>> sources;
    std::unique_ptr<ImageStream> imageStream;
    CTestDataWriter2Event* sink = nullptr;
    ~DiscRun() { ReleaseSink(sink); }
};

}  // namespace

Status BurnDisc(BurnOptions options, bool& nothingToBurn) {
    nothingToBurn = false;
    Status hr = kOk;
    DiscRun run;

    // GetMediaRecorder leaves run.recorder empty on failure; every later use of it is gated, so
    // the null is never dereferenced.
    Gated(hr, "ERROR GetMediaRecorder\n", [&] { return GetMediaRecorder(options.driveIndex, run.recorder); });
    Gated(hr, "ERROR to put_Recorder\n", [&] { return run.writer->setRecorder(run.recorder); });
    Gated(hr, "ERROR to set client name for erase!\n",
          [&] { return run.writer->setClientName(ClientName(options)); });
    Gated(hr, "ERROR to get_SupportedMediaTypes\n", [&] {
        std::vector<int32_t> types;
        return run.writer->supportedMediaTypes(types);
    });
    int32_t previousSession = 0;
    Gated(hr, "ERROR to get_StartAddressOfPreviousSession\n",
          [&] { return run.recorder->startAddressOfPreviousSession(previousSession); });
    // The image is closed only when the recorder reports -1. If the query failed, previousSession
    // stays 0 and the gated call would be skipped anyway.
    if (previousSession == -1)
        Gated(hr, "ERROR to put_ForceMediaToBeClosed\n", [&] { return run.writer->setForceMediaToBeClosed(true); });
    // run.image stays null after an earlier failure, and each later use of it sits behind a
    // success check.
    if (succeeded(hr)) run.image = std::make_unique<FileSystemImage>();
    // With no file-system switch the call is skipped and the image keeps its own setting. Joliet
    // always brings ISO9660 with it, so "-fsjoliet" alone yields Joliet|ISO9660.
    if (options.fsIso || options.fsJoliet || options.fsUdf) {
        Gated(hr, "ERROR to put FileSystemsToCreate\n", [&] {
            int32_t fileSystems = FileSystemNone;
            if (options.fsIso) fileSystems |= FileSystemISO9660;
            if (options.fsJoliet) fileSystems |= FileSystemJoliet | FileSystemISO9660;
            if (options.fsUdf) fileSystems |= FileSystemUDF;
            return run.image->setFileSystemsToCreate(fileSystems);
        });
    }
    if (succeeded(hr)) run.root = &run.image->root();
    bool blank = true;
    Gated(hr, "ERROR to get_MediaHeuristicallyBlank\n", [&] { return run.recorder->mediaHeuristicallyBlank(blank); });
    // This is only a warning: the burn goes on over whatever is already on the media.
    if (succeeded(hr) && !blank) std::printf("*** WRITING TO NON-BLANK MEDIA WITHOUT IMPORT! ***\n");
    int32_t freeSectors = 0;
    Gated(hr, "ERROR to get Free Media Blocks\n", [&] { return run.recorder->freeSectorsOnMedia(freeSectors); });
    Gated(hr, "ERROR to put Free Media Blocks\n", [&] { return run.image->setFreeMediaBlocks(freeSectors); });

    const std::string folder = AppFolder();
    const std::string listPath = folder + "fileslist.brn";
    const std::string cancelPath = folder + "cancel.brn";

    if (succeeded(hr)) {
        // A failed entry ends the flow at once, leaving the list in place.
        bool entryFailed = false;
        // A generic lambda: it stores the step's status in hr, and on failure prints the error and
        // returns false, which stops ReadFilesList.
        auto entryStep = [&](const char* errorFormat, const std::string& path, auto&& step) {
            hr = step();
            if (succeeded(hr)) return true;
            std::printf(errorFormat, path.c_str());
            PrintErrorDescription(hr);
            std::printf("ERROR BurnDisc FAILED for drive index %d\n", options.driveIndex);
            entryFailed = true;
            return false;
        };
        const bool opened = ReadFilesList(listPath, cancelPath, [&](const std::string& line) {
            // rfind with position 0 tests only for a prefix. Lines with neither prefix, including
            // empty ones, are passed over.
            if (line.rfind("FILE:", 0) == 0) {
                const std::string path = line.substr(5);
                std::cout << "Adding File:" << path << std::endl;
                std::unique_ptr<FileStream> source;
                if (!entryStep("\nERROR to get the stream from %s\n", path, [&] { return FileStream::open(path, source); }))
                    return false;
                // The stream is stored before addFile runs, so it stays owned even when addFile
                // fails.
                run.sources.push_back(std::move(source));
                return entryStep("\nERROR to add %s to root dir using AddFile\n", path,
                                 [&] { return run.root->addFile(NameOfPath(path), *run.sources.back()); });
            }
            if (line.rfind("TREE:", 0) == 0) {
                const std::string path = line.substr(5);
                std::cout << "Adding Tree:" << path << std::endl;
                return entryStep("\nERROR to add %s to root dir using AddTree\n", path,
                                 [&] { return run.root->addTree(path, true); });
            }
            return true;
        });
        // When the list cannot be opened, hr is still a success here, so the caller gets a success
        // status with nothingToBurn false and nothing written.
        if (!opened || entryFailed) return hr;
    }
    // The list is deleted even when reading stopped because the cancel marker appeared.
    std::remove(listPath.c_str());
    // A cancel marker seen after reading ends the run without writing, and hr is returned as it
    // stands.
    if (FileExists(cancelPath)) {
        std::printf("BurnerCanceled\n");
        std::remove(cancelPath.c_str());
        return hr;
    }
    if (succeeded(hr)) {
        const int32_t fileSystems = run.image->fileSystemsToCreate();
        std::printf("Supported file systems: ");
        if (fileSystems & FileSystemISO9660) std::printf("ISO9660 ");
        if (fileSystems & FileSystemJoliet) std::printf("Joliet ");
        if (fileSystems & FileSystemUDF) std::printf("UDF ");
        std::printf("\n");
    }
    if (succeeded(hr)) {
        const int32_t files = run.image->fileCount();
        const int32_t directories = run.image->directoryCount();
        // Only zero files with exactly one directory counts as empty. A tree of folders with no
        // files gives a directory count above one and still goes ahead.
        if (files == 0 && directories == 1) {
            std::printf("ERROR Nothing to burn\n");
            PrintErrorDescription(hr);
            std::printf("ERROR BurnDisc FAILED for drive index %d\n", options.driveIndex);
            nothingToBurn = true;
            return hr;
        }
        std::printf("Number of Files:%d\n", files);
        std::printf("Number of Directories:%d\n", directories);
    }
    if (options.volName)
        Gated(hr, "ERROR setting Volume Name\n", [&] { return run.image->setVolumeName(options.volName); });
    if (succeeded(hr)) {
        hr = run.image->createResultImage(run.imageStream);
        if (failed(hr))
            std::printf("ERROR to get result image, \n returned %08x: \n", static_cast<unsigned int>(hr));
        else
            std::printf("Image ready to write\n");
    }
    // The sink is connected before the second cancel check. If the run ends there, DiscRun's
    // destructor disconnects and releases it.
    ConnectSink(hr, *run.writer, run.sink);
    if (FileExists(cancelPath)) {
        std::printf("BurnerCanceled\n");
        std::remove(cancelPath.c_str());
        return hr;
    }
    WriteStream(hr, *run.writer, run.imageStream.get());
    // Taken before the later gated steps, so the FILE: sources are deleted after a good write even
    // if the write-protect query or clearing the recorder fails.
    const bool written = succeeded(hr);
    // Disconnected before the recorder is cleared from the writer, so no progress event reaches
    // the sink after that point.
    if (run.sink && run.sink->IsConnected()) run.sink->Unadvise();
    Gated(hr, "ERROR get_WriteProtectStatus()\n", [&] {
        int32_t protection = 0;
        return run.recorder->writeProtectStatus(protection);
    });
    Gated(hr, "ERROR put_Recorder(NULL)\n", [&] { return run.writer->setRecorder(nullptr); });
    std::cout << "BurnerCompleted" << std::endl;

    // The files named on "FILE:" lines are consumed by the burn, but only once they are
    // safely on the disc.
    run.imageStream.reset();
    // The paths are copied and the streams destroyed before any file is removed, so no source is
    // deleted while its stream still exists.
    std::vector<std::string> consumed;
    for (const auto& source : run.sources) consumed.push_back(source->path());
    run.sources.clear();
    if (written)
        for (const std::string& path : consumed) std::remove(path.c_str());

    if (succeeded(hr)) {
        std::cout << "BurnerDoneBurn" << std::endl;
    } else {
        std::printf("ERROR BurnDisc FAILED for drive index %d\n", options.driveIndex);
        PrintErrorDescription(hr);
    }
    return hr;
}

}  // namespace discorra
