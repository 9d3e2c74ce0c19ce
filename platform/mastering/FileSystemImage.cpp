#include "platform/mastering/FileSystemImage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// This file reads libisofs's result without libburn: take libisofs's copy of burn_source.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

// libisofs leaves its stream object undefined for C++; it allocates and frees it with malloc.
struct iso_stream {
    IsoStreamIface* type;
    int refcount;
    void* data;
};

namespace platform::mastering {

struct FileSystemImage::SourceFailure {
    void set(Status failure, const std::string& source) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (succeeded(status)) {
            status = failure;
            path = source;
        }
    }
    Status get(std::string* source = nullptr) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (source) *source = path;
        return status;
    }

private:
    std::mutex mutex;
    Status status = kOk;
    std::string path;
};

namespace {

using SourceFailure = FileSystemImage::SourceFailure;

Status statusFromIso(int result) {
    switch (static_cast<unsigned int>(result)) {
    case ISO_NODE_NAME_NOT_UNIQUE:
        return kItemExists;
    case ISO_OUT_OF_MEM:
        return kOutOfMemory;
    case ISO_FILE_ACCESS_DENIED:
        return statusFromErrno(EACCES);
    case ISO_FILE_DOESNT_EXIST:
        return statusFromErrno(ENOENT);
    case ISO_RR_NAME_TOO_LONG:
    case ISO_RR_NAME_RESERVED:
    case ISO_WRONG_ARG_VALUE:
        return kBadItemName;
    default:
        return kImageBuildFailed;
    }
}

IsoImage* isoImage(void* p) { return static_cast<IsoImage*>(p); }
IsoDir* isoDir(void* p) { return static_cast<IsoDir*>(p); }

// A file of the image as libisofs reads it while it writes the image: through a FileStream, so
// that a file that went or changed its size fails the image, and is named, where libisofs would
// write zeros in its place.
struct FileContent {
    std::unique_ptr<FileStream> file;
    std::shared_ptr<SourceFailure> failure;
};

FileContent& contentOf(IsoStream* stream) { return *static_cast<FileContent*>(stream->data); }

int openContent(IsoStream* stream) {
    contentOf(stream).file->rewind();
    return ISO_SUCCESS;
}

int closeContent(IsoStream* stream) {
    contentOf(stream).file->rewind();
    return ISO_SUCCESS;
}

off_t contentSize(IsoStream* stream) { return contentOf(stream).file->size(); }

int readContent(IsoStream* stream, void* buffer, size_t count) {
    FileContent& content = contentOf(stream);
    size_t got = 0;
    const Status status = content.file->read(static_cast<uint8_t*>(buffer), count, got);
    if (failed(status)) {
        content.failure->set(status, content.file->path());
        // A fatal code stops the image at once; a lesser one has the file filled with zeros.
        return static_cast<int>(ISO_DATA_SOURCE_FATAL);
    }
    return static_cast<int>(got);
}

int contentRepeatable(IsoStream*) { return 1; }

// Files are told apart by their inode, as libisofs does with files it reads itself: a file
// under two names is written once.
constexpr unsigned int kContentFileSystem = 0x51564643;
void contentId(IsoStream* stream, unsigned int* fileSystem, dev_t* device, ino_t* inode) {
    *fileSystem = kContentFileSystem;
    *device = contentOf(stream).file->device();
    *inode = contentOf(stream).file->inode();
}

void freeContent(IsoStream* stream) { delete static_cast<FileContent*>(stream->data); }

int updateContentSize(IsoStream*) { return ISO_SUCCESS; }

// Version 1: no filter below it, no comparison or copy of its own.
IsoStreamIface g_fileContent = {
    1, {'u', 's', 'e', 'r'}, openContent, closeContent, contentSize, readContent, contentRepeatable, contentId,
    freeContent, updateContentSize, nullptr, nullptr, nullptr,
};

// The image's sectors, produced by libisofs on its own thread into a ring buffer.
class ResultStream : public ImageStream {
public:
    ResultStream(burn_source* source, const std::string& isoLabel, std::shared_ptr<SourceFailure> failure)
        : m_source(source), m_size(source->get_size(source)), m_isoLabel(isoLabel), m_failure(std::move(failure)) {}
    ~ResultStream() override {
        if (m_delivered < m_size && m_source->cancel) m_source->cancel(m_source);
        if (--m_source->refcount < 1) {
            if (m_source->free_data) m_source->free_data(m_source);
            std::free(m_source);
        }
    }
    int64_t size() const override { return m_size; }
    std::string failedSource() const override {
        std::string path;
        return failed(m_failure->get(&path)) ? path : std::string();
    }
    Status read(uint8_t* buffer, size_t length, size_t& got) override {
        got = 0;
        // Whole sectors, and never past the image's end: libisofs drops a read that runs
        // past it, and with it the image's last sectors.
        const int64_t most = std::min<int64_t>(static_cast<int64_t>(length), kMaxRead);
        const int64_t wanted = std::min(most / kSectorSize * kSectorSize, m_size - m_delivered);
        if (wanted <= 0) return kOk;
        const int n = m_source->read_xt(m_source, buffer, static_cast<int>(wanted));
        if (const Status failure = m_failure->get(); failed(failure)) return failure;
        // Ending early means the image could not be built whole.
        if (n != wanted) return kImageBuildFailed;
        writeIsoLabel(buffer, n);
        got = static_cast<size_t>(n);
        m_delivered += n;
        return kOk;
    }

private:
    static constexpr int64_t kMaxRead = 1024 * kSectorSize;
    static constexpr int64_t kPrimaryDescriptor = 16 * kSectorSize;
    static constexpr int64_t kVolumeIdOffset = 40;
    static constexpr size_t kVolumeIdSize = 32;

    // libisofs cuts the ISO 9660 label at its field's 32nd byte, which can split a
    // character: the label is written again, cut between characters.
    void writeIsoLabel(uint8_t* buffer, int n) const {
        if (m_isoLabel.empty() || m_delivered > kPrimaryDescriptor ||
            m_delivered + n < kPrimaryDescriptor + kSectorSize)
            return;
        uint8_t* descriptor = buffer + (kPrimaryDescriptor - m_delivered);
        if (descriptor[0] != 1 || std::memcmp(descriptor + 1, "CD001", 5) != 0) return;
        uint8_t* field = descriptor + kVolumeIdOffset;
        std::memset(field, ' ', kVolumeIdSize);
        std::memcpy(field, m_isoLabel.data(), std::min(m_isoLabel.size(), kVolumeIdSize));
    }

    burn_source* m_source;
    int64_t m_size;
    int64_t m_delivered = 0;
    std::string m_isoLabel;
    std::shared_ptr<SourceFailure> m_failure;
};

// The characters of a UTF-8 text, as the offsets where each starts; a byte that does not
// begin a valid sequence counts as a character of its own.
std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        size_t k = 1;
        while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) ++k;
        i += k == length ? length : 1;
    }
    return starts;
}

// The longest start of a UTF-8 text that fits `bytes`, cut between characters.
std::string cutBetweenCharacters(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = 0;
    for (const size_t start : characterStarts(text)) {
        if (start > bytes) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string baseName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void copyAttributes(IsoNode* node, const struct stat& st) {
    iso_node_set_permissions(node, st.st_mode & 07777);
    iso_node_set_uid(node, st.st_uid);
    iso_node_set_gid(node, st.st_gid);
    iso_node_set_mtime(node, st.st_mtime);
    iso_node_set_atime(node, st.st_atime);
    iso_node_set_ctime(node, st.st_ctime);
}

}  // namespace

FileSystemImage::FileSystemImage() : m_failure(std::make_shared<SourceFailure>()) {
    IsoImage* image = nullptr;
    if (iso_image_new("", &image) < 0) image = nullptr;
    m_image = image;
    if (image) {
        // Symbolic links stay links, so a link to a parent folder can never loop.
        iso_tree_set_follow_symlinks(image, 0);
        iso_tree_set_ignore_hidden(image, 0);
        iso_tree_set_ignore_special(image, 0);
    }
    m_root.reset(new DirectoryItem(*this, image ? iso_image_get_root(image) : nullptr));
}

FileSystemImage::~FileSystemImage() {
    if (m_image) iso_image_unref(isoImage(m_image));
}

Status FileSystemImage::setFileSystemsToCreate(int32_t fileSystems) {
    if (fileSystems & FileSystemUDF) return kUdfNotSupported;
    if (fileSystems & ~(FileSystemISO9660 | FileSystemJoliet)) return kInvalidArg;
    if (fileSystems == FileSystemNone) return kNoFileSystem;
    m_fileSystems = fileSystems | FileSystemISO9660;
    return kOk;
}

Status FileSystemImage::setFreeMediaBlocks(int32_t sectors) {
    if (sectors < 0) return kInvalidArg;
    m_freeBlocks = sectors;
    return kOk;
}

Status FileSystemImage::setVolumeName(const std::string& name) {
    if (!m_image) return kOutOfMemory;
    if (characterStarts(name).size() > 32) return kInvalidArg;
    // Joliet's label takes its 16 characters from here; the ISO 9660 label is cut as the
    // result is read.
    iso_image_set_volume_id(isoImage(m_image), name.c_str());
    m_volumeName = name;
    return kOk;
}

Status FileSystemImage::setApplicationId(const std::string& id) {
    if (!m_image) return kOutOfMemory;
    if (id.size() > 128) return kInvalidArg;
    iso_image_set_application_id(isoImage(m_image), id.c_str());
    return kOk;
}

Status FileSystemImage::setPublisherId(const std::string& id) {
    if (!m_image) return kOutOfMemory;
    if (id.size() > 128) return kInvalidArg;
    iso_image_set_publisher_id(isoImage(m_image), id.c_str());
    return kOk;
}

Status DirectoryItem::addFile(const std::string& name, const FileStream& source) {
    if (!m_dir || m_image.m_resultTaken) return kFail;
    if (name.empty() || name.find('/') != std::string::npos) return kBadItemName;
    // The stream was opened through any links; the image takes the file they lead to, with its
    // attributes.
    struct stat st{};
    if (::stat(source.path().c_str(), &st) != 0) return statusFromErrno(errno);
    const Status status = m_image.addContent(m_dir, name, source, st);
    if (succeeded(status)) ++m_image.m_files;
    return status;
}

Status FileSystemImage::addContent(void* dir, const std::string& name, const FileStream& source, const struct stat& st) {
    // libisofs frees the stream with free() when the last file that names it goes.
    auto* stream = static_cast<IsoStream*>(std::calloc(1, sizeof(IsoStream)));
    if (!stream) return kOutOfMemory;
    stream->type = &g_fileContent;
    stream->refcount = 1;
    stream->data = new FileContent{source.copy(), m_failure};
    IsoFile* file = nullptr;
    const int result = iso_image_add_new_file(isoImage(m_image), isoDir(dir), name.c_str(), stream, &file);
    if (result < 0) {
        // A file that was made holds the stream; otherwise it is still ours.
        if (file)
            iso_node_unref(reinterpret_cast<IsoNode*>(file));
        else
            iso_stream_unref(stream);
        return statusFromIso(result);
    }
    copyAttributes(reinterpret_cast<IsoNode*>(file), st);
    return kOk;
}

Status DirectoryItem::addTree(const std::string& path, bool includeBaseDirectory) {
    if (!m_dir || m_image.m_resultTaken) return kFail;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return statusFromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return statusFromErrno(ENOTDIR);
    // libisofs takes the paths of what it reads from the root folder: the tree is read
    // through its real path, as a file source is.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return statusFromErrno(errno);
    const std::string realPath = real;
    std::free(real);
    void* target = m_dir;
    if (includeBaseDirectory) {
        const std::string name = baseName(path);
        if (name.empty() || name == "/" || name == "." || name == "..") return kBadItemName;
        // The folder must be readable before it goes in.
        DIR* dir = ::opendir(realPath.c_str());
        if (!dir) return statusFromErrno(errno);
        ::closedir(dir);
        IsoDir* created = nullptr;
        const int result = iso_tree_add_new_dir(isoDir(m_dir), name.c_str(), &created);
        if (result < 0) return statusFromIso(result);
        copyAttributes(reinterpret_cast<IsoNode*>(created), st);
        ++m_image.m_directories;
        target = created;
    }
    return m_image.addTreeContent(target, realPath);
}

Status FileSystemImage::addTreeContent(void* parent, const std::string& path) {
    // The folder is read whole and closed before anything in it is added, so that a deep
    // tree holds no more than one folder open.
    std::vector<std::string> names;
    {
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return statusFromErrno(errno);
        errno = 0;
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
            errno = 0;
        }
        const int error = errno;
        ::closedir(dir);
        if (error != 0) return statusFromErrno(error);
    }
    for (const std::string& name : names) {
        const std::string child = path.back() == '/' ? path + name : path + "/" + name;
        struct stat st{};
        if (::lstat(child.c_str(), &st) != 0) return statusFromErrno(errno);
        if (S_ISREG(st.st_mode)) {
            // Unreadable files must fail here, not turn into zeros while the image is written.
            std::unique_ptr<FileStream> source;
            Status status = FileStream::open(child, source);
            if (succeeded(status)) status = addContent(parent, name, *source, st);
            if (failed(status)) return status;
            ++m_files;
            continue;
        }
        IsoNode* node = nullptr;
        const int result = iso_tree_add_new_node(isoImage(m_image), isoDir(parent), name.c_str(), child.c_str(), &node);
        if (result < 0) return statusFromIso(result);
        // Joliet cannot hold links and special files: they are kept in the Rock Ridge tree
        // only, as the files and folders they stand beside stay in both.
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) iso_node_set_hidden(node, LIBISO_HIDE_ON_JOLIET);
        if (S_ISDIR(st.st_mode)) {
            ++m_directories;
            const Status status = addTreeContent(node, child);
            if (failed(status)) return status;
        } else {
            ++m_files;
        }
    }
    return kOk;
}

Status FileSystemImage::createResultImage(std::unique_ptr<ImageStream>& out) {
    out.reset();
    if (!m_image) return kOutOfMemory;
    if (m_resultTaken) return kResultAlreadyTaken;
    IsoWriteOpts* opts = nullptr;
    if (iso_write_opts_new(&opts, 1) < 0) return kOutOfMemory;
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_rockridge(opts, 1);
    iso_write_opts_set_joliet(opts, (m_fileSystems & FileSystemJoliet) ? 1 : 0);
    // Joliet's own limit of 240 bytes for a path would leave deeper files out of the tree.
    iso_write_opts_set_joliet_longer_paths(opts, 1);
    iso_write_opts_set_always_gmt(opts, 1);
    // The volume name goes on the disc as given, not cut down to upper case.
    iso_write_opts_set_relaxed_vol_atts(opts, 1);
    burn_source* source = nullptr;
    const int result = iso_image_create_burn_source(isoImage(m_image), opts, &source);
    iso_write_opts_free(opts);
    if (result < 0 || !source) return statusFromIso(result);
    m_resultTaken = true;
    auto stream = std::make_unique<ResultStream>(source, cutBetweenCharacters(m_volumeName, 32), m_failure);
    if (m_freeBlocks > 0 && stream->size() / kSectorSize > m_freeBlocks) return kImageTooLarge;
    out = std::move(stream);
    return kOk;
}

}  // namespace platform::mastering
