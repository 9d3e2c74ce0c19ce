// A file system that shows a folder and, while a switch file exists, refuses at close what was
// written: the close of a file written since it was opened fails with EIO, as on a mount that
// sends a file elsewhere when it is closed. Writes themselves succeed.
//
//   failing_close_fs <folder shown> <switch file> <mount point>
//
// Runs in the foreground, prints "ready" once the mount answers, and unmounts on SIGTERM.
#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace failing {

// Folder whose tree the mount shows. FUSE paths begin with "/", so real() only has to append them.
std::string g_folder;
// The switch file is tested again at each flush, so a test can turn failures on and off while the
// mount stays up.
std::string g_switch;

std::string real(const char* path) { return g_folder + path; }

// State for one open, kept in fi->fh. It holds the backing descriptor and whether any write
// through this handle succeeded. keep() allocates it and release() frees it.
struct Open {
    int fd;
    bool written;
};

Open* openOf(fuse_file_info* fi) { return reinterpret_cast<Open*>(fi->fh); }

// Turns the libc convention (-1 with errno set) into the FUSE one (0 or a negative errno).
int result(int rc) { return rc < 0 ? -errno : 0; }

void* init(fuse_conn_info*, fuse_config* config) {
    // A file removed while it is open goes at once, not under a hidden name that a test would see.
    config->hard_remove = 1;
    // "ready" tells the launching process the mount answers. The flush is needed because a piped
    // stdout is fully buffered.
    std::puts("ready");
    std::fflush(stdout);
    return nullptr;
}

int getattr(const char* path, struct stat* st, fuse_file_info* fi) {
    // With an open handle, the descriptor answers, so a file already removed (hard_remove) still
    // has attributes. Otherwise lstat reports a link as a link.
    return result(fi ? ::fstat(openOf(fi)->fd, st) : ::lstat(real(path).c_str(), st));
}

// Ignores the offset and passes no attributes: the whole folder is listed in one call.
int readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    DIR* dir = ::opendir(real(path).c_str());
    if (!dir) return -errno;
    while (const dirent* entry = ::readdir(dir)) fill(buf, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(dir);
    return 0;
}

int keep(int fd, fuse_file_info* fi) {
    // A failed open returns its errno before anything is allocated. A handle that opens starts as
    // not written.
    if (fd < 0) return -errno;
    fi->fh = reinterpret_cast<uint64_t>(new Open{fd, false});
    return 0;
}

int open(const char* path, fuse_file_info* fi) { return keep(::open(real(path).c_str(), fi->flags), fi); }

int create(const char* path, mode_t mode, fuse_file_info* fi) {
    return keep(::open(real(path).c_str(), fi->flags | O_CREAT, mode), fi);
}

int read(const char*, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t n = ::pread(openOf(fi)->fd, buf, size, offset);
    return n < 0 ? -errno : int(n);
}

int write(const char*, const char* buf, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t n = ::pwrite(openOf(fi)->fd, buf, size, offset);
    if (n < 0) return -errno;
    // Set only after a write succeeded, and never cleared. From then on, every flush of this
    // handle fails while the switch file exists.
    openOf(fi)->written = true;
    return int(n);
}

int flush(const char*, fuse_file_info* fi) {
    // The kernel sends a flush when a descriptor on the file is closed, so close() reports EIO.
    // The written bytes stay in the backing file all the same. Handles that were only read never
    // fail.
    return openOf(fi)->written && ::access(g_switch.c_str(), F_OK) == 0 ? -EIO : 0;
}

int release(const char*, fuse_file_info* fi) {
    ::close(openOf(fi)->fd);
    delete openOf(fi);
    return 0;
}

// The datasync flag is ignored: a full fsync is always done.
int fsync(const char*, int, fuse_file_info* fi) { return result(::fsync(openOf(fi)->fd)); }

int truncate(const char* path, off_t size, fuse_file_info* fi) {
    return result(fi ? ::ftruncate(openOf(fi)->fd, size) : ::truncate(real(path).c_str(), size));
}

int chmod(const char* path, mode_t mode, fuse_file_info* fi) {
    return result(fi ? ::fchmod(openOf(fi)->fd, mode) : ::chmod(real(path).c_str(), mode));
}

int chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    return result(fi ? ::fchown(openOf(fi)->fd, uid, gid) : ::lchown(real(path).c_str(), uid, gid));
}

int utimens(const char* path, const timespec times[2], fuse_file_info* fi) {
    // AT_SYMLINK_NOFOLLOW sets a link's own times, matching the lstat in getattr.
    return result(fi ? ::futimens(openOf(fi)->fd, times) : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int unlink(const char* path) { return result(::unlink(real(path).c_str())); }
int mkdir(const char* path, mode_t mode) { return result(::mkdir(real(path).c_str(), mode)); }
int rmdir(const char* path) { return result(::rmdir(real(path).c_str())); }

int rename(const char* from, const char* to, unsigned int flags) {
    // A plain rename cannot honour flags such as RENAME_NOREPLACE, so any flag is refused.
    if (flags != 0) return -EINVAL;
    return result(::rename(real(from).c_str(), real(to).c_str()));
}

int statfs(const char* path, struct statvfs* st) { return result(::statvfs(real(path).c_str(), st)); }

}  // namespace failing

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder shown> <switch file> <mount point>\n", argv[0]);
        return 1;
    }
    failing::g_folder = argv[1];
    failing::g_switch = argv[2];
    fuse_operations ops{};
    ops.init = failing::init;
    ops.getattr = failing::getattr;
    ops.readdir = failing::readdir;
    ops.open = failing::open;
    ops.create = failing::create;
    ops.read = failing::read;
    ops.write = failing::write;
    ops.flush = failing::flush;
    ops.release = failing::release;
    ops.fsync = failing::fsync;
    ops.truncate = failing::truncate;
    ops.chmod = failing::chmod;
    ops.chown = failing::chown;
    ops.utimens = failing::utimens;
    ops.unlink = failing::unlink;
    ops.mkdir = failing::mkdir;
    ops.rmdir = failing::rmdir;
    ops.rename = failing::rename;
    ops.statfs = failing::statfs;
    // -f keeps the daemon in the foreground, so its launcher reads "ready" and can send it
    // SIGTERM. -s makes the handlers run one at a time, so an Open's fields are never touched at
    // once.
    char foreground[] = "-f";
    char singleThreaded[] = "-s";
    char* args[] = {argv[0], foreground, singleThreaded, argv[3], nullptr};
    // The count is 4 because the terminating null entry is not counted.
    return fuse_main(4, args, &ops, nullptr);
}
