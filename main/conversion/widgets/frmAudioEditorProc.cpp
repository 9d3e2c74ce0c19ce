#include "main/conversion/widgets/frmAudioEditorProc.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "main/core/CommandRegistry.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace platform::ui;

platform::ui::Form<frmAudioEditorProc> g_frmAudioEditorProc;

frmAudioEditorProc::frmAudioEditorProc() : m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Preparing Audio Analyzer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing it unloads it: the next use starts afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 6300, 1545, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    m_progress = new controls::gui::XP_ProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgCurrnet"));
    m_progress->Move(120, 480, 6015, 255);
    m_progress->setColour(12937777);
    m_logic = std::make_unique<AudioEditorProcWindow>(*m_progress);
    AudioEditorProcWindow& l = *m_logic;

    QLabel* lblCurrentTrack = MakeLabel(this, QString(), 120, 240, 6015, 255);
    lblCurrentTrack->setObjectName(QStringLiteral("lblCurrentTrack"));
    controls::gui::bind(lblCurrentTrack, l.lblCurrentTrack);
    controls::gui::bind(static_cast<QWidget*>(this), l.Form);
    QPushButton* cmdAbort = MakeButton(this, QStringLiteral("Abort"), 4440, 960, 1695, 375);
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    connect(cmdAbort, &QPushButton::clicked, this, [this] { m_logic->cmdAbort_Click(); });

    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { m_logic->Timer1_Timer(); });
    l.setTimer = [this](bool on) { on ? m_timer->start() : m_timer->stop(); };
    l.setProgressColour = [this](int32_t colour) { m_progress->setColour(colour); };
    l.unloadWindow = [] { g_frmAudioEditorProc.Unload(); };

    l.Load();
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("document_pulse"), true);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

frmAudioEditorProc::~frmAudioEditorProc() {
    m_timer->stop();
    // The control's events reach the logic no more once the window goes.
    m_logic->cAudioConverter1.DeInit();
    platform::ui::DeleteChildViews(this);
}

void frmAudioEditorProc::closeEvent(QCloseEvent* e) {
    m_logic->Unload();
    e->accept();
}

// Escape closes the window as its close button does.
void frmAudioEditorProc::reject() { close(); }

void RegisterAudioEditorProc(OwnerWindow& main) {
    commands::ToolWindow window;
    window.open = [&main](const commands::ToolJob& job) {
        commands::ToolOutcome outcome = commands::ToolOutcome::aborted();
        frmAudioEditorProc* f = g_frmAudioEditorProc.Load();
        f->logic().finished = [&outcome](const commands::ToolOutcome& o) { outcome = o; };
        f->ConvertFile(job.selectedFile, job.destFile,
                       job.plainWave ? std::nullopt : std::optional<QString>(job.targetFormat));
        // Over the window that opened it: a modal one, else the main window.
        g_frmAudioEditorProc.Show(vbModal, ToolWindowOwner(main));
        // A window still loaded (hidden from outside) reports to nobody now.
        if (frmAudioEditorProc* left = g_frmAudioEditorProc.get()) left->logic().finished = nullptr;
        return outcome;
    };
    commands::RegisterTool(commands::kAnalyserConversion, std::move(window));
}
