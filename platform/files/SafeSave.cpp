#include "platform/files/SafeSave.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "." before the target's name, ".12345678.part" after it.
constexpr int kTempNameOverhead = 15;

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
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temp = folder + QStringLiteral("/.") + base + QLatin1Char('.') +
                 QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) +
                 QStringLiteral(".part");
        m_fd = ::open(QFile::encodeName(m_temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST) break;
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
        const bool flushed = m_file.flush();
        const QString why = m_file.errorString();
        m_file.close();
        if (!flushed) return fail(EIO, why);
    }
    if (m_replacing) {
        // Only the owner or root may hand a file over; the new one then stays the writer's own.
        if (::fchown(m_fd, m_uid, m_gid) != 0) {
        }
        if (::fchmod(m_fd, m_mode) != 0) return fail(errno);
    }
    if (::fsync(m_fd) != 0) return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) return fail(errno);
    m_temp.clear();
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
