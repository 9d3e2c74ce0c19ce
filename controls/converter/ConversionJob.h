// One conversion from a source file to a destination file, run start to end on the calling
// thread. The output goes to a temporary name beside the destination and is renamed only
// when it is complete.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/EncoderFactory.h"
#include "platform/files/SafeSave.h"

#include <QString>
#include <atomic>
#include <functional>

namespace converter {

// Error codes of the Error event.
enum ConversionError : int32_t {
    ErrorSource = 1,       // the source is missing or cannot be read as audio
    ErrorDestination = 2,  // the destination cannot be written
    ErrorOptions = 3,      // an option value is out of range
    ErrorSameFile = 4,     // the source is also the destination
    ErrorEncoding = 5,     // encoding or writing failed on the way
    ErrorUnavailable = 6,  // the destination format is not available
};

struct ConversionRequest {
    QString source;
    QString dest;
    EncoderSettings settings;
    AudioTags tags;
    int32_t rangeStart = 0;   // seconds
    int32_t rangeLength = 0;  // seconds; 0 or less means to the end
    bool ranged = false;
};

struct ConversionResult {
    enum Outcome { Done, Aborted, Failed } outcome = Done;
    int32_t code = 0;
    QString text;
};

// Checks the destination's folder and opens the temporary file beside the destination; false
// with a cause that can follow the file's name (an ErrorDestination).
bool openDestination(const QString& dest, platform::SafeSave& out, QString* cause);

ConversionResult runConversion(const ConversionRequest& request, const std::atomic<bool>& abort,
                               const std::function<void(int percent)>& progress);

}  // namespace converter
