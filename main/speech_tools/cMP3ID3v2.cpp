#include "main/speech_tools/cMP3ID3v2.h"

#include "main/speech_tools/ID3File.h"
#include "main/speech_tools/cMP3ID3v1.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr const char* kClass = "cMP3ID3v2";
constexpr int64_t kMaxSyncsafe = (int64_t(1) << 28) - 1;
constexpr int64_t kRoom = 2048;  // a tag that needs new room is padded to a multiple of this

uint32_t be32(const uchar* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const uchar* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint32_t syncsafe32(const uchar* p) {
    return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}
void putBe32(char* p, uint32_t v) {
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}
void putSyncsafe(char* p, uint32_t v) {
    p[0] = char((v >> 21) & 0x7F);
    p[1] = char((v >> 14) & 0x7F);
    p[2] = char((v >> 7) & 0x7F);
    p[3] = char(v & 0x7F);
}

// Undoes the unsynchronisation scheme: every 0xFF 0x00 pair stands for 0xFF.
QByteArray resync(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        out.append(in[i]);
        if (uchar(in[i]) == 0xFF && i + 1 < in.size() && in[i + 1] == '\0') ++i;
    }
    return out;
}

// Single-byte text without its NULs; most texts have none but their terminator.
QString stripNulls(const char* p, qsizetype n) {
    while (n > 0 && p[n - 1] == '\0') --n;
    if (!std::memchr(p, 0, size_t(n))) return QString::fromLatin1(p, n);
    QString s(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] != '\0') out[k++] = uchar(p[i]);
    s.truncate(k);
    return s;
}

// One or more texts in the frame's encoding; their terminators and any NUL are dropped.
QString decodeStrings(uchar enc, const char* p, qsizetype n) {
    switch (enc) {
    case 0:
        return stripNulls(p, n);
    case 3: {
        QString s = QString::fromUtf8(p, n);
        if (std::memchr(p, 0, size_t(n))) s.remove(QChar(0));
        return s;
    }
    case 1:
    case 2: {
        QString s(n / 2, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(s.data());
        qsizetype k = 0;
        bool bigEndian = enc == 2;
        bool atStart = true;
        for (qsizetype i = 0; i + 1 < n; i += 2) {
            const uchar a = uchar(p[i]), b = uchar(p[i + 1]);
            if (enc == 1 && atStart && ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF))) {
                bigEndian = a == 0xFE;
                atStart = false;
                continue;
            }
            atStart = false;
            const char16_t unit = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
            if (unit == 0) {
                atStart = true;
                continue;
            }
            out[k++] = unit;
        }
        s.truncate(k);
        return s;
    }
    default:
        return stripNulls(p, n);
    }
}

// The index after the terminator of the text starting at `from`, or n when it has none.
qsizetype skipString(uchar enc, const char* p, qsizetype n, qsizetype from) {
    if (enc == 1 || enc == 2) {
        for (qsizetype i = from; i + 1 < n; i += 2)
            if (p[i] == '\0' && p[i + 1] == '\0') return i + 2;
        return n;
    }
    for (qsizetype i = from; i < n; ++i)
        if (p[i] == '\0') return i + 1;
    return n;
}

constexpr uint32_t fourcc(const char* id) {
    return uint32_t(uchar(id[0])) << 24 | uint32_t(uchar(id[1])) << 16 | uint32_t(uchar(id[2])) << 8 | uchar(id[3]);
}

// A frame id as four single-byte letters, 0 for any other text.
uint32_t idKey(const QString& id) {
    if (id.size() != 4) return 0;
    uint32_t key = 0;
    for (QChar c : id) {
        if (c.unicode() > 0xFF) return 0;
        key = key << 8 | c.unicode();
    }
    return key;
}

// The value a frame shows: its text, its comment or lyrics text, or its URL. Bodies of
// other frames are taken as single-byte text without their NULs.
QString frameValue(const QString& id, QByteArrayView body) {
    const char* p = body.constData();
    const qsizetype n = body.size();
    if (n == 0) return QString();
    const uchar enc = uchar(p[0]);
    const bool knownEncoding = enc <= 3;
    const uint32_t key = idKey(id);
    if (id.startsWith(u'T') && knownEncoding) return decodeStrings(enc, p + 1, n - 1);
    if (key == fourcc("WXXX") && knownEncoding) {
        const qsizetype at = skipString(enc, p, n, 1);
        return stripNulls(p + at, n - at);
    }
    if ((key == fourcc("COMM") || key == fourcc("USLT")) && knownEncoding && n >= 4) {
        const qsizetype at = skipString(enc, p, n, 4);
        return decodeStrings(enc, p + at, n - at);
    }
    return stripNulls(p, n);
}

// A text in a version 2.3 encoding: 0 single-byte, 1 UTF-16 with a byte order mark.
QByteArray encodeText(uchar enc, const QString& s) {
    if (enc == 0) return id3file::toSingleByte(s);
    QByteArray out("\xFF\xFE", 2);
    out.reserve(2 + 2 * s.size());
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The fields that follow the text encoding byte in the frames that have one: L a single-byte
// text with its terminator, S a text in the frame's encoding with its terminator, T the rest as
// texts in the frame's encoding, R the rest as it is, a digit that many bytes as they are, and
// X the rest as pairs of a text and 4 bytes. Null for frames without an encoding byte.
const char* fieldsAfterEncoding(const QString& id) {
    switch (idKey(id)) {
    case fourcc("TXXX"): return "ST";
    case fourcc("WXXX"): return "SR";
    case fourcc("COMM"):
    case fourcc("USLT"): return "3ST";
    case fourcc("USER"): return "3T";
    case fourcc("APIC"): return "L1SR";
    case fourcc("GEOB"): return "LSSR";
    case fourcc("SYLT"): return "311SX";
    case fourcc("OWNE"): return "L8T";
    case fourcc("COMR"): return "L8L1SSLR";
    case fourcc("IPLS"): return "T";
    default: return id.startsWith(u'T') ? "T" : nullptr;
    }
}

// A frame body cut into its fields: bytes kept as they are, and texts to encode, each with or
// without its terminator.
struct Piece {
    QByteArray bytes;
    QString text;
    bool isText = false;
    bool terminated = false;
};

// Cuts a body into the fields `fields` names (see fieldsAfterEncoding), then whatever follows.
// `Source` reads the body: text() a text up to its terminator, bytes(n) up to n bytes,
// latin() a single-byte text with its terminator, atEnd().
template <class Source>
std::vector<Piece> cutFields(const char* fields, Source& src) {
    std::vector<Piece> pieces;
    for (const char* f = fields; *f; ++f) {
        if (*f == 'L') pieces.push_back(src.latin());
        else if (*f == 'S') pieces.push_back(src.text());
        else if (*f == 'T') while (!src.atEnd()) pieces.push_back(src.text());
        else if (*f == 'X') while (!src.atEnd()) pieces.push_back(src.text()), pieces.push_back(src.bytes(4));
        else if (*f == 'R') pieces.push_back(src.rest());
        else pieces.push_back(src.bytes(*f - '0'));
    }
    pieces.push_back(src.rest());
    return pieces;
}

// The pieces in a version 2.3 encoding: single-byte where every text fits, else UTF-16 with a mark.
QByteArray encodePieces(const std::vector<Piece>& pieces) {
    const bool fitsSingleByte = std::all_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
        return std::all_of(piece.text.cbegin(), piece.text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    });
    const uchar to = fitsSingleByte ? 0 : 1;
    QByteArray out(1, char(to));
    for (const Piece& piece : pieces) {
        if (!piece.isText) {
            out += piece.bytes;
            continue;
        }
        out += encodeText(to, piece.text);
        if (piece.terminated) out.append(to == 0 ? 1 : 2, '\0');
    }
    return out;
}

// A body as read, after its encoding byte.
struct BodySource {
    const QByteArray& body;
    uchar enc;
    qsizetype pos = 1;
    const char* p() const { return body.constData(); }
    qsizetype n() const { return body.size(); }
    bool atEnd() const { return pos >= n(); }
    Piece text() {
        const qsizetype width = enc == 1 || enc == 2 ? 2 : 1;  // of a character, and of the terminator
        qsizetype z = pos;
        while (z + width <= n() && !(p()[z] == 0 && p()[z + width - 1] == 0)) z += width;
        const bool terminated = z + width <= n();
        Piece piece{{}, decodeStrings(enc, p() + pos, (terminated ? z : n()) - pos), true, terminated};
        pos = terminated ? z + width : n();
        return piece;
    }
    Piece bytes(qsizetype count) {
        const qsizetype take = std::min(count, n() - pos);
        Piece piece{body.mid(pos, take), {}, false, false};
        pos += take;
        return piece;
    }
    Piece latin() { return bytes(skipString(0, p(), n(), pos) - pos); }
    Piece rest() { return bytes(n() - pos); }
};

// A value as the setters form it: its fields one after the other, each text ended by a NUL.
struct ValueSource {
    const QString& value;
    qsizetype pos = 0;
    bool atEnd() const { return pos >= value.size(); }
    Piece text() {
        const qsizetype z = value.indexOf(QChar(0), pos);
        Piece piece{{}, value.mid(pos, (z < 0 ? value.size() : z) - pos), true, z >= 0};
        pos = z < 0 ? value.size() : z + 1;
        return piece;
    }
    Piece bytes(qsizetype count) {
        const qsizetype take = std::min(count, value.size() - pos);
        Piece piece{id3file::toSingleByte(value.mid(pos, take)), {}, false, false};
        pos += take;
        return piece;
    }
    Piece latin() {
        const qsizetype z = value.indexOf(QChar(0), pos);
        return bytes(z < 0 ? value.size() - pos : z + 1 - pos);
    }
    Piece rest() { return bytes(value.size() - pos); }
};

// A frame body with the encodings of version 2.4 (UTF-16 without a byte order mark, UTF-8) in
// the ones version 2.3 defines.
QByteArray bodyFor23(const QString& id, const QByteArray& body) {
    const char* fields = fieldsAfterEncoding(id);
    if (!fields || body.isEmpty() || (body[0] != '\x02' && body[0] != '\x03')) return body;
    BodySource src{body, uchar(body[0])};
    return encodePieces(cutFields(fields, src));
}

// The body of a frame a setter formed: its texts single-byte where they all fit, else in UTF-16,
// so that no character of them is lost. Frames without an encoding byte hold single-byte text.
QByteArray valueBody(const QString& id, const QString& value) {
    const char* fields = fieldsAfterEncoding(id);
    if (!fields) return QByteArray(1, '\0') + id3file::toSingleByte(value);
    ValueSource src{value};
    return encodePieces(cutFields(fields, src));
}

// A recording time of version 2.4 ("2024-05-06T13:45") in the frames of version 2.3 that hold
// what its year does not: TDAT "0605" (day and month) and TIME "1345", where the time has them.
QList<std::pair<QString, QString>> datePartsFor23(const QString& time) {
    static const QRegularExpression form(QStringLiteral("^\\d{4}-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2}))?"));
    const QRegularExpressionMatch m = form.match(time);
    QList<std::pair<QString, QString>> parts;
    if (!m.hasMatch()) return parts;
    parts.append({QStringLiteral("TDAT"), m.captured(2) + m.captured(1)});
    if (m.hasCaptured(3)) parts.append({QStringLiteral("TIME"), m.captured(3) + m.captured(4)});
    return parts;
}

// The text of a frame id read from a tag. The ids a tag usually holds are made once and shared,
// which spares every frame of every file a text of its own.
QString frameIdText(const char* id) {
    struct Known {
        uint32_t key;
        QString text;
    };
    static const std::vector<Known> known = [] {
        std::vector<Known> list;
        for (const char* name :
             {"AENC", "APIC", "COMM", "COMR", "ENCR", "EQUA", "ETCO", "GEOB", "GRID", "IPLS", "LINK", "MCDI", "MLLT",
              "OWNE", "PRIV", "PCNT", "POPM", "POSS", "RBUF", "RVAD", "RVRB", "SYLT", "SYTC", "TALB", "TBPM", "TCOM",
              "TCON", "TCOP", "TDAT", "TDLY", "TENC", "TEXT", "TFLT", "TIME", "TIT1", "TIT2", "TIT3", "TKEY", "TLAN",
              "TLEN", "TMED", "TOAL", "TOFN", "TOLY", "TOPE", "TORY", "TOWN", "TPE1", "TPE2", "TPE3", "TPE4", "TPOS",
              "TPUB", "TRCK", "TRDA", "TRSN", "TRSO", "TSIZ", "TSRC", "TSSE", "TYER", "TXXX", "UFID", "USER", "USLT",
              "WCOM", "WCOP", "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB", "WXXX", "TDRC", "TDOR", "TSOA", "TSOP",
              "TSOT", "TDEN", "TDRL", "TDTG", "TIPL", "TMCL", "TMOO", "TPRO", "TSST"})
            list.push_back({fourcc(name), QString::fromLatin1(name, 4)});
        std::sort(list.begin(), list.end(), [](const Known& a, const Known& b) { return a.key < b.key; });
        return list;
    }();
    const uint32_t key = fourcc(id);
    const auto it = std::lower_bound(known.begin(), known.end(), key,
                                     [](const Known& k, uint32_t wanted) { return k.key < wanted; });
    return it != known.end() && it->key == key ? it->text : QString::fromLatin1(id, 4);
}

// Ids are short: compared in place, without a call into the string library for each frame.
bool sameId(const QString& a, const QString& b) {
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

// Version 2.2 frame ids and the version 2.3 ids of the same frames; empty for ids without one.
QString mapFrameId22(const char* id) {
    static const char* const map[][2] = {
        {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"EQU", "EQUA"},
        {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"},
        {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"},
        {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
        {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"}, {"TMT", "TMED"},
        {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"}, {"TP1", "TPE1"},
        {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"},
        {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"}, {"TT2", "TIT2"},
        {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
        {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"},
        {"WXX", "WXXX"}};
    for (const auto& pair : map)
        if (std::memcmp(pair[0], id, 3) == 0) return frameIdText(pair[1]);
    return QString();
}

// A version 2.2 picture names its image format in three letters where 2.3 has a MIME type.
QByteArray pictureBody22To23(const QByteArray& body) {
    if (body.size() < 4) return body;
    const QByteArray format = body.mid(1, 3).toUpper();
    QByteArray mime;
    if (format == "JPG")
        mime = "image/jpeg";
    else if (format == "-->")
        mime = "-->";
    else
        mime = "image/" + format.toLower();
    return body.left(1) + mime + QByteArray(1, '\0') + body.mid(4);
}

int64_t evidenceOfEnd(const id3v2::ReadAt& readAt, int64_t fileSize, int64_t end) {
    if (end < 10 || end > fileSize) return -1;
    if (end == fileSize) return 2;
    uchar b[3] = {0, 0, 0};
    const int64_t n = readAt(end, reinterpret_cast<char*>(b), 3);
    if (n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return 3;  // audio frame sync
    if (n == 3 && end == fileSize - 128 && std::memcmp(b, "TAG", 3) == 0) return 2;
    if (n == 3 && std::memcmp(b, "ID3", 3) == 0) return 2;  // a tag put in front of an older one
    if (n >= 1 && b[0] == 0) return 1;  // padding
    return 0;
}

// An MPEG audio frame header: the sync, then a version, layer, bit rate and sample rate that exist.
bool isAudioFrameHeader(const uchar* b) {
    return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x18) != 0x08 && (b[1] & 0x06) != 0 &&
           (b[2] & 0xF0) != 0xF0 && (b[2] & 0x0C) != 0x0C;
}

// Where a tag's frames end: after the last whole frame before `limit`, at its padding or at the
// first bytes that are no frame header.
int64_t framesEnd(const id3v2::ReadAt& readAt, int version, uint8_t flags, int64_t limit) {
    uchar b[10];
    int64_t pos = 10;
    if ((flags & 0x40) && version >= 3 && readAt(pos, reinterpret_cast<char*>(b), 4) == 4)  // extended header
        pos += version == 3 ? 4 + int64_t(be32(b)) : std::max<int64_t>(4, syncsafe32(b));
    const int headerLen = version == 2 ? 6 : 10;
    const int idLen = version == 2 ? 3 : 4;
    while (pos + headerLen <= limit && readAt(pos, reinterpret_cast<char*>(b), headerLen) == headerLen) {
        if (!std::all_of(b, b + idLen, [](uchar c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); })) break;
        int64_t size;
        if (version == 2)
            size = int64_t(b[3]) << 16 | int64_t(b[4]) << 8 | b[5];
        else if (version == 3 || ((b[4] | b[5] | b[6] | b[7]) & 0x80))
            size = be32(b + 4);
        else
            size = syncsafe32(b + 4);
        if (pos + headerLen + size > limit) break;
        pos += headerLen + size;
    }
    return std::min(pos, limit);
}

// The first audio frame header in [from, to) that `accept` takes (any, without it); -1 when there is none.
int64_t firstAudioFrame(const id3v2::ReadAt& readAt, int64_t from, int64_t to,
                        const std::function<bool(int64_t)>& accept = {}) {
    constexpr int64_t kChunk = 65536;
    std::vector<char> buf(size_t(kChunk) + 2);
    for (int64_t at = from; at < to; at += kChunk) {
        const int64_t n = readAt(at, buf.data(), std::min<int64_t>(kChunk, to - at) + 2);
        if (n < 3) return -1;
        const auto* b = reinterpret_cast<const uchar*>(buf.data());
        for (int64_t i = 0; i + 2 < n && at + i < to; ++i)
            if (b[i] == 0xFF && isAudioFrameHeader(b + i) && (!accept || accept(at + i))) return at + i;
    }
    return -1;
}

// The length in bytes of the audio frame whose header is b; 0 for free format, whose header
// tells none.
int64_t audioFrameLength(const uchar* b) {
    static const uint16_t kKbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 Layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 Layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 Layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 and 2.5 Layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};         // MPEG-2 and 2.5 Layers II, III
    static const int64_t kRates[3] = {44100, 48000, 32000};
    const int version = (b[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b[1] >> 1) & 3;    // 3 Layer I, 2 Layer II, 1 Layer III
    const int row = version == 3 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int64_t bitRate = int64_t(kKbps[row][b[2] >> 4]) * 1000;
    const int64_t rate = kRates[(b[2] >> 2) & 3] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int64_t padding = (b[2] >> 1) & 1;
    if (bitRate == 0) return 0;
    if (layer == 3) return (12 * bitRate / rate + padding) * 4;
    return (layer == 1 && version != 3 ? 72 : 144) * bitRate / rate + padding;
}

// Whether the audio frame header at `at` starts audio rather than bytes that look like one by
// chance: two more frames of its stream (version, layer, sample rate) follow, each where the one
// before ends, or the frames end where the audio does. After two frames of one stream the audio
// may also end in the zero padding that starts at `paddingFrom`, or in the second frame, cut short.
bool framesFollow(const id3v2::ReadAt& readAt, int64_t at, int64_t audioEnd, int64_t paddingFrom) {
    uchar first[3], b[3];
    if (readAt(at, reinterpret_cast<char*>(first), 3) != 3) return false;
    std::memcpy(b, first, 3);
    for (int seen = 1; seen < 3; ++seen) {
        const int64_t length = audioFrameLength(b);
        if (length == 0) return false;
        at += length;
        if (at == audioEnd || (seen == 2 && at >= paddingFrom)) return true;
        if (at > audioEnd || readAt(at, reinterpret_cast<char*>(b), 3) != 3 || !isAudioFrameHeader(b) ||
            (b[1] & 0x1E) != (first[1] & 0x1E) || (b[2] & 0x0C) != (first[2] & 0x0C))
            return false;
    }
    return true;
}

// Where the audio that starts at `from` ends: before the tags kept at the end of a file, a
// version 1 tag last and before it APE and Lyrics3 tags in either order.
int64_t audioEndBefore(const id3v2::ReadAt& readAt, int64_t from, int64_t fileSize) {
    int64_t end = fileSize;
    uchar b[32];
    if (end - from >= 128 && readAt(end - 128, reinterpret_cast<char*>(b), 3) == 3 && std::memcmp(b, "TAG", 3) == 0)
        end -= 128;
    for (bool found = true; found;) {
        found = false;
        // An APE tag's footer states the tag's size without its header, and whether it has one.
        if (end - from >= 32 && readAt(end - 32, reinterpret_cast<char*>(b), 32) == 32 &&
            std::memcmp(b, "APETAGEX", 8) == 0) {
            const int64_t stated = le32(b + 12), size = stated + ((b[23] & 0x80) ? 32 : 0);
            if (stated >= 32 && size <= end - from) {
                end -= size;
                found = true;
            }
        }
        // A Lyrics3 tag of version 2 ends in its size, six digits, and "LYRICS200"; the size counts
        // from its "LYRICSBEGIN".
        if (end - from >= 15 && readAt(end - 15, reinterpret_cast<char*>(b), 15) == 15 &&
            std::memcmp(b + 6, "LYRICS200", 9) == 0 &&
            std::all_of(b, b + 6, [](uchar c) { return c >= '0' && c <= '9'; })) {
            int64_t size = 0;
            for (int i = 0; i < 6; ++i) size = size * 10 + (b[i] - '0');
            size += 15;
            if (size <= end - from && readAt(end - size, reinterpret_cast<char*>(b), 11) == 11 &&
                std::memcmp(b, "LYRICSBEGIN", 11) == 0) {
                end -= size;
                found = true;
            }
        }
    }
    return end;
}

// Where the zero bytes that end [from, end) begin; `end` when the last byte is not zero.
int64_t zeroPaddingFrom(const id3v2::ReadAt& readAt, int64_t from, int64_t end) {
    char buf[4096];
    while (end > from) {
        const int64_t n = std::min<int64_t>(sizeof buf, end - from);
        if (readAt(end - n, buf, n) != n) return end;
        for (int64_t i = n - 1; i >= 0; --i, --end)
            if (buf[i] != 0) return end;
    }
    return end;
}

}  // namespace

namespace id3v2 {

TagHeader locateTag(const ReadAt& readAt, int64_t fileSize) {
    TagHeader h;
    uchar b[10];
    if (fileSize < 10 || readAt(0, reinterpret_cast<char*>(b), 10) != 10) return h;
    if (std::memcmp(b, "ID3", 3) != 0 || b[3] == 0xFF || b[4] == 0xFF) return h;
    h.found = true;
    h.version = b[3];
    h.revision = b[4];
    h.flags = b[5];
    const int64_t plain = be32(b + 6);
    int64_t end;
    if ((b[6] | b[7] | b[8] | b[9]) & 0x80) {
        end = plain;
    } else {
        int64_t standard = 10 + int64_t(syncsafe32(b + 6));
        if (h.version == 4 && (h.flags & 0x10)) standard += 10;  // footer
        const int64_t shorter = std::min(standard, plain), longer = std::max(standard, plain);
        const int64_t eShort = evidenceOfEnd(readAt, fileSize, shorter);
        const int64_t eLong = evidenceOfEnd(readAt, fileSize, longer);
        // The longer extent only on clear evidence: taking too much would swallow audio.
        end = (eLong >= 2 && eLong > eShort) || shorter < 10 ? longer : shorter;
    }
    if (evidenceOfEnd(readAt, fileSize, end) < 3) {
        // Audio never counts as tag: where no audio frame starts right at the stated end, the
        // audio after the frames bounds the tag. A size past the file's end with no audio to
        // bound it leaves the extent unknown: no tag is read, and a new one goes in front.
        const int64_t reach = std::min(end, fileSize);
        const int64_t audio = firstAudioFrame(readAt, framesEnd(readAt, h.version, h.flags, reach), reach);
        if (audio >= 0)
            end = audio;
        else if (end > fileSize)
            return TagHeader{};
    }
    h.end = std::clamp<int64_t>(end, 10, fileSize);
    return h;
}

bool holdsAudio(const ReadAt& readAt, int64_t fileSize) {
    constexpr int64_t kSearch = int64_t(1) << 20;  // junk before the audio is short where there is any
    // A tagger that puts a new tag in front of an old one leaves several in a row, of any size.
    int64_t from = 0;
    for (;;) {
        const TagHeader tag = locateTag(
            [&](int64_t at, char* buf, int64_t len) { return readAt(from + at, buf, len); }, fileSize - from);
        if (!tag.found) break;
        from += tag.end;
    }
    const int64_t audioEnd = audioEndBefore(readAt, from, fileSize);
    const int64_t paddingFrom = zeroPaddingFrom(readAt, from, audioEnd);
    return firstAudioFrame(readAt, from, std::min(audioEnd, from + kSearch), [&](int64_t at) {
               return framesFollow(readAt, at, audioEnd, paddingFrom);
           }) >= 0;
}

}  // namespace id3v2

QString cMP3ID3v2::Frame(int32_t position) const {
    if (position < 1 || position > m_colFrames.size())
        id3file::raise(id3file::kSubscriptOutOfRange, kClass, QStringLiteral("Subscript out of range"));
    return m_colFrames.at(position - 1).id;
}

cMP3ID3v2::FrameValues* cMP3ID3v2::findFrame(const QString& frameId) {
    for (FrameValues& f : m_colFrames)
        if (sameId(f.id, frameId)) return &f;
    return nullptr;
}

int32_t cMP3ID3v2::TagsInFrame(const QString& frameId) const {
    for (const FrameValues& f : m_colFrames)
        if (sameId(f.id, frameId)) return int32_t(f.count());
    return 0;
}

void cMP3ID3v2::RemoveFrame(const QString& frameId) {
    const auto it = std::find_if(m_colFrames.begin(), m_colFrames.end(),
                                 [&](const FrameValues& f) { return f.id == frameId; });
    if (it == m_colFrames.end())
        id3file::raise(id3file::kInvalidArgument, kClass, QStringLiteral("Invalid procedure call or argument"));
    m_colFrames.erase(it);
}

void cMP3ID3v2::AddTag(const QString& frameId, const QString& value) { addValue(frameId, Value{value, {}}); }

void cMP3ID3v2::addValue(const QString& frameId, Value value) {
    if (FrameValues* f = findFrame(frameId))
        f->more.append(std::move(value));
    else
        m_colFrames.emplace_back(FrameValues{frameId, std::move(value), {}});
}

void cMP3ID3v2::setFrame(const QString& frameId, const QString& value) {
    if (findFrame(frameId)) RemoveFrame(frameId);
    AddTag(frameId, value);
}

void cMP3ID3v2::setArtistURL(const QString& v) { setFrame(QStringLiteral("WOAR"), m_sArtistURL = v); }
void cMP3ID3v2::setBuyURL(const QString& v) { setFrame(QStringLiteral("WCOM"), m_sBuyURL = v); }
void cMP3ID3v2::setAudioURL(const QString& v) { setFrame(QStringLiteral("WOAF"), m_sAudioURL = v); }
void cMP3ID3v2::setCopyright(const QString& v) { setFrame(QStringLiteral("TCOP"), m_sCopyright = v); }
void cMP3ID3v2::setComposer(const QString& v) { setFrame(QStringLiteral("TCOM"), m_sComposer = v); }
void cMP3ID3v2::setOriginalArtist(const QString& v) { setFrame(QStringLiteral("TOPE"), m_sOriginalArtist = v); }
void cMP3ID3v2::setPlayCounter(const QString& v) { setFrame(QStringLiteral("PCNT"), m_sPlayCounter = v); }
void cMP3ID3v2::setEncodedBy(const QString& v) { setFrame(QStringLiteral("TENC"), m_sEncodedBy = v); }
void cMP3ID3v2::setTitle(const QString& v) { setFrame(QStringLiteral("TIT2"), m_sTitle = v); }
void cMP3ID3v2::setArtist(const QString& v) { setFrame(QStringLiteral("TPE1"), m_sArtist = v); }
void cMP3ID3v2::setAlbum(const QString& v) { setFrame(QStringLiteral("TALB"), m_sAlbum = v); }
void cMP3ID3v2::setYear(const QString& v) { setFrame(QStringLiteral("TYER"), m_sYear = v); }
void cMP3ID3v2::setTrack(const QString& v) { setFrame(QStringLiteral("TRCK"), m_sTrack = v); }
// An empty description before the link.
void cMP3ID3v2::setLinkTo(const QString& v) { setFrame(QStringLiteral("WXXX"), QChar(0) + (m_sLinkTo = v)); }
// The language field as the program has always written it, an empty description, then the text.
void cMP3ID3v2::setComment(const QString& v) {
    setFrame(QStringLiteral("COMM"), QChar(0) + QStringLiteral("nt") + QChar(0) + (m_sComment = v));
}
// Language "eng" and an empty description, so that the text lands in the lyrics' text field.
void cMP3ID3v2::setLyrics(const QString& v) {
    setFrame(QStringLiteral("USLT"), QStringLiteral("eng") + QChar(0) + (m_sLyrics = v));
}
void cMP3ID3v2::setGenre(uint8_t v) {
    m_bytGenre = v;
    setFrame(QStringLiteral("TCON"), u'(' + QString::number(v) + u')' + m_sOtherGenreName);
}
void cMP3ID3v2::setOtherGenreName(const QString& v) {
    m_sOtherGenreName = v;
    setFrame(QStringLiteral("TCON"), u'(' + QString::number(m_bytGenre) + u')' + v);
}

QString cMP3ID3v2::GenreName(uint8_t code) { return cMP3ID3v1::GenreName(code); }

void cMP3ID3v2::setMP3File(const QString& path) {
    id3file::RawFile file;
    file.open(path, false);
    setMP3File(path, file);
}

void cMP3ID3v2::setMP3File(const QString& path, id3file::RawFile& file) {
    m_sMP3File = path;
    ReadTag(file);
}

void cMP3ID3v2::Update() { WriteTag(); }

void cMP3ID3v2::ReadTag(id3file::RawFile& file) {
    m_colFrames.clear();
    m_lTagPos = 0;
    m_bytVersion = 0;
    for (QString* s : {&m_sTitle, &m_sArtist, &m_sAlbum, &m_sYear, &m_sComment, &m_sTrack, &m_sPlayCounter,
                       &m_sEncodedBy, &m_sOtherGenreName, &m_sLinkTo, &m_sOriginalArtist, &m_sComposer,
                       &m_sCopyright, &m_sAudioURL, &m_sBuyURL, &m_sArtistURL, &m_sLyrics})
        s->clear();
    m_bytGenre = 255;

    if (!file.isOpen()) id3file::raiseErrno(file.openError(), kClass);
    const int64_t size = file.size();
    if (size < 0) id3file::raiseErrno(errno, kClass);
    const id3v2::TagHeader header = id3v2::locateTag(
        [&file](int64_t at, char* buf, int64_t len) { return file.readAt(at, buf, len); }, size);
    if (!header.found) return;
    m_lTagPos = 4;  // the byte after the letters "ID3", counted from 1
    m_bytVersion = header.version;
    if (header.version < 2 || header.version > 4) return;
    const QByteArray tag = file.readAt(0, header.end);
    ParseFrames(tag, header);
}

void cMP3ID3v2::ParseFrames(const QByteArray& whole, const id3v2::TagHeader& header) {
    const int version = header.version;
    QByteArray tag = whole;
    qsizetype limit = tag.size();
    if (version == 4 && (header.flags & 0x10) && limit >= 20) limit -= 10;  // footer
    if (version < 4 && (header.flags & 0x80)) {  // the whole tag is unsynchronised
        tag = whole.left(10) + resync(whole.mid(10, limit - 10));
        limit = tag.size();
    }
    const uchar* data = reinterpret_cast<const uchar*>(tag.constData());
    qsizetype pos = 10;
    if (header.flags & 0x40) {  // extended header
        if (version == 3 && pos + 4 <= limit) pos += 4 + qsizetype(std::min<uint32_t>(be32(data + pos), uint32_t(limit)));
        else if (version == 4 && pos + 4 <= limit) pos += std::max<qsizetype>(4, syncsafe32(data + pos));
    }

    const qsizetype headerLen = version == 2 ? 6 : 10;
    int64_t count = 0;
    while (pos + headerLen <= limit) {
        const uchar* f = data + pos;
        if (f[0] == 0) break;  // padding
        const char* rawId = reinterpret_cast<const char*>(f);
        int64_t size;
        if (version == 2) {
            size = int64_t(f[3]) << 16 | int64_t(f[4]) << 8 | f[5];
        } else if (version == 3 || ((f[4] | f[5] | f[6] | f[7]) & 0x80)) {
            size = int32_t(be32(f + 4));
        } else {
            size = syncsafe32(f + 4);
        }
        if (size < 0)
            id3file::raise(id3file::kInvalidArgument, kClass, QStringLiteral("Invalid procedure call or argument"));
        count += headerLen;
        if (count + size > std::numeric_limits<int32_t>::max())
            id3file::raise(id3file::kOverflow, kClass, QStringLiteral("Overflow"));
        if (pos + headerLen + size > limit) break;
        RawFrame raw;
        raw.source = tag;
        raw.offset = pos + headerLen;
        raw.length = qsizetype(size);
        pos += headerLen + qsizetype(size);
        count += size;

        QString id;
        bool keepRaw = true;
        QList<std::pair<QString, QString>> dateParts;  // TDAT and TIME where a date of 2.4 gives them
        // Texts in encodings that version 2.3 does not define are encoded anew.
        const auto plainBodyFor23 = [&] {
            const QByteArrayView b = raw.body();
            if (!b.isEmpty() && (b[0] == '\x02' || b[0] == '\x03')) raw.setBody(bodyFor23(id, b.toByteArray()));
        };
        if (version == 2) {
            id = mapFrameId22(rawId);
            if (id.isEmpty()) continue;  // no version 2.3 frame of that kind
            if (id == u"APIC") raw.setBody(pictureBody22To23(raw.body().toByteArray()));
            plainBodyFor23();
        } else {
            id = frameIdText(rawId);
            if (version == 3) {
                raw.flags[0] = f[8];
                raw.flags[1] = f[9];
                if (!(f[9] & 0xC0)) plainBodyFor23();  // neither compressed nor encrypted
            } else {
                QByteArray body = raw.body().toByteArray();
                const uchar format = f[9];
                if (format & 0x40) body.remove(0, 1);  // group id
                if (format & 0x01) body.remove(0, 4);  // data length
                if ((format & 0x02) || (header.flags & 0x80)) body = resync(body);
                keepRaw = !(format & 0x0C);            // compressed or encrypted
                raw.flags[0] = uchar((f[8] & 0x70) << 1);
                body = bodyFor23(id, body);
                if (id == u"TDRC" || id == u"TDOR") {  // dates of 2.4: their years in 2.3
                    const QString date = frameValue(id, body);
                    if (id == u"TDRC") dateParts = datePartsFor23(date);
                    id = id == u"TDRC" ? QStringLiteral("TYER") : QStringLiteral("TORY");
                    body = QByteArray(1, '\0') + id3file::toSingleByte(date.left(4));
                }
                raw.setBody(body);
            }
        }
        const QString value = frameValue(id, raw.body());  // before the body moves into the frame
        StoreFrame(id, value, keepRaw ? std::optional<RawFrame>(std::move(raw)) : std::nullopt);
        for (const auto& [partId, partValue] : dateParts)
            if (!findFrame(partId)) StoreFrame(partId, partValue, std::nullopt);
    }
}

void cMP3ID3v2::StoreFrame(const QString& frameId, const QString& value, std::optional<RawFrame> raw) {
    addValue(frameId, Value{value, std::move(raw)});
    QString cMP3ID3v2::*plain = nullptr;
    switch (idKey(frameId)) {
    case fourcc("PCNT"): plain = &cMP3ID3v2::m_sPlayCounter; break;
    case fourcc("TRCK"): plain = &cMP3ID3v2::m_sTrack; break;
    case fourcc("TENC"): plain = &cMP3ID3v2::m_sEncodedBy; break;
    case fourcc("WXXX"): plain = &cMP3ID3v2::m_sLinkTo; break;
    case fourcc("TCOP"): plain = &cMP3ID3v2::m_sCopyright; break;
    case fourcc("TOPE"): plain = &cMP3ID3v2::m_sOriginalArtist; break;
    case fourcc("TCOM"): plain = &cMP3ID3v2::m_sComposer; break;
    case fourcc("TYER"): plain = &cMP3ID3v2::m_sYear; break;
    case fourcc("TIT2"): plain = &cMP3ID3v2::m_sTitle; break;
    case fourcc("TPE1"): plain = &cMP3ID3v2::m_sArtist; break;
    case fourcc("TALB"): plain = &cMP3ID3v2::m_sAlbum; break;
    case fourcc("WOAF"): plain = &cMP3ID3v2::m_sAudioURL; break;
    case fourcc("WOAR"): plain = &cMP3ID3v2::m_sArtistURL; break;
    case fourcc("WCOM"): plain = &cMP3ID3v2::m_sBuyURL; break;
    case fourcc("USLT"): plain = &cMP3ID3v2::m_sLyrics; break;
    case fourcc("COMM"):
        // Every comment frame shows, one after the other.
        m_sComment = m_sComment.isEmpty() ? value : m_sComment + QChar(0) + QStringLiteral("\r\n") + value;
        return;
    case fourcc("TCON"):
        storeGenre(value);
        return;
    default:
        return;
    }
    this->*plain = value;
}

void cMP3ID3v2::storeGenre(const QString& value) {
    const qsizetype open = value.indexOf(u'('), close = value.indexOf(u')');
    if (open < 0 || close < 0 || close < open) {
        m_sOtherGenreName = value;
        return;
    }
    bool ok = false;
    const int code = QStringView(value).mid(open + 1, close - open - 1).trimmed().toInt(&ok, 10);
    if (!ok || code < 0 || code > 255) {
        m_sOtherGenreName = value;
        return;
    }
    m_bytGenre = uint8_t(code);
    m_sOtherGenreName = value.size() - close - 1 <= 1 ? GenreName(m_bytGenre) : value.mid(close + 1);
}

QByteArray cMP3ID3v2::buildTag() const {
    QByteArray out("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
    for (const FrameValues& frame : m_colFrames) {
        const QString& id = frame.id;
        if (id.contains(QStringLiteral("ID3"))) continue;
        if (id.size() < 4)
            id3file::raise(id3file::kInvalidArgument, kClass, QStringLiteral("Invalid procedure call or argument"));
        const QByteArray idBytes = id3file::toSingleByte(id.left(4));
        for (qsizetype i = 0; i < frame.count(); ++i) {
            const Value& v = frame.at(i);
            const QByteArray own = v.raw ? QByteArray() : valueBody(id.left(4), v.text);
            const QByteArrayView body = v.raw ? v.raw->body() : QByteArrayView(own);
            char head[10];
            std::memcpy(head, idBytes.constData(), 4);
            putBe32(head + 4, uint32_t(body.size()));
            head[8] = v.raw ? char(v.raw->flags[0]) : '\0';
            head[9] = v.raw ? char(v.raw->flags[1]) : '\0';
            out.append(head, 10);
            out.append(body);
            if (out.size() > kMaxSyncsafe) id3file::raise(id3file::kOverflow, kClass, QStringLiteral("Overflow"));
        }
    }
    out.append(4, '\0');
    return out;
}

void cMP3ID3v2::WriteTag() {
    QByteArray tag = buildTag();  // before the file is touched: a frame that cannot be written fails here

    id3file::RawFile file;
    if (!file.open(m_sMP3File, true)) id3file::raiseErrno(errno, kClass);
    const int64_t size = file.size();
    if (size < 0) id3file::raiseErrno(errno, kClass);
    if (size == 0) {
        file.close();
        id3file::raiseNotAnMP3File(m_sMP3File, kClass);
    }
    const id3v2::TagHeader old = id3v2::locateTag(
        [&file](int64_t at, char* buf, int64_t len) { return file.readAt(at, buf, len); }, size);
    const int64_t oldSize = old.found ? old.end : 0;

    if (old.found && tag.size() < oldSize && oldSize - 10 <= kMaxSyncsafe) {
        // The new tag fits: written over the old one, which keeps its extent.
        putSyncsafe(tag.data() + 6, uint32_t(oldSize - 10));
        if (!file.writeAt(0, tag.constData(), tag.size())) {
            const int err = errno;
            file.close();
            id3file::raiseErrno(err, kClass);
        }
        if (!file.close()) id3file::raiseErrno(errno, kClass);
        return;
    }

    // Room at the start: the new file is written beside the old one and replaces it whole.
    const int64_t total = (tag.size() / kRoom + 1) * kRoom;
    if (total - 10 > kMaxSyncsafe) {
        file.close();
        id3file::raise(id3file::kOverflow, kClass, QStringLiteral("Overflow"));
    }
    putSyncsafe(tag.data() + 6, uint32_t(total - 10));
    tag.append(qsizetype(total - tag.size()), '\0');

    const int err = id3file::replaceFile(m_sMP3File, [&](id3file::RawFile& out) {
        if (!out.writeAt(0, tag.constData(), tag.size())) return false;
        QByteArray chunk(1 << 16, '\0');
        for (int64_t at = oldSize; at < size;) {
            const int64_t n = file.readAt(at, chunk.data(), std::min<int64_t>(chunk.size(), size - at));
            if (n <= 0) {
                if (n == 0) errno = EIO;  // the file became shorter meanwhile
                return false;
            }
            if (!out.writeAt(total + at - oldSize, chunk.constData(), n)) return false;
            at += n;
        }
        return true;
    });
    file.close();
    if (err != 0) id3file::raiseErrno(err, kClass);
}
