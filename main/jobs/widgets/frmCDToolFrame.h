// The CD tool windows' shared view: the job windows' view (frmToolFrame) at the CD tools' places,
// with the disc box ("Eject the CD door") on the events page. A CD tool window is this view with
// its own ToolFrameConfig and logic; it builds its own settings page, and takes the output
// controls it shares with the other CD tools from addOutputControls.
#pragma once

#include "main/jobs/CDToolFrame.h"
#include "main/jobs/widgets/frmToolFrame.h"

class QCheckBox;

// The CD tools' events page: the disc box's caption, whether it is bold, and the top (twips) of
// "Events Options..." below it and what the window adds under the box.
struct CDEventsPlaces {
    QString ejectCaption = QStringLiteral("Eject the CD door");
    bool ejectBold = true;
    double linkTop = 2160;
};

class frmCDToolFrame : public frmToolFrame {
    Q_OBJECT
public:
    // `factory` makes a CDToolFrame (or a window's logic derived from it).
    frmCDToolFrame(const ToolFrameConfig& config, LogicFactory factory, const CDEventsPlaces& events = {});

    CDToolFrame& cdLogic() { return static_cast<CDToolFrame&>(logic()); }
    QCheckBox* chkOpenCDdrive() const { return m_eject; }

    // The output controls of the settings page, each where the ripper has it and as far as the
    // config has them: "Audio Format:" with its list, "Set as default" and "Edit" (top 1080);
    // "Destination:" with its links, combo and "..." (1935); the sub-folder box and name (2520);
    // "Overwrite existing files" (2880); "File Name Format:" with "Set as default",
    // "Parameters" and its list (3480).
    void addOutputControls();

private:
    QCheckBox* m_eject = nullptr;
};
