#include "main/lists/widgets/frmStat.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/lists/StatWindow.h"
#include "main/lists/widgets/RunWindow.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace platform::ui;

platform::ui::Form<frmStat> g_frmStat;

frmStat::frmStat(StatWindow& logic)
    : m_logic(logic),
      m_lblStat(MakeLabel(this, QStringLiteral("Adding"), 240, 120, 6615, 195)),
      m_progress(new controls::gui::cProgressBar(this)),
      m_cmdCancel(MakeButton(this, QStringLiteral("Cancel"), 5760, 870, 1095, 315)) {
    setObjectName(QStringLiteral("frmStat"));
    m_lblStat->setObjectName(QStringLiteral("lblStat"));
    m_progress->setObjectName(QStringLiteral("cProgressBar1"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 7125, 1305, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("replace2"), true);
    m_lblStat->setAttribute(Qt::WA_TranslucentBackground);
    Place(m_progress, 240, 390, 6615, 375);

    // A long path is shortened in its middle, so that the file's name still shows.
    controls::gui::bindElided(m_lblStat, m_logic.lblStat, Qt::ElideMiddle);
    QPointer<frmStat> self(this);
    m_logic.Caption.onChanged = [self] {
        if (self) self->setWindowTitle(self->m_logic.Caption.Caption());
    };
    m_logic.Caption.onChanged();
    showProgress();
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { m_logic.cmdCancel_Click(); });
    // The hooks outlive the window when the add ends after it is gone.
    m_logic.Refresh = [self] {
        if (!self) return;
        self->showProgress();
        self->repaint();
    };
    m_logic.UnloadWindow = [self] {
        if (self && g_frmStat.get() == self) g_frmStat.Unload();
        else if (self) self->close();
    };
}

frmStat::~frmStat() { platform::ui::DeleteChildViews(this); }

void frmStat::showProgress() {
    m_progress->setMin(m_logic.Progress.Min());
    m_progress->setMax(m_logic.Progress.Max());
    m_progress->setValue(m_logic.Progress.Value());
}

void frmStat::closeEvent(QCloseEvent* e) {
    // The close box cancels an add; the add closes the window itself after the current file.
    if (m_logic.Adding()) {
        m_logic.cmdCancel_Click();
        e->ignore();
        return;
    }
    e->accept();
}

void ShowStatWindow(StatWindow& logic, QWidget* owner) {
    frmStat* f = LoadRunWindow<frmStat>(g_frmStat, [&logic] { return new frmStat(logic); }, owner);
    // The main window takes no input while files are added: only Cancel does.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
}
