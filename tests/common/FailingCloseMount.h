// A folder on a file system that, when told to, refuses at close what was written, as mounts
// that send a file elsewhere when it is closed do: the close of a file written since it was
// opened fails with EIO; writes, fsync and everything else succeed. Served by the test program
// failing_close_fs (tests/platform/files), whose path the test gets as QV_FAILING_CLOSE_FS.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

namespace qvtest {

class FailingCloseMount {
public:
    // Mounted on `folder`/disk, showing `folder`/store; `folder` must exist.
    explicit FailingCloseMount(const QString& folder)
        : m_store(folder + QStringLiteral("/store")), m_path(folder + QStringLiteral("/disk")),
          m_switch(folder + QStringLiteral("/fail-at-close")) {
        if (::access("/dev/fuse", F_OK) != 0) {
            m_unavailable = QStringLiteral("this machine has no /dev/fuse");
            return;
        }
        QDir().mkpath(m_store);
        QDir().mkpath(m_path);
        m_fs.start(QStringLiteral(QV_FAILING_CLOSE_FS), {m_store, m_switch, m_path});
        // The program says "ready" once the mount answers, or ends.
        while (m_fs.waitForReadyRead(60000) && !m_fs.canReadLine()) {
        }
        if (m_fs.readLine().trimmed() == "ready") {
            m_mounted = true;
            return;
        }
        m_fs.waitForFinished(60000);
        m_error = QStringLiteral("failing_close_fs ended (%1): %2")
                      .arg(m_fs.exitCode())
                      .arg(QString::fromLocal8Bit(m_fs.readAllStandardError()).trimmed());
        // fuse_main's code for a mount the system refused.
        if (m_fs.exitStatus() == QProcess::NormalExit && m_fs.exitCode() == 4)
            m_unavailable = QStringLiteral("FUSE cannot be mounted here: ") + m_error;
    }
    ~FailingCloseMount() {
        if (m_fs.state() != QProcess::NotRunning) {
            m_fs.terminate();  // the program unmounts on SIGTERM
            if (!m_fs.waitForFinished(60000)) {
                m_fs.kill();
                m_fs.waitForFinished();
            }
        }
        // What a program that ended otherwise left mounted.
        if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    FailingCloseMount(const FailingCloseMount&) = delete;
    FailingCloseMount& operator=(const FailingCloseMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Why FUSE cannot be mounted on this machine (a test skips then); empty when it can.
    QString unavailable() const { return m_unavailable; }
    // Why the mount failed otherwise.
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // From now on, closes that end a write fail, or no longer do. False when it cannot be switched.
    bool failAtClose(bool fail) {
        if (fail) return QFile(m_switch).open(QIODevice::WriteOnly);
        return !QFile::exists(m_switch) || QFile::remove(m_switch);
    }

private:
    QString m_store;
    QString m_path;
    QString m_switch;
    QProcess m_fs;
    bool m_mounted = false;
    QString m_unavailable;
    QString m_error;
};

}  // namespace qvtest
