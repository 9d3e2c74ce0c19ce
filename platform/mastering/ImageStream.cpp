#include "platform/mastering/ImageStream.h"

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
    if (fd < 0) return statusFromErrno(errno);
    Status status = kOk;
    if (::fstat(fd, &st) != 0)
        status = statusFromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        status = statusFromErrno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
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

Status FileStream::read(uint8_t* buffer, size_t length, size_t& got) {
    got = 0;
    if (failed(m_error) || m_ended) return m_error;
    if (m_fd < 0) {
        struct stat st{};
        m_error = openRegularFile(m_path, m_fd, st);
        if (failed(m_error)) return m_error;
        if (st.st_dev != m_device || st.st_ino != m_inode) {
            close();
            m_error = kStreamReadFailed;
            return m_error;
        }
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    while (got < length) {
        const ssize_t n = ::read(m_fd, buffer + got, length - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = statusFromErrno(errno);
            close();
            return m_error;
        }
        if (n == 0) {
            close();
            m_ended = true;
            break;
        }
        got += static_cast<size_t>(n);
    }
    return kOk;
}

}  // namespace platform::mastering
