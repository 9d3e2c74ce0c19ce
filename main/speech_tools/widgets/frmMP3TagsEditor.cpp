/*
 * Builds the MP3 tags editor dialog around an MP3TagsEditorWindow, which holds the models and the
 * actions. The constructor makes the tab control first, because the logic is built over it. It
 * then binds each widget to its model field and forwards clicks and tab changes to the logic.
 * Pages made by buildPage are collected in m_pages and sized only after Load, once the tab control
 * can report its client area. Close and Escape both unload through g_frmMP3TagsEditor, and
 * registerMP3TagsEditor shows the window modeless and brings it forward.
 */
#include "main/speech_tools/widgets/frmMP3TagsEditor.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTabControl.h"
#include "main/core/CommandRegistry.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;
using formpieces::textBox;

// The global holder that the command's open, the Close button and Escape all go through.
platform::ui::Form<frmMP3TagsEditor> g_frmMP3TagsEditor;

namespace {

// The boxes of the pages stand under their captions, all as wide as the page allows.
constexpr double kBoxLeft = 240, kBoxWidth = 5535;

}  // namespace

frmMP3TagsEditor::frmMP3TagsEditor() {
    setWindowTitle(QStringLiteral("MP3 Tags Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Qt deletes the dialog once it is closed, so nothing may keep using this object after Unload
    // closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 6315, 8190, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("text_align_left"), true);

    // The tab control must exist before m_logic, whose constructor takes it by reference.
    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(120, 2040, 6075, 5475);
    m_logic = std::make_unique<MP3TagsEditorWindow>(*m_tabs);
    MP3TagsEditorWindow& l = *m_logic;
    // The logic reaches its dialog through this pointer.
    l.window = this;
    bind(static_cast<QWidget*>(this), l.Form);

    formpieces::titleStrip(this, l.picTitle, l.lblTitleMain, 6315);

    MakeLabel(this, QStringLiteral("Source File:"), 240, 660);
    auto* source = new QPlainTextEdit(this);
    source->setObjectName(QStringLiteral("sSourceFile"));
    // The source box is multi-line but short: 495 twips high, beside a 315-twip picker button.
    Place(source, 240, 900, 5295, 495);
    bind(source, l.sSourceFile);
    QPushButton* select = MakeButton(this, QStringLiteral("..."), 5640, 900, 435, 315);
    select->setObjectName(QStringLiteral("cmdSelectFile"));
    // Each handler is connected with the dialog as context, so Qt drops the connection when the
    // dialog is destroyed.
    connect(select, &QPushButton::clicked, this, [this] { m_logic->SelectFile(); });

    MakeLabel(this, QStringLiteral("Version:"), 240, 1605);
    QComboBox* versions = MakeComboBox(this, 1080, 1560, 1935);
    versions->setObjectName(QStringLiteral("cboID3"));
    bind(versions, l.cboID3);

    // Each page is created here but placed only after Load, at the end of the constructor.
    QWidget* general = buildPage(l.froGeneral, "froGeneral");
    textBox(general, l.txtArtist, "txtArtist", QStringLiteral("Artist"), kBoxLeft, 180, kBoxWidth);
    textBox(general, l.txtTitle, "txtTitle", QStringLiteral("Title"), kBoxLeft, 840, kBoxWidth);
    textBox(general, l.txtAlbum, "txtAlbum", QStringLiteral("Album"), kBoxLeft, 1500, kBoxWidth);
    // Year and Track Number share the row at 2160. Year runs from 240 to 1455, and Track Number
    // starts at 1680.
    textBox(general, l.txtYear, "txtYear", QStringLiteral("Year"), kBoxLeft, 2160, 1215);
    textBox(general, l.txtTrackNum, "txtTrackNum", QStringLiteral("Track Number"), 1680, 2160, 1215);
    MakeLabel(general, QStringLiteral("Genre"), 3120, 2160);
    QComboBox* genre = MakeComboBox(general, 3120, 2400, 2655);
    genre->setObjectName(QStringLiteral("cboGenre"));
    bind(genre, l.cboGenre);
    // The box holds what was typed: Apply itself finds the entry for it.
    genre->setCompleter(nullptr);
    formpieces::memoBox(general, l.txtDescription, "txtDescription", QStringLiteral("Comment"), kBoxLeft, 2820, kBoxWidth,
                             1695);

    QWidget* advanced = buildPage(l.froAdvanced, "froAdvanced");
    textBox(advanced, l.txtOriginalArtist, "txtOriginalArtist", QStringLiteral("Original Artist"), kBoxLeft, 180, kBoxWidth);
    textBox(advanced, l.txtURL, "txtURL", QStringLiteral("URL"), kBoxLeft, 840, kBoxWidth);
    textBox(advanced, l.txtEncodedBy, "txtEncodedBy", QStringLiteral("Encoded By"), kBoxLeft, 1500, kBoxWidth);
    textBox(advanced, l.txtCopyright, "txtCopyright", QStringLiteral("Copyright"), kBoxLeft, 2160, kBoxWidth);

    QWidget* lyrics = buildPage(l.froLyric, "froLyric");
    formpieces::memoBox(lyrics, l.txtLyric, "txtLyric", QStringLiteral("Lyrics"), kBoxLeft, 180, kBoxWidth, 4335);

    // Apply and Close sit at 7680, below the tab control, which ends at 2040 + 5475 = 7515.
    QPushButton* apply = MakeButton(this, QStringLiteral("Apply"), 3600, 7680, 1215, 375);
    apply->setObjectName(QStringLiteral("cmdApply"));
    bind(apply, l.cmdApply);
    connect(apply, &QPushButton::clicked, this, [this] { m_logic->Apply(); });
    QPushButton* closeButton = MakeButton(this, QStringLiteral("Close"), 4920, 7680, 1215, 375);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    // Close does not call close() directly. It unloads through the global holder, as Escape does
    // in reject.
    connect(closeButton, &QPushButton::clicked, this, [] { g_frmMP3TagsEditor.Unload(); });
    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this] { m_logic->TabClick(); });

    // No button answers the Enter key: the window has no default button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // Load runs only once every widget is built and bound.
    l.Load();
    // Each page covers the tab strip's client area (known once the tabs are in), reaching 50
    // twips further left.
    for (QWidget* p : m_pages)
        Place(p, m_tabs->ClientLeft() - 50, m_tabs->ClientTop(), m_tabs->ClientWidth() + 50, m_tabs->ClientHeight());
}

// Child views go in the destructor body, before m_logic and the other members are destroyed.
frmMP3TagsEditor::~frmMP3TagsEditor() { platform::ui::DeleteChildViews(this); }

QWidget* frmMP3TagsEditor::buildPage(controls::gui::PictureBoxModel& model, const char* name) {
    // Pages are children of the dialog itself, not of the tab control.
    auto* page = new QWidget(this);
    page->setObjectName(QLatin1String(name));
    bind(page, model);
    m_pages << page;
    return page;
}

// Qt calls reject on Escape, which here unloads the window like the Close button.
void frmMP3TagsEditor::reject() { g_frmMP3TagsEditor.Unload(); }

void registerMP3TagsEditor(OwnerWindow& ownerWindow) {
    commands::ToolWindow window;
    // Modeless: the command goes on at once, and an open window comes forward.
    window.open = [&ownerWindow](const commands::ToolJob&) {
        // The owner may be null. The window is then shown without centring.
        QWidget* owner = ownerWindow.Window();
        frmMP3TagsEditor* f = g_frmMP3TagsEditor.Load();
        // Centred on its owner when it first shows.
        if (!f->isVisible() && owner) f->move(owner->geometry().center() - f->rect().center());
        g_frmMP3TagsEditor.Show(vbModeless, owner);
        f->raise();
        f->activateWindow();
        return commands::ToolOutcome::done();
    };
    // The window is reached only through this command key.
    commands::RegisterTool(QStringLiteral("MP3 Tags Editor"), std::move(window));
}
