// Readable streams of disc sectors: an image file, or the result of a file-system image.
#pragma once

#include "platform/mastering/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

namespace platform::mastering {

constexpr int64_t kSectorSize = 2048;

class ImageStream {
public:
    virtual ~ImageStream() = default;
    // Size in bytes of everything the stream delivers.
    virtual int64_t size() const = 0;
    // Reads up to `length` bytes; `got` is 0 at the end of the stream.
    virtual Status read(uint8_t* buffer, size_t length, size_t& got) = 0;
};

// A read-only stream on a regular file. Opening checks that the file exists, is a regular
// file and can be read, but holds nothing open: the file is opened only while it is read
// and closed at its end, so a disc may take any number of sources whatever the process's
// limit on open files.
class FileStream : public ImageStream {
public:
    ~FileStream() override;
    static Status open(const std::string& path, std::unique_ptr<FileStream>& out);

    const std::string& path() const { return m_path; }
    int64_t size() const override { return m_size; }
    Status read(uint8_t* buffer, size_t length, size_t& got) override;

private:
    FileStream() = default;
    void close();
    std::string m_path;
    int m_fd = -1;
    bool m_ended = false;
    Status m_error = kOk;  // a failed read fails every later one
    int64_t m_size = 0;
    // The file that was checked; another one put in its place is not read.
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}  // namespace platform::mastering
