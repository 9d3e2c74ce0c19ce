/*
 * Builds the modal Text To Speech dialog around a SayoraWindow, which takes the volume and rate
 * sliders, the current list and the settings. The sliders are created first because the logic
 * holds them. The title strip, lists, speech text and buttons are then bound to its models, and
 * each button click goes to a matching logic handler. The logic can set a busy cursor and unload
 * the window through two callbacks. closeEvent asks QueryUnload and keeps the window open on
 * refusal, and Escape goes through close() so the same check runs. resizeEvent keeps the status
 * bar along the bottom edge.
 */
#include "main/speech_tools/widgets/frmSayora.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/CommandRegistry.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using namespace platform::ui;
using controls::gui::bind;
using controls::gui::bindAutoSize;

// The factory that builds the window is set in RegisterSayoraWindow.
platform::ui::Form<frmSayora> g_frmSayora;

namespace {

// A thin grey-and-white line: across (horizontal) or upright.
void separator(QWidget* parent, bool horizontal, double left, double top, double length) {
    auto* line = new QFrame(parent);
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line is 30 twips thick in either direction.
    if (horizontal) Place(line, left, top, length, 30);
    else Place(line, left, top, 30, length);
}

// A disabled button that only shows its picture, as it is (not greyed).
QToolButton* iconButton(QWidget* parent, const QIcon& picture, double left, double top, const QString& tip) {
    auto* b = new QToolButton(parent);
    QIcon shown;
    const QPixmap pix = picture.pixmap(16, 16);
    // The same pixmap serves the Normal and Disabled modes, so Qt does not derive a greyed copy
    // for the disabled button.
    shown.addPixmap(pix, QIcon::Normal);
    shown.addPixmap(pix, QIcon::Disabled);
    b->setIcon(shown);
    b->setAutoRaise(true);
    // Disabled, the button takes no clicks. The real action is on the captioned button beside it.
    b->setEnabled(false);
    b->setToolTip(tip);
    Place(b, left, top, 375, 375);
    return b;
}

}  // namespace

frmSayora::frmSayora(CurrentList& list, SettingsWindows& settings) {
    // The title strip inside the window names it; the title bar carries no text.
    SetCaption(this, QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 7305, 8865, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    // Both sliders must exist before m_logic, which takes them by reference.
    m_volume = new controls::gui::cSlider(this);
    m_volume->setObjectName(QStringLiteral("sldVolume"));
    m_volume->Move(360, 2640, 3165, 390);
    m_rate = new controls::gui::cSlider(this);
    m_rate->setObjectName(QStringLiteral("sldRate"));
    // The two sliders sit side by side: volume spans 360 to 3525, and rate starts at 3840.
    m_rate->Move(3840, 2640, 3165, 390);
    m_logic = std::make_unique<SayoraWindow>(*m_volume, *m_rate, list, settings);
    SayoraWindow& l = *m_logic;
    l.window = this;

    const QList<QIcon> icons = ImageListIcons(QStringLiteral("imgMenu"));
    setWindowIcon(icons.value(84));

    // The strip is built here rather than with formpieces::titleStrip. It is inset at 360 and 6615
    // wide, like the other rows.
    auto* picTitle = new QWidget(this);
    Place(picTitle, 360, 120, 6615, 375);
    QLabel* lblTitle = MakeLabel(picTitle, QString(), 120, 60);
    lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    bind(static_cast<QWidget*>(this), l.Form);
    bind(picTitle, l.picTitle);
    bindAutoSize(lblTitle, l.lblTitle);

    MakeLabel(this, QStringLiteral("Audio Outputs:"), 360, 720);
    formpieces::list(this, l.cboAudioOutputs, "cboAudioOutputs", 360, 960, 6615);
    MakeLabel(this, QStringLiteral("Voices:"), 360, 1560);
    formpieces::list(this, l.cboVoices, "cboVoices", 360, 1800, 3135);
    MakeLabel(this, QStringLiteral("Formats:"), 3840, 1560);
    formpieces::list(this, l.cboFormats, "cboFormats", 3840, 1800, 3135);

    const QFont bold = FormFont(QStringLiteral("Tahoma"), 8.25, true);
    MakeLabel(this, QStringLiteral("Volume:"), 360, 2400);
    QLabel* lblValumeVal = MakeLabel(this, QString(), 960, 2400);
    lblValumeVal->setObjectName(QStringLiteral("lblValumeVal"));
    lblValumeVal->setFont(bold);
    bindAutoSize(lblValumeVal, l.lblValumeVal);
    MakeLabel(this, QStringLiteral("Rate:"), 3840, 2400);
    QLabel* lblRateVal = MakeLabel(this, QString(), 4320, 2400);
    lblRateVal->setObjectName(QStringLiteral("lblRateVal"));
    lblRateVal->setFont(bold);
    bindAutoSize(lblRateVal, l.lblRateVal);
    // Each slider's Change goes straight to the logic, which updates the value label beside it.
    connect(m_volume, &controls::gui::cSlider::Change, this, [this] { m_logic->sldVolume_Change(); });
    connect(m_rate, &controls::gui::cSlider::Change, this, [this] { m_logic->sldRate_Change(); });

    MakeLabel(this, QStringLiteral("Text:"), 360, 3240);
    // The clear-text link sits at the right end of the Text caption's row.
    formpieces::link(this, l.lblClearText, "lblClearText", 6120, 3240);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtSpeak"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The spoken word stays highlighted while the focus is elsewhere.
    QPalette p = m_text->palette();
    // The Inactive group takes the Active colours, so losing focus does not change how the
    // selection looks.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    m_text->setPalette(p);
    Place(m_text, 360, 3480, 6615, 2655);
    bind(m_text, l.txtSpeak);

    iconButton(this, icons.value(84), 360, 6360, QStringLiteral("Say it"));
    QPushButton* cmdSay = formpieces::button(this, "cmdSay", QStringLiteral("Say It"), 840, 6360, 2415, 375, QStringLiteral("Say it"), true);
    // An upright separator between the Say and Stop groups, matching the one on the Add and Save
    // As row.
    separator(this, false, 3360, 6360, 375);
    iconButton(this, icons.value(41), 3480, 6360, QStringLiteral("Stop"));
    QPushButton* cmdStop = formpieces::button(this, "cmdStop", QStringLiteral("Stop"), 3960, 6360, 1815, 375, QStringLiteral("Stop"));

    // A rule across the full 6615-twip width separates speaking from saving.
    separator(this, true, 360, 6960, 6615);
    MakeLabel(this, QStringLiteral("Destination Format:"), 360, 7200);
    formpieces::link(this, l.lblID3Tags, "lblID3Tags", 1920, 7200);
    formpieces::list(this, l.cboTargetFormat, "cboTargetFormat", 360, 7440, 5385);
    QPushButton* cmdEdit = formpieces::button(this, "cmdEditTargetFormat", QStringLiteral("Edit"), 5880, 7440, 1095, 320,
                                  QStringLiteral("Edit Target Audio Formats"), true);

    // Beside Add and Save As the pictures of "Add Files" and "Save As": the numbers 3 and 47 are
    // "Remove Item" and the status line's "Ready." elsewhere, and a picture says one thing.
    iconButton(this, icons.value(2), 360, 7920, QStringLiteral("Add to items list."));
    QPushButton* cmdAdd = formpieces::button(this, "cmdAdd", QStringLiteral("Add to Items List"), 840, 7920, 2415, 375,
                                 QStringLiteral("Add to items list."));
    separator(this, false, 3360, 7920, 375);
    iconButton(this, icons.value(5), 3480, 7920, QStringLiteral("Save 'Text To Speech' as a wav file."));
    QPushButton* cmdSaveAs = formpieces::button(this, "cmdSaveAs", QStringLiteral("Save As..."), 3960, 7920, 1815, 375,
                                    QStringLiteral("Save 'Text To Speech' as..."));

    // The status bar is not placed here. resizeEvent sets its geometry.
    m_status = new controls::gui::cStatusBar(this);
    m_status->setObjectName(QStringLiteral("cStatusBar1"));

    connect(cmdSay, &QPushButton::clicked, this, [this] { m_logic->cmdSay_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { m_logic->cmdStop_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { m_logic->cmdEditTargetFormat_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { m_logic->cmdAdd_Click(); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { m_logic->cmdSaveAs_Click(); });
    // The logic asks for the wait cursor while busy and restores the default cursor afterwards.
    l.setBusy = [this](bool on) { on ? setCursor(Qt::WaitCursor) : unsetCursor(); };
    // The logic unloads the window only through this callback.
    l.unloadWindow = [] { g_frmSayora.Unload(); };

    // The window is centred on the primary screen. With no screen, it stays where Qt puts it.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    l.Load();
    // The sliders take the window's skin colour as well.
    if (l.Form.BackColor() >= 0) {
        m_volume->setBackColour(l.Form.BackColor());
        m_rate->setBackColour(l.Form.BackColor());
    }
}

frmSayora::~frmSayora() { platform::ui::DeleteChildViews(this); }

void frmSayora::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Docked at the bottom.
    m_status->setGeometry(0, height() - m_status->height(), width(), m_status->height());
}

void frmSayora::closeEvent(QCloseEvent* e) {
    // When QueryUnload refuses, the event is ignored and the window stays open. The logic's Unload
    // runs only after the close is accepted.
    if (!m_logic->QueryUnload()) {
        e->ignore();
        return;
    }
    m_logic->Unload();
    e->accept();
}

// Escape closes the window as its close button does.
void frmSayora::reject() { close(); }

void RegisterSayoraWindow(CurrentList& list, OwnerWindow& owner, SettingsWindows& settings) {
    // The factory holds `list` and `settings` by reference, so both must outlive every window it
    // makes.
    g_frmSayora.setFactory([&list, &settings] { return new frmSayora(list, settings); });
    commands::ToolWindow window;
    window.open = [&owner](const commands::ToolJob&) {
        // The window is shown modal over the owner.
        g_frmSayora.Show(vbModal, owner.Window());
        return commands::ToolOutcome::done();
    };
    // The window is reached only through this command key.
    commands::RegisterTool(QStringLiteral("Text To Speech"), std::move(window));
}
