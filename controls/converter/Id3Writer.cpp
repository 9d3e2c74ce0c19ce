/*
 * Builds ID3 tags as raw bytes. The ID3v2.3 tag holds text frames plus one comment frame and goes
 * at the file start; the fixed 128-byte ID3v1.1 tag goes at the end. Both come back empty when the
 * tags are empty.
 */
#include "controls/converter/Id3Writer.h"


namespace converter {

namespace {

bool isLatin1(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// Text with its encoding byte: ISO-8859-1 where it fits, else UTF-16 with a byte-order mark.
QByteArray encoded(const QString& s, bool latin1, bool terminated) {
    QByteArray b;
    if (latin1) {
        b = s.toLatin1();
        if (terminated) b.append('\0');
    } else {
        // Writes UTF-16 little-endian one QChar (one UTF-16 unit) at a time, so characters outside
        // the BMP pass through as their surrogate pairs.
        b.append("\xFF\xFE", 2);
        for (QChar c : s) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        if (terminated) b.append("\0\0", 2);
    }
    return b;
}

void appendFrame(QByteArray& out, const char* id, const QByteArray& body) {
    out.append(id, 4);
    const quint32 n = quint32(body.size());
    // In v2.3 the frame size is plain big-endian, not syncsafe, and is followed by two zero flag
    // bytes.
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    out.append("\0\0", 2);
    out.append(body);
}

void appendText(QByteArray& out, const char* id, const QString& text) {
    if (text.isEmpty()) return;
    const bool latin1 = isLatin1(text);
    // Encoding byte 0 means ISO-8859-1 and 1 means UTF-16 with BOM; an empty text writes no frame
    // at all.
    appendFrame(out, id, QByteArray(1, latin1 ? '\0' : '\1') + encoded(text, latin1, false));
}

QByteArray fixed(const QString& s, int size) {
    // Truncates to size bytes, then pads with zeros, so each ID3v1 field has its exact width.
    QByteArray b = s.toLatin1().left(size);
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

}  // namespace

QByteArray id3v2Tag(const AudioTags& t) {
    if (t.isEmpty()) return {};
    QByteArray frames;
    appendText(frames, "TIT2", t.title);
    appendText(frames, "TPE1", t.artist);
    appendText(frames, "TALB", t.album);
    appendText(frames, "TYER", t.year);
    appendText(frames, "TCON", t.genre);
    appendText(frames, "TRCK", t.track);
    if (!t.comment.isEmpty()) {
        const bool latin1 = isLatin1(t.comment);
        QByteArray body(1, latin1 ? '\0' : '\1');
        body.append("eng");
        body.append(encoded(QString(), latin1, true));  // empty description
        body.append(encoded(t.comment, latin1, false));
        appendFrame(frames, "COMM", body);
    }
    const quint32 n = quint32(frames.size());
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The tag size is syncsafe, seven bits per byte: 300 bytes of frames give 0, 0, 2, 44.
    tag.append(char((n >> 21) & 0x7F)).append(char((n >> 14) & 0x7F)).append(char((n >> 7) & 0x7F)).append(char(n & 0x7F));
    return tag + frames;
}

QByteArray id3v1Tag(const AudioTags& t) {
    if (t.isEmpty()) return {};
    QByteArray tag("TAG");
    tag.append(fixed(t.title, 30)).append(fixed(t.artist, 30)).append(fixed(t.album, 30)).append(fixed(t.year, 4));
    tag.append(fixed(t.comment, 28));
    bool ok = false;
    // Only the number before any slash counts, so "3/12" gives 3. Non-numbers and values outside 1
    // to 255 write 0.
    const int track = t.track.section(QLatin1Char('/'), 0, 0).trimmed().toInt(&ok);
    tag.append('\0').append(char(ok && track > 0 && track < 256 ? track : 0));
    tag.append(char(0xFF));  // genre: none of the numbered list
    return tag;
}

}  // namespace converter
