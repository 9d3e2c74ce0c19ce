/*
 * Builds the placeholder help dialog: a title strip, a section combo box and one frame per
 * section, all bound to members of a ParametersDialog. Each frame holds read-only placeholder
 * boxes with their descriptions. The three frames share one rectangle below the combo box and
 * start hidden, and Load runs only after all of them are bound. OK unloads the dialog through the
 * global g_frmProgParameters, and the dialog deletes itself when closed.
 */
#include "main/settings/widgets/frmProgParameters.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/Twips.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;

platform::ui::Form<frmProgParameters> g_frmProgParameters;

frmProgParameters::frmProgParameters() {
    setWindowTitle(QStringLiteral("Parameters"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 6720, 6195, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("DOCUMENT_MUSIC"), false);

    auto* picTitle = new QWidget(this);
    Place(picTitle, 0, 0, 6735, 495);
    QLabel* lblTitle = MakeLabel(picTitle, QString(), 120, 120);
    lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    bind(static_cast<QWidget*>(this), m_logic.Form);
    bind(picTitle, m_logic.picTitle);
    controls::gui::bindAutoSize(lblTitle, m_logic.lblTitle);

    MakeLabel(this, QStringLiteral("Sections:"), 240, 720);
    QComboBox* sections = MakeComboBox(this, 240, 960, 6135);
    sections->setObjectName(QStringLiteral("cboSections"));
    bind(sections, m_logic.cboSections);

    // The three frames lie on one spot below the list.
    const double frameTop = platform::ui::PixelsToTwips(sections->geometry().bottom() + 1) + 50;
    // The frames sit 50 twips below the combo box's bottom edge, which is taken from its pixel
    // geometry and converted to twips. frames[section] is the model for section 0, 1 or 2.
    controls::gui::PictureBoxModel* frames[] = {&m_logic.fraAppNotic, &m_logic.fraID3Tags, &m_logic.fraExt};
    for (int32_t section = 0; section < 3; ++section) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        Place(frame, 240, frameTop, 6135, 3855);
        // Rows from ParametersDialog::Rows start 480 twips into the frame and step 360 apart; each
        // row is a read-only box, a dash and the row's description.
        double top = 480;
        for (const ParametersDialog::Row& row : ParametersDialog::Rows(section)) {
            auto* box = new QLineEdit(row.placeholder, frame);
            box->setReadOnly(true);
            Place(box, 240, top, 1935, 285);
            MakeLabel(frame, QStringLiteral("-"), 2400, top + 45);
            MakeLabel(frame, row.description, 2880, top + 45);
            top += 360;
        }
        bind(frame, *frames[section]);
        // Each frame is hidden through its model right after binding.
        frames[section]->setVisible(false);
    }

    // OK, with a raised line beside it.
    const double okTop = 5520;
    QPushButton* cmdOk = MakeButton(this, QStringLiteral("OK"), 240, okTop, 1575, 375);
    cmdOk->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    cmdOk->setDefault(true);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Raised);
    line->setLineWidth(1);
    Place(line, 1935, okTop, 30, 375);
    // OK unloads through the global handle rather than closing this object directly.
    connect(cmdOk, &QPushButton::clicked, this, [] { g_frmProgParameters.Unload(); });

    m_logic.Load();
    // Centres the dialog on its parent when it has one; without a parent it stays where it was
    // placed.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

frmProgParameters::~frmProgParameters() { platform::ui::DeleteChildViews(this); }
