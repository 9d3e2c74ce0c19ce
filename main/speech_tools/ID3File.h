// Raw file access and raised errors shared by the two ID3 tag classes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <functional>

namespace id3file {

// Error numbers the tag classes raise besides those of the file system.
constexpr int32_t kInvalidArgument = 5;
constexpr int32_t kOverflow = 6;
constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kNotAnMP3File = -2147217407;  // 0x80041001

// "quillvox.cMP3ID3v1" and the like.
QString errorSource(const char* className);

[[noreturn]] void raise(int32_t number, const char* className, const QString& description);
// The error a failed file operation reported, with its number and text.
[[noreturn]] void raiseErrno(int err, const char* className);
[[noreturn]] void raiseNotAnMP3File(const QString& path, const char* className);

// An open file, closed when it goes out of scope. Every call keeps errno on failure.
// Reads near the start are served from one read of the file's first bytes, where a tag
// and the audio right after it usually lie.
class RawFile {
public:
    RawFile() = default;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    ~RawFile();

    // On failure the error stays with the object too, for readers that share one open.
    bool open(const QString& path, bool forWriting);
    bool isOpen() const { return m_fd >= 0; }
    int openError() const { return m_openError; }
    int64_t size();  // -1 on failure
    // Reads up to len bytes at offset; returns the count read (short at the end), -1 on failure.
    int64_t readAt(int64_t offset, char* buffer, int64_t len);
    QByteArray readAt(int64_t offset, int64_t len);
    bool writeAt(int64_t offset, const char* data, int64_t len);
    bool close();
    int fd() const { return m_fd; }
    void adopt(int fd) { m_fd = fd; }

private:
    static constexpr int64_t kHead = 16384;
    int64_t readDirect(int64_t offset, char* buffer, int64_t len) const;
    bool readHead();

    int m_fd = -1;
    int m_openError = EBADF;
    int64_t m_size = -1;
    int64_t m_headLen = -1;  // bytes of m_head read, -1 before the first read
    char m_head[kHead];
};

// Puts a new file in the place of `path` whole: `fill` writes it into a temporary file beside it
// (returning false with errno set on failure), which then takes the old file's mode and owner
// and is renamed over it. On any failure the old file is untouched and no temporary file stays.
// Returns 0, or the errno of the failure.
int replaceFile(const QString& path, const std::function<bool(RawFile&)>& fill);

// Single-byte texts of the tag fields are Latin-1; characters beyond it become "?".
inline QByteArray toSingleByte(const QString& s) { return s.toLatin1(); }

}  // namespace id3file
