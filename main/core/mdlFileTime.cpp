#include "main/core/mdlFileTime.h"

#include "platform/system/System.h"

#include <QFile>
#include <QTimeZone>
#include <cmath>
#include <ctime>
#include <optional>

namespace mdlFileTime {

namespace {
const QDateTime kDateZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

FileTime split(uint64_t t) { return FileTime{int32_t(uint32_t(t & 0xffffffffu)), int32_t(uint32_t(t >> 32))}; }

// Moves a UTC file time to local time, by the offset in force at that moment. The C library's
// zone is read once: a list of thousands of files asks it for each.
uint64_t toLocal(uint64_t t) {
    const auto msecs = platform::system::msecsSinceEpochFromFileTime(t);
    const time_t seconds = time_t(msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000);
    struct tm local {};
    const long offset = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    return uint64_t(int64_t(t) + int64_t(offset) * 10000000);
}

// The file's times, when it can be opened for reading.
std::optional<platform::system::FileTimes> readableFileTimes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return platform::system::fileTimes(path);
}
}  // namespace

QDateTime DateToDateTime(double date) {
    return kDateZero.addMSecs(int64_t(std::llround(date * 86400000.0))).toUTC();
}

double DateTimeToDate(const QDateTime& dateTime) {
    QDateTime asUtc(dateTime.date(), dateTime.time(), Qt::UTC);
    return double(kDateZero.msecsTo(asUtc)) / 86400000.0;
}

double FileTimeToDate(const FileTime& fileTime) {
    const double low = double(uint32_t(fileTime.low));
    const double high = double(uint32_t(fileTime.high));
    const double seconds = (high * 4294967296.0 + low) / 10000000.0;
    const double hours = std::nearbyint(seconds / 3600);
    const double rest = std::nearbyint(seconds - hours * 3600);
    // 1 January 1601 is the date value -109205.
    return -109205.0 + (hours * 3600 + rest) / 86400.0;
}

bool GetFileTimes(const QString& path, double& created, double& accessed, double& written, int16_t local) {
    const auto t = readableFileTimes(path);
    if (!t) return true;
    uint64_t c = t->created, a = t->accessed, w = t->written;
    if (local) {
        c = toLocal(c);
        a = toLocal(a);
        w = toLocal(w);
    }
    created = FileTimeToDate(split(c));
    accessed = FileTimeToDate(split(a));
    written = FileTimeToDate(split(w));
    return false;
}

namespace {
// The creation time of `t` in local time, as a date value; 0 without times.
double localCreated(const std::optional<platform::system::FileTimes>& t) {
    return t ? FileTimeToDate(split(toLocal(t->created))) : 0;
}
}  // namespace

double GetFileCreated(const QString& path) { return localCreated(readableFileTimes(path)); }

double GetReadFileCreated(const QString& path) { return localCreated(platform::system::fileTimes(path)); }

}  // namespace mdlFileTime
