// The Audio Recorder's view: device, destination and format choices, the recorder's and the
// player's buttons with the level meter, the clock and the position slider, Add and Exit, the
// notice strip on the status bar, and the event log below the window's edge. Modal.
#pragma once

#include "main/speech_tools/MicRecorderWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>
#include <memory>

class QTimer;

namespace controls::gui {
class cProgressBar;
class cSlider;
}  // namespace controls::gui

class frmMicRecorder : public QDialog {
    Q_OBJECT
public:
    explicit frmMicRecorder(CurrentList& list);
    ~frmMicRecorder() override;
    MicRecorderWindow& logic() { return *m_logic; }
    QTimer* tmrRec() const { return m_tmrRec; }
    QTimer* tmSlider() const { return m_tmSlider; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    controls::gui::cProgressBar* m_meter;
    controls::gui::cSlider* m_slider;
    QTimer* m_tmrRec;
    QTimer* m_tmSlider;
    std::unique_ptr<MicRecorderWindow> m_logic;
    bool m_unloaded = false;
};

extern platform::ui::Form<frmMicRecorder> g_frmMicRecorder;

// Registers the window under the command key "Audio Recorder", shown modally over `owner`; its
// Add adds the recording to `list`.
void registerMicRecorder(CurrentList& list, OwnerWindow& owner);
