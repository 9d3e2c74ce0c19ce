/*
 * Fills a device list from the ripper's drives, and checks the chosen drive for an audio disc. The
 * check shows its result in a coloured label and returns it.
 */
#include "main/cd/RipperControl.h"

#include "platform/Steps.h"

namespace RipperDevices {

// count starts at 0, so if the step does not assign it, no names are added.
void ListRipperDevices(cAudioCDRipper& ripper, controls::gui::ComboBoxModel& cboDevices) {
    platform::Steps step;
    int32_t count = 0;
    step.assign(count, [&] { return ripper.DriveCount(); });
    for (int32_t i = 0; i < count; ++i) step([&] { cboDevices.AddItem(ripper.DriveName(i)); });
    // Tests the list's count rather than `count`, so a list that already held entries still gets
    // its first entry chosen.
    if (cboDevices.ListCount() > 0) step([&] { cboDevices.setListIndex(0); });
}

DriveVerdict DeviceChosen(cAudioCDRipper& ripper, const controls::gui::ComboBoxModel& cboDevices,
                          controls::gui::LabelModel& lblCDStatus) {
    // The texts keep the drive's backslash, as the program shows drives.
    const QString drive = cboDevices.Text().left(2);
    const auto shown = [&](bool usable, const QString& text) {
        lblCDStatus.setForeColor(usable ? kBlack : kRed);
        lblCDStatus.setCaption(text);
        return DriveVerdict{usable, text};
    };
    // The checks run in order (select, audio disc, track count), and the first to fail decides the
    // verdict.
    if (!ripper.SelectDrive(cboDevices.ListIndex()))
        return shown(false, QStringLiteral("Cannot select '") + drive + QStringLiteral("\\' as an Audio CD."));
    if (!ripper.IsAudioCD()) return shown(false, u'\'' + drive + QStringLiteral("\\' is not an Audio CD."));
    if (ripper.TrackCount() <= 0) return shown(false, u'\'' + drive + QStringLiteral("\\' has no CDA tracks."));
    return shown(true, QStringLiteral("OK: ") + QString::number(ripper.TrackCount()) + QStringLiteral(" CDA tracks"));
}

}  // namespace RipperDevices
