/*
 * Both folder queries give the empty text on this system.
 */
#include "main/core/mdlConstDir.h"

namespace mdlConstDir {
QString GetWindowsDir() { return QString(); }
QString GetSystemDir() { return QString(); }
}  // namespace mdlConstDir
