// A file-system image (ISO 9660 with Rock Ridge, optionally Joliet) built from files and
// folders on disk, and the stream of its sectors. The image is produced while the stream is
// read; it is never held whole. Every file and folder added is in every tree the image has;
// links and special files, which Joliet cannot hold, are in the Rock Ridge tree only. Each file
// gives the bytes it held when it was added: one that has gone or changed its size by the time
// the image reads it fails the stream, which names it (ImageStream::failedSource()).
#pragma once

#include "platform/mastering/ImageStream.h"
#include "platform/mastering/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace platform::mastering {

enum FileSystems : int32_t {
    FileSystemNone = 0,
    FileSystemISO9660 = 1,
    FileSystemJoliet = 2,
    FileSystemUDF = 4,
};

class FileSystemImage;

// A folder of the image.
class DirectoryItem {
public:
    // Adds a file under `name`; the stream tells where its content is.
    Status addFile(const std::string& name, const FileStream& source);
    // Adds the folder at `path` (a relative path starts from the current folder) with
    // everything in it; with includeBaseDirectory the folder itself becomes a folder of this
    // one, named as the path names it, else its content goes here directly.
    // Symbolic links and special files inside are kept as they are, never followed, in the
    // Rock Ridge tree only: Joliet cannot hold them.
    Status addTree(const std::string& path, bool includeBaseDirectory);

private:
    friend class FileSystemImage;
    DirectoryItem(FileSystemImage& image, void* dir) : m_image(image), m_dir(dir) {}
    FileSystemImage& m_image;
    void* m_dir;
};

class FileSystemImage {
public:
    FileSystemImage();
    ~FileSystemImage();
    FileSystemImage(const FileSystemImage&) = delete;
    FileSystemImage& operator=(const FileSystemImage&) = delete;

    // A set of FileSystems flags. UDF cannot be created.
    Status setFileSystemsToCreate(int32_t fileSystems);
    int32_t fileSystemsToCreate() const { return m_fileSystems; }
    DirectoryItem& root() { return *m_root; }
    // The image may not grow beyond this many sectors; 0 means no limit.
    Status setFreeMediaBlocks(int32_t sectors);
    int32_t fileCount() const { return m_files; }
    // The root counts as a folder.
    int32_t directoryCount() const { return m_directories; }
    // At most 32 characters (UTF-8). Each label of the disc takes the longest start of the
    // name that fits its field, cut between characters.
    Status setVolumeName(const std::string& name);
    // The application and publisher that the disc names: at most 128 bytes (UTF-8) each,
    // the size of their fields.
    Status setApplicationId(const std::string& id);
    Status setPublisherId(const std::string& id);

    // The stream of the finished image's sectors. Items can no longer be added.
    Status createResultImage(std::unique_ptr<ImageStream>& out);

    // The first file whose reading failed while the image was made.
    struct SourceFailure;

private:
    friend class DirectoryItem;
    Status addTreeContent(void* dir, const std::string& path);
    Status addContent(void* dir, const std::string& name, const FileStream& source, const struct stat& st);
    void* m_image = nullptr;
    std::shared_ptr<SourceFailure> m_failure;
    std::unique_ptr<DirectoryItem> m_root;
    int32_t m_fileSystems = FileSystemISO9660 | FileSystemJoliet;
    int32_t m_freeBlocks = 0;
    int32_t m_files = 0;
    int32_t m_directories = 1;
    bool m_resultTaken = false;
    std::string m_volumeName;
};

}  // namespace platform::mastering
