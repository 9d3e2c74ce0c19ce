#include "platform/mastering/ImageStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mastering {

FileStream::~FileStream() {
    if (m_fd >= 0) ::close(m_fd);
}

Status FileStream::open(const std::string& path, std::unique_ptr<FileStream>& out) {
    out.reset();
    // Without waiting: opening a pipe would block until something writes to it. A regular
    // file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return statusFromErrno(errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return statusFromErrno(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return statusFromErrno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    std::unique_ptr<FileStream> stream(new FileStream);
    stream->m_path = path;
    stream->m_fd = fd;
    stream->m_size = st.st_size;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    out = std::move(stream);
    return kOk;
}

Status FileStream::read(uint8_t* buffer, size_t length, size_t& got) {
    got = 0;
    while (got < length) {
        const ssize_t n = ::read(m_fd, buffer + got, length - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return statusFromErrno(errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return kOk;
}

}  // namespace platform::mastering
