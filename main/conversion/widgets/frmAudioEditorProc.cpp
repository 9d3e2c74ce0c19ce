#include "main/conversion/widgets/frmAudioEditorProc.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "main/core/CommandRegistry.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/Twips.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace platform::ui;

platform::ui::Form<frmAudioEditorProc> g_frmAudioEditorProc;

namespace {

// A status line that wraps between words and, where one word (a path) is longer than the line,
// inside it: an error's text is shown whole.
class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override { return int(std::ceil(layOut(width, nullptr))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        layOut(contentsRect().width(), &p);
    }

private:
    // Lays the text out in `width`, drawn when a painter is given; the height it takes.
    qreal layOut(int width, QPainter* p) const {
        QTextLayout layout(text(), font(), this);
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        // Text of one row sits as a plain label's does.
        const qreal below = alignment() & Qt::AlignVCenter ? std::max(0.0, (contentsRect().height() - height) / 2) : 0.0;
        if (p) layout.draw(p, contentsRect().topLeft() + QPointF(0, below));
        return height;
    }
};

}  // namespace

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

    m_status = new WrappedLabel(this);
    Place(m_status, 120, 240, 6015, 255);
    m_status->setObjectName(QStringLiteral("lblCurrentTrack"));
    controls::gui::bind(static_cast<QWidget*>(this), l.Form);
    m_abort = MakeButton(this, QStringLiteral("Abort"), 4440, 960, 1695, 375);
    m_abort->setObjectName(QStringLiteral("cmdAbort"));
    connect(m_abort, &QPushButton::clicked, this, [this] { m_logic->cmdAbort_Click(); });
    controls::gui::bind(m_status, l.lblCurrentTrack);
    // An error's text names the file and the system's reason: longer than the line is wide.
    l.lblCurrentTrack.onChanged = [this, shown = std::move(l.lblCurrentTrack.onChanged)] {
        shown();
        fitStatusLine();
    };

    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { m_logic->Timer1_Timer(); });
    l.setTimer = [this](bool on) { on ? m_timer->start() : m_timer->stop(); };
    l.setProgressColour = [this](int32_t colour) { m_progress->setColour(colour); };
    l.unloadWindow = [] { g_frmAudioEditorProc.Unload(); };

    l.Load();
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("document_pulse"), true);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void frmAudioEditorProc::fitStatusLine() {
    const int row = TwipsToPixels(255);
    const int extra = std::max(0, m_status->heightForWidth(m_status->width()) - row);
    m_status->resize(m_status->width(), row + extra);
    m_progress->move(m_progress->x(), TwipsToPixels(480) + extra);
    m_abort->move(m_abort->x(), TwipsToPixels(960) + extra);
    setFixedSize(width(), TwipsToPixels(1545) + extra);
}

frmAudioEditorProc::~frmAudioEditorProc() {
    m_timer->stop();
    // The control's events reach the logic no more once the window goes.
    m_logic->cAudioConverter1.DeInit();
    m_logic->lblCurrentTrack.onChanged = nullptr;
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
