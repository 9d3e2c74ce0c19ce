// The job windows' shared view over ToolWindowFrame: the title strip, the labels and progress
// bars, the tab control with the pages "Settings", "Events" and "Log", the run, "Abort" and "Exit"
// buttons and the status bar, placed in twips as the frame's design gives them. A job window is
// this view with its own ToolFrameConfig; it adds its own controls to settingsPage().
#pragma once

#include "main/jobs/ToolWindowFrame.h"
#include "main/jobs/ToolWindowServices.h"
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

// Where a kind of job window has the output controls on its settings page, in twips. A piece
// whose left is kNone is not built.
struct OutputPlaces {
    static constexpr double kNone = -1;
    // A line with a caption, its "Set as default" link and at its right a picture and a link; a
    // drop-down list below, a button at the list's right.
    struct ListRow {
        double captionLeft = kNone, top = 0, defaultLeft = kNone, iconLeft = kNone, linkLeft = kNone;
        double listLeft = kNone, listTop = 0, listWidth = 0;
        double buttonLeft = kNone, buttonTop = 0, buttonWidth = 0;
    };
    // "Audio Format:", its list and "Edit".
    ListRow format;
    // "Destination:", the open folder picture and "Open destination folder", the list and "...".
    ListRow destination;
    // "Under a new directory name:" and the name's box.
    struct SubFolderRow {
        double checkLeft = kNone, top = 0, checkWidth = 0;
        double boxLeft = 0, boxTop = 0, boxWidth = 0;
    } subFolder;
    // "File Name Format:", the parameters' picture and link, and the list.
    ListRow fileName;
    // "Overwrite existing files".
    struct OverwriteRow {
        double left = kNone, top = 0;
    } overwrite;
    // Where the controls end: a window adds its own below.
    double bottom = 0;
};

// The job frame's output controls for `config`, one below the other from its settingsTop. A
// window wider than the Audio Converter gives its growth to the lists and moves what stands at
// their right.
OutputPlaces JobFramePlaces(const ToolFrameConfig& config);
// The job frame's file-name row at `top`, `growth` twips wider than the Audio Converter's.
OutputPlaces::ListRow JobFrameFileNameRow(double top, double growth);

// The places of the frame's pieces that differ between kinds of job windows.
struct FramePlaces {
    // The settings page's output controls, when the frame builds the page (standardSettingsPage).
    OutputPlaces output;
    // The top of "Events Options..." on the events page.
    double eventsLinkTop = 1860;
};

class frmToolFrame : public QDialog {
    Q_OBJECT
public:
    // Makes the window's logic over the view's tab control, status bar and progress bars.
    using LogicFactory = std::function<std::unique_ptr<ToolWindowFrame>(
        const ToolFrameConfig&, controls::gui::TabModel&, controls::gui::StatusBarModel&, controls::gui::RangeModel&,
        controls::gui::RangeModel&, QWidget* owner)>;

    // The frame's places for `config` (JobFramePlaces).
    frmToolFrame(const ToolFrameConfig& config, LogicFactory factory);
    frmToolFrame(const ToolFrameConfig& config, LogicFactory factory, const FramePlaces& places);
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
    double settingsGrowth() const;

    // Runs once the window has closed, with how its work ended.
    std::function<void(const commands::ToolOutcome&)> closed;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;
    // Builds on the settings page those of the output controls that `places` places, bound to the
    // frame's logic; the controls go down the page in the order they stand.
    void buildOutputControls(const OutputPlaces& places);

private:
    void buildEventsPage(QWidget* page, double linkTop);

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
    return SystemFrameServices(owner, services.list, services.balloon, &services.settings, services.masteringStarted);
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
