// Status codes of the mastering layer, in the convention its callers expect:
// a signed 32-bit value, negative for a failure.
#pragma once

#include <cstdint>
#include <string>

namespace platform::mastering {

using Status = int32_t;

constexpr Status kOk = 0;
constexpr Status kFalse = 1;
constexpr Status kFail = static_cast<Status>(0x80004005);
constexpr Status kInvalidArg = static_cast<Status>(0x80070057);
constexpr Status kOutOfMemory = static_cast<Status>(0x8007000E);

// Failures of the mastering layer itself.
constexpr Status kNoRecorderAtIndex = static_cast<Status>(0xC0AA0201);
constexpr Status kRecorderUnavailable = static_cast<Status>(0xC0AA0202);
constexpr Status kNoRecorder = static_cast<Status>(0xC0AA0203);
constexpr Status kNoMedium = static_cast<Status>(0xC0AA0204);
constexpr Status kMediumNotWritable = static_cast<Status>(0xC0AA0205);
constexpr Status kNoStream = static_cast<Status>(0xC0AA0206);
constexpr Status kWriteFailed = static_cast<Status>(0xC0AA0207);
constexpr Status kStreamReadFailed = static_cast<Status>(0xC0AA0208);
constexpr Status kNoTray = static_cast<Status>(0xC0AA0209);
constexpr Status kUdfNotSupported = static_cast<Status>(0xC0AA0301);
constexpr Status kNoFileSystem = static_cast<Status>(0xC0AA0302);
constexpr Status kItemExists = static_cast<Status>(0xC0AA0303);
constexpr Status kBadItemName = static_cast<Status>(0xC0AA0304);
constexpr Status kImageTooLarge = static_cast<Status>(0xC0AA0305);
constexpr Status kImageBuildFailed = static_cast<Status>(0xC0AA0306);
constexpr Status kResultAlreadyTaken = static_cast<Status>(0xC0AA0307);
constexpr Status kWriteAborted = static_cast<Status>(0xC0AA0401);
constexpr Status kMediumNotBlank = static_cast<Status>(0xC0AA0402);
constexpr Status kTrackReadFailed = static_cast<Status>(0xC0AA0403);
constexpr Status kSourceChanged = static_cast<Status>(0xC0AA0404);

inline bool succeeded(Status s) { return s >= 0; }
inline bool failed(Status s) { return s < 0; }

// The status for a failed system call, from its errno value.
Status statusFromErrno(int error);

// The text the message table holds for a status, ending in a line break, or an empty
// string when the status is unknown.
std::string describeStatus(Status status);

}  // namespace platform::mastering
