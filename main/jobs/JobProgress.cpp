/*
 * Keeps one job's error state, its failed-item count and the set of destinations written, and
 * builds the error and summary texts. reset clears all of it between jobs; failed counts an item
 * and stores its error line; unwrittenPath picks a numbered name when a destination was already
 * written in this job. Paths are compared by absolute, cleaned key.
 */
#include "main/jobs/JobProgress.h"

#include "main/jobs/ToolNames.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Absolute and cleaned, so "out/./a.mp3" and "out/a.mp3" count as one destination.
QString writtenKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}  // namespace

void JobProgress::reset() {
    error = false;
    failedItems = 0;
    lastError.clear();
    m_written.clear();
}

void JobProgress::itemFailed() {
    ++failedItems;
    error = true;
}

QString JobProgress::errorLine(int32_t code, const QString& text, bool burner) {
    // The burner form has no space: "Error:text(5)" against "Error: text(5)".
    return (burner ? QStringLiteral("Error:") : QStringLiteral("Error: ")) + text + u'(' + QString::number(code) + u')';
}

QString JobProgress::failed(int32_t code, const QString& text, bool burner) {
    itemFailed();
    lastError = errorLine(code, text, burner);
    return lastError;
}

QString JobProgress::failedText(int32_t failed, int32_t items) {
    return QString::number(failed) + QStringLiteral(" of ") + QString::number(items) +
           QStringLiteral(" items failed: see the Log.");
}

QString JobProgress::doneText(int32_t items) const {
    const QString done = QStringLiteral("Done.");
    // With 2 failed of 10 items: "Done. 2 of 10 items failed: see the Log."
    return failedItems == 0 ? done : done + u' ' + failedText(failedItems, items);
}

QString JobProgress::unwrittenPath(const QString& dest) const {
    // A destination not yet written in this job is returned as is, even if a file is already
    // there.
    if (!m_written.contains(writtenKey(dest))) return dest;
    // No upper bound: n rises until a numbered name is neither written nor reported by
    // fileAttributes.
    for (int32_t n = 2;; ++n) {
        const QString numbered = ToolNames::NumberedFileName(dest, n);
        if (!m_written.contains(writtenKey(numbered)) && !platform::system::fileAttributes(numbered)) return numbered;
    }
}

void JobProgress::writes(const QString& dest) { m_written.insert(writtenKey(dest)); }
