// One conversion from a source file to a destination file, run start to end on the calling
// thread. The output goes to a temporary name beside the destination and is renamed only
// when it is complete.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/EncoderFactory.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {
class SafeSave;
}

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

// The output side of a job writing `dest`: the encoder of the chosen format, with `file` opened
// as the temporary file beside the destination. Null, with `failure` saying why ("Cannot write
// ..."), when the format, the folder or the file cannot be had.
std::unique_ptr<AudioEncoder> openOutput(const EncoderSettings& settings, const QString& dest, platform::SafeSave& file,
                                         ConversionResult* failure);

class AudioDecoder;

// One pass of a job: source frames [start, start + count) of `decoder` (count < 0: to the end),
// in `format`, into `encoder`. `percent` gets 0 to 99 as the pass goes, of `expected` frames
// (nothing when that is unknown). Stops at once when `abort` is set.
enum class Pass { Done, Aborted, EncodeFailed, DecodeFailed };
Pass encodeRange(AudioDecoder& decoder, AudioEncoder& encoder, const PcmFormat& format, int64_t start, int64_t count,
                 int64_t expected, const std::atomic<bool>& abort, const std::function<void(int percent)>& percent);

// Raises the event that ends a job on a control with Done, Aborted and Error signals.
template <class Control>
void raiseEnd(Control* control, const ConversionResult& result) {
    switch (result.outcome) {
    case ConversionResult::Done: emit control->Done(); break;
    case ConversionResult::Aborted: emit control->Aborted(); break;
    case ConversionResult::Failed: emit control->Error(result.code, result.text); break;
    }
}

ConversionResult runConversion(const ConversionRequest& request, const std::atomic<bool>& abort,
                               const std::function<void(int percent)>& progress);

}  // namespace converter
