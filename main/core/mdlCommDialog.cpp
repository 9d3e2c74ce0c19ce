/*
 * Shows the open, save, folder and colour dialogs through the file-dialog service, recording each
 * owner in g_hDialogOwner. The open and save dialogs both start from the path kept in the per-user
 * settings store under this program's path key. Only the open dialog writes that key. The colour
 * dialog keeps its custom colours in g_ccColorDialog from one call to the next.
 */
#include "main/core/mdlCommDialog.h"

#include "main/core/RegistryRoutines.h"
#include "platform/ui/FileDialogs.h"

#include <QDir>

namespace mdlCommDialog {

CHOOSECOLOR g_ccColorDialog;
QWidget* g_hDialogOwner = nullptr;

namespace {

const QString kApp = QStringLiteral("Tarnwick");
const QString kSection = QStringLiteral("path");
const QString kKey = QStringLiteral("last_path");

// A Long colour 0x00BBGGRR.
constexpr int32_t Rgb(int32_t red, int32_t green, int32_t blue) { return red | (green << 8) | (blue << 16); }

// A cancelled result has bCanceled set, nCount 0, and sFiles holding only the unused index 0, so
// callers may still read sFiles[0].
SelectedFiles cancelled() {
    SelectedFiles r;
    r.bCanceled = true;
    r.sFiles.resize(1);
    return r;
}

}  // namespace

SelectedFiles ShowOpen(QWidget* owner, const FileRequest& request, int16_t centreOnOwner) {
    g_hDialogOwner = owner;
    // A user who never chose a file starts in the home folder.
    const QString initial = UserSettingsStore::GetSetting(kApp, kSection, kKey, QDir::homePath());
    // The true asks for several files. The dialog centres on its owner only for True (-1); 1 or
    // any other value centres it on the screen.
    const platform::ui::FileDialogResult chosen =
        platform::ui::OpenFileDialog(owner, request.title, request.filter, initial, true, centreOnOwner == -1);
    if (!chosen.accepted) return cancelled();

    SelectedFiles r;
    r.nCount = static_cast<int16_t>(chosen.names.size());
    // Index 0 is left empty so that the names sit at 1 to nCount. For example, two files a and b
    // give sFiles {"", a, b}.
    r.sFiles.resize(1);
    for (const QString& n : chosen.names) r.sFiles << n;
    // The next dialog starts where this one ended: at the one file chosen, or in the folder of several.
    if (r.nCount == 1) {
        // One file: its folder without the closing '/', so that callers add one ("" for the root).
        r.sLastDirectory = chosen.folder == QLatin1String("/") ? QString() : chosen.folder;
        // The key holds the folder plus the name. A folder "/music" and the name "a.mp3" give
        // "/music/a.mp3"; at the root the folder "" gives "/a.mp3".
        UserSettingsStore::SaveSetting(kApp, kSection, kKey, r.sLastDirectory + u'/' + chosen.names.first());
    } else {
        // With several files, the folder is stored exactly as the dialog gave it, root included.
        r.sLastDirectory = chosen.folder;
        UserSettingsStore::SaveSetting(kApp, kSection, kKey, chosen.folder);
    }
    return r;
}

SelectedFiles ShowSave(QWidget* owner, const FileRequest& request, const QString& defaultName, int16_t centreOnOwner) {
    g_hDialogOwner = owner;
    // With no remembered path, the start is an empty text, which is left to the service.
    const QString initial = UserSettingsStore::GetSetting(kApp, kSection, kKey, QString());
    const platform::ui::FileDialogResult chosen = platform::ui::SaveFileDialog(
        platform::ui::SaveFileRequest{owner, request.title, request.filter, initial, defaultName, request.defExt,
                                      centreOnOwner == -1, request.askBeforeReplacing});
    if (!chosen.accepted) return cancelled();

    SelectedFiles r;
    // The folder is made to end in one '/' so that the name can be added: "/tmp" gives "/tmp/",
    // and "/" stays "/".
    r.sLastDirectory = chosen.folder.endsWith(u'/') ? chosen.folder : chosen.folder + u'/';
    // Unlike the open dialog, index 1 holds the full path, not a bare name.
    r.sFiles = {QString(), r.sLastDirectory + chosen.names.first()};
    r.nCount = 1;
    return r;
}

QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner, int16_t,
                        const std::optional<QString>&, int16_t, int16_t includeFiles) {
    g_hDialogOwner = owner;
    // The status line, root and new-style arguments are not used. Only includeFiles reaches the
    // service, as non-zero or zero.
    return platform::ui::FolderDialog(owner, title, startFolder, includeFiles != 0);
}

int32_t ShowColor(QWidget* owner, int16_t centreOnOwner) {
    g_hDialogOwner = owner;
    // The custom colours are filled only while the list is empty, which is on the first call of
    // the run: eight set colours, then grey up to 16.
    if (g_ccColorDialog.lpCustColors.isEmpty()) {
        const int rgb[8][3] = {{139, 155, 184}, {188, 213, 254}, {115, 172, 183}, {200, 249, 198},
                               {189, 194, 253}, {200, 249, 255}, {108, 213, 210}, {236, 164, 236}};
        for (const auto& c : rgb) g_ccColorDialog.lpCustColors << Rgb(c[0], c[1], c[2]);
        while (g_ccColorDialog.lpCustColors.size() < 16) g_ccColorDialog.lpCustColors << Rgb(160, 160, 160);
    }
    g_ccColorDialog.hwndOwner = owner;
    // lStructSize and Flags are only stored in the record. The service gets the start colour, the
    // custom colours and the centring.
    g_ccColorDialog.lStructSize = 36;
    // Each dialog starts at white, not at the colour picked last time.
    g_ccColorDialog.rgbResult = 0xFFFFFF;
    g_ccColorDialog.Flags = 0x103;

    // The user may change the custom colours; they are kept for the rest of the run.
    const std::optional<int32_t> picked = platform::ui::ColorDialog(owner, g_ccColorDialog.rgbResult,
                                                                    g_ccColorDialog.lpCustColors, centreOnOwner == -1);
    // On cancel, rgbResult stays white and the caller gets -1.
    if (!picked) return -1;
    g_ccColorDialog.rgbResult = *picked;
    return g_ccColorDialog.rgbResult;
}

}  // namespace mdlCommDialog
