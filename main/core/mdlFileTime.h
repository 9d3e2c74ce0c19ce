// File times and dates. A date is a count of days since 30 December 1899, 00:00 (the date
// value 0), fractions being the time of day.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace mdlFileTime {

// 100-nanosecond intervals since 1 January 1601, as two 32-bit halves.
struct FileTime {
    int32_t low = 0;
    int32_t high = 0;
};

double FileTimeToDate(const FileTime& fileTime);
// Fills the three dates and returns false; returns true (outputs untouched) when the times
// cannot be read. `local` asks for local time instead of UTC.
bool GetFileTimes(const QString& path, double& created, double& accessed, double& written, int16_t local);
// The creation time in local time; the date value 0 when it cannot be read.
double GetFileCreated(const QString& path);
// The same for a file just read, without opening it again.
double GetReadFileCreated(const QString& path);

// Conversions between a date value and a date and time (taken as they stand, no time zone).
QDateTime DateToDateTime(double date);
double DateTimeToDate(const QDateTime& dateTime);

}  // namespace mdlFileTime
