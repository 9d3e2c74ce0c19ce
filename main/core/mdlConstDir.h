// The platform's Windows and System folders. Neither exists on this system: both give the empty
// text, as a failing call does, so a test for a Windows component there finds nothing.
#pragma once

#include <QString>

namespace mdlConstDir {
QString GetWindowsDir();
QString GetSystemDir();
}  // namespace mdlConstDir
