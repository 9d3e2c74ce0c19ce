#include "main/speech_tools/ID3File.h"

#include "platform/Error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace id3file {

QString errorSource(const char* className) {
    return QStringLiteral("quillvox.") + QString::fromLatin1(className);
}

void raise(int32_t number, const char* className, const QString& description) {
    throw platform::RaisedError(number, errorSource(className), description);
}

void raiseErrno(int err, const char* className) {
    // The numbers and texts the program's callers know from the file system's errors.
    switch (err) {
    case ENOENT:
        raise(53, className, QStringLiteral("File not found"));
    case ENOTDIR:
    case ENAMETOOLONG:
        raise(76, className, QStringLiteral("Path not found"));
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        raise(70, className, QStringLiteral("Permission denied"));
    case ENOSPC:
    case EDQUOT:
        raise(61, className, QStringLiteral("Disk full"));
    case EIO:
        raise(57, className, QStringLiteral("Device I/O error"));
    case EMFILE:
    case ENFILE:
        raise(67, className, QStringLiteral("Too many files"));
    default:
        raise(75, className, QStringLiteral("Path/File access error"));
    }
}

void raiseNotAnMP3File(const QString& path, const char* className) {
    raise(kNotAnMP3File, className, path + QStringLiteral(" is not a valid MP3 file."));
}

RawFile::~RawFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool RawFile::open(const QString& path, bool forWriting) {
    const QByteArray native = path.toLocal8Bit();
    if (native.isEmpty() || native.contains('\0')) {
        errno = ENOENT;
        return false;
    }
    m_fd = ::open(native.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (m_fd < 0) return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(m_fd);
        m_fd = -1;
        errno = err;
        return false;
    }
    return true;
}

int64_t RawFile::size() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return -1;
    return st.st_size;
}

int64_t RawFile::readAt(int64_t offset, char* buffer, int64_t len) const {
    int64_t done = 0;
    while (done < len) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(len - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

QByteArray RawFile::readAt(int64_t offset, int64_t len) const {
    QByteArray out(qsizetype(len), '\0');
    const int64_t n = readAt(offset, out.data(), len);
    out.truncate(qsizetype(n < 0 ? 0 : n));
    return out;
}

bool RawFile::writeAt(int64_t offset, const char* data, int64_t len) {
    int64_t done = 0;
    while (done < len) {
        const ssize_t n = ::pwrite(m_fd, data + done, size_t(len - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool RawFile::close() {
    if (m_fd < 0) return true;
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc == 0;
}

}  // namespace id3file
