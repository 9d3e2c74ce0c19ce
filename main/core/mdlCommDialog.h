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

// The one record that the open and save dialogs share; callers fill lpstrFilter (pairs of a
// description and a pattern list, each ended by NUL), lpstrTitle and, for saving, lpstrDefExt
// just before the call. A field that a call does not set keeps what was left in it.
struct OPENFILENAME {
    int32_t lStructSize = 0;
    QWidget* hwndOwner = nullptr;
    QString lpstrFilter;
    QString lpstrFile;
    QString lpstrFileTitle;
    QString lpstrInitialDir;
    QString lpstrTitle;
    int32_t Flags = 0;
    QString lpstrDefExt;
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

inline constexpr int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr int32_t OFN_HIDEREADONLY = 0x4;
inline constexpr int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr int32_t OFN_CREATEPROMPT = 0x2000;
inline constexpr int32_t OFN_EXPLORER = 0x80000;
inline constexpr int32_t OFN_NODEREFERENCELINKS = 0x100000;
inline constexpr int32_t OFN_LONGNAMES = 0x200000;
inline constexpr int32_t kOpenFlags = 0x382204;
inline constexpr int32_t kSaveFlags = 0x280006;

extern OPENFILENAME g_ofnFileDialog;
extern CHOOSECOLOR g_ccColorDialog;
extern QWidget* g_hDialogOwner;

// centreOnOwner: True (-1) centres the dialog on the owner, any other value on the screen.
SelectedFiles ShowOpen(QWidget* owner, int16_t centreOnOwner);
SelectedFiles ShowSave(QWidget* owner, const QString& defaultName, int16_t centreOnOwner);
// The chosen folder's path, "" when cancelled.
QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner, int16_t statusLine,
                        const std::optional<QString>& root = std::nullopt, int16_t newStyle = -1,
                        int16_t includeFiles = 0);
// The chosen colour as a Long 0x00BBGGRR, -1 when cancelled.
int32_t ShowColor(QWidget* owner, int16_t centreOnOwner);

}  // namespace mdlCommDialog
