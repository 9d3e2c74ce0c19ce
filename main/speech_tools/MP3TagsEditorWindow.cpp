#include "main/speech_tools/MP3TagsEditorWindow.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbTypes.h"
#include "main/core/mdlCommDialog.h"
#include "main/speech_tools/ID3File.h"
#include "platform/Error.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>

using namespace platform::ui;

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kAdvanced = QStringLiteral("Advanced");
const QString kLyrics = QStringLiteral("Lyrics");

// An error as the window reports it: its description with its number in brackets.
QString errorText(int32_t number, const QString& description) {
    return description + u'(' + QString::number(number) + u')';
}

}  // namespace

MP3TagsEditorWindow::MP3TagsEditorWindow(controls::gui::TabModel& tabs) : m_tabs(tabs) {
    lblTitleMain.setCaption(QStringLiteral("MP3 Tags Editor"));
    lblTitleMain.setForeColor(0xFFFFFF);
    sSourceFile.setLocked(true);
    cmdApply.setEnabled(false);
    cboID3.Click = [this] { VersionChanged(); };
}

QStringList MP3TagsEditorWindow::Versions() {
    return {QStringLiteral("ID3 v1"), QStringLiteral("ID3 v2"), QStringLiteral("ID3 v1+v2")};
}

QStringList MP3TagsEditorWindow::TabsOf(int32_t version) {
    if (version == 0) return {kGeneral};
    return {kGeneral, kAdvanced, kLyrics};
}

uint8_t MP3TagsEditorWindow::GenreCode(int32_t entry) const {
    return entry >= 0 && entry < m_genreCodes.size() ? m_genreCodes[entry] : uint8_t(255);
}

int32_t MP3TagsEditorWindow::GenreEntryFor(const QString& text) const {
    if (text.isEmpty()) return 0;
    // One entry's whole name picks that entry, even where an earlier name contains it
    // ("Rock" in "Classic Rock").
    const int32_t whole = cboGenre.indexOf(text);
    if (whole > 0) return whole;
    for (int32_t i = 0; i < cboGenre.ListCount(); ++i)
        if (cboGenre.ListItem(i).contains(text, Qt::CaseSensitive)) return i;
    return 0;
}

void MP3TagsEditorWindow::ensureTagObjects() {
    if (!m_cID3v1) m_cID3v1 = std::make_unique<cMP3ID3v1>();
    if (!m_cID3v2) m_cID3v2 = std::make_unique<cMP3ID3v2>();
}

QVector<MP3TagsEditorWindow::TextBox*> MP3TagsEditorWindow::textBoxes() {
    return {&txtArtist,      &txtTitle,          &txtAlbum, &txtYear,      &txtTrackNum, &txtDescription,
            &txtOriginalArtist, &txtURL,         &txtEncodedBy, &txtCopyright, &txtLyric};
}

void MP3TagsEditorWindow::Load() {
    platform::Steps step;
    // 1. The icon is the view's. 2. The skin.
    step([&] {
        picTitle.setBackColor(ProgramOptions.g_lAppColor);
        lblTitleMain.setForeColor(ProgramOptions.g_lTextColor);
        bool isNumber = false;
        const int32_t colour = g_sViewBackColor.toInt(&isNumber);
        if (isNumber)
            for (Box* b : {&Form, &froGeneral, &froAdvanced, &froLyric}) b->setBackColor(colour);
        const QString view = platform::system::programFolder() + QStringLiteral("/View/");
        if (!g_sViewPicture.isEmpty())
            for (Box* b : {&Form, &froGeneral, &froAdvanced, &froLyric}) b->Picture = view + g_sViewPicture;
        if (!g_sViewTitlePicture.isEmpty()) picTitle.Picture = view + g_sViewTitlePicture;
    });
    // 3. The versions, "ID3 v1+v2" chosen (no file yet, so nothing is read).
    step([&] {
        cboID3.setList(Versions());
        cboID3.setListIndex(2);
    });
    // 4. The tag objects.
    ensureTagObjects();
    // 5. The genres: the empty entry, then every code with a name, under the version 2 name.
    step([&] {
        QStringList names{QString()};
        m_genreCodes = {255};
        for (int code = 0; code <= 255; ++code) {
            if (cMP3ID3v1::GenreName(uint8_t(code)).isEmpty()) continue;
            names << cMP3ID3v2::GenreName(uint8_t(code));
            m_genreCodes << uint8_t(code);
        }
        cboGenre.setList(names);
    });
    // 6. The pages are placed by the view. 7. "General" shows.
    froGeneral.setVisible(true);
    froAdvanced.setVisible(false);
    froLyric.setVisible(false);
}

void MP3TagsEditorWindow::VersionChanged() {
    platform::Steps step;
    m_bWriteV1 = m_bReadV1 = m_bWriteV2 = m_bReadV2 = false;
    step([&] { m_tabs.Refresh(); });
    const int32_t version = cboID3.ListIndex();
    if (version == 0 || version == 2) m_bWriteV1 = m_bReadV1 = true;
    if (version == 1 || version == 2) m_bWriteV2 = m_bReadV2 = true;
    if (version >= 0 && version <= 2)
        for (const QString& tab : TabsOf(version)) step([&] { m_tabs.AddTab(tab, -1, -1, tab); });
    TabClick();
    // Switching reloads the boxes from the file, dropping edits not applied.
    if (!sSourceFile.Text().isEmpty()) LoadTags(sSourceFile.Text());
}

void MP3TagsEditorWindow::TabClick() {
    froGeneral.setVisible(false);
    froAdvanced.setVisible(false);
    froLyric.setVisible(false);
    const QString caption = m_tabs.TabCaption(m_tabs.SelectedTab());
    if (caption == kGeneral) froGeneral.setVisible(true);
    else if (caption == kAdvanced) froAdvanced.setVisible(true);
    else if (caption == kLyrics) froLyric.setVisible(true);
}

void MP3TagsEditorWindow::SelectFile() {
    const QChar nul(0);
    const mdlCommDialog::FileRequest request{QStringLiteral("Open MP3 audio file"),
                                             QStringLiteral("MP3 Audio Files (*.mp3)") + nul + QStringLiteral("*.mp3"), {}};
    const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowOpen(window, request, vbTrue);
    if (chosen.bCanceled || chosen.nCount < 1 || chosen.sFiles.size() < 2) return;
    // Of several files chosen, the first is taken, with its folder.
    const QString path = chosen.sLastDirectory + u'/' + chosen.sFiles[1];
    sSourceFile.setText(QDir::cleanPath(path));
    cmdApply.setEnabled(true);
    LoadTags(sSourceFile.Text());
}

void MP3TagsEditorWindow::LoadTags(const QString& path) {
    platform::Steps step;
    ensureTagObjects();
    m_sLoadedFile = path;
    m_loadFailure.reset();
    const auto recordFailure = [&](bool ok) {
        if (!ok && !m_loadFailure) m_loadFailure = step.lastFailure();
    };

    // 1. Empty boxes, the empty genre.
    for (TextBox* box : textBoxes()) box->setText(QString());
    cboGenre.setListIndex(0);

    // 2. Version 1, copied even where empty.
    if (m_bReadV1) {
        cMP3ID3v1& v1 = *m_cID3v1;
        recordFailure(step([&] { v1.setMP3File(path); }));
        txtArtist.setText(v1.Artist());
        txtTitle.setText(v1.Title());
        txtAlbum.setText(v1.Album());
        const QString name = cMP3ID3v1::GenreName(v1.Genre());
        if (!name.isEmpty()) cboGenre.setText(name);
        else cboGenre.setListIndex(0);
        txtYear.setText(v1.Year());
        txtDescription.setText(v1.Comment());
    }

    // 3. Version 2, each value only where it is not empty.
    if (m_bReadV2) {
        cMP3ID3v2& v2 = *m_cID3v2;
        recordFailure(step([&] { v2.setMP3File(path); }));
        const auto put = [](TextBox& box, const QString& value) {
            if (!value.isEmpty()) box.setText(value);
        };
        put(txtArtist, v2.Artist());
        put(txtTitle, v2.Title());
        put(txtAlbum, v2.Album());
        const QString name = cMP3ID3v2::GenreName(v2.Genre());
        if (!name.isEmpty()) cboGenre.setText(name);
        put(txtYear, v2.Year());
        put(txtDescription, v2.Comment());
        put(txtTrackNum, v2.Track());
        put(txtOriginalArtist, v2.OriginalArtist());
        put(txtLyric, v2.Lyrics());
        put(txtCopyright, v2.Copyright());
        put(txtEncodedBy, v2.EncodedBy());
        put(txtURL, v2.LinkTo());
    }
}

void MP3TagsEditorWindow::Apply() {
    const QString shown = sSourceFile.Text();
    if (shown.isEmpty()) return;
    // The boxes are written only into the file they were read from, and only when it was read.
    if (m_sLoadedFile != shown) return;
    if (m_loadFailure) {
        MsgBox(errorText(m_loadFailure->number, m_loadFailure->description), vbInformation);
        return;
    }
    ensureTagObjects();
    if ((m_bWriteV1 && m_cID3v1->MP3File() != shown) || (m_bWriteV2 && m_cID3v2->MP3File() != shown)) return;

    try {
        // Tags go only into MP3 audio: in front of a wave file or a text named .mp3 they would
        // leave it unreadable as what it is. A file that cannot be read is left to the writers,
        // which report why.
        id3file::RawFile file;
        const int64_t size = file.open(shown, false) ? file.size() : -1;
        if (size >= 0 && !id3v2::holdsAudio([&file](int64_t at, char* buf, int64_t len) { return file.readAt(at, buf, len); },
                                            size))
            id3file::raiseNotAnMP3File(shown, "MP3TagsEditorWindow");
        file.close();

        // 1. The genre entry.
        const int32_t entry = GenreEntryFor(cboGenre.Text());
        cboGenre.setListIndex(entry);
        cboGenre.setText(cboGenre.ListItem(entry));
        const uint8_t code = GenreCode(entry);

        // 2. Version 1; its track number stays as it was read.
        if (m_bWriteV1) {
            cMP3ID3v1& v1 = *m_cID3v1;
            v1.setArtist(txtArtist.Text());
            v1.setTitle(txtTitle.Text());
            v1.setAlbum(txtAlbum.Text());
            v1.setYear(txtYear.Text());
            v1.setComment(txtDescription.Text());
            v1.setGenre(code);
            v1.Update();
        }
        // 3. Version 2.
        if (m_bWriteV2) {
            cMP3ID3v2& v2 = *m_cID3v2;
            v2.setArtist(txtArtist.Text());
            v2.setTitle(txtTitle.Text());
            v2.setAlbum(txtAlbum.Text());
            v2.setYear(txtYear.Text());
            v2.setComment(txtDescription.Text());
            v2.setGenre(code);
            v2.setOtherGenreName(cboGenre.Text());
            v2.setTrack(txtTrackNum.Text());
            v2.setOriginalArtist(txtOriginalArtist.Text());
            v2.setCopyright(txtCopyright.Text());
            v2.setEncodedBy(txtEncodedBy.Text());
            v2.setLinkTo(txtURL.Text());
            v2.setLyrics(txtLyric.Text());
            v2.Update();
        }
    } catch (const platform::RaisedError& e) {
        MsgBox(errorText(e.number(), e.description()), vbInformation);
        return;
    } catch (const platform::StepError& e) {
        MsgBox(errorText(0, QString::fromStdString(e.what())), vbInformation);
        return;
    }
    // 4.
    MsgBox(QStringLiteral("Done."), vbInformation, g_sAppName + u' ' + g_sAppVersion);
}
