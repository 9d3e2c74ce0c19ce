/*
 * Copies one file into a SafeSave destination. Before opening anything, the source's attributes
 * are checked: a missing file, a directory, a system file or (unless CopyHidden) a hidden file
 * only sets Sucessfull false and ErrorText and returns. Any later failure sets the same two fields
 * and throws StepError. Large files go in reads of CacheSize bytes (32000 when it is not
 * positive), buffered until two reads' worth are written. Between reads it updates PercentREady,
 * processes events and honours Stop.
 */
#include "main/core/FileCopyClass.h"

#include "platform/Error.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>

namespace {

double secondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace

void FileCopyClass::Copy(const QString& sourcePath, const QString& destinationPath) {
    using namespace platform::system;
    // A CacheSize of 0 or below falls back to 32000 bytes.
    const qint64 chunk = CacheSize > 0 ? CacheSize : 32000;
    ErrorText.clear();
    const std::optional<uint32_t> attributes = fileAttributes(sourcePath);
    const uint32_t refused = AttrDirectory | AttrSystem | (CopyHidden ? 0u : uint32_t(AttrHidden));
    if (!attributes || (*attributes & refused)) {
        Sucessfull = false;
        ErrorText = QFileInfo::exists(sourcePath) ? QStringLiteral("the source is no regular file")
                                                  : QStringLiteral("the source file does not exist");
        return;
    }
    // From here on every failure throws, so the caller never sees a half-finished copy reported as
    // a success.
    const auto fail = [&](const QString& why) {
        Sucessfull = false;
        ErrorText = why;
        throw platform::StepError(QStringLiteral("Cannot copy %1 to %2: %3").arg(sourcePath, destinationPath, why));
    };
    if (sameFile(sourcePath, destinationPath)) fail(QStringLiteral("the destination is the source itself"));

    const double start = secondsSinceMidnight();
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) fail(source.errorString());
    platform::SafeSave destination;
    if (!destination.open(destinationPath)) fail(destination.errorString());
    const qint64 length = source.size();
    const auto writeAll = [&](const QByteArray& bytes) {
        if (destination.file().write(bytes) != bytes.size()) fail(destination.file().errorString());
    };

    // A file shorter than one read is copied in a single readAll, which covers an empty source
    // too.
    if (length < chunk) {
        const QByteArray all = source.readAll();
        if (all.size() != length) fail(source.errorString());
        writeAll(all);
    } else {
        qint64 n = chunk, read = 0, written = 0;
        QByteArray pending;
        while (read < length) {
            const QByteArray part = source.read(n);
            if (part.size() != n) fail(source.errorString());
            read += n;
            pending += part;
            // Writes happen once pending holds two reads. With a read size of 32000 and a
            // 100000-byte file, the second read writes 64000 and PercentREady becomes 64. The
            // third read leaves 32000 pending, the last 4000-byte read adds to it, and the 36000
            // remaining is written after the loop.
            if (pending.size() >= 2 * chunk) {
                writeAll(pending);
                written += pending.size();
                pending.clear();
            }
            PercentREady = int16_t(std::lround(100.0 * double(written) / double(length)));
            // Processing events lets the window repaint and lets a Stop request set during the
            // copy be seen on the next check.
            QCoreApplication::processEvents();
            if (Stop && *Stop) fail(QStringLiteral("the copy was stopped"));
            // The last read shrinks to whatever remains, so every read asks for exactly what is
            // left.
            if (length - read < n) n = length - read;
        }
        if (!pending.isEmpty()) writeAll(pending);
    }
    source.close();
    // The destination is committed only after every byte is written; a failure before this point
    // throws without committing.
    if (!destination.commit()) fail(destination.errorString());
    Sucessfull = true;
    // SecondsTaken is the time since `start`, rounded to whole seconds.
    SecondsTaken = int32_t(std::nearbyint(secondsSinceMidnight() - start));
}
