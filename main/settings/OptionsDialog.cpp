/*
 * Runs the Options dialog: a tree of five pages (General, Events, View, ID3 Tags, Advanced) whose
 * nodes show and hide the matching page boxes. Load skins the window, fills the file-name and
 * destination-format lists and the path history, then builds the tree, runs GetOptions and opens a
 * first page. GetOptions copies each stored value into its control and from there into
 * ProgramOptions. OK stores the controls' values and re-reads them; Cancel re-reads them to drop
 * the edits. All reads and writes share m_reg, whose Subkey is switched per section, so each value
 * must come after its section's Subkey line.
 */
#include "main/settings/OptionsDialog.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFunctions.h"
#include "main/core/mdlRunOnStart.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/StoredValues.h"
#include "platform/Steps.h"
#include "platform/shell/Shell.h"
#include "platform/system/Autostart.h"
#include "platform/system/Sound.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace storedvalues;

namespace {

QString programFolder() { return platform::system::programFolder(); }
// The default lists folder is "Main/" under the program folder, with its trailing slash.
QString defaultListsFolder() { return programFolder() + QStringLiteral("/Main/"); }
// The end sound used when no stored sound path names a file.
QString defaultEndSound() { return programFolder() + QStringLiteral("/sound/notify.wav"); }

// Why no list can be written in `folder`, or nothing when one can. A folder that is not there yet
// is made by the lists tree: the nearest one that is there must take it.
QString whyNoListFits(const QString& folder) {
    // A relative folder is resolved against the current directory. The loop climbs to the nearest
    // folder that exists, stopping at "/". Example: for "/data/lists/new" where only "/data"
    // exists, "/data" is the one checked.
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    while (!QFileInfo::exists(path) && path != QLatin1String("/")) path = QFileInfo(path).absolutePath();
    // The checks below use the file system's own encoding of the path.
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    int err = 0;
    // Each failure picks one errno: stat's own error, ENOTDIR when the path is a file, or access's
    // error when the folder lacks write or search permission, both of which are needed to add
    // entries to it.
    if (::stat(native.constData(), &st) != 0) err = errno;
    else if (!S_ISDIR(st.st_mode)) err = ENOTDIR;
    else if (::access(native.constData(), W_OK | X_OK) != 0) err = errno;
    // An empty answer means a list fits; otherwise it is the system's text for the error.
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QString();
}

}  // namespace

OptionsDialog::OptionsDialog(controls::gui::TreeModel& tree, MainWindowLook& look) : m_tree(tree), m_look(look) {
    lblTitle.setCaption(QStringLiteral("General"));
    picColor.setBackColor(0);
    picTextColor.setBackColor(0);
    // These three stay hidden, yet GetOptions still reads their values and OK still writes them.
    chkAutoUpdate.setVisible(false);
    chkDisplayLiveUpdateWindow.setVisible(false);
    cboDevices.setVisible(false);
    cmdEditTargetFormat.setToolTipText(QStringLiteral("Edit Target Audio Formats"));

    chkPlaySound.Click = [this] { UpdateSoundEnabled(); };
    chkNoticeApp.Click = [this] { UpdateNoticeAppEnabled(); };
    chkCopyID3FromSource.Click = [this] { UpdateTagFieldsEnabled(); };
    lblParameters.Click = [] { settingsWindows().ShowParameters(2); };
    lblNoticParameters.Click = [] { settingsWindows().ShowParameters(0); };
    lblID3TagParameters.Click = [] { settingsWindows().ShowParameters(1); };
    // Does nothing until BuildOptionTree has added the "Advanced" node.
    lblMoreAdvancedOptions.Click = [this] {
        if (m_tree.Nodes().Exists(QStringLiteral("Advanced"))) NodeClick(m_tree.Nodes().Item(QStringLiteral("Advanced")));
    };
    lblOpenDestinationDestinationFolder.Click = [this] { OpenDestinationFolder(); };
    picColor.Click = [this] { PickAppColour(); };
    picTextColor.Click = [this] { PickTextColour(); };

    // Only the root is set here; GetOptions, OK and the colour pickers choose the subkey.
    m_reg.hkey = SettingsKey::Root;
    m_reg.KeyRoot = SettingsKey::Path();
}

// The built-in name patterns, shown unless FileNameFormats.txt exists in the program folder.
QStringList OptionsDialog::DefaultFileNameFormats() {
    return {QStringLiteral("[file_name].[dest_extension]"),
            QStringLiteral("[file_name].[source_extension].[dest_extension]"),
            QStringLiteral("[file_name]_[123].[dest_extension]"),
            QStringLiteral("[file_name]_[123].[source_extension].[dest_extension]"),
            QStringLiteral("[123].[dest_extension]"),
            QStringLiteral("[123].[source_extension].[dest_extension]")};
}

// The keys shared by the tree nodes and Page. Their order must match Page's box list and
// BuildOptionTree's texts and icons. Example: "ID3 Tags" is index 3, so it opens froTags, although
// its node reads "Default ID3 Tags".
QStringList OptionsDialog::PageKeys() {
    return {QStringLiteral("General"), QStringLiteral("Events"), QStringLiteral("View"), QStringLiteral("ID3 Tags"),
            QStringLiteral("Advanced")};
}

OptionsDialog::Box* OptionsDialog::Page(const QString& key) {
    const QVector<Box*> pages{&froGeneral, &froEvents, &froView, &froTags, &froAdvanced};
    const int i = int(PageKeys().indexOf(key));
    // An unknown key gives null, and NodeClick then leaves every page hidden.
    return i >= 0 ? pages[i] : nullptr;
}

// The order matters. The lists must be filled before GetOptions picks entries from them, and the
// tree must exist before NodeClick looks up a node. The three enabling updates at the end follow
// the check values that GetOptions loaded.
void OptionsDialog::Load() {
    platform::Steps step;
    // Skin: the edition's back colour and pictures.
    step([&] {
        bool isNumber = false;
        // The back colour is applied only when the text parses as an integer. Text such as "abc"
        // leaves every box and check box in its default colour.
        const int32_t colour = g_sViewBackColor.toInt(&isNumber);
        if (isNumber) {
            for (Box* b : {&Form, &froGeneral, &froEvents, &froView, &froTags, &froAdvanced}) b->setBackColor(colour);
            for (CheckBox* c : {&chkGoToNextItem, &chkClearOnExit, &chkSelectTheLastItem, &chkAutoFreeDB, &chkPlaySound,
                                &chkNoticeApp, &chkOpenDestFolder, &chkTurnOffComputer, &chkDisplayTitle,
                                &chkDisplayPlayer, &chkDisplayAudioGraph, &chkDisplayGridHotTrack, &chkDisplayGridLine,
                                &chkMenuXPStyle, &chkCopyID3FromSource, &chkDisplayMSGWhenErase,
                                &chkDisplayMSGWhenExit, &chkSaveLogWhenExit, &chkRunWhenWinStarts, &chkAutoUpdate,
                                &chkDisplayLiveUpdateWindow})
                c->setBackColor(colour);
        }
        const QString view = programFolder() + QStringLiteral("/View/");
        // Pictures are looked up in the program's View folder, and only when the skin names one.
        if (!g_sViewPicture.isEmpty())
            for (Box* b : {&Form, &froGeneral, &froEvents, &froView, &froTags, &froAdvanced})
                b->Picture = view + g_sViewPicture;
        if (!g_sViewTitlePicture.isEmpty()) picTitle.Picture = view + g_sViewTitlePicture;
        // The FreeDB check box shows only when lAppIncCDRipper equals 1.
        chkAutoFreeDB.setVisible(lAppIncCDRipper == 1);
    });
    step([&] { LoadFileNameFormats(); });
    step([&] {
        LoadPathHistory();
        // With no path history, the default lists folder is offered.
        if (txtToPath.Text().isEmpty()) txtToPath.setText(defaultListsFolder());
    });
    step([&] { BuildOptionTree(); });
    step([&] {
        QStringList formats;
        mdlSupportedDestination::FillDestinationCombo(formats);
        cboTargetFormat.setList(formats);
    });
    step([&] { GetOptions(); });
    step([&] { NodeClick(m_tree.Nodes().Item(1)); });
    UpdateSoundEnabled();
    UpdateNoticeAppEnabled();
    UpdateTagFieldsEnabled();
}

void OptionsDialog::LoadFileNameFormats() {
    // The built-in patterns come first. When the file exists, its lines take their place.
    cboFileName.setList(DefaultFileNameFormats());
    const QString file = programFolder() + QStringLiteral("/FileNameFormats.txt");
    if (!QFileInfo::exists(file)) return;
    QStringList lines;
    mdlFunctions::FillComboFromFile(file, lines);
    cboFileName.setList(lines);
}

void OptionsDialog::LoadPathHistory() { mdlFunctions::LoadPathHistory(txtToPath); }

void OptionsDialog::SavePathHistory() { mdlFunctions::SavePathHistory(txtToPath); }

void OptionsDialog::BuildOptionTree() {
    // Clearing first means a second Load does not add the five nodes again.
    m_tree.Nodes().Clear();
    const QStringList texts{QStringLiteral("General"), QStringLiteral("Events"), QStringLiteral("View"),
                            QStringLiteral("Default ID3 Tags"), QStringLiteral("Advanced")};
    const int32_t icons[] = {9, 10, 11, 6, 59};
    // The first node is added with tvwFirst and each later one with tvwNext. The node key comes
    // from PageKeys and the shown text from texts.
    for (int i = 0; i < 5; ++i)
        m_tree.Nodes().Add(nullptr, i == 0 ? controls::gui::tvwFirst : controls::gui::tvwNext, PageKeys()[i], texts[i],
                           icons[i], -1);
}

void OptionsDialog::HideAllPages() {
    for (Box* b : {&froGeneral, &froEvents, &froView, &froTags, &froAdvanced}) b->setVisible(false);
}

void OptionsDialog::NodeClick(controls::gui::cTreeViewNode* node) {
    // A null node, such as no selected item, changes nothing.
    if (!node) return;
    HideAllPages();
    if (Box* page = Page(node->Key())) page->setVisible(true);
    node->setSelected(true);
    // The title shows the node's text, not its key.
    lblTitle.setCaption(node->Text());
}

// Keyboard moves in the tree reuse the click path with whatever item is now selected.
void OptionsDialog::TreeKeyUp() { NodeClick(m_tree.SelectedItem()); }

bool OptionsDialog::SelectPage(const QString& key) {
    // An unknown key returns false and leaves the open page as it is.
    if (!m_tree.Nodes().Exists(key)) return false;
    controls::gui::cTreeViewNode* node = m_tree.Nodes().Item(key);
    node->setSelected(true);
    NodeClick(node);
    return true;
}

// The full path is kept in Tag and the tooltip, while the box shows only the file name. OK stores
// Tag, and TestSound plays Tag.
void OptionsDialog::setEndSound(const QString& path) {
    txtPlayAtEnd.Tag = path;
    txtPlayAtEnd.setToolTipText(path);
    txtPlayAtEnd.setText(mdlFunctions::GetFileName(path));
}

void OptionsDialog::applyFolder(const QString& stored) {
    txtToPath.setText(stored);
    // Only an empty stored folder falls through. It is replaced by the default folder, which is
    // created and saved to the history and reloaded so that it appears in the list.
    if (!txtToPath.Text().isEmpty()) return;
    txtToPath.setText(defaultListsFolder());
    mdlFunctions::CreatePath(defaultListsFolder());
    SavePathHistory();
    LoadPathHistory();
}

// Each field is taken from its control after the step, so the field always equals what the control
// shows. For check boxes, the fourth argument reaches applyCheck as its `empty` value.
// chkCopyID3FromSource passes 1, and the others pass 0.
void OptionsDialog::GetOptions() {
    tProgramOptions& o = ProgramOptions;
    platform::Steps step;
    // Each value: the stored text into its control, then the control into the field.
    const auto value = [&](CheckBox& box, const QString& name, bool& field, int16_t empty = 0) {
        step([&] { applyCheck(box, read(m_reg, name), empty); });
        field = box.checked();
    };

    // Every read up to the next Subkey line comes from the General section.
    m_reg.Subkey = QStringLiteral("General");
    value(chkClearOnExit, QStringLiteral("chkClearOnExit"), o.g_bClearOnExit);
    step([&] { applyPosition(cboDevices, read(m_reg, QStringLiteral("cboDevices")), 0); });
    o.g_lAudioDevice = cboDevices.ListIndex();
    step([&] { applyFolder(read(m_reg, QStringLiteral("txtToPath"))); });
    o.g_sItemsListMainDir = txtToPath.Text();
    step([&] { applyText(cboFileName, read(m_reg, QStringLiteral("cboFileName"))); });
    o.g_sDefaultFileNameFormat = cboFileName.Text();
    step([&] {
        const QString stored = read(m_reg, QStringLiteral("cboTargetFormat"));
        // Unlike the other values, empty stored text leaves both the combo and
        // g_sDefaultTargetFormat as they were.
        if (stored.isEmpty()) return;
        applyText(cboTargetFormat, stored);
        o.g_sDefaultTargetFormat = cboTargetFormat.Text();
    });
    value(chkAutoFreeDB, QStringLiteral("chkAutoFreeDB"), o.g_bAutoFreeDB);
    value(chkSelectTheLastItem, QStringLiteral("chkSelectTheLastItem"), o.g_bSelectTheLastItem);
    value(chkSaveLogWhenExit, QStringLiteral("chkSaveLogWhenExit"), o.g_bSaveLogWhenExit);
    value(chkDisplayMSGWhenExit, QStringLiteral("chkDisplayMSGWhenExit"), o.g_bDisplayMSGWhenExit);
    value(chkDisplayMSGWhenErase, QStringLiteral("chkDisplayMSGWhenErase"), o.g_bDisplayMSGWhenErase);
    value(chkDisplayLiveUpdateWindow, QStringLiteral("chkDisplayLiveUpdateWindow"), o.g_bDisplayLiveUpdateWindow);
    value(chkAutoUpdate, QStringLiteral("chkAutoUpdate"), o.g_bAutoUpdate);
    value(chkGoToNextItem, QStringLiteral("chkGoToNextItem"), o.g_bGoToNextItem);
    value(chkMenuXPStyle, QStringLiteral("chkMenuXPStyle"), o.g_bMenuXPStyle);
    value(chkDisplayAudioGraph, QStringLiteral("chkDisplayAudioGraph"), o.g_bDisplayAudioGraph);
    value(chkDisplayPlayer, QStringLiteral("chkDisplayPlayer"), o.g_bDisplayPlayer);
    value(chkDisplayGridLine, QStringLiteral("chkDisplayGridLine"), o.g_bDisplayGridLine);
    value(chkDisplayGridHotTrack, QStringLiteral("chkDisplayGridHotTrack"), o.g_bDisplayGridHotTrack);
    value(chkDisplayTitle, QStringLiteral("chkDisplayTitle"), o.g_bDisplayTitle);
    const auto colour = [&](Box& swatch, const QString& name, int32_t& field) {
        step([&] {
            const QString stored = read(m_reg, name);
            // Empty stored text gives colour 0. Text that toLong cannot convert leaves the swatch
            // unchanged. The field then takes the swatch's colour either way.
            if (stored.isEmpty()) swatch.setBackColor(0);
            else if (const auto n = vbconvert::toLong(stored)) swatch.setBackColor(*n);
        });
        field = swatch.BackColor();
    };
    colour(picColor, QStringLiteral("picColor"), o.g_lAppColor);
    colour(picTextColor, QStringLiteral("picTextColor"), o.g_lTextColor);

    m_reg.Subkey = QStringLiteral("Events");
    value(chkOpenDestFolder, QStringLiteral("chkOpenDestFolder"), o.g_bOpenDestFolder);
    value(chkTurnOffComputer, QStringLiteral("chkTurnOffComputer"), o.g_bTurnOffComputer);
    value(chkPlaySound, QStringLiteral("chkPlaySound"), o.g_bPlaySound);
    step([&] {
        const QString stored = read(m_reg, QStringLiteral("txtPlayAtEnd"));
        // When the stored path has no file name (for example, it is empty), the default notify.wav
        // is used.
        setEndSound(mdlFunctions::GetFileName(stored).isEmpty() ? defaultEndSound() : stored);
    });
    // The field gets the full path from Tag, not the shown file name.
    o.g_sPlayAtEnd = txtPlayAtEnd.Tag;
    value(chkNoticeApp, QStringLiteral("chkNoticeApp"), o.g_bNoticeApp);
    step([&] { txtAppNotice.setText(read(m_reg, QStringLiteral("txtAppNotice"))); });
    o.g_sAppNotice = txtAppNotice.Text();

    m_reg.Subkey = QStringLiteral("ID3 Tags");
    value(chkCopyID3FromSource, QStringLiteral("chkCopyID3FromSource"), o.g_bCopyID3FromSource, 1);
    const auto text = [&](TextBox& box, const QString& name, QString& field) {
        step([&] { box.setText(read(m_reg, name)); });
        field = box.Text();
    };
    text(txtTagArtist, QStringLiteral("txtTagArtist"), o.g_sTagArtist);
    text(txtTagSong, QStringLiteral("txtTagSong"), o.g_sTagSong);
    text(txtTagAlbum, QStringLiteral("txtTagAlbum"), o.g_sTagAlbum);
    text(txtTagGenre, QStringLiteral("txtTagGenre"), o.g_sTagGenre);
    text(txtTagTrack, QStringLiteral("txtTagTrack"), o.g_sTagTrack);
    text(txtTagYear, QStringLiteral("txtTagYear"), o.g_sTagYear);
    text(txtTagComment, QStringLiteral("txtTagComment"), o.g_sTagComment);

    // The title bar and title text take the colours just loaded.
    picTitle.setBackColor(o.g_lAppColor);
    lblTitle.setForeColor(o.g_lTextColor);
    // The run-at-start box follows the system's autostart entry, not a stored value.
    chkRunWhenWinStarts.setValue(mdlRunOnStart::IsRunOnStart() ? 1 : 0);
}

bool OptionsDialog::OK() {
    tProgramOptions& o = ProgramOptions;
    // A new lists folder that takes no list is refused before anything is stored: the main
    // window would have no list to show, fill or save.
    if (txtToPath.Text() != o.g_sItemsListMainDir && !txtToPath.Text().isEmpty()) {
        const QString why = whyNoListFits(txtToPath.Text());
        if (!why.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("The Items Lists cannot be kept in the folder ") + txtToPath.Text() +
                                     QStringLiteral(": ") + why + QStringLiteral(". Please select a different folder."),
                                 platform::ui::vbExclamation);
            return false;
        }
    }
    // The Writer collects every write's outcome, and report() at the end decides whether OK
    // succeeds.
    Writer w;
    m_reg.Subkey = QStringLiteral("General");
    const auto checks = [&](std::initializer_list<std::pair<CheckBox*, const char*>> boxes) {
        for (const auto& [box, name] : boxes) w.write(m_reg, QLatin1String(name), checkText(*box));
    };
    // The first General batch. The rest of General follows the run-at-start step, with Subkey
    // still "General".
    checks({{&chkClearOnExit, "chkClearOnExit"},
            {&chkDisplayAudioGraph, "chkDisplayAudioGraph"},
            {&chkMenuXPStyle, "chkMenuXPStyle"},
            {&chkSelectTheLastItem, "chkSelectTheLastItem"},
            {&chkAutoFreeDB, "chkAutoFreeDB"},
            {&chkDisplayPlayer, "chkDisplayPlayer"},
            {&chkDisplayGridHotTrack, "chkDisplayGridHotTrack"},
            {&chkDisplayTitle, "chkDisplayTitle"},
            {&chkDisplayGridLine, "chkDisplayGridLine"}});
    w.write(m_reg, QStringLiteral("picColor"), QString::number(picColor.BackColor()));
    w.write(m_reg, QStringLiteral("picTextColor"), QString::number(picTextColor.BackColor()));
    w.write(m_reg, QStringLiteral("cboDevices"), QString::number(cboDevices.ListIndex()));
    w.write(m_reg, QStringLiteral("cboTargetFormat"), cboTargetFormat.Text());

    // The lists folder: the main window opens the new one when the text changed (any letter).
    const bool folderChanged = txtToPath.Text() != o.g_sItemsListMainDir;
    o.g_sItemsListMainDir = txtToPath.Text();
    if (folderChanged) m_look.ListsFolderChanged();
    w.write(m_reg, QStringLiteral("txtToPath"), txtToPath.Text());
    w.write(m_reg, QStringLiteral("cboFileName"), cboFileName.Text());

    // The autostart entry is set and then read back. A mismatch is recorded as a failed write,
    // named after the Run key and the application name.
    const bool runAtStart = chkRunWhenWinStarts.Value() == 1;
    mdlRunOnStart::SetRunOnStart(runAtStart ? vbTrue : vbFalse);
    if (mdlRunOnStart::IsRunOnStart() != runAtStart)
        w.failed(QStringLiteral("HKEY_CURRENT_USER\\") + QLatin1String(platform::system::kRunKeyPath) + u'\\' + g_sAppName);

    checks({{&chkSaveLogWhenExit, "chkSaveLogWhenExit"},
            {&chkDisplayMSGWhenExit, "chkDisplayMSGWhenExit"},
            {&chkDisplayMSGWhenErase, "chkDisplayMSGWhenErase"},
            {&chkGoToNextItem, "chkGoToNextItem"},
            {&chkDisplayLiveUpdateWindow, "chkDisplayLiveUpdateWindow"},
            {&chkAutoUpdate, "chkAutoUpdate"}});

    m_reg.Subkey = QStringLiteral("Events");
    checks({{&chkOpenDestFolder, "chkOpenDestFolder"}, {&chkTurnOffComputer, "chkTurnOffComputer"}, {&chkPlaySound, "chkPlaySound"}});
    // The full path from Tag is stored, not the file name shown in the box.
    w.write(m_reg, QStringLiteral("txtPlayAtEnd"), txtPlayAtEnd.Tag);
    checks({{&chkNoticeApp, "chkNoticeApp"}});
    w.write(m_reg, QStringLiteral("txtAppNotice"), txtAppNotice.Text());

    m_reg.Subkey = QStringLiteral("ID3 Tags");
    checks({{&chkCopyID3FromSource, "chkCopyID3FromSource"}});
    for (const auto& [box, name] : std::initializer_list<std::pair<TextBox*, const char*>>{
             {&txtTagArtist, "txtTagArtist"},
             {&txtTagSong, "txtTagSong"},
             {&txtTagAlbum, "txtTagAlbum"},
             {&txtTagGenre, "txtTagGenre"},
             {&txtTagTrack, "txtTagTrack"},
             {&txtTagYear, "txtTagYear"},
             {&txtTagComment, "txtTagComment"}})
        w.write(m_reg, QLatin1String(name), box->Text());

    // A value that was not stored would come back from the re-read as it was before: the
    // edits stay on show instead, and the user hears of it.
    if (!w.report()) return false;

    // The re-read brings controls and fields back into line with what was stored. The main
    // window's layout and grid then use the fresh fields.
    GetOptions();
    o.g_sItemsListMainDir = txtToPath.Text();
    m_look.Relayout();
    m_look.SetGridLook(o.g_bDisplayGridHotTrack, o.g_bDisplayGridLine);
    return true;
}

// Edits are dropped by reading the stored values over them.
void OptionsDialog::Cancel() { GetOptions(); }

bool OptionsDialog::Unload() {
    // Any test sound stops on every close. The answer is true only while the program is exiting.
    platform::system::StopSound();
    return g_bAppExiting;
}

void OptionsDialog::UpdateSoundEnabled() {
    // Only Value 1 counts as on, so any other value disables the sound controls.
    const bool on = chkPlaySound.Value() == 1;
    txtPlayAtEnd.setEnabled(on);
    cmdAddSound.setEnabled(on);
    cmdTestSound.setEnabled(on);
}

void OptionsDialog::UpdateNoticeAppEnabled() {
    const bool on = chkNoticeApp.Value() == 1;
    txtAppNotice.setEnabled(on);
    cmdTestApp.setEnabled(on);
}

void OptionsDialog::UpdateTagFieldsEnabled() {
    // The default tag fields and their labels are enabled only while copying tags from the source
    // is off.
    const bool on = chkCopyID3FromSource.Value() != 1;
    for (TextBox* t : {&txtTagArtist, &txtTagSong, &txtTagAlbum, &txtTagGenre, &txtTagTrack, &txtTagYear, &txtTagComment})
        t->setEnabled(on);
    for (Label* l : {&lblTagArtist, &lblTagSong, &lblTagAlbum, &lblTagGenre, &lblTagTrack, &lblTagYear, &lblTagComment})
        l->setEnabled(on);
}

void OptionsDialog::AddSound() {
    const QChar nul(0);
    mdlCommDialog::FileRequest request;
    request.title = QStringLiteral("Select files");
    // The filter is description and pattern pairs separated by NUL characters, closed by two NULs.
    request.filter = QStringLiteral("media files (*.wav; *.mp3)") + nul + QStringLiteral("*.wav; *.mp3") + nul +
                     QStringLiteral("mp3 (*.mp3)") + nul + QStringLiteral("*.mp3") + nul + QStringLiteral("wav (*.wav)") +
                     nul + QStringLiteral("*.wav") + nul + nul;
    const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowOpen(window, request, vbTrue);
    // A cancel, or fewer than two entries in sFiles, leaves the sound unchanged. Otherwise entry 1
    // is joined to sLastDirectory.
    if (chosen.bCanceled || chosen.sFiles.size() < 2) return;
    setEndSound(chosen.sLastDirectory + u'/' + chosen.sFiles[1]);
}

void OptionsDialog::TestSound() { platform::system::PlaySoundAsync(txtPlayAtEnd.Tag); }

void OptionsDialog::TestApp() {
    // Run as typed, placeholders and all, split into the program and its arguments.
    platform::shell::startCommandLine(txtAppNotice.Text());
}

void OptionsDialog::SelectPath() {
    QString folder = mdlCommDialog::BrowseForFolder(QStringLiteral("Select a new directory"), txtToPath.Text(), window, 0);
    if (folder.isEmpty()) return;
    // A trailing slash is added so the text matches the form of the default folder.
    if (!folder.endsWith(u'/')) folder += u'/';
    txtToPath.setText(folder);
    SavePathHistory();
    LoadPathHistory();
}

void OptionsDialog::OpenDestinationFolder() {
    // The slash is added to the text box itself, so the shown path changes too.
    if (!txtToPath.Text().endsWith(u'/')) txtToPath.setText(txtToPath.Text() + u'/');
    const QString path = txtToPath.Text();
    if (!mdlFunctions::IsFolder(path)) {
        // The user is asked to create a missing folder. Declining returns without opening
        // anything.
        const int32_t answer = platform::ui::MsgBox(
            QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.") + mdlFunctions::blanks(44) +
                QStringLiteral("\r\n\r\nWould you like to create it?"),
            platform::ui::vbInformation | platform::ui::vbYesNo, platform::ui::applicationTitle());
        if (answer != platform::ui::vbYes) return;
        // A non-zero result from CreatePath is reported, but ShellOpen below still runs on the
        // path.
        if (mdlFunctions::CreatePath(path) != 0) {
            platform::ui::MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."),
                                 platform::ui::vbOKOnly);
        } else {
            SavePathHistory();
            LoadPathHistory();
        }
    }
    mdlFunctions::ShellOpen(0, path);
}

void OptionsDialog::PickAppColour() {
    const int32_t colour = mdlCommDialog::ShowColor(window, vbFalse);
    // -1 from ShowColor returns with nothing changed.
    if (colour == -1) return;
    picColor.setBackColor(colour);
    picTitle.setBackColor(colour);
    // The colour is stored at once under "Display". OK writes picColor again, but under "General".
    RegistryRoutines display = SettingsKey::Open(QStringLiteral("Display"));
    display.SetRegistryValue(QStringLiteral("picColor"), QString::number(colour), REG_SZ);
    m_look.SetAppColour(colour);
}

void OptionsDialog::PickTextColour() {
    const int32_t colour = mdlCommDialog::ShowColor(window, vbFalse);
    if (colour == -1) return;
    // Stored at once under "Display" as well. OK's write of picTextColor goes to "General".
    RegistryRoutines display = SettingsKey::Open(QStringLiteral("Display"));
    display.SetRegistryValue(QStringLiteral("picTextColor"), QString::number(colour), REG_SZ);
    picTextColor.setBackColor(colour);
    lblTitle.setForeColor(colour);
    m_look.SetTextColour(colour);
}

void OptionsDialog::EditTargetFormat() { settingsWindows().ShowAudioFormat(cboTargetFormat.Text()); }

// The value is written under "General" at once. The combo and field are set whether or not the
// write succeeded, and the write's result is returned.
bool OptionsDialog::setDefault(const QString& name, ComboBox& list, QString& field, const QString& text) {
    RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
    const bool stored = general.SetRegistryValue(name, text, REG_SZ);
    list.setText(text);
    field = text;
    return stored;
}

bool OptionsDialog::SetDefaultTargetFormat(const QString& formatText) {
    return setDefault(QStringLiteral("cboTargetFormat"), cboTargetFormat, ProgramOptions.g_sDefaultTargetFormat, formatText);
}

bool OptionsDialog::SetDefaultFileNameFormat(const QString& pattern) {
    return setDefault(QStringLiteral("cboFileName"), cboFileName, ProgramOptions.g_sDefaultFileNameFormat, pattern);
}
