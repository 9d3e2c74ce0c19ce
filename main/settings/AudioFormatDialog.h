// The logic of the Audio Format dialog (g_frmAudioProp): one page per destination format that
// the edition offers, the owner of the "Formats\..." settings and of the TargetAudioFormat
// record. Its hosted conversion control lists the ACM and WMA codecs. Loaded hidden at start-up,
// it only hides when closed until the program exits.
#pragma once

#include "controls/converter/cAudioConverter.h"
#include "controls/gui/FormControls.h"
#include "controls/gui/TabModel.h"
#include "controls/gui/ValueModels.h"
#include "main/core/RegistryRoutines.h"

#include <QString>
#include <QStringList>

class QWidget;

class AudioFormatDialog {
public:
    // `tabs`: the tab control (cTabControl1); `slider`: the OGG quality slider (sldOGG, 0 to 100).
    AudioFormatDialog(controls::gui::TabModel& tabs, controls::gui::RangeModel& slider);
    AudioFormatDialog(const AudioFormatDialog&) = delete;
    AudioFormatDialog& operator=(const AudioFormatDialog&) = delete;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;
    // Set by an OK whose values were all stored; whoever shows the dialog clears it first.
    bool Saved = false;

    using CheckBox = controls::gui::CheckBoxModel;
    using ComboBox = controls::gui::ComboBoxModel;
    using Label = controls::gui::LabelModel;
    using Box = controls::gui::PictureBoxModel;
    using Option = controls::gui::OptionButtonModel;

    cAudioConverter cAudioConverter1;

    Box Form;
    Box picTitle;
    Label lblTitle, lblFormatDesc;
    Box froToWAV, froToACM, froToMP3, froToWMA, froToOGG, froToAPE, picMP3Advanced;

    ComboBox cboSamplesWAV, cboBitrateWAV, cboChannelsWAV;
    CheckBox chkBestAccordToSource;
    ComboBox cboTags, cboFormats;
    ComboBox cboMP3Bitrate, cboMP3Quality, cboMP3Samplerate, cboMP3Mode;
    Label lblMP3Advanced;
    CheckBox chkMP3ErrorProtect, chkMP3Original, chkMP3Copyright, chkMP3StrictISO, chkMP3VBR;
    ComboBox cboMP3VBRQuality, cboMP3MinBitrate, cboMP3MaxBitrate;
    CheckBox chkMP3VBRTag, chkMP3VBRForceMinBitrate, chkMP3ABR;
    ComboBox cboMP3ABRBitrate;
    ComboBox cboWMACodecs, cboWMAFormat;
    Option ptnQualityOGG, optOggBit;
    Label lblSensitivityVal;
    controls::gui::RangeModel& sldOGG;
    ComboBox cboOggBitNom;
    ComboBox cboAPELevel;

    // The three letters of each format's tab, in the destination list's order.
    static QStringList FormatKeys();
    // The 19 MP3 bitrate entries ("8 " with its blank, "16", ... "320").
    static QStringList Mp3BitrateEntries();
    Box* Page(const QString& key);

    void Load();
    // Reads every format's values into the controls and the record.
    void GetOptions();
    // TabClick of the tab control: shows the selected tab's page with its title.
    void TabClick();
    // What a caller does before showing the dialog on a format's page: selects the tab of the
    // text's first three letters and runs TabClick.
    void SelectFormat(const QString& formatText);

    // OK: selects the open page's entry in the Options dialog's default format list, writes
    // every format's values and, when all were stored, reads them again and answers true (the
    // dialog hides). A failed write is reported once; the dialog stays open with the edits.
    bool OK();
    // The window is closing: true when it may really unload (the program is exiting; the
    // conversion control is released then), false when it only hides.
    bool Unload();

    void ToggleMp3Advanced();
    void SliderScrolled();

private:
    void HideAllFormatPages();
    void FillWmaCodecs();
    void FillWmaFormats();
    void TagChosen();
    void BestAccordToSourceClicked();

    controls::gui::TabModel& m_tabs;
    RegistryRoutines m_reg;
};
