// The Items List Properties dialog's view (g_frmDirProperties): the list's name, its summary, the
// path of its file and a link to its folder, on one "Information" tab. Modeless.
#pragma once

#include "main/lists/DirPropertiesWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace controls::gui {
class cTabControl;
}

class frmDirProperties : public QDialog {
    Q_OBJECT
public:
    frmDirProperties(CurrentList& list, ListsHost& host);
    ~frmDirProperties() override;
    DirPropertiesWindow& logic() { return *m_logic; }
    QLineEdit* txtFolderName() const { return m_name; }

protected:
    void reject() override;

private:
    controls::gui::cTabControl* m_tabs;
    QLineEdit* m_name;
    std::unique_ptr<DirPropertiesWindow> m_logic;
};

extern platform::ui::Form<frmDirProperties> g_frmDirProperties;
