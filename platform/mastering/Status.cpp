/*
 * Turns errno values into status codes and statuses into message text, using two constant tables.
 * statusFromErrno finds the errno in kErrnoCodes and puts its code into the low word of the
 * system-failure range. describeStatus looks in kMessages first. For a code in that range it then
 * goes back through kErrnoCodes to the errno and returns the system's text for it.
 */
#include "platform/mastering/Status.h"

#include <cerrno>
#include <cstring>

namespace platform::mastering {

namespace {

// System failures travel as 0x8007xxxx codes; the low word names the failure.
struct ErrnoCode {
    int error;
    uint16_t code;
};
// Several errno values share one low word: EACCES, EPERM and EISDIR all give 5. Looking back from
// a code finds the first matching row, so code 5 is described with the text of EACCES.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, 2},  {ENOTDIR, 3},  {EMFILE, 4},       {EACCES, 5},   {EPERM, 5},
    {EISDIR, 5},  {ENOMEM, 8},   {EROFS, 19},       {EIO, 23},     {ETXTBSY, 32},
    {EEXIST, 80}, {ENOSPC, 112}, {ENAMETOOLONG, 206}, {EBUSY, 170}, {ELOOP, 1921},
    {EFBIG, 223}, {EINVAL, 87},
};

constexpr Status kSystemFacility = static_cast<Status>(0x80070000);

struct Message {
    Status status;
    const char* text;
};
constexpr Message kMessages[] = {
    {kOk, "The operation succeeded.\n"},
    {kFalse, "The operation succeeded with nothing to do.\n"},
    {kFail, "The operation failed for an unspecified reason.\n"},
    {kInvalidArg, "An argument is not valid.\n"},
    {kOutOfMemory, "There is not enough memory for this operation.\n"},
    {kNoRecorderAtIndex, "No recorder has this index.\n"},
    {kRecorderUnavailable, "The recorder could not be opened.\n"},
    {kNoRecorder, "The data writer has no recorder.\n"},
    {kNoMedium, "There is no medium in the recorder.\n"},
    {kMediumNotWritable, "The medium in the recorder cannot be written.\n"},
    {kNoStream, "There is no stream to write.\n"},
    {kWriteFailed, "Writing to the medium failed.\n"},
    {kStreamReadFailed, "The stream to write could not be read.\n"},
    {kNoTray, "The recorder has no tray.\n"},
    {kUdfNotSupported, "UDF is not supported: only ISO 9660 and Joliet file systems can be created.\n"},
    {kNoFileSystem, "No file system to create was chosen.\n"},
    {kItemExists, "An item of this name is already in the folder.\n"},
    {kBadItemName, "The name is not valid for an item of the image.\n"},
    {kImageTooLarge, "The image is larger than the free space on the medium.\n"},
    {kImageBuildFailed, "The file-system image could not be built.\n"},
    {kResultAlreadyTaken, "The image's result stream was already taken.\n"},
    {kWriteAborted, "The write was stopped.\n"},
    {kMediumNotBlank, "The disc is not blank.\n"},
    {kTrackReadFailed, "A track could not be read.\n"},
    {kSourceChanged, "The file changed while it was being written.\n"},
};

}  // namespace

// ENOENT gives 0x80070000 | 2 = 0x80070002, and EINVAL gives 0x80070057, the same value as
// kInvalidArg. An errno with no row gives kFail.
Status statusFromErrno(int error) {
    for (const ErrnoCode& e : kErrnoCodes)
        if (e.error == error) return kSystemFacility | e.code;
    return kFail;
}

std::string describeStatus(Status status) {
    for (const Message& m : kMessages)
        if (m.status == status) return m.text;
    // Only statuses without a table message reach this point. The mask keeps the high word, so
    // 0x80070002 matches and its low word 2 leads back to ENOENT. EINVAL's status never gets here,
    // because kInvalidArg has its own message.
    if (static_cast<Status>(status & 0xFFFF0000) == kSystemFacility) {
        const uint16_t code = status & 0xFFFF;
        for (const ErrnoCode& e : kErrnoCodes)
            if (e.code == code) return std::string(std::strerror(e.error)) + ".\n";
    }
    // An unknown status, or a system-range code with no row, yields the empty string.
    return {};
}

}  // namespace platform::mastering
