// libcdio's handle on a drive's disc, for the readers inside this folder.
#pragma once

#include "controls/cdrom/DriveTable.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <memory>

namespace cdrom {

struct CdIoClose {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
using CdIoPtr = std::unique_ptr<CdIo_t, CdIoClose>;

// Null when the drive holds no disc or the disc cannot be opened. Quietens libcdio's own
// messages: failures reach the user through our error texts.
CdIoPtr openDisc(const DriveEntry& drive);

}  // namespace cdrom
