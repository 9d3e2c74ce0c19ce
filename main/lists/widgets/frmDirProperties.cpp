/*
 * Builds the Items List Properties dialog as widgets bound to a DirPropertiesWindow, which holds
 * the state and handles the clicks. The tab control is created first because the logic takes it at
 * construction. Controls are placed in twips through the layout helpers, and OK and Cancel are
 * connected to the logic. The logic then gets hooks to unload the form, focus the name box and
 * show the illegal-name balloon, and Form_Load runs. The single page is fitted to the tab
 * control's client area only after that.
 */
#include "main/lists/widgets/frmDirProperties.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTabControl.h"
#include "main/core/widgets/NameKeyFilter.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace platform::ui;
using controls::gui::bind;

// The one instance the program opens; its factory is set by InstallPropertiesWindows.
platform::ui::Form<frmDirProperties> g_frmDirProperties;

namespace {
constexpr double kFormWidth = 5430, kFormHeight = 4230;
// The page's boxes are as wide as the page allows.
constexpr double kBoxWidth = 4575;
}  // namespace

frmDirProperties::frmDirProperties(CurrentList& list, ListsHost& host) {
    setWindowTitle(QStringLiteral("Items List Properties"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, kFormWidth, kFormHeight, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(120, 600, 5190, 3015);
    m_logic = std::make_unique<DirPropertiesWindow>(*m_tabs, list, host);
    DirPropertiesWindow& l = *m_logic;
    bind(static_cast<QWidget*>(this), l.Form);
    formpieces::titleStrip(this, l.picTitle, l.lblTitle, kFormWidth);

    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabGeneral"));
    bind(page, l.TabGeneral);
    m_name = formpieces::textBox(page, l.txtFolderName, "txtFolderName", QStringLiteral("Items List Name:"), 240, 180,
                                      kBoxWidth);
    // Keys typed in the name box pass through the name-key filter. NameBalloon below shows its
    // warning on this same box.
    namekeys::FilterNameKeys(m_name);
    MakeLabel(page, QStringLiteral("This items list contains:"), 240, 840);
    QLabel* contain = MakeLabel(page, QString(), 240, 1080, kBoxWidth, 195);
    contain->setObjectName(QStringLiteral("lblContain"));
    contain->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    bind(contain, l.lblContain);
    MakeLabel(page, QStringLiteral("Path:"), 240, 1440);
    auto* path = new QPlainTextEdit(page);
    path->setObjectName(QStringLiteral("txtPath"));
    Place(path, 240, 1680, kBoxWidth, 555);
    // The path box uses the button colour for both its background role and its Base colour, so it
    // looks like a label rather than an input field.
    path->setBackgroundRole(QPalette::Button);
    QPalette grey = path->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    path->setPalette(grey);
    bind(path, l.txtPath);
    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("imgOpenDestFolder"));
    // Uses the theme's "folder-open" icon, or the style's standard open-folder icon when the theme
    // has none.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder-open"), style()->standardIcon(QStyle::SP_DirOpenIcon)).pixmap(16, 16));
    Place(icon, 240, 2355, 240, 240);
    // The link label is created with the model's current caption, then bound to the model and made
    // a link through formpieces.
    QLabel* link = MakeLabel(page, l.lblOpenDestinationDestinationFolder.Caption(), 555, 2385);
    link->setObjectName(QStringLiteral("lblOpenDestinationDestinationFolder"));
    controls::gui::bindAutoSize(link, l.lblOpenDestinationDestinationFolder);
    formpieces::link(link, l.lblOpenDestinationDestinationFolder);

    QPushButton* ok = MakeButton(this, QStringLiteral("OK"), 2760, 3735, 1215, 375);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { m_logic->cmdOk_Click(); });
    QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), 4095, 3735, 1215, 375);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only OK is the default button. Turning off autoDefault keeps a focused Cancel from taking
    // Enter in the dialog.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { m_logic->cmdCancel_Click(); });

    // Close unloads the global form rather than closing this widget, so the dialog always ends
    // through the Form wrapper.
    l.Close = [] { g_frmDirProperties.Unload(); };
    l.FocusName = [this] { m_name->setFocus(); };
    l.NameBalloon = [this] { namekeys::ShowIllegalNameBalloon(m_name); };
    l.Form_Load();
    // The page is sized to the tab control's client area only once Form_Load has run on the logic.
    Place(page, m_tabs->ClientLeft(), m_tabs->ClientTop(), m_tabs->ClientWidth(), m_tabs->ClientHeight());
    // The name box takes input only once a list is shown in it.
    l.txtFolderName.setEnabled(false);
}

// Runs while m_logic still exists: members are destroyed after this body, and the QWidget children
// are destroyed only later by the base destructor.
frmDirProperties::~frmDirProperties() { platform::ui::DeleteChildViews(this); }

// Escape and the close box both reach reject. The dialog does not close by itself; the logic's
// cancel handler decides, and it unloads through Close.
void frmDirProperties::reject() { m_logic->cmdCancel_Click(); }
