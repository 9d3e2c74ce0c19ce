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
    explicit frmFileCopy(FileCopyWindow& logic);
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
    FileCopyWindow& m_logic;
};

extern platform::ui::Form<frmFileCopy> g_frmFileCopy;

// Loads the window over `logic` and shows it modally, centred on `owner`; returns once it has
// unloaded: the copy's ShowWindow.
void ShowFileCopyWindow(FileCopyWindow& logic, QWidget* owner);
