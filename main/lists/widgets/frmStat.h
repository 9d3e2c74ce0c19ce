// The "Add Files" window (g_frmStat): which file is being added and how far the add has come,
// with a Cancel button. The add routine (StatWindow) shows it through the view installed here.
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
    frmStat();
    ~frmStat() override;

    // Shows what the add routine holds, and routes Cancel and the close box to it.
    void bind(StatWindow* logic);
    void sync();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    StatWindow* m_logic = nullptr;
    QLabel* m_lblStat;
    controls::gui::cProgressBar* m_progress;
    QPushButton* m_cmdCancel;
};

extern platform::ui::Form<frmStat> g_frmStat;

// Installs the window as the add routine's view (the program does this once at start).
void InstallStatWindowView();
