// Shared helpers for the test binaries.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace qvtest {

// Each test runs with its own fresh QUILLVOX_HOME, QUILLVOX_REGISTRY, XDG_CONFIG_HOME and
// XDG_DATA_HOME; these return the current test's folders.
QString homeDir();
QString registryDir();
QString scratchDir();  // an empty folder for the test's own files

// Qt warnings fail the test unless the test declares them expected.
void allowQtWarning(const QRegularExpression& pattern);

// Runs a program and returns its exit code (-1 when it could not start), capturing its output.
struct RunResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
RunResult run(const QString& program, const QStringList& args, int timeoutMs = 60000,
              const QString& workingDir = QString());
// The same on an X server of its own (1024x768, tests/with_display.sh), with Qt on that display;
// exit code 70 when the server did not start. The server ends with the run, also on a timeout.
RunResult runUnderXvfb(const QString& program, const QStringList& args, int timeoutMs = 60000);

// A whole file's bytes ("<missing>" when it cannot be read), and writing one (false on failure).
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Limits the size of files this process may write while it lives, so that a save fails part way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};

// A small tmpfs mounted on an existing folder while this lives, for a disk that fills up or one
// that refuses every write, root's too. Only root may mount: a test skips when mounted() is false.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, const QByteArray& size)
        : m_folder(QFile::encodeName(folder)),
          m_mounted(::mount("tmpfs", m_folder.constData(), "tmpfs", 0, ("size=" + size).constData()) == 0) {}
    ~TmpfsMount() {
        if (m_mounted) ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return m_mounted; }
    // From now on nothing can be written there; false when the remount failed.
    bool makeReadOnly() {
        return m_mounted && ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted;
};

// Takes whatever room is left on the disk of `folder` with a file named `name` there, without
// writing it; false when the file cannot be made.
inline bool fillDisk(const QString& folder, const QString& name) {
    const int fd = ::open(QFile::encodeName(folder + u'/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Smaller and smaller pieces, down to a page: what is left is less than one.
    off_t at = 0;
    for (off_t piece = 1 << 20; piece >= 4096; piece /= 2)
        while (::posix_fallocate(fd, at, piece) == 0) at += piece;
    ::close(fd);
    return true;
}

}  // namespace qvtest
