// One track (or a part of it) read off a disc through paranoia and written through an encoder,
// start to end on the calling thread. The output goes to a temporary name beside the
// destination and is renamed only when it is complete. A stretch of the disc that stays
// unreadable after the reader's retries ends the rip with an error; an abort is heard at the
// next read of the drive, also inside the reader's retries.
#pragma once

#include "controls/cdrom/DriveTable.h"
#include "controls/converter/AudioEncoder.h"
#include "controls/converter/ConversionJob.h"
#include "controls/converter/EncoderFactory.h"

#include <QString>
#include <atomic>
#include <functional>

namespace cdrom {

// Error codes of the ripper's Error event.
enum RipError : int32_t {
    RipErrorSource = 1,       // the track is not on the disc, is no audio track, or cannot be read
    RipErrorDestination = 2,  // the destination cannot be written
    RipErrorOptions = 3,      // an option value or the range is out of range
    RipErrorSameFile = 4,     // the destination is a file of the disc itself
    RipErrorEncoding = 5,     // encoding or writing failed on the way
    RipErrorUnavailable = 6,  // the destination format is not available
    RipErrorNoDisc = 91,      // the selected drive holds no disc
};

struct RipRequest {
    DriveEntry drive;
    int32_t track = 0;  // from 1
    QString dest;
    converter::EncoderSettings settings;
    converter::AudioTags tags;
    bool ranged = false;
    int32_t rangeStart = 0;   // seconds from the track's start; past the track's end is refused
    int32_t rangeLength = 0;  // seconds; 0 or less: to the track's end, and no further
};

// `progress` gets 1 to 100.
converter::ConversionResult runRip(const RipRequest& request, const std::atomic<bool>& abort, const std::function<void(int percent)>& progress);

}  // namespace cdrom
