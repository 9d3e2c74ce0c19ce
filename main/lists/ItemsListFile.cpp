#include "main/lists/ItemsListFile.h"

#include "controls/gui/GridModel.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QByteArrayMatcher>
#include <QFile>

using controls::gui::GridModel;

namespace ItemsListFile {

namespace {

const QString kItemOpen = QStringLiteral("<ITEM>");
const QString kItemClose = QStringLiteral("</ITEM>");

// Every text that opens or closes an element or a record.
const QStringList& elementTexts() {
    static const QStringList texts = [] {
        QStringList t{kItemOpen, kItemClose};
        for (const QString& key : ElementKeys()) t << u'<' + key + u'>' << QStringLiteral("</") + key + u'>';
        return t;
    }();
    return texts;
}

QString element(const QString& key, const QString& value) {
    return u'<' + key + u'>' + NeutraliseValue(value) + QStringLiteral("</") + key + u'>';
}

QString cellText(GridModel& grid, int32_t row, const QString& key) {
    const int32_t column = grid.ColumnIndex(key);
    if (column == 0) return QString();
    return grid.Cell(row, column).Text();
}

}  // namespace

const QStringList& ElementKeys() {
    static const QStringList keys{ItemsGrid::kInc,        ItemsGrid::kType,        ItemsGrid::kItemName,
                                  ItemsGrid::kFile,       ItemsGrid::kRangeAll,    ItemsGrid::kRangeStart,
                                  ItemsGrid::kRangeLength, ItemsGrid::kTagAlbum,   ItemsGrid::kTagArtist,
                                  ItemsGrid::kTagComment, ItemsGrid::kTagGenre,    ItemsGrid::kTagYear,
                                  ItemsGrid::kTagTitle,   ItemsGrid::kTagTrack};
    return keys;
}

const QStringList& TagKeys() {
    static const QStringList keys = ElementKeys().mid(7);
    return keys;
}

QString NeutraliseValue(const QString& value) {
    if (!value.contains(u'<')) return value;
    QString v = value;
    // A blank after the "<" ends the match; it cannot make a new one, as no key starts with a blank.
    for (const QString& t : elementTexts()) v.replace(t, QStringLiteral("< ") + t.mid(1));
    return v;
}

QString BuildRecord(const ListRecord& r) {
    const QStringList& keys = ElementKeys();
    QString s = kItemOpen;
    s += element(keys[0], r.inc);
    s += element(keys[1], r.type);
    s += element(keys[2], r.itemName);
    s += element(keys[3], r.file);
    s += element(keys[4], r.rangeAll);
    s += element(keys[5], r.rangeStart);
    s += element(keys[6], r.rangeLength);
    for (int i = 0; i < 7; ++i) s += element(keys[7 + i], r.tags[size_t(i)]);
    s += kItemClose;
    return s;
}

QString BuildRecord(GridModel& grid, int32_t row) {
    ListRecord r;
    const int32_t inc = grid.ColumnIndex(ItemsGrid::kInc);
    r.inc = inc ? QString::number(grid.cellData(row, inc).icon) : QString();
    r.type = QStringLiteral("Audio");
    r.itemName = cellText(grid, row, ItemsGrid::kItemName);
    r.file = cellText(grid, row, ItemsGrid::kFile);
    r.rangeAll = cellText(grid, row, ItemsGrid::kRangeAll);
    r.rangeStart = cellText(grid, row, ItemsGrid::kRangeStart);
    r.rangeLength = cellText(grid, row, ItemsGrid::kRangeLength);
    for (int i = 0; i < 7; ++i) r.tags[size_t(i)] = cellText(grid, row, TagKeys()[i]);
    return BuildRecord(r);
}

QByteArray BuildListText(GridModel& grid) {
    QString text;
    for (int32_t row = 1; row <= grid.Rows(); ++row) text += BuildRecord(grid, row);
    return text.toUtf8() + "\r\n";
}

QString GetTagValue(const QString& tag, const QString& record) {
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype from = record.indexOf(open);
    const qsizetype to = record.indexOf(close);
    if (from < 0 || to < 0) return QString();
    const qsizetype start = from + open.size();
    if (to < start) return QString();
    return record.mid(start, to - start);
}

QString ReadListText(const QString& path) { return mdlFunctions::ReadTextFile(path); }

QStringList SplitRecords(const QString& text) { return text.split(kItemOpen); }

ListRecord ParseRecord(const QString& piece) {
    const QStringList& keys = ElementKeys();
    ListRecord r;
    r.inc = GetTagValue(keys[0], piece);
    r.type = GetTagValue(keys[1], piece);
    r.itemName = GetTagValue(keys[2], piece);
    r.file = GetTagValue(keys[3], piece);
    r.rangeAll = GetTagValue(keys[4], piece);
    r.rangeStart = GetTagValue(keys[5], piece);
    r.rangeLength = GetTagValue(keys[6], piece);
    for (int i = 0; i < 7; ++i) r.tags[size_t(i)] = GetTagValue(keys[7 + i], piece);
    return r;
}

QByteArray ReadListBytes(const QString& path) {
    if (!platform::system::isNormalFile(path)) return QByteArray();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

QVector<Span> RecordSpans(const QByteArray& bytes) {
    static const QByteArrayMatcher item(QByteArrayLiteral("<ITEM>"));
    QVector<Span> spans;
    qsizetype at = item.indexIn(bytes);
    while (at >= 0) {
        const qsizetype from = at + 6;
        at = item.indexIn(bytes, from);
        spans.push_back(Span{from, at >= 0 ? at : bytes.size()});
    }
    return spans;
}

QString PieceText(const QByteArray& bytes, const Span& span) {
    // Every line end (CR LF, CR or LF) becomes CR LF, as reading the file by lines makes it.
    QByteArray piece;
    const char* p = bytes.constData() + span.from;
    const char* end = bytes.constData() + span.to;
    piece.reserve(span.to - span.from);
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') {
            piece += "\r\n";
            if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
        } else {
            piece += *p;
        }
    }
    // The file's last line end is not part of its text.
    if (span.to == bytes.size() && piece.endsWith("\r\n")) piece.chop(2);
    return QString::fromUtf8(piece);
}

bool WriteListFile(const QString& path, const QByteArray& bytes, QString* error) {
    return platform::replaceFile(path, bytes, error);
}

QString SideFilePath(const QString& listPath) {
    QString name = mdlFunctions::GetFileName(listPath);
    name.remove(QStringLiteral(".flst"));
    return mdlFunctions::GetFolderPath(listPath) + name + QStringLiteral(" - records not read.txt");
}

bool AppendToSideFile(const QString& listPath, const QStringList& records, QString* error) {
    const QString path = SideFilePath(listPath);
    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error) *error = existing.errorString();
            return false;
        }
        bytes = existing.readAll();
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
    }
    for (const QString& r : records) bytes += kItemOpen.toUtf8() + r.toUtf8() + "\r\n";
    return platform::replaceFile(path, bytes, error);
}

}  // namespace ItemsListFile
