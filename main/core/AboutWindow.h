// The logic of the About window (frmAbout): the product's name, version and description, and
// links to the maker's pages, opened with the desktop's handler for web addresses.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/TabModel.h"

class AboutWindow {
public:
    // `tabs`: the window's tab control.
    explicit AboutWindow(controls::gui::TabModel& tabs);

    controls::gui::PictureBoxModel picTitle;
    controls::gui::LabelModel lblTitle;
    controls::gui::PictureBoxModel picAbout;
    controls::gui::LabelModel lblAppName;
    controls::gui::LabelModel lblDesc;
    controls::gui::LabelModel lblSite;
    controls::gui::LabelModel lblHomePage;
    controls::gui::LabelModel lblSupport;
    controls::gui::LabelModel lblDeveloper;
    controls::gui::LabelModel lblProducts;
    controls::gui::LabelModel lblVersionInside;
    controls::gui::LabelModel lblCorvandel;
    controls::gui::LabelModel lblCorvandelAddress;

    // The component-library pages that the developers' link opens; kept here, not in the
    // edition profile.
    static QString DeveloperURL();

    void Load();
    // TabClick of the tab control.
    void TabClick();
    // The address each link opens.
    QString LinkAddress(const controls::gui::LabelModel& link) const;

private:
    void open(const controls::gui::LabelModel& link);
    controls::gui::TabModel& m_tabs;
};
