/*
 * Supplies the logic of the About window as label and picture models. The constructor sets the
 * fixed captions and colours and points each of the five link labels' Click at open. Load fills in
 * the name, version, description and site from the edition profile and program options, and adds
 * the tab keyed "About". TabClick shows the About picture only while that tab is selected, and
 * LinkAddress maps a link to its address by which member it is.
 */
#include "main/core/AboutWindow.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/mdlFunctions.h"

AboutWindow::AboutWindow(controls::gui::TabModel& tabs) : m_tabs(tabs) {
    lblSupport.setCaption(QStringLiteral("Support"));
    lblDeveloper.setCaption(QStringLiteral("Developer? - Click here for this product ActiveX"));
    lblProducts.setCaption(QStringLiteral("More Products..."));
    lblVersionInside.setCaption(QStringLiteral("Inside version:"));
    lblVersionInside.setForeColor(0xC0C0C0);
    lblCorvandel.setCaption(QStringLiteral("This product is made by Brisklane."));
    lblCorvandelAddress.setCaption(QStringLiteral("www.brisklane.example"));
    lblCorvandelAddress.setEnabled(false);
    picAbout.setBackColor(0xFFFFFF);
    // The loop wires the five links, and each click looks up that link's own address.
    for (auto* link : {&lblSite, &lblHomePage, &lblSupport, &lblDeveloper, &lblProducts})
        link->Click = [this, link] { open(*link); };
}

QString AboutWindow::DeveloperURL() { return QStringLiteral("https://www.brisklane.example/components/"); }

void AboutWindow::Load() {
    const QString nameVersion = g_sAppName + u' ' + g_sAppVersion;
    picTitle.setBackColor(ProgramOptions.g_lAppColor);
    lblTitle.setForeColor(ProgramOptions.g_lTextColor);
    lblAppName.setCaption(nameVersion);
    lblTitle.setCaption(nameVersion);
    lblHomePage.setCaption(nameVersion + QStringLiteral(" - Home Page"));
    lblSite.setCaption(g_sSiteURL);
    // The full version is appended to the caption the constructor set, giving "Inside version: "
    // plus the version.
    lblVersionInside.setCaption(lblVersionInside.Caption() + u' ' + g_sAppFullVersion);
    lblDesc.setCaption(g_sAppDescription);
    m_tabs.AddTab(QStringLiteral("About   "), 18, -1, QStringLiteral("About"));
    picAbout.setVisible(false);
    picAbout.setVisible(true);
}

void AboutWindow::TabClick() {
    picAbout.setVisible(false);
    // The picture is hidden first, so any tab other than the one keyed "About" leaves it hidden.
    if (m_tabs.TabKey(m_tabs.SelectedTab()) == QLatin1String("About")) picAbout.setVisible(true);
}

// The match is on the object's address, so only these five members have an address; any other
// label gives an empty string.
QString AboutWindow::LinkAddress(const controls::gui::LabelModel& link) const {
    if (&link == &lblSite) return g_sSiteURL;
    if (&link == &lblHomePage) return g_sHomePageURL;
    if (&link == &lblSupport) return g_sSupportURL;
    if (&link == &lblProducts) return g_sSiteURL + QStringLiteral("/products.html");
    if (&link == &lblDeveloper) return DeveloperURL();
    return QString();
}

void AboutWindow::open(const controls::gui::LabelModel& link) { mdlFunctions::ShellOpen(0, LinkAddress(link)); }
