/*
 * Implements FileStream, which checks a regular file once and reads it later on demand. open()
 * records the file's size, device and inode, then closes it again. read() reopens the file on its
 * first call, refuses a file whose identity or size differs, fills each request in full and closes
 * the file at its end. An error is kept and returned by every later read until rewind() closes the
 * file and starts again at position 0.
 */
#include "platform/mastering/ImageStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mastering {

namespace {

// Opens a regular file for reading. Without waiting: opening a pipe would block until
// something writes to it; a regular file reads the same either way.
Status openRegularFile(const std::string& path, int& fd, struct stat& st) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open returns errno's status and leaves fd negative.
    if (fd < 0) return statusFromErrno(errno);
    Status status = kOk;
    if (::fstat(fd, &st) != 0)
        status = statusFromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        status = statusFromErrno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // On failure the descriptor is closed here, so a caller never holds one when the status is not
    // kOk.
    if (failed(status)) {
        ::close(fd);
        fd = -1;
    }
    return status;
}

}  // namespace

FileStream::~FileStream() { close(); }

void FileStream::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

Status FileStream::open(const std::string& path, std::unique_ptr<FileStream>& out) {
    out.reset();
    int fd = -1;
    struct stat st{};
    const Status status = openRegularFile(path, fd, st);
    if (failed(status)) return status;
    ::close(fd);
    std::unique_ptr<FileStream> stream(new FileStream);
    stream->m_path = path;
    stream->m_size = st.st_size;
    stream->m_device = st.st_dev;
    stream->m_inode = st.st_ino;
    out = std::move(stream);
    return kOk;
}

std::unique_ptr<FileStream> FileStream::copy() const {
    std::unique_ptr<FileStream> stream(new FileStream);
    stream->m_path = m_path;
    stream->m_size = m_size;
    stream->m_device = m_device;
    stream->m_inode = m_inode;
    return stream;
}

void FileStream::rewind() {
    close();
    m_position = 0;
    m_error = kOk;
}

Status FileStream::read(uint8_t* buffer, size_t length, size_t& got) {
    got = 0;
    // After an error every call returns it with got 0; at the end m_error is kOk, so kOk with got
    // 0 marks the end of the stream.
    if (failed(m_error) || m_position == m_size) return m_error;
    if (m_fd < 0) {
        struct stat st{};
        m_error = openRegularFile(m_path, m_fd, st);
        if (failed(m_error)) return m_error;
        // A file replaced since open() has another inode or device, and one that grew or shrank
        // has another size, so either fails before a byte is read.
        if (st.st_dev != m_device || st.st_ino != m_inode || st.st_size != m_size) {
            close();
            m_error = kSourceChanged;
            return m_error;
        }
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    // The request is clamped to what remains: with size 5000, position 4096 and length 2048,
    // wanted is 904.
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(length), m_size - m_position));
    while (got < wanted) {
        const ssize_t n = ::read(m_fd, buffer + got, wanted - got);
        // A read interrupted by a signal is retried, not taken as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The file ended before the size it had: it was cut while it was read.
            m_error = n < 0 ? statusFromErrno(errno) : kSourceChanged;
            close();
            return m_error;
        }
        got += static_cast<size_t>(n);
    }
    m_position += static_cast<int64_t>(got);
    // Closing at the end frees the descriptor; later reads stop at the position check and never
    // reopen the file.
    if (m_position == m_size) close();
    return kOk;
}

}  // namespace platform::mastering
