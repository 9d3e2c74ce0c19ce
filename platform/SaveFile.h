// Writing a file so that readers see either the old contents or the new, never a part.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// Renames a QSaveFile over its target only when every byte reached the disk. commit() alone
// renames even when its last buffered write failed (a full disk), leaving a cut-off file;
// a file that is not committed is discarded.
inline bool commitSaveFile(QSaveFile& f) { return f.flush() && f.commit(); }

// Replaces the file at `path` with `bytes`; on failure the old file is left and `error`
// (when given) says why.
inline bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr) {
    QSaveFile f(path);
    const bool done = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && commitSaveFile(f);
    if (!done && error) *error = f.errorString();
    return done;
}

}  // namespace platform
