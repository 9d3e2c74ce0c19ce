// Deleting and finding files, and the size text of the items grid.
#pragma once

#include <QString>

namespace mdlFileSystem {

// Deletes the file of exactly this name (no patterns: "*", "?" and "[" are ordinary
// characters in names here). False on any failure: no such file, a folder, read-only.
bool DeleteFile(const QString& path);
// True when the path names a normal file (read-only counts; hidden and special files and
// folders do not). A last part with "*" or "?" that names no file is matched as a pattern.
bool FileExists(const QString& path);
// "512 bytes", "1.50 KB", "0.98 MB" ...
QString FormatFileSize(double bytes);
QString FormatSizeNumber(double value);

}  // namespace mdlFileSystem
