// The "File Copy" window (g_frmFileCopy): the two paths, the state line, the progress bar, OK
// and Exit, over its logic (FileCopyWindow). Modal; it refuses to close while it copies.
#pragma once

#include "main/lists/FileCopyWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace controls::gui {
class XP_ProgressBar;
}

class frmFileCopy : public QWidget {
    Q_OBJECT
public:
    frmFileCopy();
    ~frmFileCopy() override;
    FileCopyWindow& logic() { return m_logic; }

    QLabel* lblFrom;
    QLabel* lblTo;
    QLabel* lblState;
    QWidget* picProgress;
    controls::gui::XP_ProgressBar* ProgressBar1;
    QPushButton* cmdOk;
    QPushButton* cmdExit;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    FileCopyWindow m_logic;
};

extern platform::ui::Form<frmFileCopy> g_frmFileCopy;

// Installs the window as the File Copy view (the program does this once at start).
void InstallFileCopyWindowView();
