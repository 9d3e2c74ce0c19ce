// The Item Properties dialog's view (g_frmItem): the title strip, the tab strip over the
// "Item Information", "Range To Process" and "Destination ID3 Tags" pages, and the buttons at the
// foot. Modal; it edits the items grid's selected row.
#pragma once

#include "main/lists/ItemWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace controls::gui {
class cDateTimePick;
class cImageList;
class cTabControl;
}  // namespace controls::gui

class frmItem : public QDialog {
    Q_OBJECT
public:
    frmItem(CurrentList& list, SettingsWindows& settings);
    ~frmItem() override;
    ItemWindow& logic() { return *m_logic; }
    controls::gui::cTabControl* cTabControl1() const { return m_tabs; }
    controls::gui::cDateTimePick* dtStartAfter() const { return m_start; }
    controls::gui::cDateTimePick* dtUntil() const { return m_until; }
    QLineEdit* txtItemName() const { return m_name; }

protected:
    void reject() override;

private:
    QWidget* buildPage(controls::gui::PictureBoxModel& model, const char* name);

    controls::gui::cTabControl* m_tabs;
    controls::gui::cImageList* m_images;
    controls::gui::cDateTimePick* m_start;
    controls::gui::cDateTimePick* m_until;
    QLineEdit* m_name = nullptr;
    QList<QWidget*> m_pages;
    std::unique_ptr<ItemWindow> m_logic;
};

extern platform::ui::Form<frmItem> g_frmItem;
