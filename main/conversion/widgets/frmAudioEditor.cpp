/*
 * Builds the Audio Analyser dialog over an AudioEditorWindow that it owns. The toolbar and
 * progress bar are made first because the logic is built on them. The views are then bound to the
 * logic's models, and the buttons and toolbar clicks go to its handlers. Callbacks for the
 * caption, the bar's colour and unloading give the logic a way back to the window. Load runs once
 * all of this is in place. On close the window asks the logic first, then unloads it and reports
 * its outcome.
 */
#include "main/conversion/widgets/frmAudioEditor.h"

#include "controls/editor/widgets/cAudioEditorView.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "main/core/widgets/FormPieces.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace platform::ui;
using controls::gui::bind;

platform::ui::Form<frmAudioEditor> g_frmAudioEditor;

namespace {

// One row of a frame: its caption, a "-" and the value label bound to its model.
struct Row {
    const char* caption;
    const char* name;
    controls::gui::LabelModel* value;
    bool bold;
};

// Stacks the rows 360 apart, starting at 360, with the caption, dash and value each in its own
// column. Five rows land at 360, 720, 1080, 1440 and 1800, inside the 2175-high frames built
// below.
QGroupBox* valueFrame(QWidget* form, const QString& caption, const char* name, controls::gui::PictureBoxModel& model,
                      double left, double top, double width, double height, const QList<Row>& rows, double captionLeft,
                      double dashLeft, double valueLeft) {
    auto* frame = new QGroupBox(caption, form);
    frame->setObjectName(QLatin1String(name));
    Place(frame, left, top, width, height);
    // The frame itself follows the logic's picture-box model.
    bind(static_cast<QWidget*>(frame), model);
    double y = 360;
    for (const Row& r : rows) {
        MakeLabel(frame, QLatin1String(r.caption), captionLeft, y);
        MakeLabel(frame, QStringLiteral("-"), dashLeft, y);
        formpieces::modelLabel(frame, *r.value, r.name, valueLeft, y, r.bold);
        y += 360;
    }
    return frame;
}

}  // namespace

frmAudioEditor::frmAudioEditor(const ToolWindowServices& services) {
    setWindowTitle(QStringLiteral("Audio Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 8775, 7410, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    m_images = new controls::gui::cImageList(this);
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    // Made without a parent: the rebar built after Load takes it into its band.
    m_toolbar = new controls::gui::cToolbar;
    m_toolbar->setObjectName(QStringLiteral("tlbrList"));
    m_toolbar->SetImageList(m_images);
    m_progress = new controls::gui::XP_ProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgCurrnet"));
    m_progress->Move(360, 6000, 8055, 255);
    // The logic is built on the toolbar, the bar and the open list, so these must exist first.
    m_logic = std::make_unique<AudioEditorWindow>(*m_toolbar, *m_progress, services.list);
    AudioEditorWindow& l = *m_logic;
    l.window = this;
    bind(static_cast<QWidget*>(this), l.Form);

    formpieces::titleStrip(this, l.picTitle, l.lblTitle, 360, 120, 8055, 375, 120, 60);

    m_view = new cAudioEditorView(&l.cAudioEditor1, this);
    m_view->setObjectName(QStringLiteral("cAudioEditor1"));
    Place(m_view, 360, 600, 8055, 2610);

    auto* picList = new QWidget(this);
    picList->setObjectName(QStringLiteral("picList"));
    // Host for the rebar that holds the toolbar.
    Place(picList, 360, 3120, 8085, 400);
    bind(picList, l.picList);

    valueFrame(this, QStringLiteral("File Information"), "fraInfo", l.fraInfo, 360, 3600, 3855, 2175,
               {{"Info Samples", "lblInfoSamples", &l.lblInfoSamples, false},
                {"Info Bits", "lblInfoBits", &l.lblInfoBits, false},
                {"Info Channels", "lblInfoChannels", &l.lblInfoChannels, false},
                {"Total Samples", "lblNumOfSamples", &l.lblNumOfSamples, false},
                {"Time Length", "lblLength", &l.lblLength, true}},
               240, 1680, 1920);
    valueFrame(this, QStringLiteral("Selection Position"), "fraPosition", l.fraPosition, 4320, 3600, 4095, 2175,
               {{"Samples Start", "lblSamplesStart", &l.lblSamplesStart, false},
                {"Samples End", "lblSamplesEnd", &l.lblSamplesEnd, false},
                {"Time Start", "lblTimeStart", &l.lblTimeStart, false},
                {"Time End", "lblTimeEnd", &l.lblTimeEnd, false},
                {"Selected Time", "lblSelectedTime", &l.lblSelectedTime, false}},
               360, 1800, 2040);

    QPushButton* add = formpieces::button(this, "cmdAddSelection", QStringLiteral("Add Selection"), 360, 6480, 1815, 375, QString());
    bind(add, l.cmdAddSelection);
    // The rule sits at 2280, in the gap between Add Selection, which ends at 2175, and Abort,
    // which starts at 2400.
    formpieces::etchedLine(this, 2280, 6480, 360);
    QPushButton* abort = formpieces::button(this, "cmdAbort", QStringLiteral("Abort"), 2400, 6480, 1815, 375, QString());
    QPushButton* exit = formpieces::button(this, "cmdExit", QStringLiteral("Exit"), 6840, 6480, 1575, 375, QString());
    // Add Selection is both bound to its model and wired to its handler; Abort and Exit are only
    // wired.
    connect(add, &QPushButton::clicked, this, [this] { m_logic->cmdAddSelection_Click(); });
    connect(abort, &QPushButton::clicked, this, [this] { m_logic->cmdAbort_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { m_logic->cmdExit_Click(); });

    auto* status = new controls::gui::cStatusBar(this);
    status->setObjectName(QStringLiteral("cStatusBar1"));
    // Pinned to the bottom: 7410 - 330 puts its top 330 above the form's 7410 height, and it spans
    // the full 8775 width.
    status->Move(0, 7410 - 330, 8775, 330);

    // The wave's path, never shown.
    auto* txtWavFile = new QLineEdit(this);
    txtWavFile->setObjectName(QStringLiteral("txtWavFile"));
    bind(txtWavFile, l.txtWavFile);

    l.setCaption = [this](const QString& text) { SetCaption(this, text); };
    l.setProgressColour = [this](int32_t colour) { m_progress->setColour(colour); };
    // Unloads through the global form rather than through this pointer.
    l.unloadWindow = [] { g_frmAudioEditor.Unload(); };
    // The clicked button's index goes to the logic as it stands.
    connect(m_toolbar, &controls::gui::cToolbar::ButtonClick, this, [this](int32_t b) { m_logic->tlbrList_ButtonClick(b); });

    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("document_pulse"), true);
    // Runs after every binding and callback is set, so the models and callbacks Load uses are
    // already hooked to the window.
    l.Load();
    // The toolbar's band, once the toolbar holds its buttons.
    auto* rbrList = new controls::gui::cReBar(picList);
    rbrList->setObjectName(QStringLiteral("rbrList"));
    rbrList->BandStyle = 1;
    rbrList->CreateRebar(picList);
    rbrList->AddBandByHwnd(m_toolbar, QString(), false, false, QStringLiteral("Toolbar1"));
    // Applied to band 0, the only band added.
    rbrList->BandChildResize(0);

    // Centred on the primary screen's free area; left where it is when there is no screen.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Child views go while the logic they are bound to still exists, since m_logic is destroyed only
// after this body runs.
frmAudioEditor::~frmAudioEditor() { platform::ui::DeleteChildViews(this); }

void frmAudioEditor::closeEvent(QCloseEvent* e) {
    // During a save the window waits for it to end: the save is aborted and the window closes
    // once the control has returned.
    if (!m_logic->QueryUnload()) {
        e->ignore();
        return;
    }
    // Unload runs before accept, and Outcome is read after it, so closed sees how the job ended
    // once unloading is done. closed is skipped when it is unset.
    m_logic->Unload();
    e->accept();
    if (closed) closed(m_logic->Outcome());
}

// Escape closes the window as its close box does.
void frmAudioEditor::reject() { close(); }

// Registered as "Audio Analyser", though its title reads "Audio Editor".
void RegisterAudioEditor(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio Analyser"), g_frmAudioEditor, services);
}
