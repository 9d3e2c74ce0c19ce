#include "platform/audio/WaveWriter.h"

#include "platform/audio/RiffWave.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::audio {

namespace {

constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

QByteArray header(const PcmFormat& f, uint64_t dataBytes) {
    return pcmWaveHeader(f.channels, f.rate, f.bits(), dataBytes);
}

}  // namespace

WaveWriter::~WaveWriter() { discard(); }

bool WaveWriter::fail(int err, const QString& what) {
    m_errno = err ? err : EIO;
    m_error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(m_errno)));
    discard();
    return false;
}

bool WaveWriter::open(const QString& fileName, const PcmFormat& format) {
    discard();
    m_errno = 0;
    m_error.clear();
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    m_format = format;
    m_dataBytes = 0;
    const QFileInfo info(m_fileName);
    if (info.isDir()) return fail(EISDIR, QStringLiteral("Cannot create \"%1\"").arg(fileName));
    // Created with mode 0666, so that the kernel applies the umask as for any file the user
    // makes; reading the umask by setting it would race with other threads creating files.
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        m_tempName = QStringLiteral("%1/.%2.%3")
                         .arg(info.absolutePath(), info.fileName())
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(m_tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int err = errno;
        m_tempName.clear();  // not ours
        return fail(err, QStringLiteral("Cannot create \"%1\"").arg(fileName));
    }
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        const int err = errno;
        ::close(fd);
        return fail(err, QStringLiteral("Cannot create \"%1\"").arg(fileName));
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    const QByteArray h = header(m_format, 0);
    if (std::fwrite(h.constData(), 1, size_t(h.size()), m_file) != size_t(h.size()))
        return fail(errno, QStringLiteral("Cannot write \"%1\"").arg(fileName));
    return true;
}

bool WaveWriter::write(const void* data, size_t bytes) {
    if (!m_file) return false;
    if (m_dataBytes + bytes > kMaxDataBytes)
        return fail(EFBIG, QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
    if (std::fwrite(data, 1, bytes, m_file) != bytes)
        return fail(errno, QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
    m_dataBytes += bytes;
    return true;
}

bool WaveWriter::commit() {
    if (!m_file) return false;
    const QString what = QStringLiteral("Cannot write \"%1\"").arg(m_fileName);
    if ((m_dataBytes & 1) && std::fputc(0, m_file) == EOF) return fail(errno, what);
    const QByteArray h = header(m_format, m_dataBytes);
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(h.constData(), 1, size_t(h.size()), m_file) != size_t(h.size()) ||
        std::fflush(m_file) != 0)
        return fail(errno, what);
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0) return fail(errno, what);
    if (std::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        return fail(errno, what);
    m_tempName.clear();
    return true;
}

void WaveWriter::discard() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempName).constData());
        m_tempName.clear();
    }
}

}  // namespace platform::audio
