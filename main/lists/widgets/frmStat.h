// The "Add Files" window (g_frmStat): which file is being added and how far the add has come,
// with a Cancel button, over the add routine (StatWindow) whose models it binds.
#pragma once

#include "platform/ui/widgets/Forms.h"

#include <QWidget>

class QLabel;
class QPushButton;
class StatWindow;

namespace controls::gui {
class cProgressBar;
}

class frmStat : public QWidget {
    Q_OBJECT
public:
    explicit frmStat(StatWindow& logic);
    ~frmStat() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The bar after a file: it takes the routine's range and value.
    void showProgress();

    StatWindow& m_logic;
    QLabel* m_lblStat;
    controls::gui::cProgressBar* m_progress;
    QPushButton* m_cmdCancel;
};

extern platform::ui::Form<frmStat> g_frmStat;

// Loads the window over `logic` and shows it application-modal, centred on `owner`: the add
// routine's ShowWindow.
void ShowStatWindow(StatWindow& logic, QWidget* owner);
