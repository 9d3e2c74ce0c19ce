/*
 * Reads the notes file into the text box and writes it back whole. Load decides through m_mayWrite
 * whether Unload may write, so a file that could not be read is never overwritten.
 */
#include "main/core/NotesWindow.h"

#include "main/core/TextLines.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>

QString NotesWindow::NotesFile() { return platform::system::programFolder() + QStringLiteral("/Notes"); }

void NotesWindow::Load() {
    const QString path = NotesFile();
    // Reset on every load, so a later good load allows writing again.
    m_mayWrite = true;
    QFile f(path);
    if (!QFileInfo::exists(path)) {
        // First use: an empty file, and an empty box.
        if (f.open(QIODevice::WriteOnly)) f.close();
        Text1.setText(QString());
        return;
    }
    const bool opened = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? f.readAll() : QByteArray();
    // The error check also catches a read that failed after a successful open.
    if (!opened || f.error() != QFileDevice::NoError) {
        // What the file holds is unknown: writing the box back would lose it.
        m_mayWrite = false;
        return;
    }
    QString text;
    for (const QString& line : textlines::split(bytes)) text += line + QStringLiteral("\r\n");
    // The last CR LF is dropped, so lines "a" and "b" give "a\r\nb\r\nb" trimmed to "a\r\nb".
    Text1.setText(text.size() > 2 ? text.left(text.size() - 2) : QString());
}

bool NotesWindow::Unload() {
    bool saved = true;
    if (m_mayWrite) {
        QString reason;
        // The CR LF added here matches the one Load strips, so an unchanged note round-trips
        // unchanged.
        saved = platform::replaceFile(NotesFile(), (Text1.Text() + QStringLiteral("\r\n")).toUtf8(), &reason);
        if (!saved)
            platform::ui::MsgBox(QStringLiteral("The notes could not be saved in ") + NotesFile() +
                                     QStringLiteral(": ") + reason,
                                 platform::ui::vbExclamation);
    }
    // Refreshed whether the file was written, skipped or failed.
    m_panel.RefreshNotesPanel();
    // Also true when writing was skipped because the load failed.
    return saved;
}
