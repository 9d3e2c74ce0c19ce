// The logic of the Options dialog (frmOptions): five pages chosen in a tree, the owner of the
// settings under "General", "Events" and "ID3 Tags" and of the ProgramOptions record. Loading it
// reads every option into the controls and the record; OK writes them, checking each write,
// and reads them again; Cancel reads them again. It is loaded hidden at start-up and only
// hides when closed, until the program exits.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/TreeModel.h"
#include "main/core/MainWindowServices.h"
#include "main/core/RegistryRoutines.h"

#include <QString>
#include <QVector>

class QWidget;

class OptionsDialog {
public:
    // `tree`: the dialog's page tree (cTreeView1); `look`: the main window, which shows what the
    // options change.
    OptionsDialog(controls::gui::TreeModel& tree, MainWindowLook& look);
    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;

    using CheckBox = controls::gui::CheckBoxModel;
    using ComboBox = controls::gui::ComboBoxModel;
    using TextBox = controls::gui::TextBoxModel;
    using Label = controls::gui::LabelModel;
    using Box = controls::gui::PictureBoxModel;

    Box Form;  // the window itself: its skin colour and picture
    Box picTitle;
    Label lblTitle;
    Box froGeneral, froEvents, froView, froTags, froAdvanced;

    // General.
    ComboBox cboFileName;
    Label lblParameters;
    ComboBox cboTargetFormat;
    controls::gui::ControlModel cmdEditTargetFormat;
    CheckBox chkGoToNextItem, chkClearOnExit, chkSelectTheLastItem, chkAutoFreeDB;
    Label lblMoreAdvancedOptions;
    ComboBox cboDevices;  // hidden, never filled

    // Events.
    CheckBox chkPlaySound;
    TextBox txtPlayAtEnd;  // shows the file name; Tag and tool tip hold the full path
    controls::gui::ControlModel cmdAddSound, cmdTestSound;
    CheckBox chkNoticeApp;
    TextBox txtAppNotice;
    Label lblNoticParameters;
    controls::gui::ControlModel cmdTestApp;
    CheckBox chkOpenDestFolder, chkTurnOffComputer;

    // View.
    CheckBox chkDisplayTitle, chkDisplayPlayer, chkDisplayAudioGraph, chkDisplayGridHotTrack, chkDisplayGridLine,
        chkMenuXPStyle;
    Box picColor, picTextColor;

    // Default ID3 Tags.
    CheckBox chkCopyID3FromSource;
    Label lblID3TagParameters;
    TextBox txtTagArtist, txtTagSong, txtTagAlbum, txtTagGenre, txtTagTrack, txtTagYear, txtTagComment;
    Label lblTagArtist, lblTagSong, lblTagAlbum, lblTagGenre, lblTagTrack, lblTagYear, lblTagComment;

    // Advanced.
    ComboBox txtToPath{false};  // the lists folder, with the path history as its list
    Label lblOpenDestinationDestinationFolder;
    CheckBox chkDisplayMSGWhenErase, chkDisplayMSGWhenExit, chkSaveLogWhenExit, chkRunWhenWinStarts;
    CheckBox chkAutoUpdate, chkDisplayLiveUpdateWindow;  // hidden

    // The six file-name patterns the list holds unless "FileNameFormats.txt" replaces them.
    static QStringList DefaultFileNameFormats();
    // The page keys in tree order: "General", "Events", "View", "ID3 Tags", "Advanced".
    static QStringList PageKeys();
    Box* Page(const QString& key);

    void Load();
    // Reads the three subkeys into the controls and the record.
    void GetOptions();
    // Page selection (NodeClick of the tree): shows the node's page and titles the dialog.
    void NodeClick(controls::gui::cTreeViewNode* node);
    // A key released in the tree: the selected node's page shows.
    void TreeKeyUp();
    // What another window does before showing the dialog on a page: looks the node up by key,
    // selects it and shows its page. False for a key no node has.
    bool SelectPage(const QString& key);

    // OK: writes every option and, when every write succeeded, reads them again, refreshes the
    // main window and answers true (the dialog hides). A failed write is reported once and
    // the answer is false: the dialog stays open with the edits.
    bool OK();
    // Cancel: the controls and the record return to the stored values; the dialog hides.
    void Cancel();
    // The window is closing: stops a test sound; true when it may really unload (the program
    // is exiting), false when it only hides.
    bool Unload();

    void UpdateSoundEnabled();
    void UpdateNoticeAppEnabled();
    void UpdateTagFieldsEnabled();

    void AddSound();
    void TestSound();
    void TestApp();
    void SelectPath();
    void OpenDestinationFolder();
    void PickAppColour();
    void PickTextColour();
    void EditTargetFormat();

    // The tool windows' "Set as default" links: stored, selected in the list and put into the
    // record. False when the value could not be stored.
    bool SetDefaultTargetFormat(const QString& formatText);
    bool SetDefaultFileNameFormat(const QString& pattern);

private:
    void LoadFileNameFormats();
    void BuildOptionTree();
    void HideAllPages();
    void LoadPathHistory();
    void SavePathHistory();
    void setEndSound(const QString& path);
    void applyFolder(const QString& stored);
    bool setDefault(const QString& name, ComboBox& list, QString& field, const QString& text);

    controls::gui::TreeModel& m_tree;
    MainWindowLook& m_look;
    RegistryRoutines m_reg;
};
