// The source formats: the file types that can be added as items.
#pragma once

#include <QString>

namespace mdlSupportedFormats {
// The open dialog's filter: description and pattern pairs, each element followed by a NUL.
QString GetAudioFilter();
}  // namespace mdlSupportedFormats
