// The file-dialog service: the standard open, save, folder and colour dialogs. The program asks
// through the functions below; the dialogs themselves come from the installed backend (the
// window toolkit's, or a test double), so logic that needs a dialog links no widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;

namespace platform::ui {

struct FileFilter {
    QString description;
    QString patterns;  // "*.mp3;*.wav"
};

// A filter given as pairs of a description and a pattern list, each ended by NUL (a '|' is
// taken as a separator as well); the list ends at an empty description.
QList<FileFilter> ParseFileFilter(const QString& filter);

struct FileDialogResult {
    bool accepted = false;
    QString folder;     // the chosen files' folder, without a closing '/' (except the root)
    QStringList names;  // the chosen files' names, in the dialog's order
};

struct OpenFileRequest {
    QWidget* owner = nullptr;
    QString title;
    QString filter;   // as ParseFileFilter reads it
    QString initial;  // a folder, or a file whose folder opens with that file chosen
    bool multiSelect = false;
    bool centreOnOwner = true;  // else centred on the screen
};

struct SaveFileRequest {
    QWidget* owner = nullptr;
    QString title;
    QString filter;
    QString initialFolder;
    QString defaultName;
    QString defaultExtension;  // "wav", "*.wav" or ".wav"
    bool centreOnOwner = true;
    bool askBeforeReplacing = true;  // off for a caller that asks its own question
};

struct FolderRequest {
    QWidget* owner = nullptr;
    QString title;
    QString startFolder;
    bool includeFiles = false;
};

struct ColourRequest {
    QWidget* owner = nullptr;
    int32_t initial = 0xFFFFFF;    // a Long colour 0x00BBGGRR
    QList<int32_t> customColours;  // up to 16 Long colours; the dialog may change them
    bool centreOnOwner = true;
};

// What a backend shows. Each call is one showing of one dialog; the functions below add what
// every dialog does whatever shows it (the default extension, the question before replacing).
class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    virtual FileDialogResult open(const OpenFileRequest& request) = 0;
    virtual FileDialogResult save(const SaveFileRequest& request) = 0;
    // The chosen folder (or file, with includeFiles), "" when cancelled.
    virtual QString folder(const FolderRequest& request) = 0;
    // The chosen colour, nothing when cancelled; request.customColours is handed back changed.
    virtual std::optional<int32_t> colour(ColourRequest& request) = 0;
};

// Installs the backend (nullptr: none). Without one every dialog counts as cancelled and is
// noted on standard error.
void setFileDialogBackend(FileDialogBackend* backend);
FileDialogBackend* fileDialogBackend();

// Open dialog.
FileDialogResult OpenFileDialog(const OpenFileRequest& request);
FileDialogResult OpenFileDialog(QWidget* owner, const QString& title, const QString& filter, const QString& initial,
                                bool multiSelect, bool centreOnOwner);

// Save dialog. A name without an extension takes the default extension; choosing a file that
// exists asks, through the message-box service, before it is replaced (unless the request says
// not to); No brings the dialog back at that file.
FileDialogResult SaveFileDialog(const SaveFileRequest& request);
FileDialogResult SaveFileDialog(QWidget* owner, const QString& title, const QString& filter,
                                const QString& initialFolder, const QString& defaultName,
                                const QString& defaultExtension, bool centreOnOwner);

// Folder dialog, opened in the start folder; "" when cancelled.
QString FolderDialog(const FolderRequest& request);
QString FolderDialog(QWidget* owner, const QString& title, const QString& startFolder, bool includeFiles);

// Colour dialog opening on `initial` (a Long colour), with up to 16 custom colours that the user
// may change (they are handed back changed). Nothing when cancelled.
std::optional<int32_t> ColorDialog(ColourRequest& request);
std::optional<int32_t> ColorDialog(QWidget* owner, int32_t initial, QList<int32_t>& customColours,
                                   bool centreOnOwner);

}  // namespace platform::ui
