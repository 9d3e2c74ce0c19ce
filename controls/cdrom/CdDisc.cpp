/*
 * Answers questions about the disc in a drive: is one present, has it changed, what is the drive
 * called, and what is its table of contents; it can also eject and close. Image drives are judged
 * by their CUE and BIN files and a process-wide ejected set, with no device access. Optical drives
 * are probed with Linux ioctls on a non-blocking device file and read through libcdio. libcdio's
 * log handler is replaced once before any libcdio call that may log.
 */
#include "controls/cdrom/CdDisc.h"

#include "controls/cdrom/CdAccess.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cdrom {

namespace {

void quietLog(cdio_log_level_t, const char*) {}

void quietenLibrary() {
    // call_once makes concurrent first callers install the handler exactly once.
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(quietLog); });
}

// A device's file, opened without waiting for a disc.
class DeviceFile {
public:
    explicit DeviceFile(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK)) {}
    ~DeviceFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;
    // When the open failed this returns -1, which never equals a status value such as CDS_DISC_OK.
    int ioctl(unsigned long request, long arg) const { return m_fd < 0 ? -1 : ::ioctl(m_fd, request, arg); }

private:
    int m_fd;
};

quint64 fileStamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return 0;
    // A missing file gives 0. Otherwise the stamp combines modification time and size, e.g. 1000
    // ms and 10 bytes give 1000*31+10 = 31010, so touching or resizing either file changes it.
    return quint64(info.lastModified().toMSecsSinceEpoch()) * 31 + quint64(info.size());
}

}  // namespace

QString binOfCue(const QString& cuePath) {
    const QFileInfo info(cuePath);
    // Example: "/a/disc.cue" gives "/a/disc.bin". completeBaseName keeps every dot but the last,
    // so "/a/x.v2.cue" gives "/a/x.v2.bin".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bin");
}

bool discPresent(const DriveEntry& drive) {
    if (drive.kind == DriveEntry::CdImage)
        return !isImageEjected(drive.path) && QFileInfo(drive.path).isFile() && QFileInfo(binOfCue(drive.path)).isFile();
    // Image recorders and any other kind never count as holding a disc.
    if (drive.kind != DriveEntry::Optical) return false;
    return DeviceFile(drive.path).ioctl(CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK;
}

quint64 mediaStamp(const DriveEntry& drive) {
    if (drive.kind == DriveEntry::CdImage) {
        if (!discPresent(drive)) return 0;
        // The BIN stamp is shifted so that equal stamps for the two files do not cancel to 0,
        // which would read as no disc.
        return fileStamp(drive.path) ^ (fileStamp(binOfCue(drive.path)) << 1);
    }
    // The kernel's flag counts the changes since the last look; every look gets a new stamp
    // when it is set.
    static std::atomic<quint64> changes{1};
    const DeviceFile device(drive.path);
    if (device.ioctl(CDROM_DRIVE_STATUS, CDSL_CURRENT) != CDS_DISC_OK) return 0;
    // A failing ioctl returns -1, which also counts as a change here.
    if (device.ioctl(CDROM_MEDIA_CHANGED, CDSL_CURRENT) != 0) ++changes;
    return changes;
}

QString driveDescription(const DriveEntry& drive) {
    if (drive.kind != DriveEntry::Optical) return QFileInfo(drive.path).fileName();
    // The description of each device path is computed once per process and then served from this
    // cache under the mutex.
    static std::mutex lock;
    static QHash<QString, QString> known;
    {
        std::lock_guard<std::mutex> g(lock);
        const auto it = known.constFind(drive.path);
        if (it != known.constEnd()) return *it;
    }
    // The lock is not held while the drive is queried, so a slow drive does not block other
    // lookups. Two threads may query the same path, and the later insert wins.
    quietenLibrary();
    QString text;
    if (CdIo_t* p = cdio_open(QFile::encodeName(drive.path).constData(), DRIVER_LINUX)) {
        cdio_hwinfo_t hw{};
        if (cdio_get_hwinfo(p, &hw))
            text = (QString::fromLatin1(hw.psz_vendor).trimmed() + QLatin1Char(' ') + QString::fromLatin1(hw.psz_model).trimmed())
                       .trimmed();
        cdio_destroy(p);
    }
    // Without hardware info the device's file name is used, e.g. "sr0".
    if (text.isEmpty()) text = QFileInfo(drive.path).fileName();
    std::lock_guard<std::mutex> g(lock);
    known.insert(drive.path, text);
    return text;
}

CdIoPtr openDisc(const DriveEntry& drive) {
    quietenLibrary();
    // An empty drive returns null here, before libcdio tries to open it.
    if (!discPresent(drive)) return nullptr;
    const QByteArray path = QFile::encodeName(drive.path);
    if (drive.kind == DriveEntry::CdImage) return CdIoPtr(cdio_open_cue(path.constData()));
    return CdIoPtr(cdio_open(path.constData(), DRIVER_LINUX));
}

bool readToc(const DriveEntry& drive, DiscToc* toc, QString* error) {
    *toc = DiscToc{};
    const CdIoPtr p = openDisc(drive);
    if (!p) {
        *error = discPresent(drive) ? QStringLiteral("the disc cannot be opened.") : QStringLiteral("there is no disc in the drive.");
        return false;
    }
    const track_t first = cdio_get_first_track_num(p.get());
    const track_t count = cdio_get_num_tracks(p.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        *error = QStringLiteral("the disc's table of contents cannot be read.");
        return false;
    }
    const lsn_t leadout = cdio_get_track_lsn(p.get(), CDIO_CDROM_LEADOUT_TRACK);
    for (int i = 0; i < count; ++i) {
        const track_t t = track_t(first + i);
        const lsn_t start = cdio_get_track_lsn(p.get(), t);
        // The last track runs to the lead-out. Example: starts 0 and 15000 with lead-out 30000
        // give 15000 sectors each.
        const lsn_t next = i + 1 < count ? cdio_get_track_lsn(p.get(), track_t(t + 1)) : leadout;
        if (start == CDIO_INVALID_LSN || next == CDIO_INVALID_LSN || next < start) {
            *error = QStringLiteral("the disc's table of contents cannot be read.");
            *toc = DiscToc{};
            return false;
        }
        // Numbers are given from 1 in disc order, whatever the disc's first track number is.
        toc->tracks.push_back({i + 1, start, next - start, cdio_get_track_format(p.get(), t) == TRACK_FORMAT_AUDIO});
    }
    toc->leadoutLsn = leadout;
    return true;
}

bool ejectDrive(const DriveEntry& drive) {
    if (drive.kind == DriveEntry::CdImage) {
        // Ejecting an image only marks it in the ejected set; its files are untouched.
        setImageEjected(drive.path, true);
        return true;
    }
    if (drive.kind != DriveEntry::Optical) return false;
    quietenLibrary();
    return cdio_eject_media_drive(QFile::encodeName(drive.path).constData()) == DRIVER_OP_SUCCESS;
}

bool closeDriveTray(const DriveEntry& drive) {
    if (drive.kind == DriveEntry::CdImage) {
        setImageEjected(drive.path, false);
        return true;
    }
    if (drive.kind != DriveEntry::Optical) return false;
    quietenLibrary();
    // libcdio takes the driver id by pointer.
    driver_id_t id = DRIVER_LINUX;
    return cdio_close_tray(QFile::encodeName(drive.path).constData(), &id) == DRIVER_OP_SUCCESS;
}

}  // namespace cdrom
