// The items list file (".flst"): one line of records, one per row of the items grid, ended by
// CR LF, in UTF-8. A record is "<ITEM>", fourteen elements "<key>value</key>" in a fixed order,
// then "</ITEM>"; nothing stands between records. An empty list is the two bytes CR LF; a list
// never saved is an empty file.
//
// Values are written as the grid holds them, except where a "<" is followed by blanks (perhaps
// none) and an element's text without its "<" ("ITEM>", "/COL_FILE>" ...): there the run of
// blanks is written longer, so that no value can cut or add records, and the reader makes it as
// long as it was again, so that every value reads back exactly as it was written (a path with
// its line breaks; the reader makes those of the other values CR LF). The writer used to put
// one blank after the "<" of an element text in every value, and a path's reader has taken it
// away again since paths were first kept exactly; the other values have always read it as it
// stands. So in a "COL_FILE" path each run gets one blank more, and in every other value a
// single blank is left as it is, none gets two, and two or more get one more: the files written
// before read as they did.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

namespace controls::gui {
class GridModel;
}

namespace ItemsListFile {

// The fourteen element keys, in record order.
const QStringList& ElementKeys();

// One record as it stands in the file.
struct ListRecord {
    QString inc;  // the mark icon's number, as text
    QString type;
    QString itemName;
    QString file;
    QString rangeAll;
    QString rangeStart;
    QString rangeLength;
    // Album, artist, comment, genre, year, title, track.
    std::array<QString, 7> tags;

    // The fourteen values in the order of ElementKeys().
    std::array<QString*, 14> values();
    std::array<const QString*, 14> values() const;
};

// The tag element keys, in the order of ListRecord::tags.
const QStringList& TagKeys();

// The file's bytes for all rows of the grid: the records and CR LF.
QByteArray BuildListText(controls::gui::GridModel& grid);
// One row's record.
QString BuildRecord(controls::gui::GridModel& grid, int32_t row);
QString BuildRecord(const ListRecord& record);
// A value as the element `key` holds it, and the value that such an element holds.
QString ProtectValue(const QString& key, const QString& value);
QString ValueFromElement(const QString& key, const QString& written);

// The value of element `tag` in `record`: the text between the first "<tag>" and the first
// "</tag>", empty when either is missing or the closing text comes first.
QString GetTagValue(const QString& tag, const QString& record);
// Whether the record holds element `tag` whole: its opening text, then its closing text.
bool HasElement(const QString& tag, const QString& record);
// The whole file's text as the reader takes it: its lines joined by CR LF, without the last
// line end once the text has three characters or more; empty for a missing or empty file.
QString ReadListText(const QString& path);
// The text split at every "<ITEM>": the first piece is what stands before the first record;
// each later piece is a record with its "</ITEM>".
QStringList SplitRecords(const QString& text);
ListRecord ParseRecord(const QString& piece);

// The same pieces taken from the file's bytes one at a time, so that a large list is read while
// it is split: the bytes (empty for a missing or empty file), the place of every piece after the
// first, and a piece's text with its line ends made CR LF as the reader makes them: the pieces
// are those that SplitRecords makes of ReadListText, except that the "COL_FILE" value keeps its
// bytes as they are.
struct Span {
    qsizetype from = 0;
    qsizetype to = 0;
};
QByteArray ReadListBytes(const QString& path);
QVector<Span> RecordSpans(const QByteArray& bytes);
QString PieceText(const QByteArray& bytes, const Span& span);

// Writes the bytes to the list file through a temporary file and a rename; on failure the old
// file stays and `error` says why.
bool WriteListFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The file beside a list that keeps the records its reader could not take into the grid (those it
// cannot read, and items whose audio file is missing or cannot be opened): the list's name
// without ".flst" (cut where it would make the name too long for the folder), and
// " - records not read.txt", so that it is never taken for a list.
QString SideFilePath(const QString& listPath);
// Appends the records' texts, each on a line of its own, to the side file of the list; a record
// that the side file holds already is not added again.
bool AppendToSideFile(const QString& listPath, const QStringList& records, QString* error = nullptr);

}  // namespace ItemsListFile
