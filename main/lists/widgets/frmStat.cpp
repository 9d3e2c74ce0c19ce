#include "main/lists/widgets/frmStat.h"

#include "controls/gui/widgets/cValueControls.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/lists/StatWindow.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

using namespace platform::ui;

platform::ui::Form<frmStat> g_frmStat;

namespace {

class StatViews : public StatWindowView {
public:
    void Show(StatWindow& window, QWidget* owner) override {
        frmStat* f = g_frmStat.Load();
        f->bind(&window);
        if (owner) {
            f->setParent(owner, f->windowFlags());
            f->move(owner->geometry().center() - f->rect().center());
        }
        // The main window takes no input while files are added: only Cancel does.
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
    }
    void Refresh(StatWindow&) override {
        if (frmStat* f = g_frmStat.get()) {
            f->sync();
            f->repaint();
        }
    }
    void Close(StatWindow&) override {
        if (frmStat* f = g_frmStat.get()) f->bind(nullptr);
        g_frmStat.Unload();
    }
};

}  // namespace

frmStat::frmStat()
    : m_lblStat(MakeLabel(this, QStringLiteral("Adding"), 240, 120, 6615, 195)),
      m_progress(new controls::gui::cProgressBar(this)),
      m_cmdCancel(MakeButton(this, QStringLiteral("Cancel"), 5760, 870, 1095, 315)) {
    setObjectName(QStringLiteral("frmStat"));
    m_lblStat->setObjectName(QStringLiteral("lblStat"));
    m_progress->setObjectName(QStringLiteral("cProgressBar1"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setWindowTitle(QStringLiteral("Add Files"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 7125, 1305, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("replace2"), true);
    m_lblStat->setAttribute(Qt::WA_TranslucentBackground);
    Place(m_progress, 240, 390, 6615, 375);
    m_progress->setMin(1);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        if (m_logic) m_logic->cmdCancel_Click();
    });
    sync();
}

frmStat::~frmStat() { platform::ui::DeleteChildViews(this); }

void frmStat::bind(StatWindow* logic) {
    m_logic = logic;
    sync();
}

void frmStat::sync() {
    if (!m_logic) return;
    setWindowTitle(m_logic->Caption);
    // A long path is shortened in its middle, so that the file's name still shows.
    m_lblStat->setText(QFontMetrics(m_lblStat->font()).elidedText(m_logic->lblStat, Qt::ElideMiddle, m_lblStat->width()));
    m_lblStat->setToolTip(m_logic->lblStat);
    m_progress->setMin(m_logic->ProgressMin);
    m_progress->setMax(m_logic->ProgressMax);
    m_progress->setValue(m_logic->ProgressValue);
}

void frmStat::closeEvent(QCloseEvent* e) {
    // The close box cancels an add; the add closes the window itself after the current file.
    if (m_logic) {
        m_logic->cmdCancel_Click();
        e->ignore();
        return;
    }
    e->accept();
}

void InstallStatWindowView() {
    static StatViews views;
    setStatWindowView(&views);
}
