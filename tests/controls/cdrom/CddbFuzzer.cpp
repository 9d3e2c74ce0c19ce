// A CDDB server's answer is outside input: reading it must never crash or grow without bound,
// whatever the bytes and however they are split.
#include "controls/cdrom/CddbAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cdrom::cddb;
    if (size < 2) return 0;
    const int tracks = data[0] % 100;
    const size_t chunk = 1 + data[1] % 64;
    LineReader reader;
    QList<QByteArray> lines;
    for (size_t at = 2; at < size && reader.state() == LineReader::Ok; at += chunk) {
        reader.feed(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(std::min(chunk, size - at))));
        while (reader.hasLine()) lines.append(reader.takeLine());
    }
    for (const QByteArray& line : lines) {
        const Status s = parseStatus(line);
        if (s.code == 200) parseMatch(s.text);
        parseMatch(decodeText(line));
    }
    const Entry entry = parseEntry(lines, tracks);
    if (entry.tracks.size() != tracks) __builtin_trap();
    return 0;
}
