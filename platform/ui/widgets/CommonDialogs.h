// The standard file, folder and colour dialogs, modal, on Qt's own (non-native) dialogs.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace platform::ui {

struct FileFilter {
    QString description;
    QString patterns;  // "*.mp3;*.wav"
};

// A filter given as pairs of a description and a pattern list, each ended by NUL (a '|' is
// taken as a separator as well); the list ends at an empty description.
QList<FileFilter> ParseFileFilter(const QString& filter);
// The same as Qt name filters: "Description (*.mp3 *.wav)".
QStringList QtNameFilters(const QList<FileFilter>& filters);

struct FileDialogResult {
    bool accepted = false;
    QString folder;     // the chosen files' folder, without a closing '/' (except the root)
    QStringList names;  // the chosen files' names, in the dialog's order
};

// Open dialog. `initial` is a folder, or a file whose folder opens with that file chosen.
// Centred on the owner, or on the screen when centreOnOwner is false.
FileDialogResult OpenFileDialog(QWidget* owner, const QString& title, const QString& filter, const QString& initial,
                                bool multiSelect, bool centreOnOwner);

// Save dialog. A name without an extension takes defaultExtension ("wav", "*.wav" or ".wav");
// choosing a file that exists always asks, through the message-box service, before it is
// replaced; No brings the dialog back.
FileDialogResult SaveFileDialog(QWidget* owner, const QString& title, const QString& filter,
                                const QString& initialFolder, const QString& defaultName,
                                const QString& defaultExtension, bool centreOnOwner);

// Folder dialog, opened in the start folder; "" when cancelled.
QString FolderDialog(QWidget* owner, const QString& title, const QString& startFolder, bool includeFiles);

// Colour dialog opening on `initial`, with up to 16 custom colours that the user may change
// (they are handed back changed). Nothing when cancelled.
std::optional<QColor> ColorDialog(QWidget* owner, const QColor& initial, QList<QColor>& customColours,
                                  bool centreOnOwner);

}  // namespace platform::ui
