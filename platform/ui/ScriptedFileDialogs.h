// A file-dialog backend for tests: records every dialog and answers from a script.
#pragma once

#include "platform/ui/FileDialogs.h"

#include <QList>
#include <deque>

namespace platform::ui {

class ScriptedFileDialogs : public FileDialogBackend {
public:
    enum class Kind { Open, Save, Folder, Colour };

    // One dialog as it was asked for; the fields that its kind does not use stay empty.
    struct Request {
        Kind kind = Kind::Open;
        QWidget* owner = nullptr;
        QString title;
        QString filter;
        QString initial;  // the open dialog's initial path, the save dialog's folder, the start folder
        QString defaultName;
        QString defaultExtension;
        bool multiSelect = false;
        bool includeFiles = false;
        bool centreOnOwner = true;
        int32_t initialColour = 0;
        QList<int32_t> customColours;
    };

    // Installs itself; the destructor puts back the backend that was installed before.
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // Queue the answer for the next dialog. Files are full paths in one folder; a folder dialog
    // takes the first path. A dialog with no queued answer is cancelled and counts as unanswered.
    // A file or folder answer given to a colour dialog (or a colour to a file dialog) cancels it.
    void choose(const QString& path) { m_answers.push_back(Answer{Answer::Paths, {path}, 0, {}}); }
    void choose(const QStringList& paths) { m_answers.push_back(Answer{Answer::Paths, paths, 0, {}}); }
    // A colour; `custom` (when given) replaces the custom colours, as a user who edits them would.
    void chooseColour(int32_t colour, const QList<int32_t>& custom = {}) {
        m_answers.push_back(Answer{Answer::Colour, {}, colour, custom});
    }
    void cancel() { m_answers.push_back(Answer{Answer::Cancel, {}, 0, {}}); }

    const QList<Request>& requests() const { return m_requests; }
    int unanswered() const { return m_unanswered; }
    int pendingAnswers() const { return int(m_answers.size()); }

    FileDialogResult open(const OpenFileRequest& request) override;
    FileDialogResult save(const SaveFileRequest& request) override;
    QString folder(const FolderRequest& request) override;
    std::optional<int32_t> colour(ColourRequest& request) override;

private:
    struct Answer {
        enum What { Cancel, Paths, Colour } what = Cancel;
        QStringList paths;
        int32_t colour = 0;
        QList<int32_t> custom;
    };
    static Request asked(Kind kind, QWidget* owner, const QString& title, bool centreOnOwner);
    Answer next(Request request);
    static FileDialogResult files(const Answer& answer);

    FileDialogBackend* m_previous = nullptr;
    std::deque<Answer> m_answers;
    QList<Request> m_requests;
    int m_unanswered = 0;
};

}  // namespace platform::ui
