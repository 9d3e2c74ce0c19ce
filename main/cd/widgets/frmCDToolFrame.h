// The CD tool windows' shared view: the job windows' view (frmToolFrame) at the CD tools' places,
// with "Eject the CD door" on the events page. A CD tool window is this view with its own
// ToolFrameConfig and logic; it builds its own settings page, and takes the output controls it
// shares with the other CD tools from addOutputControls.
#pragma once

#include "main/cd/CDToolFrame.h"
#include "main/conversion/widgets/frmToolFrame.h"

class QCheckBox;

class frmCDToolFrame : public frmToolFrame {
    Q_OBJECT
public:
    // `factory` makes a CDToolFrame (or a window's logic derived from it). `ejectCaption` is the
    // events page's disc box: "Eject the CD door" in bold, or the audio CD maker's plain
    // "Open the CD drive".
    frmCDToolFrame(const ToolFrameConfig& config, LogicFactory factory,
                   const QString& ejectCaption = QStringLiteral("Eject the CD door"));

    CDToolFrame& cdLogic() { return static_cast<CDToolFrame&>(logic()); }
    QCheckBox* chkOpenCDdrive() const { return m_eject; }

    // The output controls of the settings page, each where the ripper has it and as far as the
    // config has them: "Audio Format:" with its list, "Set as default" and "Edit" (top 1080);
    // "Destination:" with its links, combo and "..." (1935); the sub-folder box and name (2520);
    // "Overwrite existing files" (2880); "File Name Format:" with "Set as default",
    // "Parameters" and its list (3480). A window moves or hides what it has elsewhere.
    void addOutputControls();

private:
    QCheckBox* m_eject = nullptr;
};
