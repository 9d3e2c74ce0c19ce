/*
 * Turns file-system errors into the numbered errors the tag classes raise. It also gives those
 * classes RawFile, a descriptor wrapper for positioned reads and writes that caches the file's
 * first 16384 bytes after one read. A cached size is kept beside that head, and any write drops
 * both so that later reads go back to the file. replaceFile writes a whole new file through
 * SafeSave: the caller's fill writes into a duplicate of SafeSave's handle, which is closed before
 * the save is committed.
 */
#include "main/speech_tools/ID3File.h"

#include "platform/Error.h"
#include "platform/files/SafeSave.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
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
    // Every case throws through raise, so none falls through to the next; several errno values
    // share one number.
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
    // A plain ASCII path is the same in the local encoding: it is laid out on the stack rather
    // than converted, since many files are opened one after the other.
    char plain[256];
    QByteArray converted;
    const char* native = plain;
    // Only characters 1 to 0x7F pass. For 0, c - 1u wraps to 0xFFFFFFFF; 0x80 gives 0x7F, which is
    // not below 0x7F. The size test leaves room in plain for the terminating NUL.
    const bool ascii = path.size() < qsizetype(sizeof plain) &&
                       std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.unicode() - 1u < 0x7Fu; });
    if (ascii) {
        std::transform(path.cbegin(), path.cend(), plain, [](QChar c) { return char(c.unicode()); });
        plain[path.size()] = '\0';
    } else {
        converted = path.toLocal8Bit();
        native = converted.constData();
        // A path whose local encoding holds a NUL is treated as empty, since open would stop
        // reading at that byte.
        if (converted.contains('\0')) native = "";
    }
    if (native[0] == '\0') {
        errno = m_openError = ENOENT;
        return false;
    }
    m_fd = ::open(native, (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    m_openError = m_fd >= 0 ? 0 : errno;
    return m_fd >= 0;
}

// A small file is known whole after its first read; only a larger one needs asking its size.
bool RawFile::readHead() {
    if (m_headLen >= 0) return true;
    const int64_t n = readDirect(0, m_head, kHead);
    if (n < 0) return false;
    m_headLen = n;
    // A 1000-byte file gives n = 1000 < 16384, so its size is known at once. A file of 16384 bytes
    // or more leaves m_size at -1, and size() then asks fstat.
    if (n < kHead) m_size = n;
    return true;
}

int64_t RawFile::size() {
    if (m_size >= 0) return m_size;
    if (!readHead()) return -1;
    if (m_size < 0) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) return -1;
        m_size = st.st_size;
    }
    return m_size;
}

int64_t RawFile::readAt(int64_t offset, char* buffer, int64_t len) {
    // Ranges lying wholly inside the head are served from the cache. With 100 bytes cached, offset
    // 90 and len 20 return min(20, 100 - 90) = 10 bytes; an offset past the cached bytes returns
    // 0.
    if (offset >= 0 && offset + len <= kHead) {
        if (!readHead()) return -1;
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(len, m_headLen - offset));
        if (n > 0) std::memcpy(buffer, m_head + offset, size_t(n));
        return n;
    }
    return readDirect(offset, buffer, len);
}

int64_t RawFile::readDirect(int64_t offset, char* buffer, int64_t len) const {
    int64_t done = 0;
    while (done < len) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(len - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += n;
        if (n == 0 || done < len) break;  // the end of the file
    }
    return done;
}

QByteArray RawFile::readAt(int64_t offset, int64_t len) {
    if (offset >= 0 && offset + len <= kHead) {
        if (!readHead()) return QByteArray();
        return QByteArray(m_head + offset, qsizetype(std::max<int64_t>(0, std::min<int64_t>(len, m_headLen - offset))));
    }
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    const int64_t n = readAt(offset, out.data(), len);
    out.truncate(qsizetype(n < 0 ? 0 : n));
    return out;
}

bool RawFile::writeAt(int64_t offset, const char* data, int64_t len) {
    // The cache and the size are dropped before writing, so a later read or size() goes back to
    // the file.
    m_headLen = -1;
    m_size = -1;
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
    // The descriptor is forgotten even when close fails, so the destructor never closes it a
    // second time.
    m_fd = -1;
    return rc == 0;
}

int replaceFile(const QString& path, const std::function<bool(RawFile&)>& fill) {
    platform::SafeSave save;
    if (!save.open(path)) return save.errorCode();
    RawFile out;
    // SafeSave keeps its own handle; the duplicate lets fill write through RawFile and close it
    // without closing SafeSave's handle.
    out.adopt(::dup(save.handle()));
    if (!out.isOpen() || !fill(out) || !out.close()) {
        const int err = errno;
        // If errno is 0, as when fill returned false without setting it, EIO is returned instead.
        return err ? err : EIO;
    }
    return save.commit() ? 0 : save.errorCode();
}

}  // namespace id3file
