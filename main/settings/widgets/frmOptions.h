// The Options dialog's view: the page tree on the left, five pages on the right, OK and Cancel.
#pragma once

#include "main/settings/OptionsDialog.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace controls::gui {
class cTreeView;
class cImageList;
}  // namespace controls::gui

class frmOptions : public QDialog {
    Q_OBJECT
public:
    // `look`: the main window, which shows what the options change.
    explicit frmOptions(MainWindowLook& look);
    ~frmOptions() override;
    OptionsDialog& logic() { return *m_logic; }
    controls::gui::cTreeView* cTreeView1() const { return m_tree; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void buildGeneral(QWidget* page);
    void buildEvents(QWidget* page);
    void buildView(QWidget* page);
    void buildTags(QWidget* page);
    void buildAdvanced(QWidget* page);

    controls::gui::cTreeView* m_tree;
    controls::gui::cImageList* m_images;
    QPushButton* m_ok = nullptr;
    std::unique_ptr<OptionsDialog> m_logic;
};

extern platform::ui::Form<frmOptions> g_frmOptions;
