/*
 * Builds the table of drives, each with a letter from D on. Optical devices named srN come first
 * in numeric order, then the CUE image paths, then the image recorders, both from colon-separated
 * environment variables. Lookups by recorder ID or by letter rebuild the table each call, so they
 * reflect current devices and variables. The table also finds a drive's root folder from the mount
 * table, and keeps a process-wide, mutex-guarded set of ejected image paths.
 */
#include "controls/cdrom/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace cdrom {

namespace {

// A recorder ID starting with this prefix names an image recorder by its path.
constexpr char kImagePrefix[] = "stdio:";

std::mutex g_ejectedLock;
QSet<QString> g_ejected;

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so this falls back to the absolute path.
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

}  // namespace

QStringList opticalDevices(const QString& devFolder) {
    static const QRegularExpression name(QStringLiteral("^sr(\\d+)$"));
    QList<std::pair<int, QString>> found;
    // QDir::System is needed because device nodes are not regular files.
    const QStringList entries = QDir(devFolder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        const QRegularExpressionMatch m = name.match(e);
        if (m.hasMatch()) found.append({m.captured(1).toInt(), QDir(devFolder).filePath(e)});
    }
    // Sorting the number pairs puts sr2 before sr10, which string order would not.
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : found) out << f.second;
    return out;
}

QStringList pathListFromEnvironment(const char* variable) {
    QStringList out;
    // Empty items from "::" or a trailing colon are dropped; an unset variable gives an empty
    // list.
    for (const QString& p : qEnvironmentVariable(variable).split(QLatin1Char(':')))
        if (!p.isEmpty()) out << p;
    return out;
}

std::vector<DriveEntry> driveTable(const QString& devFolder) {
    std::vector<DriveEntry> table;
    auto add = [&](DriveEntry::Kind kind, const QString& path) {
        const int index = int(table.size());
        // Letters D through Z give 23 entries; any further entries are dropped.
        if (index > 'Z' - 'D') return;
        table.push_back({QChar(char16_t('D' + index)), kind, path});
    };
    // This order fixes the letters, so adding an optical device shifts the letters of every image
    // drive and recorder.
    for (const QString& d : opticalDevices(devFolder)) add(DriveEntry::Optical, d);
    for (const QString& c : pathListFromEnvironment("QUILLVOX_CD_IMAGES")) add(DriveEntry::CdImage, c);
    for (const QString& r : pathListFromEnvironment("QUILLVOX_RECORDERS")) add(DriveEntry::ImageRecorder, r);
    return table;
}

std::vector<DriveEntry> cdDrives(const QString& devFolder) {
    std::vector<DriveEntry> out;
    for (const DriveEntry& e : driveTable(devFolder))
        if (e.kind != DriveEntry::ImageRecorder) out.push_back(e);
    return out;
}

bool recorderEntry(const std::string& recorderId, DriveEntry* entry, const QString& devFolder) {
    const QString id = QString::fromStdString(recorderId);
    const bool image = recorderId.rfind(kImagePrefix, 0) == 0;
    // Example: "stdio:/tmp/out.iso" gives "/tmp/out.iso". sizeof counts the terminating zero,
    // hence the -1.
    const QString path = image ? id.mid(int(sizeof(kImagePrefix)) - 1) : id;
    for (const DriveEntry& e : driveTable(devFolder)) {
        // Image recorders match on the exact path string. Optical drives match after
        // canonicalising, so a link to a device matches the device itself.
        const bool match = image ? (e.kind == DriveEntry::ImageRecorder && e.path == path)
                                 : (e.kind == DriveEntry::Optical && canonical(e.path) == canonical(path));
        if (match) {
            if (entry) *entry = e;
            return true;
        }
    }
    return false;
}

bool entryForLetter(const QString& drive, DriveEntry* entry, const QString& devFolder) {
    if (drive.isEmpty()) return false;
    // Only the first character counts, in either case: "e:", "E" and "e" all name drive E.
    const QChar letter = drive.at(0).toUpper();
    for (const DriveEntry& e : driveTable(devFolder)) {
        if (e.letter == letter) {
            if (entry) *entry = e;
            return true;
        }
    }
    return false;
}

namespace {

// The mount table writes a blank, a tab, a line break and a backslash as three octal digits.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Example: "\040" becomes a blank. Digits that are not valid octal are kept literally.
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

}  // namespace

QString driveRoot(const DriveEntry& entry, const QString& mountsFile) {
    // For an image drive or recorder, the root is the folder holding its file.
    if (entry.kind != DriveEntry::Optical) return QFileInfo(entry.path).absolutePath();
    QFile mounts(mountsFile);
    if (!mounts.open(QIODevice::ReadOnly)) return {};
    const QString device = canonical(entry.path);
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // Field 0 is the mounted device and field 1 the mount point; the first matching line wins.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2) continue;
        if (canonical(unescapeMountField(fields[0])) == device) return unescapeMountField(fields[1]);
    }
    return {};
}

void setImageEjected(const QString& cuePath, bool ejected) {
    // Paths are keyed canonically so that different spellings of one CUE file share the same
    // ejected state.
    const QString key = canonical(cuePath);
    std::lock_guard<std::mutex> lock(g_ejectedLock);
    if (ejected)
        g_ejected.insert(key);
    else
        g_ejected.remove(key);
}

bool isImageEjected(const QString& cuePath) {
    const QString key = canonical(cuePath);
    std::lock_guard<std::mutex> lock(g_ejectedLock);
    return g_ejected.contains(key);
}

}  // namespace cdrom
