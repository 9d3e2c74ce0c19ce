/*
 * Drives real disc recorders through libburn, plus image recorders whose ids are "stdio:" followed
 * by a file path taken from QUILLVOX_RECORDERS. A mutex-guarded count starts libisofs and libburn
 * at the first initialize() and ends them at the matching shutdown(). DiscMaster lists libburn's
 * scanned drives first and then the image paths, and an index means a position in that list. A
 * Recorder grabs one drive by address and keeps libburn's info array and drive pointer. Until then
 * each query returns kNoRecorder. For image recorders several queries answer without libburn or
 * correct what it reports.
 */
#include "platform/mastering/Recorder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/time.h>
#include <sys/types.h>

#include <libisofs/libisofs.h>
// libburn declares everything in namespace burn.
#include <libburn/libburn.h>

namespace platform::mastering {

namespace {

// Ids that start with this prefix are taken as image recorders; the whole id, prefix included, is
// the address given to libburn.
constexpr char kImagePrefix[] = "stdio:";

std::vector<std::string> imageRecorderPaths() {
    std::vector<std::string> paths;
    const char* list = std::getenv("QUILLVOX_RECORDERS");
    if (!list) return paths;
    std::string rest(list);
    size_t start = 0;
    // The bound start <= size lets the last piece be read. For "a::b:", the pieces are "a", "",
    // "b" and "", and the empty ones are dropped, leaving a and b.
    while (start <= rest.size()) {
        const size_t colon = rest.find(':', start);
        const std::string path = rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!path.empty()) paths.push_back(path);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return paths;
}

bool fileHasContent(const std::string& path) {
    struct stat st{};
    // A missing file or an empty one counts as having no content.
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The folder an image recorder writes its file into.
std::string imageFolder(const std::string& imagePath) {
    const size_t slash = imagePath.rfind('/');
    // The slash is kept: "/tmp/x.iso" gives "/tmp/", "/x.iso" gives "/", and a bare "x.iso" gives
    // the current folder ".".
    return slash == std::string::npos ? "." : imagePath.substr(0, slash + 1);
}

bool isFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A fixed-width field of the drive's inquiry data, without its padding.
std::string trimmed(const char* field, size_t size) {
    // strnlen stops at the field's size, because a full field has no terminating NUL; a field of
    // only spaces becomes empty.
    std::string text(field, strnlen(field, size));
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::mutex g_startMutex;
// The number of successful initialize() calls not yet matched by shutdown(); guarded by
// g_startMutex.
int g_startCount = 0;

}  // namespace

bool isInitialized() {
    const std::lock_guard<std::mutex> lock(g_startMutex);
    return g_startCount > 0;
}

Status initialize() {
    const std::lock_guard<std::mutex> lock(g_startMutex);
    if (g_startCount > 0) {
        ++g_startCount;
        return kOk;
    }
    if (iso_init() < 0) return kFail;
    // If libburn fails to start, libisofs is finished again, so a failed first call leaves nothing
    // started and the count at 0.
    if (burn::burn_initialize() == 0) {
        iso_finish();
        return kFail;
    }
    g_startCount = 1;
    // The layer reports through status codes only; the libraries print nothing.
    burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
    iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
    // File names on this system are UTF-8 whatever the locale says.
    iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
    return kOk;
}

void shutdown() {
    const std::lock_guard<std::mutex> lock(g_startMutex);
    // The libraries end only when the count falls to 0, in the reverse order of their start.
    if (g_startCount == 0 || --g_startCount > 0) return;
    burn::burn_finish();
    iso_finish();
}

std::vector<std::string> DiscMaster::recorderIds() {
    std::vector<std::string> ids;
    burn::burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    int scanned;
    while ((scanned = burn::burn_drive_scan(&infos, &count)) == 0) ::usleep(1000);
    if (scanned > 0) {
        for (unsigned int i = 0; i < count; ++i) {
            char adr[BURN_DRIVE_ADR_LEN] = {};
            // A drive whose address cannot be read is left out, so the drives after it move down
            // one index.
            if (burn::burn_drive_get_adr(&infos[i], adr) > 0) ids.emplace_back(adr);
        }
        burn::burn_drive_info_free(infos);
    }
    for (const std::string& path : imageRecorderPaths()) ids.push_back(kImagePrefix + path);
    return ids;
}

Status DiscMaster::item(int32_t index, std::string& uniqueId) {
    uniqueId.clear();
    // Each call scans again, so an index refers to the recorders present now.
    const std::vector<std::string> ids = recorderIds();
    if (index < 0 || static_cast<size_t>(index) >= ids.size()) return kNoRecorderAtIndex;
    uniqueId = ids[static_cast<size_t>(index)];
    return kOk;
}

// infos is the array libburn filled on grabbing; drive is its first entry's drive. Both stay null
// until initialize() succeeds.
struct Recorder::Private {
    burn::burn_drive_info* infos = nullptr;
    burn::burn_drive* drive = nullptr;
};

Recorder::Recorder() : d(std::make_unique<Private>()) {}

Recorder::~Recorder() {
    if (d->drive) burn::burn_drive_release(d->drive, 0);
    if (d->infos) burn::burn_drive_info_free(d->infos);
}

Status Recorder::initialize(const std::string& uniqueId) {
    // A recorder already held refuses a second binding.
    if (d->drive) return kInvalidArg;
    std::string adr = uniqueId;
    std::string imagePath;
    if (adr.rfind(kImagePrefix, 0) == 0) {
        // sizeof counts the NUL, hence the minus 1: "stdio:/tmp/a.iso" gives "/tmp/a.iso".
        imagePath = adr.substr(sizeof(kImagePrefix) - 1);
        // An image recorder must name a place where a file can be written.
        if (imagePath.empty() || !isFolder(imageFolder(imagePath))) return kRecorderUnavailable;
    }
    // The address and its terminating NUL must fit libburn's fixed-size address buffer.
    if (adr.size() >= BURN_DRIVE_ADR_LEN) return kInvalidArg;
    if (burn::burn_drive_scan_and_grab(&d->infos, adr.data(), 1) <= 0 || !d->infos) {
        // Left null, so the destructor frees nothing and the object stays unbound.
        d->infos = nullptr;
        return kRecorderUnavailable;
    }
    d->drive = d->infos[0].drive;
    m_uniqueId = uniqueId;
    m_imagePath = imagePath;
    return kOk;
}

bool Recorder::isInitialized() const { return d->drive != nullptr; }

void* Recorder::drive() const { return d->drive; }

Status Recorder::supportedMediaTypes(std::vector<int32_t>& profiles) const {
    profiles.clear();
    if (!d->drive) return kNoRecorder;
    int count = 0;
    int numbers[64];
    char currents[64];
    if (burn::burn_drive_get_all_profiles(d->drive, &count, numbers, currents) > 0)
        for (int i = 0; i < count; ++i) profiles.push_back(numbers[i]);
    return kOk;
}

Status Recorder::startAddressOfPreviousSession(int32_t& lba) const {
    lba = -1;
    if (!d->drive) return kNoRecorder;
    // Only an appendable disc has a previous session; if libburn cannot give its start, lba stays
    // -1.
    if (burn::burn_disc_get_status(d->drive) == burn::BURN_DISC_APPENDABLE) {
        int start = 0;
        if (burn::burn_disc_get_msc1(d->drive, &start) > 0) lba = start;
    }
    return kOk;
}

Status Recorder::mediaHeuristicallyBlank(bool& blank) const {
    blank = false;
    if (!d->drive) return kNoRecorder;
    const burn::burn_disc_status status = burn::burn_disc_get_status(d->drive);
    if (status == burn::BURN_DISC_EMPTY || status == burn::BURN_DISC_UNREADY) return kNoMedium;
    blank = status == burn::BURN_DISC_BLANK;
    // libburn takes every image recorder as blank; a file that already holds data is not.
    if (blank && isImageRecorder() && fileHasContent(m_imagePath)) blank = false;
    return kOk;
}

Status Recorder::freeSectorsOnMedia(int32_t& sectors) const {
    sectors = 0;
    if (!d->drive) return kNoRecorder;
    const burn::burn_disc_status status = burn::burn_disc_get_status(d->drive);
    if (status == burn::BURN_DISC_EMPTY || status == burn::BURN_DISC_UNREADY) return kNoMedium;
    // A full or otherwise closed disc reports 0 free sectors with kOk.
    if (status != burn::BURN_DISC_BLANK && status != burn::BURN_DISC_APPENDABLE) return kOk;
    const off_t bytes = burn::burn_disc_available_space(d->drive, nullptr);
    // For example, 4,700,000,000 bytes gives 2,294,921 sectors; larger counts are clamped to
    // INT32_MAX.
    const off_t count = bytes / 2048;
    sectors = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
    return kOk;
}

Status Recorder::writeProtectStatus(int32_t& flags) const {
    flags = 0;
    if (!d->drive) return kNoRecorder;
    // Flags are 1 only for an image file that exists but cannot be written; a missing file and any
    // real drive report 0.
    if (isImageRecorder() && ::access(m_imagePath.c_str(), F_OK) == 0 && ::access(m_imagePath.c_str(), W_OK) != 0)
        flags = 1;
    return kOk;
}

Status Recorder::mediumPresent(bool& present) const {
    present = false;
    if (!d->drive) return kNoRecorder;
    if (isImageRecorder()) {
        // The folder may have gone since the recorder was taken.
        present = isFolder(imageFolder(m_imagePath));
        return kOk;
    }
    const burn::burn_disc_status status = burn::burn_disc_get_status(d->drive);
    present = status != burn::BURN_DISC_EMPTY && status != burn::BURN_DISC_UNREADY;
    return kOk;
}

Status Recorder::writeSpeeds(std::vector<int32_t>& kbPerSecond) const {
    kbPerSecond.clear();
    if (!d->drive) return kNoRecorder;
    // libburn makes up speeds for an image file; it has none.
    if (isImageRecorder()) return kOk;
    burn::burn_speed_descriptor* list = nullptr;
    if (burn::burn_drive_get_speedlist(d->drive, &list) <= 0 || !list) return kOk;
    // The set drops repeated speeds and orders them lowest first; entries without a positive write
    // speed are skipped.
    std::set<int32_t> speeds;
    for (const burn::burn_speed_descriptor* item = list; item; item = item->next)
        if (item->write_speed > 0) speeds.insert(item->write_speed);
    burn::burn_drive_free_speedlist(&list);
    kbPerSecond.assign(speeds.begin(), speeds.end());
    return kOk;
}

Status Recorder::vendor(std::string& text) const {
    text.clear();
    if (!d->drive) return kNoRecorder;
    // libburn gives an image file a made-up maker.
    if (!isImageRecorder()) text = trimmed(d->infos[0].vendor, sizeof(d->infos[0].vendor));
    return kOk;
}

Status Recorder::model(std::string& text) const {
    text.clear();
    if (!d->drive) return kNoRecorder;
    if (!isImageRecorder()) text = trimmed(d->infos[0].product, sizeof(d->infos[0].product));
    return kOk;
}

// libburn opens the tray only as it lets a drive go, and closes it only as it takes one.
Status Recorder::retake(bool eject, bool load) {
    if (!d->drive) return kNoRecorder;
    if (isImageRecorder()) return kNoTray;
    // The id is copied before the drive is released, because libburn takes the address as a
    // mutable buffer.
    std::string adr = m_uniqueId;
    burn::burn_drive_release(d->drive, eject ? 1 : 0);
    burn::burn_drive_info_free(d->infos);
    d->infos = nullptr;
    d->drive = nullptr;
    // If the drive cannot be taken again, the recorder is no longer held: isInitialized() is false
    // and every query returns kNoRecorder.
    if (burn::burn_drive_scan_and_grab(&d->infos, adr.data(), load ? 1 : 0) <= 0 || !d->infos) {
        d->infos = nullptr;
        return kRecorderUnavailable;
    }
    d->drive = d->infos[0].drive;
    return kOk;
}

Status Recorder::ejectMedia() { return retake(true, false); }

Status Recorder::loadMedia() { return retake(false, true); }

void Recorder::finishImage(int64_t writtenBytes) const {
    if (!isImageRecorder()) return;
    struct stat st{};
    // The file is only ever shortened, and only when it is regular. For example, a leftover 10 MB
    // file after a 4 MB write is cut to 4 MB. The truncate result is ignored.
    if (::stat(m_imagePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > writtenBytes)
        (void)::truncate(m_imagePath.c_str(), writtenBytes);
}

}  // namespace platform::mastering
