// The logic of the MP3 Tags Editor (g_frmMP3TagsEditor): one MP3 file, the tag versions to work
// on (1, 2 or both), the fields of the three pages, and Apply, which writes them back. The tag
// classes do all reading and writing; the window maps its boxes onto their properties.
//
// Apply writes only into the file that "Source File" shows, and only when that file was read
// without a failure: a tag object keeps the path it last read, which must never receive the
// boxes of another file.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/TabModel.h"
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"
#include "platform/Steps.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

class MP3TagsEditorWindow {
public:
    // `tabs`: the tab strip (cTabControl1).
    explicit MP3TagsEditorWindow(controls::gui::TabModel& tabs);
    MP3TagsEditorWindow(const MP3TagsEditorWindow&) = delete;
    MP3TagsEditorWindow& operator=(const MP3TagsEditorWindow&) = delete;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;

    using Box = controls::gui::PictureBoxModel;
    using TextBox = controls::gui::TextBoxModel;

    Box Form, picTitle;
    controls::gui::LabelModel lblTitleMain;
    TextBox sSourceFile;
    controls::gui::ControlModel cmdApply;
    controls::gui::ComboBoxModel cboID3;
    controls::gui::ComboBoxModel cboGenre{false};
    Box froGeneral, froAdvanced, froLyric;
    TextBox txtArtist, txtTitle, txtAlbum, txtYear, txtTrackNum, txtDescription;
    TextBox txtOriginalArtist, txtURL, txtEncodedBy, txtCopyright;
    TextBox txtLyric;

    bool m_bWriteV1 = false, m_bWriteV2 = false;
    bool m_bReadV1 = false, m_bReadV2 = false;

    // The tag objects; their MP3File is the file last read.
    cMP3ID3v1* ID3v1() { return m_cID3v1.get(); }
    cMP3ID3v2* ID3v2() { return m_cID3v2.get(); }

    // The versions offered, in the list's order, and the tabs each shows.
    static QStringList Versions();
    static QStringList TabsOf(int32_t version);
    // The genre code of an entry of cboGenre (255 for the first, empty one).
    uint8_t GenreCode(int32_t entry) const;
    // The entry that Apply chooses for the genre box's text: the entry whose whole name it is,
    // else the first entry containing it (letter case counts), else the empty entry.
    int32_t GenreEntryFor(const QString& text) const;

    void Load();
    // cboID3's click: the version flags and tabs, then the file read again.
    void VersionChanged();
    // The tab strip's click: the page of the current tab shows.
    void TabClick();
    // cmdSelectFile.
    void SelectFile();
    // Fills the boxes from a file: version 1 first, then the version 2 values that are not empty.
    void LoadTags(const QString& path);
    // cmdApply.
    void Apply();

private:
    void ensureTagObjects();
    QVector<TextBox*> textBoxes();

    controls::gui::TabModel& m_tabs;
    QVector<uint8_t> m_genreCodes;
    std::unique_ptr<cMP3ID3v1> m_cID3v1;
    std::unique_ptr<cMP3ID3v2> m_cID3v2;
    // The file the boxes show, and the first failure met while reading it.
    QString m_sLoadedFile;
    std::optional<platform::StepFailure> m_loadFailure;
};
