/*
 * Builds an APEv2 tag. Each non-empty text becomes one item: value length, flags, key, a zero byte
 * and the UTF-8 value. The items sit between a 32-byte header and a footer that differ only in the
 * header flag.
 */
#include "controls/converter/ape/ApeTag.h"

#include "platform/audio/RiffWave.h"

#include <utility>

namespace ape {

using platform::audio::appendLe32;

namespace {

constexpr quint32 kVersion = 2000;
constexpr quint32 kHasHeader = 0x80000000u;
constexpr quint32 kIsHeader = 0x20000000u;

// 8 magic bytes, four 32-bit fields and 8 zero bytes make the 32 bytes added to the size.
QByteArray headerOrFooter(quint32 tagSize, quint32 itemCount, quint32 flags) {
    QByteArray out("APETAGEX");
    appendLe32(out, kVersion);
    appendLe32(out, tagSize);
    appendLe32(out, itemCount);
    appendLe32(out, flags);
    out.append(8, '\0');
    return out;
}

}  // namespace

QByteArray buildTag(const Tags& tags) {
    const std::pair<const char*, const QString*> fields[] = {
        {"Title", &tags.title},     {"Artist", &tags.artist}, {"Album", &tags.album}, {"Year", &tags.year},
        {"Comment", &tags.comment}, {"Track", &tags.track},   {"Genre", &tags.genre},
    };
    QByteArray items;
    quint32 count = 0;
    for (const auto& [key, text] : fields) {
        // Empty texts are skipped, so with all of them empty the tag is empty and finish() writes
        // no tag bytes.
        if (text->isEmpty()) continue;
        const QByteArray value = text->toUtf8();
        appendLe32(items, static_cast<quint32>(value.size()));
        appendLe32(items, 0);  // UTF-8 text, read and write
        items.append(key);
        items.append('\0');
        items.append(value);
        ++count;
    }
    if (count == 0) return {};
    // The size counts the items and the footer, not the header.
    const quint32 size = static_cast<quint32>(items.size()) + 32;
    return headerOrFooter(size, count, kHasHeader | kIsHeader) + items + headerOrFooter(size, count, kHasHeader);
}

}  // namespace ape
