// The job windows' shared view over ToolWindowFrame: the title strip, the labels and progress
// bars, the tab control with the pages "Settings", "Events" and "Log", the run, "Abort" and "Exit"
// buttons and the status bar, placed in twips as the frame's design gives them. A job window is
// this view with its own ToolFrameConfig; it adds its own controls to settingsPage().
#pragma once

#include "main/conversion/ToolWindowFrame.h"
#include "main/conversion/ToolWindowServices.h"
#include "main/core/CommandRegistry.h"
#include "main/core/ToolJob.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace controls::gui {
class XP_ProgressBar;
class cStatusBar;
class cTabControl;
class cImageList;
}  // namespace controls::gui

class frmToolFrame : public QDialog {
    Q_OBJECT
public:
    // Makes the window's logic over the view's tab control, status bar and progress bars.
    using LogicFactory = std::function<std::unique_ptr<ToolWindowFrame>(
        const ToolFrameConfig&, controls::gui::TabModel&, controls::gui::StatusBarModel&, controls::gui::RangeModel&,
        controls::gui::RangeModel&, QWidget* owner)>;

    frmToolFrame(const ToolFrameConfig& config, LogicFactory factory);
    // The Audio Converter's logic over the real conversion control and the system's services.
    frmToolFrame(const ToolFrameConfig& config, const ToolWindowServices& services);
    ~frmToolFrame() override;

    ToolWindowFrame& logic() { return *m_logic; }
    controls::gui::cTabControl* cTabControl1() const { return m_tabs; }
    QTimer* Timer1() const { return m_timer; }
    QWidget* settingsPage() const { return m_pages[0]; }
    QWidget* eventsPage() const { return m_pages[1]; }
    // Where the frame's controls on the Settings page end (twips): a window adds its own below.
    double settingsBottom() const { return m_settingsBottom; }
    // How much wider (twips) the Settings page is than the Audio Converter's.
    double settingsGrowth() const { return m_logic->config().barWidth - 7335; }

    // Runs once the window has closed, with how its work ended.
    std::function<void(const commands::ToolOutcome&)> closed;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void buildSettingsPage(QWidget* page);
    void buildEventsPage(QWidget* page);

    controls::gui::cTabControl* m_tabs;
    controls::gui::cStatusBar* m_status;
    controls::gui::XP_ProgressBar* m_total;
    controls::gui::XP_ProgressBar* m_current;
    controls::gui::cImageList* m_images;
    QTimer* m_timer;
    QWidget* m_pages[3] = {};
    double m_settingsBottom = 0;
    std::unique_ptr<ToolWindowFrame> m_logic;
};

// The system's services for a job window over `owner`, with the main window's open list and balloon.
inline FrameServices SystemFrameServices(QWidget* owner, const ToolWindowServices& services) {
    return SystemFrameServices(owner, services.list, services.balloon);
}

// A job window's logic over its real control (made by `makeControl`) and the system's services.
template <class Logic, class Control>
frmToolFrame::LogicFactory RealLogic(std::unique_ptr<Control> (*makeControl)(), const ToolWindowServices& services) {
    return [makeControl, services](const ToolFrameConfig& c, controls::gui::TabModel& t, controls::gui::StatusBarModel& s,
                                   controls::gui::RangeModel& a, controls::gui::RangeModel& b,
                                   QWidget* owner) -> std::unique_ptr<ToolWindowFrame> {
        return std::make_unique<Logic>(c, t, s, a, b, makeControl(), SystemFrameServices(owner, services));
    };
}

// A job window's logic that makes its own control, over the system's services.
template <class Logic>
frmToolFrame::LogicFactory RealLogic(const ToolWindowServices& services) {
    return [services](const ToolFrameConfig& c, controls::gui::TabModel& t, controls::gui::StatusBarModel& s,
                      controls::gui::RangeModel& a, controls::gui::RangeModel& b,
                      QWidget* owner) -> std::unique_ptr<ToolWindowFrame> {
        return std::make_unique<Logic>(c, t, s, a, b, SystemFrameServices(owner, services));
    };
}

// The picture beside "Open destination folder" (imgOpenDestFolder) on `page`: the open folder of
// the main window's menu images, not yet placed.
QLabel* OpenFolderIcon(QWidget* page);

// The owner of a job window: the modal window that opened it, else the main window.
QWidget* ToolWindowOwner(OwnerWindow& main);

// Registers a job window under its command: the form is built with `services`; its open loads
// the window, hands the job to its logic, shows it modally over ToolWindowOwner() and returns how
// its last job ended (Aborted when none ran). W is made from the services and has the frame's
// `closed` and a logic() with Open(job).
template <class W>
void RegisterToolWindow(const QString& key, platform::ui::Form<W>& form, const ToolWindowServices& services) {
    form.setFactory([services] { return new W(services); });
    commands::ToolWindow window;
    window.open = [&form, &owner = services.owner](const commands::ToolJob& job) {
        commands::ToolOutcome outcome = commands::ToolOutcome::aborted();
        W* f = form.Load();
        f->closed = [&outcome](const commands::ToolOutcome& o) { outcome = o; };
        f->logic().Open(job);
        form.Show(platform::ui::vbModal, ToolWindowOwner(owner));
        // The window is gone or going: nothing of it is read afterwards.
        if (W* still = form.get()) still->closed = nullptr;
        return outcome;
    };
    commands::RegisterTool(key, std::move(window));
}
