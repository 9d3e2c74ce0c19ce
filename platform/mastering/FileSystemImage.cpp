#include "platform/mastering/FileSystemImage.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// This file reads libisofs's result without libburn: take libisofs's copy of burn_source.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

namespace platform::mastering {

namespace {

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

// The image's sectors, produced by libisofs on its own thread into a small ring buffer.
class ResultStream : public ImageStream {
public:
    explicit ResultStream(burn_source* source) : m_source(source), m_size(source->get_size(source)) {}
    ~ResultStream() override {
        if (m_delivered < m_size && m_source->cancel) m_source->cancel(m_source);
        if (--m_source->refcount < 1) {
            if (m_source->free_data) m_source->free_data(m_source);
            std::free(m_source);
        }
    }
    int64_t size() const override { return m_size; }
    Status read(uint8_t* buffer, size_t length, size_t& got) override {
        got = 0;
        // One sector per call: larger reads lose the image's last sectors.
        while (length - got >= static_cast<size_t>(kSectorSize) && m_delivered < m_size) {
            const int n = m_source->read_xt(m_source, buffer + got, static_cast<int>(kSectorSize));
            if (n < 0) return kImageBuildFailed;
            if (n == 0) break;
            got += static_cast<size_t>(n);
            m_delivered += n;
        }
        return kOk;
    }

private:
    burn_source* m_source;
    int64_t m_size;
    int64_t m_delivered = 0;
};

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

FileSystemImage::FileSystemImage() {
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
    if (name.size() > 32) return kInvalidArg;
    iso_image_set_volume_id(isoImage(m_image), name.c_str());
    return kOk;
}

Status DirectoryItem::addFile(const std::string& name, const FileStream& source) {
    if (!m_dir || m_image.m_resultTaken) return kFail;
    if (name.empty() || name.find('/') != std::string::npos) return kBadItemName;
    // The stream was opened through any links; the image takes the file they lead to.
    char* real = ::realpath(source.path().c_str(), nullptr);
    if (!real) return statusFromErrno(errno);
    IsoNode* node = nullptr;
    const int result = iso_tree_add_new_node(isoImage(m_image.m_image), isoDir(m_dir), name.c_str(), real, &node);
    std::free(real);
    if (result < 0) return statusFromIso(result);
    ++m_image.m_files;
    return kOk;
}

Status DirectoryItem::addTree(const std::string& path, bool includeBaseDirectory) {
    if (!m_dir || m_image.m_resultTaken) return kFail;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return statusFromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return statusFromErrno(ENOTDIR);
    void* target = m_dir;
    if (includeBaseDirectory) {
        const std::string name = baseName(path);
        if (name.empty() || name == "/" || name == "." || name == "..") return kBadItemName;
        // The folder must be readable before it goes in.
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return statusFromErrno(errno);
        ::closedir(dir);
        IsoDir* created = nullptr;
        const int result = iso_tree_add_new_dir(isoDir(m_dir), name.c_str(), &created);
        if (result < 0) return statusFromIso(result);
        copyAttributes(reinterpret_cast<IsoNode*>(created), st);
        ++m_image.m_directories;
        target = created;
    }
    return m_image.addTreeContent(target, path);
}

Status FileSystemImage::addTreeContent(void* parent, const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return statusFromErrno(errno);
    Status status = kOk;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = path.back() == '/' ? path + name : path + "/" + name;
        struct stat st{};
        if (::lstat(child.c_str(), &st) != 0) {
            status = statusFromErrno(errno);
            break;
        }
        if (S_ISREG(st.st_mode)) {
            // Unreadable files must fail here, not turn into zeros while the image is written.
            const int fd = ::open(child.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                status = statusFromErrno(errno);
                break;
            }
            ::close(fd);
        }
        IsoNode* node = nullptr;
        const int result = iso_tree_add_new_node(isoImage(m_image), isoDir(parent), name.c_str(), child.c_str(), &node);
        if (result < 0) {
            status = statusFromIso(result);
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            ++m_directories;
            status = addTreeContent(node, child);
            if (failed(status)) break;
        } else {
            ++m_files;
        }
        errno = 0;
    }
    if (succeeded(status) && errno != 0) status = statusFromErrno(errno);
    ::closedir(dir);
    return status;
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
    iso_write_opts_set_always_gmt(opts, 1);
    // The volume name goes on the disc as given, not cut down to upper case.
    iso_write_opts_set_relaxed_vol_atts(opts, 1);
    burn_source* source = nullptr;
    const int result = iso_image_create_burn_source(isoImage(m_image), opts, &source);
    iso_write_opts_free(opts);
    if (result < 0 || !source) return statusFromIso(result);
    m_resultTaken = true;
    auto stream = std::make_unique<ResultStream>(source);
    if (m_freeBlocks > 0 && stream->size() / kSectorSize > m_freeBlocks) return kImageTooLarge;
    out = std::move(stream);
    return kOk;
}

}  // namespace platform::mastering
