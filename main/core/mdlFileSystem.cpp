/*
 * Deletes and finds files through the platform's attribute and normal-file checks, and formats
 * byte counts for the items grid. Up to 999 bytes show as a whole count. Larger sizes are divided
 * by powers of 1024 and shown with two, one or no decimals.
 */
#include "main/core/mdlFileSystem.h"

#include "main/core/NumberText.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <unistd.h>

namespace mdlFileSystem {

bool DeleteFile(const QString& path) {
    using namespace platform::system;
    const auto a = fileAttributes(path);
    // No attributes (no such path), a folder or a read-only file is refused before unlink is
    // tried.
    if (!a || (*a & (AttrDirectory | AttrReadOnly))) return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool FileExists(const QString& path) {
    if (platform::system::isNormalFile(path)) return true;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString pattern = path.mid(slash + 1);
    // When the last part has no "*" or "?", the normal-file check above was final.
    if (!pattern.contains(u'*') && !pattern.contains(u'?')) return false;
    // A path without '/' is searched in the current folder.
    const QDir dir(slash < 0 ? QStringLiteral(".") : path.left(slash + 1));
    // The listing may include entries that are not ordinary files, but isNormalFile still decides
    // for each match.
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::System))
        if (platform::system::isNormalFile(dir.filePath(name))) return true;
    return false;
}

QString FormatSizeNumber(double value) {
    // 100 and above show no decimals, 10 to below 100 show one, and below 10 show two; for
    // example, 1.5 gives "1.50".
    if (value >= 100) return QString::number(std::nearbyint(value), 'f', 0);
    return numbertext::fixed(value, value >= 10 ? 1 : 2);
}

QString FormatFileSize(double bytes) {
    if (bytes <= 999) return numbertext::fixed(bytes, 0) + QStringLiteral(" bytes");
    static const char* const units[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    double divisor = 1024;
    // The first unit the size fits in 999 of is chosen. 1000 bytes give 1000/1024 = 0.98 KB, and
    // 1536 bytes give 1.50 KB.
    for (int i = 0; i < 7; ++i, divisor *= 1024)
        if (bytes <= 999 * divisor) return FormatSizeNumber(bytes / divisor) + QLatin1String(units[i]);
    // After the loop the divisor is 1024 to the eighth power, so any size beyond 999 ZB shows in
    // YB, however large.
    return FormatSizeNumber(bytes / divisor) + QLatin1String(units[7]);
}

}  // namespace mdlFileSystem
