/*
 * Streams PCM samples into a wave file through m_save. open puts a header with a zero data size
 * into a 64 KiB buffer. write and writeFromFile append samples, flushing the buffer when it fills
 * or before they bypass it. commit pads the data to an even length, rewrites the header at offset
 * 0 with the real size and completes the save. fail records the error and blocks later writes and
 * commit, and it discards the file unless keep-on-failure is on, in which case commitWritten can
 * keep the whole frames that reached the disk.
 */
#include "platform/audio/WaveWriter.h"

#include "platform/audio/RiffWave.h"

#include <QFileInfo>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::audio {

namespace {

// The largest data size accepted: up to it, the data count plus 36 still fits in 32 bits
// (0xFFFFFFFF).
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;
constexpr qsizetype kBufferBytes = 1 << 16;

QByteArray header(const PcmFormat& f, uint64_t dataBytes) {
    return pcmWaveHeader(f.channels, f.rate, f.bits(), dataBytes);
}

// Writes all of `len` bytes at `offset` (-1: at the file's current position); false with errno set.
bool writeAll(int fd, const char* data, qsizetype len, off_t offset = -1) {
    // Loops because write and pwrite may write fewer bytes than asked. An interrupted call (EINTR)
    // is retried and any other error ends the loop. With an offset, pwrite writes at offset+done
    // and leaves the file position alone.
    for (qsizetype done = 0; done < len;) {
        const ssize_t n = offset < 0 ? ::write(fd, data + done, size_t(len - done))
                                     : ::pwrite(fd, data + done, size_t(len - done), offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

WaveWriter::~WaveWriter() { discard(); }

// Falls back to EIO when the caller has no errno, and to that errno's text when no reason is
// given. Once m_failed is set, write, writeFromFile and commit refuse, but commitWritten does not
// check it.
bool WaveWriter::fail(int err, const QString& what, const QString& reason) {
    m_errno = err ? err : EIO;
    m_error = QStringLiteral("%1: %2").arg(what, reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_errno)) : reason);
    m_failed = true;
    if (!m_keepOnFailure) discard();
    return false;
}

bool WaveWriter::open(const QString& fileName, const PcmFormat& format) {
    // Drops any file left from an earlier open and clears the failure state, so one writer can
    // record several files in turn.
    discard();
    m_failed = false;
    m_errno = 0;
    m_error.clear();
    m_fileName = QFileInfo(fileName).absoluteFilePath();
    m_format = format;
    m_dataBytes = 0;
    if (!m_save.open(m_fileName))
        return fail(m_save.errorCode(), QStringLiteral("Cannot create \"%1\"").arg(fileName), m_save.errorString());
    // The header goes first with a zero data size to reserve its bytes at the start; commit or
    // commitWritten rewrites it in place.
    m_buffer = header(m_format, 0);
    m_buffer.reserve(kBufferBytes);
    return true;
}

bool WaveWriter::flushBuffer() {
    if (!writeAll(m_save.handle(), m_buffer.constData(), m_buffer.size()))
        return fail(errno, QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
    m_buffer.clear();
    return true;
}

bool WaveWriter::write(const void* data, size_t bytes) {
    if (!m_save.isOpen() || m_failed) return false;
    // Checked before counting, so the limit is never passed. m_dataBytes counts bytes handed in,
    // which after a failed write can exceed what reached the file; commitWritten clamps it to the
    // file size.
    if (m_dataBytes + bytes > kMaxDataBytes) return fail(EFBIG, QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
    m_dataBytes += bytes;
    // A block as large as the buffer goes to the file as it is, after what the buffer holds.
    if (bytes >= size_t(kBufferBytes)) {
        if (!flushBuffer()) return false;
        if (!writeAll(m_save.handle(), static_cast<const char*>(data), qsizetype(bytes)))
            return fail(errno, QStringLiteral("Cannot write \"%1\"").arg(m_fileName));
        return true;
    }
    m_buffer.append(static_cast<const char*>(data), qsizetype(bytes));
    // Example: with 60 KiB buffered, a 5 KiB block makes 65 KiB, which is at least kBufferBytes,
    // so the whole buffer is written now.
    return m_buffer.size() < kBufferBytes || flushBuffer();
}

bool WaveWriter::writeFromFile(int fd, int64_t offset, size_t bytes) {
    if (!m_save.isOpen() || m_failed) return false;
    const QString what = QStringLiteral("Cannot copy into \"%1\"").arg(m_fileName);
    if (m_dataBytes + bytes > kMaxDataBytes) return fail(EFBIG, what);
    // The buffered bytes must reach the file first, because copy_file_range with a null output
    // offset writes at the file's current position and advances it.
    if (!flushBuffer()) return false;
    m_dataBytes += bytes;
    off_t in = off_t(offset);
    size_t left = bytes;
    bool kernelCopy = true;
    QByteArray block;
    while (left > 0) {
        if (kernelCopy) {
            // The kernel advances `in` itself, so fd's own position stays where it was.
            const ssize_t n = ::copy_file_range(fd, &in, m_save.handle(), nullptr, left, 0);
            if (n > 0) {
                left -= size_t(n);
                continue;
            }
            if (n == 0) return fail(EIO, what, QStringLiteral("the source ends early"));
            if (errno == EINTR) continue;
            // Not between these two files or file systems: through a buffer instead.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
                return fail(errno, what);
            // The rest goes through a 1 MiB block read with pread at `in`, which also leaves fd's
            // position alone; bytes the kernel already copied are not copied again.
            kernelCopy = false;
            block.resize(1 << 20);
        }
        const ssize_t n = ::pread(fd, block.data(), std::min(left, size_t(block.size())), in);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO, what, n < 0 ? QString() : QStringLiteral("the source ends early"));
        if (!writeAll(m_save.handle(), block.constData(), n)) return fail(errno, what);
        in += n;
        left -= size_t(n);
    }
    return true;
}

bool WaveWriter::commit() {
    if (!m_save.isOpen() || m_failed) return false;
    const QString what = QStringLiteral("Cannot write \"%1\"").arg(m_fileName);
    // A RIFF chunk of odd length is followed by one pad byte, and m_dataBytes keeps the real
    // length, so the header does not count the pad.
    if (m_dataBytes & 1) m_buffer.append('\0');
    if (!flushBuffer()) return false;
    const QByteArray h = header(m_format, m_dataBytes);
    // Offset 0 overwrites the header placeholder from open.
    if (!writeAll(m_save.handle(), h.constData(), h.size(), 0)) return fail(errno, what);
    if (!m_save.commit()) return fail(m_save.errorCode(), what, m_save.errorString());
    return true;
}

bool WaveWriter::commitWritten() {
    if (!m_save.isOpen()) return false;
    const QString what = QStringLiteral("Cannot write \"%1\"").arg(m_fileName);
    const int fd = m_save.handle();
    m_buffer.clear();  // what never reached the file
    const qsizetype headerBytes = header(m_format, 0).size();
    struct stat st {};
    // The file size shows how much of the data actually reached the disk.
    if (::fstat(fd, &st) != 0) {
        fail(errno, what);
        discard();
        return false;
    }
    // Whole frames, and an even count so that the data chunk needs no pad byte.
    const uint64_t frame = uint64_t(m_format.frameBytes());
    // Example: 24-bit mono has 3-byte frames, so unit is 6. With m_dataBytes 1200 and 1000 data
    // bytes on disk, data is min(1200, 1000) = 1000, rounded down to 996.
    const uint64_t unit = frame % 2 ? frame * 2 : frame;
    uint64_t data = std::min<uint64_t>(m_dataBytes, st.st_size > headerBytes ? uint64_t(st.st_size - headerBytes) : 0);
    data -= data % unit;
    if (data == 0) {
        discard();
        return false;
    }
    m_dataBytes = data;
    const QByteArray h = header(m_format, data);
    // Truncating cuts off a partial frame and anything past the kept data before the header is
    // written with the new size.
    if (::ftruncate(fd, off_t(headerBytes + data)) != 0 || !writeAll(fd, h.constData(), h.size(), 0)) {
        fail(errno, what);
        discard();
        return false;
    }
    if (!m_save.commit()) return fail(m_save.errorCode(), what, m_save.errorString());
    return true;
}

void WaveWriter::discard() {
    m_save.abort();
    m_buffer.clear();
}

}  // namespace platform::audio
