// A PCM RIFF wave file written as a stream: the header is completed when the file is
// closed. The data goes to a temporary file beside the destination, which is renamed to
// the destination only when everything was written, so a failure leaves no partial file
// under the destination's name (and an existing file there untouched), unless the owner asks
// to keep what was written.
#pragma once

#include "platform/audio/PcmFormat.h"
#include "platform/files/SafeSave.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::audio {

class WaveWriter {
public:
    WaveWriter() = default;
    ~WaveWriter();  // discards an unfinished file
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    // On failure returns false with errno-style `errorCode` and a description; after a failed
    // write or commit the file takes nothing more.
    bool open(const QString& fileName, const PcmFormat& format);
    bool write(const void* data, size_t bytes);
    // Appends `bytes` bytes of the open file `fd` from `offset` on (its own position is left
    // alone), copied inside the kernel where it can: the samples need not pass through here.
    bool writeFromFile(int fd, int64_t offset, size_t bytes);
    // Completes the header, closes and renames; false when any step failed.
    bool commit();
    // Off (at first), a failed write or commit discards the file at once; on, what reached the
    // file stays until discard() or commitWritten().
    void setKeepOnFailure(bool on) { m_keepOnFailure = on; }
    // After a failed write or commit with keep-on-failure on (a full disk): completes the file
    // with the whole frames that reached it, the header saying so, and renames it as commit()
    // does. False, with the file discarded, when no sample reached it or this fails too.
    bool commitWritten();
    void discard();

    int errorCode() const { return m_errno; }
    QString errorString() const { return m_error; }
    const PcmFormat& format() const { return m_format; }

private:
    bool fail(int err, const QString& what, const QString& reason = {});
    bool flushBuffer();

    platform::SafeSave m_save;
    QString m_fileName;
    QByteArray m_buffer;  // written to the file in large pieces
    PcmFormat m_format;
    uint64_t m_dataBytes = 0;
    bool m_keepOnFailure = false;
    bool m_failed = false;
    int m_errno = 0;
    QString m_error;
};

}  // namespace platform::audio
