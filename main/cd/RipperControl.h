// The ripping control as the CD tools drive it: behind the job windows' control interface for the
// row-by-row runs (a row's track number is its source), and the drive list and disc check that
// the ripper and the duplicator share on their settings pages.
#pragma once

#include "controls/cdrom/cAudioCDRipper.h"
#include "controls/gui/FormControls.h"
#include "main/jobs/ConversionControl.h"

// Owns its cAudioCDRipper. The row's file says nothing to it: the window sets TrackNumber.
class RipperControl : public ControlAdapter<cAudioCDRipper> {
public:
    ~RipperControl() override { c.DeInit(); }

    void setSourceFile(const QString&) override {}
    int32_t StartConversion() override { return c.StartRip(); }
    void AbortConversion() override { c.AbortRip(); }
};

namespace RipperDevices {

// Adds every drive's name to the list (the list is not emptied first) and chooses the first
// entry, which runs the list's Click.
void ListRipperDevices(cAudioCDRipper& ripper, controls::gui::ComboBoxModel& cboDevices);

// What the disc check found: whether the drive holds a disc to rip, and the text that says so.
struct DriveVerdict {
    bool usable = false;
    QString text;
};

// The device choice: selects the chosen entry's drive, shows the disc check in the label, red on
// a failure ("Cannot select 'D:\' as an Audio CD.", "'D:\' is not an Audio CD.",
// "'D:\' has no CDA tracks."), black on "OK: 8 CDA tracks", and returns it.
DriveVerdict DeviceChosen(cAudioCDRipper& ripper, const controls::gui::ComboBoxModel& cboDevices,
                          controls::gui::LabelModel& lblCDStatus);

// The label colours, as Longs.
inline constexpr int32_t kRed = 0x0000FF;
inline constexpr int32_t kBlack = 0x000000;

}  // namespace RipperDevices
