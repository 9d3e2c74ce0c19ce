/*
 * Linux versions of the system helpers. File times come from statx, counted in 100-nanosecond
 * steps since 1601. Temporary files are made unique by an exclusive open. Attribute bits are
 * derived from the stat mode and the name. File identity is compared by device and inode, and the
 * calling thread's nice value is raised one step.
 */
#include "platform/system/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

namespace {
// 100-ns intervals between 1 January 1601 and 1 January 1970.
constexpr uint64_t kEpochDifference = 116444736000000000ULL;

uint64_t fromTimespec(const struct statx_timestamp& t) {
    // Seconds become 10,000,000 intervals each and nanoseconds are cut to whole 100-ns intervals,
    // then the 1601 offset is added: tv_sec 1 with tv_nsec 250 gives kEpochDifference +
    // 10,000,002.
    return kEpochDifference + uint64_t(int64_t(t.tv_sec) * 10000000 + t.tv_nsec / 100);
}
}  // namespace

QString programFolder() {
    const QString env = qEnvironmentVariable("QUILLVOX_HOME");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillvox");
}

QString executablePath() { return QCoreApplication::applicationFilePath(); }

uint64_t fileTimeFromMSecsSinceEpoch(int64_t msecs) { return kEpochDifference + uint64_t(msecs * 10000); }

// Division truncates toward zero, so any leftover sub-millisecond intervals are dropped.
int64_t msecsSinceEpochFromFileTime(uint64_t fileTime) { return (int64_t(fileTime) - int64_t(kEpochDifference)) / 10000; }

std::optional<FileTimes> fileTimes(const QString& path) {
    struct statx st{};
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || ::statx(AT_FDCWD, name.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
    FileTimes t;
    t.accessed = fromTimespec(st.stx_atime);
    t.written = fromTimespec(st.stx_mtime);
    // Without a birth time, the earlier of the change time and the write time stands in.
    if (st.stx_mask & STATX_BTIME)
        t.created = fromTimespec(st.stx_btime);
    else
        t.created = std::min(fromTimespec(st.stx_ctime), t.written);
    return t;
}

QString tempFolder() { return QDir::tempPath(); }

QString tempFileName(const QString& folder, const QString& prefix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Four uppercase hex digits from 0000 to FFFF. O_EXCL makes the open fail if the name is
        // taken, so a returned name was created here: prefix "rec" in /tmp can give
        // /tmp/rec0A3F.tmp.
        const QString hex = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0')).toUpper();
        const QString name = folder + u'/' + prefix + hex + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a taken name is retried; any other error, or 100 taken names in a row, gives an
        // empty string.
        if (errno != EEXIST) return {};
    }
    return {};
}

std::optional<uint32_t> fileAttributes(const QString& path) {
    struct stat st{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= AttrDirectory;
    else if (S_ISREG(st.st_mode))
        a |= AttrArchive;
    else
        a |= AttrSystem;
    // Trailing slashes are stripped but a lone "/" is kept; its base then comes out empty and so
    // is not hidden.
    QString base = path;
    while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
    base = base.mid(base.lastIndexOf(u'/') + 1);
    if (base.startsWith(u'.') && base != QLatin1String(".") && base != QLatin1String("..")) a |= AttrHidden;
    if (!(st.st_mode & S_IWUSR)) a |= AttrReadOnly;
    return a;
}

bool isNormalFile(const QString& path) {
    const auto a = fileAttributes(path);
    return a && !(*a & (AttrDirectory | AttrHidden | AttrSystem));
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool lowerThreadPriority() {
    // On Linux a nice value belongs to a thread, which PRIO_PROCESS names by its thread id.
    const pid_t tid = ::gettid();
    // errno is cleared because -1 is also a valid nice value, so only a set errno marks failure.
    // The new value is capped at 19, so 17 becomes 19.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, id_t(tid));
    if (now == -1 && errno != 0) return false;
    return ::setpriority(PRIO_PROCESS, id_t(tid), std::min(now + 5, 19)) == 0;
}

}  // namespace platform::system
