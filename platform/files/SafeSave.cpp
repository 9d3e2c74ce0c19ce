#include "platform/files/SafeSave.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "." before the target's name, ".12345678.part" after it.
constexpr int kTempNameOverhead = 15;
constexpr int kTempTagLength = 8;

QString tempName(const QString& base, quint32 tag) {
    return QStringLiteral(".") + base + QLatin1Char('.') + QStringLiteral("%1").arg(tag, kTempTagLength, 16, QLatin1Char('0')) +
           QStringLiteral(".part");
}

// Whether `name` is a temporary file name of a save of a target whose name starts "base".
bool isTempName(const QByteArray& name, const QByteArray& base) {
    const QByteArray prefix = '.' + base + '.';
    const QByteArray suffix = ".part";
    if (name.size() != prefix.size() + kTempTagLength + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    for (const char c : name.mid(prefix.size(), kTempTagLength))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Removes the temporary files that saves of a target named "base" in `folder` left when they
// never ended. A save holds a lock on its file while it runs: a file nobody holds is stale.
void removeStaleTemps(const QString& folder, const QString& base) {
    const QByteArray encodedBase = QFile::encodeName(base);
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempName(QByteArray(entry->d_name), encodedBase)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Whether `fd` is still the file at `path` (a stale-file sweep of another save may have taken
// it between its creation and its lock).
bool stillAt(int fd, const QString& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The file a path names, links followed; the path itself where it names nothing yet.
QString withoutLinks(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

QString fitFileName(const QString& folder, const QString& name, int reserved) {
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    QString base = name;
    while (!base.isEmpty() && QFile::encodeName(base).size() > limit - reserved)
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    return base;
}

SafeSave::~SafeSave() { abort(); }

qint64 SafeSave::File::writeData(const char* data, qint64 len) {
    errno = 0;
    const qint64 written = QFile::writeData(data, len);
    const int err = errno;
    if (written != len && err != 0) setErrorString(QString::fromLocal8Bit(std::strerror(err)));
    return written;
}

bool SafeSave::fail(int err, const QString& text) {
    m_errno = err ? err : EIO;
    m_error = text.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_errno)) : text;
    abort();
    return false;
}

bool SafeSave::open(const QString& target) {
    abort();
    m_errno = 0;
    m_error.clear();
    if (target.isEmpty()) return fail(ENOENT);
    m_target = withoutLinks(target);
    const QByteArray targetName = QFile::encodeName(m_target);
    struct stat st {};
    m_replacing = ::stat(targetName.constData(), &st) == 0;
    if (m_replacing) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return fail(EINVAL, QStringLiteral("it is not a regular file"));
        if (::access(targetName.constData(), W_OK) != 0) return fail(errno);
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    const QFileInfo info(m_target);
    const QString folder = info.absolutePath();
    const QString base = fitFileName(folder, info.fileName(), kTempNameOverhead);
    // A new file gets 0666 under the umask, as any file the user makes (reading the umask by
    // setting it would race with other threads). One that replaces a file is the owner's alone
    // until commit() gives it the old file's mode.
    const mode_t mode = m_replacing ? 0600 : 0666;
    removeStaleTemps(folder, base);
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temp = folder + u'/' + tempName(base, QRandomGenerator::global()->generate());
        m_fd = ::open(QFile::encodeName(m_temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) break;
        // Held until the save ends, so that no other save takes the file for a stale one. A file
        // system without locks leaves it unheld.
        if (m_fd >= 0 && ((::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !stillAt(m_fd, m_temp))) {
            ::close(m_fd);
            m_fd = -1;
            errno = EEXIST;
        }
    }
    if (m_fd < 0) {
        const int err = errno;
        m_temp.clear();  // not ours
        return fail(err);
    }
    if (!m_file.open(m_fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) return fail(EIO, m_file.errorString());
    return true;
}

void SafeSave::writeBack() {
    if (m_fd >= 0) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool SafeSave::commit() {
    if (m_fd < 0) return fail(EBADF);
    if (m_file.isOpen()) {
        // QFile keeps the last writes in its buffer: a full disk shows only now.
        errno = 0;
        const bool flushed = m_file.flush();
        const int err = errno;
        const QString why = m_file.errorString();
        m_file.close();
        if (!flushed) return err != 0 ? fail(err) : fail(EIO, why);
    }
    if (m_replacing) {
        // Only the owner or root may hand a file over; the new one then stays the writer's own.
        if (::fchown(m_fd, m_uid, m_gid) != 0) {
        }
        if (::fchmod(m_fd, m_mode) != 0) return fail(errno);
    }
    if (::fsync(m_fd) != 0) return fail(errno);
    // Some file systems take or refuse a file only when it is closed (those that send it
    // elsewhere then): it is closed before it may take the target's place. A second descriptor
    // keeps the lock held until the rename, so that no other save takes the file for a stale one.
    const int held = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0) return fail(errno);
    const int closed = ::close(m_fd);
    const int err = errno;
    m_fd = held;
    if (closed != 0) return fail(err);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) return fail(errno);
    m_temp.clear();
    ::close(m_fd);  // what was written was taken at the close above
    m_fd = -1;
    return true;
}

void SafeSave::abort() {
    if (m_file.isOpen()) m_file.close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
    SafeSave save;
    bool done = save.open(path);
    if (done && save.file().write(bytes) != bytes.size()) {
        if (error) *error = save.file().errorString();
        return false;
    }
    done = done && save.commit();
    if (!done && error) *error = save.errorString();
    return done;
}

}  // namespace platform
