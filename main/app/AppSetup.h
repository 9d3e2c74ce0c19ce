// What the windowed program sets up before its first window: the message-box and file-dialog
// backends, the program's fonts and icons, and the desktop's beep. The program and the window pictures share it, so that the
// pictures show what the program shows.
#pragma once

namespace mdlMain {

// What the process needs before anything else runs: a write past the file-size limit fails
// with an error (which the safe save reports, the old file kept) instead of ending the program.
void SetUpProcess();

// Needs the QApplication.
void SetUpApplication();

}  // namespace mdlMain
