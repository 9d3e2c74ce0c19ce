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
    // The file whose reading failed the stream, when one did; empty otherwise.
    virtual std::string failedSource() const { return {}; }
};

// A read-only stream on a regular file. Opening checks that the file exists, is a regular
// file and can be read, but holds nothing open: the file is opened only while it is read
// and closed at its end, so a disc may take any number of sources whatever the process's
// limit on open files. It gives exactly the bytes the file held when it was opened: a file
// that has gone, been replaced or changed its size since fails the read (kSourceChanged) rather
// than give fewer bytes or others.
class FileStream : public ImageStream {
public:
    ~FileStream() override;
    static Status open(const std::string& path, std::unique_ptr<FileStream>& out);
    // Another stream on the file as this one found it, read from its beginning.
    std::unique_ptr<FileStream> copy() const;

    const std::string& path() const { return m_path; }
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }
    int64_t size() const override { return m_size; }
    Status read(uint8_t* buffer, size_t length, size_t& got) override;
    std::string failedSource() const override { return failed(m_error) ? m_path : std::string(); }
    // Closes the file; the next read starts again at its beginning.
    void rewind();

private:
    FileStream() = default;
    void close();
    std::string m_path;
    int m_fd = -1;
    int64_t m_position = 0;
    Status m_error = kOk;  // a failed read fails every later one, until a rewind
    int64_t m_size = 0;
    // The file that was checked; another one put in its place is not read.
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}  // namespace platform::mastering
