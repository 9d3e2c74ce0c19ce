/*
 * Builds the CDDB query for a disc and reads the server's replies. It computes the disc ID and
 * query line from a table of contents and splits incoming bytes into bounded lines. It then parses
 * status lines, query matches and xmcd entries. Every text taken from the server goes through
 * decodeText and plainText before it is kept, so fields hold no control characters or direction
 * marks.
 */
#include "controls/cdrom/CddbAnswer.h"

#include <QStringDecoder>

namespace cdrom::cddb {

namespace {

// Added to each sector number to give the frame offsets CDDB uses: 150 frames are two seconds at
// 75 per second.
constexpr int kLeadIn = 150;

// Example: 125 gives 1+2+5 = 8; 0 and negative numbers give 0.
int digitSum(int n) {
    int sum = 0;
    for (; n > 0; n /= 10) sum += n % 10;
    return sum;
}

// Splits "A / B" at its first " / "; without one, the whole text is both.
std::pair<QString, QString> splitAtSlash(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1String(" / "));
    // Example: "Artist / Album" gives ("Artist", "Album"); "Album" gives ("Album", "Album").
    if (at < 0) return {text, text};
    return {text.left(at).trimmed(), text.mid(at + 3).trimmed()};
}

QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[i + 1];
            const QChar decoded = n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('t') ? QChar(u'\t') : n == QLatin1Char('\\') ? n : QChar();
            if (!decoded.isNull()) {
                out += decoded;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The marks that embed, override or isolate a direction, or stand for one: they can make a
// name read as another ("Track 2 <RLO>gpj.exe" shows as "Track 2 exe.jpg").
bool isDirectionMark(char16_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// The escapes are decoded first, so that the line breaks and tabs they stand for go too.
QString fieldText(const QByteArray& joined) { return plainText(unescape(decodeText(joined))).trimmed(); }

}  // namespace

uint32_t discId(const DiscToc& toc) {
    int n = 0;
    // Checksum: the digit sums of every track's start time in whole seconds.
    for (const TrackInfo& t : toc.tracks) n += digitSum((t.startLsn + kLeadIn) / 75);
    const int first = toc.tracks.empty() ? 0 : (toc.tracks.front().startLsn + kLeadIn) / 75;
    const int length = (toc.leadoutLsn + kLeadIn) / 75 - first;
    // Example: tracks at sectors 0 and 15000 with lead-out 30000 give start seconds 2 and 202. The
    // digit sum is 6, the length is 402-2 = 400 = 0x190, and there are 2 tracks, so the ID is
    // 0x06019002.
    return (uint32_t(n % 0xff) << 24) | (uint32_t(length & 0xffff) << 8) | uint32_t(toc.tracks.size() & 0xff);
}

QByteArray queryCommand(const DiscToc& toc) {
    // For that example the command is "cddb query 06019002 2 150 15150 402".
    QByteArray cmd = "cddb query " + QByteArray::number(discId(toc), 16).rightJustified(8, '0') + ' ' +
                     QByteArray::number(qsizetype(toc.tracks.size()));
    for (const TrackInfo& t : toc.tracks) cmd += ' ' + QByteArray::number(t.startLsn + kLeadIn);
    // The last number is the disc's length in seconds, not a frame offset.
    cmd += ' ' + QByteArray::number((toc.leadoutLsn + kLeadIn) / 75);
    return cmd;
}

LineReader::State LineReader::feed(const QByteArray& bytes) {
    // Once failed, further bytes are ignored and the failure is returned again.
    if (m_state != Ok) return m_state;
    m_total += bytes.size();
    // The total counts every byte received, including lines already taken.
    if (m_total > kMaxAnswer) return m_state = AnswerTooLong;
    m_partial += bytes;
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = m_partial.indexOf('\n', from);
        if (nl < 0) break;
        QByteArray line = m_partial.mid(from, nl - from);
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > kMaxLine) return m_state = LineTooLong;
        m_lines.append(line);
        from = nl + 1;
    }
    // The consumed lines are removed once, after the loop, rather than line by line.
    m_partial.remove(0, from);
    // An unterminated remainder is bounded too, so a server that never sends a line break cannot
    // grow it past kMaxLine.
    if (m_partial.size() > kMaxLine) return m_state = LineTooLong;
    return m_state;
}

// An empty result is also what an empty line gives, so check hasLine first.
QByteArray LineReader::takeLine() { return m_lines.isEmpty() ? QByteArray() : m_lines.takeFirst(); }

Status parseStatus(const QByteArray& line) {
    Status s;
    if (line.size() < 3) return s;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return s;
    // The fourth character must be a blank or '-', so "200" alone is a valid status with empty
    // text, but "2001" is not.
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return s;
    s.code = line.left(3).toInt();
    s.text = plainText(decodeText(line.mid(4))).trimmed();
    return s;
}

Match parseMatch(const QString& text) {
    Match m;
    const QString t = text.trimmed();
    const qsizetype a = t.indexOf(QLatin1Char(' '));
    // Example: "rock 0a0b0c0d Artist / Album" gives category "rock", ID "0a0b0c0d" and title
    // "Artist / Album". A line with no blank gives an invalid match.
    if (a <= 0) return m;
    const qsizetype b = t.indexOf(QLatin1Char(' '), a + 1);
    m.category = t.left(a);
    m.discId = b < 0 ? t.mid(a + 1) : t.mid(a + 1, b - a - 1);
    m.title = b < 0 ? QString() : t.mid(b + 1).trimmed();
    // Both go back to the server on a command line: plain words only.
    for (const QString* word : {&m.category, &m.discId})
        for (const QChar c : *word)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-')) return Match{};
    return m;
}

QString decodeText(const QByteArray& bytes) {
    // The whole field is decoded at once. If any byte is invalid UTF-8, the whole field is read as
    // Latin-1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

QString plainText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line && category != QChar::Separator_Paragraph &&
            !isDirectionMark(c.unicode()))
            out += c;
    }
    return out;
}

QString shownText(const QString& text) {
    if (text.size() <= kShownLength) return text;
    qsizetype cut = kShownLength - 3;
    // Example: a 250-character text keeps its first 197 characters plus "...", 200 in all. If
    // character 197 is a high surrogate, only 196 are kept.
    if (text[cut - 1].isHighSurrogate()) --cut;  // a character is not split
    return text.left(cut) + QStringLiteral("...");
}

Entry parseEntry(const QList<QByteArray>& lines, int trackCount) {
    QByteArray dtitle;
    QMap<int, QByteArray> titles;
    for (const QByteArray& raw : lines) {
        // Comment lines, and lines with no '=' or an empty key, are skipped.
        if (raw.startsWith('#')) continue;
        const qsizetype eq = raw.indexOf('=');
        if (eq <= 0) continue;
        const QByteArray key = raw.left(eq).trimmed();
        const QByteArray value = raw.mid(eq + 1);
        if (key == "DTITLE") {
            // Repeated lines are joined as raw bytes before decoding, so a multi-byte character
            // split across two lines still decodes.
            dtitle += value;
        } else if (key.startsWith("TTITLE")) {
            bool ok = false;
            const QByteArray digits = key.mid(6);
            // At most three digits are read: "TTITLE" alone or with more digits is dropped, as is
            // an index outside the disc.
            const int index = digits.size() <= 3 ? digits.toInt(&ok) : -1;
            if (!ok || index < 0 || index >= trackCount) continue;
            titles[index] += value;
        }
    }
    Entry entry;
    const auto [artist, album] = splitAtSlash(fieldText(dtitle));
    entry.artist = artist;
    entry.album = album;
    for (int i = 0; i < trackCount; ++i) {
        const QString text = fieldText(titles.value(i));
        TrackTitle t;
        const qsizetype at = text.indexOf(QLatin1String(" / "));
        if (at >= 0) {
            t.artist = text.left(at).trimmed();
            t.title = text.mid(at + 3).trimmed();
        } else {
            t.artist = entry.artist;
            t.title = text;
        }
        // Example: an untitled first track becomes "Track01".
        if (t.title.isEmpty()) t.title = QStringLiteral("Track%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        entry.tracks.append(t);
    }
    return entry;
}

}  // namespace cdrom::cddb
