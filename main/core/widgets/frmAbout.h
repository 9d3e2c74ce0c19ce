// The About window: the product, its version and links to the maker's pages on one tab.
#pragma once

#include "main/core/AboutWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>

namespace controls::gui {
class cTabControl;
class cImageList;
}  // namespace controls::gui

class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();
    ~frmAbout() override;
    AboutWindow& logic() { return *m_logic; }

protected:
    // Only OK closes it: the window has no close box, and Escape does nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;

private:
    controls::gui::cTabControl* m_tabs;
    controls::gui::cImageList* m_images;
    std::unique_ptr<AboutWindow> m_logic;
};

extern platform::ui::Form<frmAbout> g_frmAbout;
