// The audio CD duplicator window (g_frmAudioCDDuplicator, "Audio CD Duplicator"): the CD tool
// frame with the source drive, the recorder with its speeds and disc labels, and the tray
// buttons on its settings page, over AudioCDDuplicatorWindow.
#pragma once

#include "main/cd/AudioCDDuplicatorWindow.h"
#include "main/jobs/widgets/frmCDToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class QTimer;

class frmAudioCDDuplicator : public frmCDToolFrame {
    Q_OBJECT
public:
    // The duplicator over the real burning control and the system's services.
    explicit frmAudioCDDuplicator(const ToolWindowServices& services);
    // `burner` stands in for the real burning control when given; `services` gives the frame's
    // services over the window.
    frmAudioCDDuplicator(std::function<std::unique_ptr<AudioBurnerControl>()> burner,
                         std::function<FrameServices(QWidget*)> services);

    AudioCDDuplicatorWindow& duplicatorLogic() { return static_cast<AudioCDDuplicatorWindow&>(logic()); }
    QTimer* tmrState() const { return m_state; }

private:
    void buildSettings();
    QTimer* m_state;
};

extern platform::ui::Form<frmAudioCDDuplicator> g_frmAudioCDDuplicator;

// Registers the window under "Audio CD Duplicator".
void RegisterAudioCDDuplicator(const ToolWindowServices& services);
