// Starting the program at log-in, hidden in the tray: the product's value under the current
// user's Run key (kept as an autostart entry).
#pragma once

#include <QString>
#include <cstdint>

namespace mdlRunOnStart {

// The start command: the program's folder and file name without extension in double
// quotes (a double quote in them written as three), then " -st".
QString StartCommand();
// True (-1) writes the entry; any other value deletes it.
void SetRunOnStart(int16_t on);
// True when the entry exists and equals the start command for the program as it is now.
bool IsRunOnStart();

}  // namespace mdlRunOnStart
