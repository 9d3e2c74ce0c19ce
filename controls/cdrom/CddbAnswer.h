// Reading what a CDDB server answers: status lines, the match list of a query and the xmcd
// entry of a read. Whatever a server sends is read within fixed bounds: a line of at most
// 64 KB, an answer of at most 1 MB.
#pragma once

#include "controls/cdrom/CdDisc.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

namespace cdrom::cddb {

constexpr qsizetype kMaxLine = 64 * 1024;
constexpr qsizetype kMaxAnswer = 1024 * 1024;

// The disc ID of a table of contents: frame offsets are start sectors + 150, the length comes
// from the lead-out.
uint32_t discId(const DiscToc& toc);
// "cddb query <id> <n> <offsets...> <seconds>"
QByteArray queryCommand(const DiscToc& toc);

// Splits a stream of bytes into lines (CR LF or LF), within the bounds above.
class LineReader {
public:
    enum State { Ok, LineTooLong, AnswerTooLong };
    // Adds received bytes; fails once a bound is passed, and stays failed.
    State feed(const QByteArray& bytes);
    bool hasLine() const { return !m_lines.isEmpty(); }
    QByteArray takeLine();
    State state() const { return m_state; }
    // The bytes after the last line break (an HTTP body's last line may have none).
    QByteArray rest() const { return m_partial; }

private:
    QList<QByteArray> m_lines;
    QByteArray m_partial;
    qsizetype m_total = 0;
    State m_state = Ok;
};

struct Status {
    int code = 0;  // 0: not a status line
    QString text;  // what follows the code
};
Status parseStatus(const QByteArray& line);

// A query match: "<category> <discid> <dtitle>".
struct Match {
    QString category;
    QString discId;
    QString title;
    bool isValid() const { return !category.isEmpty() && !discId.isEmpty(); }
};
Match parseMatch(const QString& text);

// A text field as the server sends it: UTF-8, or Latin-1 when it is not valid UTF-8.
QString decodeText(const QByteArray& bytes);
// The server's text as one line to show: without control characters (line breaks and tabs
// among them), line and paragraph separators, and the marks that set the direction of text.
QString plainText(const QString& text);
// A line of the server's as a message shows it: cut to kShownLength characters, with "...".
constexpr qsizetype kShownLength = 200;
QString shownText(const QString& text);

struct TrackTitle {
    QString artist;
    QString title;
};

struct Entry {
    QString artist;  // DTITLE before its first " / "; the whole DTITLE without one
    QString album;   // DTITLE after it; the whole DTITLE without one
    QList<TrackTitle> tracks;  // one for each track of the disc, in order
};

// The xmcd entry's lines (without the closing "."), for a disc of `trackCount` tracks.
// Continuation lines are joined and \n, \t and \\ decoded; what plainText drops goes then,
// the decoded line breaks and tabs with it; titles of tracks outside the disc are ignored. A track title "Artist / Title"
// is split the same way as DTITLE, otherwise the track's artist is the disc's; a track without a
// title is "Track" and its two-digit number.
Entry parseEntry(const QList<QByteArray>& lines, int trackCount);

}  // namespace cdrom::cddb
