// The program's standard dialogs: a multiple-selection open dialog that remembers the last
// chosen path, a save dialog, a folder browser and a colour picker. They are shown through the
// file-dialog service, so that callers link no widgets and tests can answer them.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

class QWidget;

namespace mdlCommDialog {

// What one open or save dialog asks, made by its caller for that call: the title, the filter
// (pairs of a description and a pattern list, each ended by NUL) and, for saving, the extension
// that a name without one takes and whether the dialog asks before it replaces a file (a caller
// that asks its own question turns that off).
struct FileRequest {
    QString title;
    QString filter;
    QString defExt;
    bool askBeforeReplacing = true;
};

// Result of the open and save dialogs. sFiles holds the chosen files at indexes 1 to nCount
// (index 0 is unused): bare names from the open dialog, the full path from the save dialog.
struct SelectedFiles {
    int16_t nCount = 0;
    QVector<QString> sFiles;
    QString sLastDirectory;
    bool bCanceled = false;
};

// The colour picker's record; lpCustColors holds the 16 custom colours (Longs 0x00BBGGRR)
// once the first colour dialog of the run has filled it.
struct CHOOSECOLOR {
    int32_t lStructSize = 0;
    QWidget* hwndOwner = nullptr;
    int32_t rgbResult = 0;
    QVector<int32_t> lpCustColors;
    int32_t Flags = 0;
};

extern CHOOSECOLOR g_ccColorDialog;
extern QWidget* g_hDialogOwner;

// centreOnOwner: True (-1) centres the dialog on the owner, any other value on the screen.
// The open dialog takes several files and starts where the last one ended: at the file chosen
// alone, or in the folder of the files chosen together (the home folder before any); the save
// dialog starts there too, takes one name and asks before it replaces a file (unless the request
// says not to).
SelectedFiles ShowOpen(QWidget* owner, const FileRequest& request, int16_t centreOnOwner);
SelectedFiles ShowSave(QWidget* owner, const FileRequest& request, const QString& defaultName, int16_t centreOnOwner);
// The chosen folder's path, "" when cancelled.
QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner, int16_t statusLine,
                        const std::optional<QString>& root = std::nullopt, int16_t newStyle = -1,
                        int16_t includeFiles = 0);
// The chosen colour as a Long 0x00BBGGRR, -1 when cancelled.
int32_t ShowColor(QWidget* owner, int16_t centreOnOwner);

}  // namespace mdlCommDialog
