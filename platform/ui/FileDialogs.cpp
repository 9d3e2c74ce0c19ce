/*
 * Routes every dialog request to one atomically held FileDialogBackend; with none installed, each
 * dialog counts as cancelled and a note goes to standard error. The save dialog wraps the backend
 * in its own loop. It settles the starting folder, adds the default extension, and asks through
 * MsgBox before replacing a file, showing the dialog again at that file when the answer is not
 * Yes. ScriptedFileDialogs installs itself as the backend for its lifetime, records each request
 * and replays queued answers in order.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptedFileDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cstdio>

namespace platform::ui {

namespace {

std::atomic<FileDialogBackend*> g_backend{nullptr};

FileDialogBackend* backendOrNote(const QString& title) {
    FileDialogBackend* b = g_backend;
    if (!b) fprintf(stderr, "%s: no dialog can be shown\n", title.toUtf8().constData());
    return b;
}

// Strips any mix of leading '*' and '.': both "*.wav" and ".wav" give "wav".
QString bareExtension(QString ext) {
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    return ext;
}

}  // namespace

void setFileDialogBackend(FileDialogBackend* backend) { g_backend = backend; }
FileDialogBackend* fileDialogBackend() { return g_backend; }

QList<FileFilter> ParseFileFilter(const QString& filter) {
    QString f = filter;
    // '|' and NUL both split, so "Audio|*.wav;*.mp3|All|*.*" gives two filters; a description with
    // no pattern list after it is dropped.
    f.replace(QLatin1Char('|'), QChar(0));
    const QStringList parts = f.split(QChar(0));
    QList<FileFilter> out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, so the empty parts after a closing double separator
        // add nothing.
        if (parts[i].isEmpty()) break;
        out << FileFilter{parts[i], parts[i + 1]};
    }
    return out;
}

FileDialogResult OpenFileDialog(const OpenFileRequest& request) {
    FileDialogBackend* b = backendOrNote(request.title);
    return b ? b->open(request) : FileDialogResult{};
}

FileDialogResult OpenFileDialog(QWidget* owner, const QString& title, const QString& filter, const QString& initial,
                                bool multiSelect, bool centreOnOwner) {
    return OpenFileDialog(OpenFileRequest{owner, title, filter, initial, multiSelect, centreOnOwner});
}

FileDialogResult SaveFileDialog(const SaveFileRequest& request) {
    FileDialogBackend* b = backendOrNote(request.title);
    if (!b) return {};
    SaveFileRequest ask = request;
    // A file given as the initial folder is replaced by its own folder, and an empty or missing
    // folder by the home folder.
    if (QFileInfo(ask.initialFolder).isFile()) ask.initialFolder = QFileInfo(ask.initialFolder).absolutePath();
    if (ask.initialFolder.isEmpty() || !QFileInfo(ask.initialFolder).isDir()) ask.initialFolder = QDir::homePath();
    const QString ext = bareExtension(request.defaultExtension);
    for (;;) {
        FileDialogResult r = b->save(ask);
        // Cancelling, or accepting with no name, cancels the whole call; only the first name is
        // used.
        if (!r.accepted || r.names.isEmpty()) return {};
        QString name = r.names.first();
        // The extension is added only when the name has none: "take" becomes "take.wav", while
        // "take.mp3" stays as it is.
        if (!ext.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += u'.' + ext;
        const QFileInfo chosen(QDir(r.folder).filePath(name));
        if (ask.askBeforeReplacing && chosen.exists()) {
            // 4 + 48 + 256 gives Yes and No with No as the default, so without a message-box
            // backend the answer is No and the dialog comes back.
            const int32_t answer =
                MsgBox(chosen.fileName() + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                       vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Confirm Save As"));
            if (answer != vbYes) {
                // The next showing starts in the existing file's folder with its name filled in,
                // and ask keeps these values for every later round.
                ask.initialFolder = chosen.absolutePath();
                ask.defaultName = chosen.fileName();
                continue;
            }
        }
        r.folder = QDir::cleanPath(chosen.absolutePath());
        r.names = QStringList{chosen.fileName()};
        return r;
    }
}

FileDialogResult SaveFileDialog(QWidget* owner, const QString& title, const QString& filter,
                                const QString& initialFolder, const QString& defaultName,
                                const QString& defaultExtension, bool centreOnOwner) {
    return SaveFileDialog(
        SaveFileRequest{owner, title, filter, initialFolder, defaultName, defaultExtension, centreOnOwner});
}

QString FolderDialog(const FolderRequest& request) {
    FileDialogBackend* b = backendOrNote(request.title);
    return b ? b->folder(request) : QString();
}

QString FolderDialog(QWidget* owner, const QString& title, const QString& startFolder, bool includeFiles) {
    return FolderDialog(FolderRequest{owner, title, startFolder, includeFiles});
}

std::optional<int32_t> ColorDialog(ColourRequest& request) {
    FileDialogBackend* b = backendOrNote(QStringLiteral("Color"));
    return b ? b->colour(request) : std::nullopt;
}

std::optional<int32_t> ColorDialog(QWidget* owner, int32_t initial, QList<int32_t>& customColours,
                                   bool centreOnOwner) {
    ColourRequest request{owner, initial, customColours, centreOnOwner};
    const std::optional<int32_t> r = ColorDialog(request);
    // The request holds its own copy of the list, so any changes are written back to the caller's
    // list.
    customColours = request.customColours;
    return r;
}

// Remembers the backend it replaces and restores it on destruction, so nested instances must end
// in the reverse order of their creation.
ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(fileDialogBackend()) { setFileDialogBackend(this); }

ScriptedFileDialogs::~ScriptedFileDialogs() { setFileDialogBackend(m_previous); }

ScriptedFileDialogs::Answer ScriptedFileDialogs::next(Request request) {
    m_requests << std::move(request);
    // Every request is recorded, answered or not; once the queue is empty, each further request is
    // counted as unanswered and gets a default-constructed Answer.
    if (m_answers.empty()) {
        ++m_unanswered;
        return Answer{};
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

FileDialogResult ScriptedFileDialogs::files(const Answer& answer) {
    FileDialogResult r;
    if (answer.what != Answer::Paths || answer.paths.isEmpty()) return r;
    r.accepted = true;
    // The folder comes from the first path alone, while every path contributes its file name.
    r.folder = QDir::cleanPath(QFileInfo(answer.paths.first()).absolutePath());
    for (const QString& p : answer.paths) r.names << QFileInfo(p).fileName();
    return r;
}

ScriptedFileDialogs::Request ScriptedFileDialogs::asked(Kind kind, QWidget* owner, const QString& title,
                                                      bool centreOnOwner) {
    Request r;
    r.kind = kind;
    r.owner = owner;
    r.title = title;
    r.centreOnOwner = centreOnOwner;
    return r;
}

FileDialogResult ScriptedFileDialogs::open(const OpenFileRequest& q) {
    Request r = asked(Kind::Open, q.owner, q.title, q.centreOnOwner);
    r.filter = q.filter;
    r.initial = q.initial;
    r.multiSelect = q.multiSelect;
    return files(next(r));
}

FileDialogResult ScriptedFileDialogs::save(const SaveFileRequest& q) {
    Request r = asked(Kind::Save, q.owner, q.title, q.centreOnOwner);
    r.filter = q.filter;
    r.initial = q.initialFolder;
    r.defaultName = q.defaultName;
    r.defaultExtension = q.defaultExtension;
    return files(next(r));
}

QString ScriptedFileDialogs::folder(const FolderRequest& q) {
    Request r = asked(Kind::Folder, q.owner, q.title, true);
    r.initial = q.startFolder;
    r.includeFiles = q.includeFiles;
    const Answer a = next(r);
    if (a.what != Answer::Paths || a.paths.isEmpty()) return QString();
    return QDir::cleanPath(a.paths.first());
}

std::optional<int32_t> ScriptedFileDialogs::colour(ColourRequest& q) {
    Request r = asked(Kind::Colour, q.owner, QString(), q.centreOnOwner);
    r.initialColour = q.initial;
    r.customColours = q.customColours;
    const Answer a = next(r);
    if (a.what != Answer::Colour) return std::nullopt;
    // Only as many custom colours are replaced as both lists hold; the rest of the caller's list
    // is kept.
    for (qsizetype i = 0; i < a.custom.size() && i < q.customColours.size(); ++i) q.customColours[i] = a.custom[i];
    return a.colour;
}

}  // namespace platform::ui
