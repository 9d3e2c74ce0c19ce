/*
 * Builds the File Copy window over a FileCopyWindow that it does not own. Labels, a progress bar
 * inside a frame and two buttons are created, laid out and bound to the logic's models; then
 * Form_Load runs and the bar takes the program's colour. The logic reaches the window only through
 * two hooks, ProgressChanged and UnloadWindow. Both are guarded by a QPointer because the logic
 * may outlive the widget. ShowFileCopyWindow loads a fresh instance for each run through
 * LoadRunWindow and shows it modally.
 */
#include "main/lists/widgets/frmFileCopy.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/ProgramSettings.h"
#include "main/core/widgets/FormPieces.h"
#include "main/lists/widgets/RunWindow.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;

platform::ui::Form<frmFileCopy> g_frmFileCopy;

// The bar is created inside picProgress in the initializer list. This works because members are
// initialized in declaration order, and picProgress is declared before ProgressBar1.
frmFileCopy::frmFileCopy(FileCopyWindow& logic)
    : lblFrom(nullptr),
      lblTo(nullptr),
      lblState(nullptr),
      picProgress(new QWidget(this)),
      ProgressBar1(new controls::gui::XP_ProgressBar(picProgress)),
      cmdOk(nullptr),
      cmdExit(nullptr),
      m_logic(logic) {
    setObjectName(QStringLiteral("frmFileCopy"));
    setWindowTitle(QStringLiteral("File Copy"));
    // A fixed dialog without minimise and maximise buttons, kept off the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 8355, 2895, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    bind(static_cast<QWidget*>(this), m_logic.Form);
    // The title strip is given the form's full width of 8355 twips.
    formpieces::titleStrip(this, m_logic.picTitle, m_logic.lblTitle, 8355);

    MakeLabel(this, QStringLiteral("From:"), 240, 720, 600, 195)->setObjectName(QStringLiteral("Label1"));
    lblFrom = MakeLabel(this, QString(), 900, 720, 7215, 195);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    MakeLabel(this, QStringLiteral("To:"), 240, 1020, 600, 195)->setObjectName(QStringLiteral("Label2"));
    lblTo = MakeLabel(this, QString(), 900, 1020, 7215, 195);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblState = MakeLabel(this, QStringLiteral("State"), 240, 1380, 7875, 195);
    lblState->setObjectName(QStringLiteral("lblState"));

    picProgress->setObjectName(QStringLiteral("picProgress"));
    Place(picProgress, 240, 1680, 7875, 300);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Place(ProgressBar1, 0, 0, 7875, 300);
    // This first colour lasts only until Form_Load, after which the bar takes g_lAppColor.
    ProgressBar1->setColour(12937777);

    cmdOk = MakeButton(this, QStringLiteral("OK"), 5640, 2310, 1215, 375);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    cmdExit = MakeButton(this, QStringLiteral("Exit"), 6960, 2310, 1155, 375);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // Form_Load: the skin, and the bar in the title colour.
    m_logic.Form_Load();
    ProgressBar1->setColour(ProgramOptions.g_lAppColor);

    // The paths shortened in their middle, the state at its end.
    controls::gui::bindElided(lblFrom, m_logic.lblFrom, Qt::ElideMiddle);
    controls::gui::bindElided(lblTo, m_logic.lblTo, Qt::ElideMiddle);
    controls::gui::bindElided(lblState, m_logic.lblState, Qt::ElideRight);
    bind(picProgress, m_logic.picProgress);
    bind(cmdOk, m_logic.cmdOk);
    bind(cmdExit, m_logic.cmdExit);
    connect(cmdOk, &QPushButton::clicked, this, [this] { m_logic.cmdOk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { m_logic.cmdExit_Click(); });
    // The logic may outlive the window: the hook does nothing once it is gone.
    QPointer<frmFileCopy> self(this);
    // Copies the logic's Progress value into the bar. The call right after this shows the current
    // value before the first change arrives.
    m_logic.ProgressChanged = [self] {
        if (self) self->ProgressBar1->setValue(self->m_logic.Progress.Value());
    };
    m_logic.ProgressChanged();
    // If the global form still holds this window, it is unloaded through the Form. If not, only
    // this window is closed, which leaves a newer window in the global alone.
    m_logic.UnloadWindow = [self] {
        if (!self) return;
        if (g_frmFileCopy.get() == self) g_frmFileCopy.Unload();
        else self->close();
    };
}

// The window is deleted after its unload, when the logic may be gone: it leaves the logic alone.
frmFileCopy::~frmFileCopy() { DeleteChildViews(this); }

// Every close request, from the close box or from UnloadWindow's close(), goes to the logic first.
// When CancelUnload returns true, the window stays open.
void frmFileCopy::closeEvent(QCloseEvent* e) {
    // Not while a copy runs.
    if (m_logic.CancelUnload()) {
        e->ignore();
        return;
    }
    e->accept();
}

// LoadRunWindow first unloads any window left from an earlier run, then creates this one over
// `logic` and centres it on `owner`.
void ShowFileCopyWindow(FileCopyWindow& logic, QWidget* owner) {
    LoadRunWindow<frmFileCopy>(g_frmFileCopy, [&logic] { return new frmFileCopy(logic); }, owner);
    g_frmFileCopy.Show(vbModal, owner);
}
