// Saving a file so that readers see either the old contents or the new, never a part: the new
// file is written under a temporary name beside its target and renamed over it only when it is
// complete. Every file the program writes goes this way.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/types.h>

namespace platform {

class SafeSave {
public:
    SafeSave() = default;
    ~SafeSave();  // an uncommitted file is removed
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Creates the temporary file beside `target` (through a link, beside the file it names: the
    // link stays), named after the target and cut to the folder's name limit. A new file gets mode
    // 0666 under the umask; one that replaces a file gets that file's mode and owner. Refuses a
    // folder, a target that is not a regular file (a pipe, a device) and a file the user may not
    // write. On failure returns false with errorCode() and errorString().
    // Temporary files of earlier saves of the target that never ended (the program was killed)
    // are removed first; one that a save still running holds is left.
    bool open(const QString& target);
    bool isOpen() const { return m_fd >= 0; }

    // The file being written: as a QFile (read, write, seek, resize), as a descriptor, or by name
    // for libraries that open files themselves (they may reopen and truncate it, never remove it).
    // A write the disk refuses gives the system's reason as the file's errorString().
    QFile& file() { return m_file; }
    int handle() const { return m_fd; }
    QString temporaryPath() const { return m_temp; }
    // Where commit() puts the file.
    QString target() const { return m_target; }

    // Starts writing what was written so far to the disk, without waiting for it: a long save's
    // commit then waits only for its last part.
    void writeBack();
    // Flushes what was written to the disk, checks that it got there and that the file system
    // took the file at its close, and renames the file over the target. On failure the target is
    // left as it was and the temporary file is removed.
    bool commit();
    // Closes and removes the temporary file.
    void abort();

    int errorCode() const { return m_errno; }  // errno of the failure
    QString errorString() const { return m_error; }

private:
    // Qt reports a write cut short (a disk that fills up) without a reason: it is taken from the
    // system while it is still there.
    class File : public QFile {
    protected:
        qint64 writeData(const char* data, qint64 len) override;
    };

    bool fail(int err, const QString& text = {});

    int m_fd = -1;
    File m_file;
    QString m_temp;
    QString m_target;
    bool m_replacing = false;
    mode_t m_mode = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    int m_errno = 0;
    QString m_error;
};

// `name` cut, a whole character at a time, so that it and `reserved` more bytes fit in a file
// name of `folder`.
QString fitFileName(const QString& folder, const QString& name, int reserved);

// Replaces the file at `path` with `bytes` through a SafeSave; on failure the old file is left
// and `error` (when given) says why.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
