// Reads arbitrary bytes as a tagged MP3 file, looks for its audio, then saves a tag into it:
// nothing may crash or read out of bounds, and the bytes after the old tag must come through the
// save unchanged.
#include "main/speech_tools/cMP3ID3v1.h"
#include "main/speech_tools/cMP3ID3v2.h"

#include "platform/Error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void put(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    if (f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = folder().filePath(QStringLiteral("fuzz.mp3"));
    put(path, data, size);
    cMP3ID3v1 v1;
    cMP3ID3v2 v2;
    try {
        v1.setMP3File(path);
        (void)v1.Title();
    } catch (const platform::RaisedError&) {
    }
    bool read = true;
    try {
        v2.setMP3File(path);
        for (int32_t i = 1; i <= v2.FrameCount(); ++i) (void)v2.TagsInFrame(v2.Frame(i));
        (void)v2.Comment();
    } catch (const platform::RaisedError&) {
        read = false;
    }
    if (!read || size == 0) return 0;

    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const id3v2::ReadAt readAt = [&](int64_t at, char* buf, int64_t len) {
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(len, int64_t(size) - at));
        if (n > 0) std::memcpy(buf, data + at, size_t(n));
        return n;
    };
    (void)id3v2::holdsAudio(readAt, int64_t(size));
    const id3v2::TagHeader old = id3v2::locateTag(readAt, int64_t(size));
    const QByteArray audio = original.mid(old.found ? old.end : 0);
    try {
        // Texts beyond Latin-1, which go in UTF-16.
        v2.setTitle(QStringLiteral("fuzz \u2713"));
        v2.setComment(QStringLiteral("\u6A19"));
        v2.Update();
    } catch (const platform::RaisedError&) {
        return 0;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) abort();
    if (!f.readAll().endsWith(audio)) abort();
    return 0;
}
