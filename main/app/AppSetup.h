// What the windowed program sets up before its first window: the message-box and file-dialog
// backends, the program's fonts and icons, and the desktop's beep. The program and the window pictures share it, so that the
// pictures show what the program shows.
#pragma once

namespace mdlMain {

// Needs the QApplication.
void SetUpApplication();

}  // namespace mdlMain
