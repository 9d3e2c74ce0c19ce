/*
 * Builds the About dialog's widgets in code and binds each one to a model field of AboutWindow,
 * which fills the captions and links in its Load. The order of steps matters. The tab control and
 * its image list exist before AboutWindow is built on the control. The bindings are in place
 * before Load runs. The page is placed over the tab's client area only after Load. OK unloads the
 * global form.
 */
#include "main/core/widgets/frmAbout.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cTabControl.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace platform::ui;
using controls::gui::bind;
using controls::gui::bindAutoSize;

// The one global instance; OK closes the dialog through its Unload.
platform::ui::Form<frmAbout> g_frmAbout;

frmAbout::frmAbout() {
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFormSize(this, 5820, 5055, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("AAA"), false);

    auto* picTitle = new QWidget(this);
    Place(picTitle, 0, 0, 7335, 495);
    auto* lblTitle = MakeLabel(picTitle, QString(), 120, 120);
    lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));

    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(120, 600, 5655, 3615);
    m_images = new controls::gui::cImageList(this);
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    m_tabs->setImageList(m_images);
    // AboutWindow is built on the tab control, so the control and its image list are set up first.
    m_logic = std::make_unique<AboutWindow>(*m_tabs);
    AboutWindow& l = *m_logic;

    auto* picAbout = new QWidget(this);
    auto* lblAppName = MakeLabel(picAbout, QString(), 240, 120);
    lblAppName->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    auto* lblDesc = MakeLabel(picAbout, QString(), 240, 480, 4800, 555);
    lblDesc->setWordWrap(true);
    lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each link label's model and its top position. All the labels share left, width and height
    // and stack down the page.
    const QVector<std::pair<controls::gui::LabelModel*, double>> links{
        {&l.lblSite, 1200}, {&l.lblHomePage, 1440}, {&l.lblSupport, 1680}, {&l.lblDeveloper, 1920}, {&l.lblProducts, 2400}};
    for (const auto& [model, top] : links) {
        auto* link = MakeLabel(picAbout, QString(), 240, top, 4395, 195);
        link->setObjectName(QStringLiteral("link"));
        // makeLink gives the label its link behaviour from the model, bind ties the label to the
        // model, and the model's tooltip is then emptied.
        controls::gui::makeLink(link, *model);
        bind(link, *model);
        model->setToolTipText(QString());
    }
    auto* lblVersionInside = MakeLabel(picAbout, QString(), 240, 2760);
    lblVersionInside->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));

    auto* cmdOK = MakeButton(this, QStringLiteral("OK"), 4200, 4440, 1215, 375);
    cmdOK->setDefault(true);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* lblCorvandel = MakeLabel(this, QString(), 360, 4440);
    lblCorvandel->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true, true));
    auto* lblCorvandelAddress = MakeLabel(this, QString(), 360, 4680, 2115, 195);
    lblCorvandelAddress->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, false, false, true));
    // Both lines take the dialog's Dark colour in every colour group, so they look the same
    // whether the dialog is active, inactive or disabled.
    for (QLabel* shadow : {lblCorvandel, lblCorvandelAddress}) {
        QPalette p = shadow->palette();
        const QColor dark = palette().color(QPalette::Dark);
        p.setColor(QPalette::Active, QPalette::WindowText, dark);
        p.setColor(QPalette::Inactive, QPalette::WindowText, dark);
        p.setColor(QPalette::Disabled, QPalette::WindowText, dark);
        shadow->setPalette(p);
    }

    // The bindings come before Load, so the captions Load sets reach the widgets.
    bind(picTitle, l.picTitle);
    bindAutoSize(lblTitle, l.lblTitle);
    bind(picAbout, l.picAbout);
    bindAutoSize(lblAppName, l.lblAppName);
    bind(lblDesc, l.lblDesc);
    bindAutoSize(lblVersionInside, l.lblVersionInside);
    bindAutoSize(lblCorvandel, l.lblCorvandel);
    bind(lblCorvandelAddress, l.lblCorvandelAddress);

    // A tab click is passed on to the logic.
    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this] { m_logic->TabClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [] { g_frmAbout.Unload(); });

    l.Load();
    // The page fills the tab control's client area.
    Place(picAbout, m_tabs->ClientLeft() - 50, m_tabs->ClientTop(), m_tabs->ClientWidth() + 50, m_tabs->ClientHeight());
    // Keeps the page above the tab control in the stacking order, so the control does not cover
    // it.
    picAbout->raise();
    // Centred on the primary screen's available area. With no screen, the window stays where Qt
    // put it.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

frmAbout::~frmAbout() { platform::ui::DeleteChildViews(this); }

void frmAbout::closeEvent(QCloseEvent* e) {
    // The window manager's close is refused; OK and the program's unload close it.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    e->accept();
}
