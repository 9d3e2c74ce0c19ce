#include "main/lists/ItemsListFile.h"

#include "controls/gui/GridModel.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QSet>

using controls::gui::GridModel;

namespace ItemsListFile {

namespace {

const QString kItemOpen = QStringLiteral("<ITEM>");
const QString kItemClose = QStringLiteral("</ITEM>");

// Every text that opens or closes an element or a record, without its "<".
const QStringList& elementTails() {
    static const QStringList tails = [] {
        QStringList t{kItemOpen.mid(1), kItemClose.mid(1)};
        for (const QString& key : ElementKeys()) t << key + u'>' << u'/' + key + u'>';
        return t;
    }();
    return tails;
}

// The number of blanks at `at` when an element text's tail follows them; -1 when none does.
qsizetype blanksBeforeTail(const QString& value, qsizetype at) {
    qsizetype end = at;
    while (end < value.size() && value[end] == u' ') ++end;
    const QStringView rest = QStringView(value).mid(end);
    for (const QString& tail : elementTails())
        if (rest.startsWith(tail)) return end - at;
    return -1;
}

// The value with the run of blanks (perhaps none) between each "<" and an element text's tail
// after it made `blanksFor(run)` long.
template <typename BlanksFor>
QString rewriteBlanks(const QString& value, BlanksFor blanksFor) {
    if (!value.contains(u'<')) return value;
    QString out;
    out.reserve(value.size() + 4);
    for (qsizetype i = 0; i < value.size(); ++i) {
        out += value[i];
        if (value[i] != u'<') continue;
        const qsizetype run = blanksBeforeTail(value, i + 1);
        if (run < 0) continue;
        out += QString(blanksFor(run), u' ');
        i += run;
    }
    return out;
}

QString element(const QString& key, const QString& written) {
    return u'<' + key + u'>' + written + QStringLiteral("</") + key + u'>';
}

// Where the value of element `tag` stands in `record`: from just after its opening text to its
// closing text; false when either text is missing or the closing text comes first.
bool valueSpan(const QString& tag, const QString& record, qsizetype& start, qsizetype& end) {
    const QString open = u'<' + tag + u'>';
    const qsizetype from = record.indexOf(open);
    end = record.indexOf(QStringLiteral("</") + tag + u'>');
    start = from + open.size();
    return from >= 0 && end >= start;
}

// The record's values, in the order of the element keys.
template <typename Record>
auto valuesOf(Record& r) {
    return std::array{&r.inc,     &r.type,    &r.itemName, &r.file,    &r.rangeAll, &r.rangeStart, &r.rangeLength,
                      &r.tags[0], &r.tags[1], &r.tags[2],  &r.tags[3], &r.tags[4],  &r.tags[5],    &r.tags[6]};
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

std::array<QString*, 14> ListRecord::values() { return valuesOf(*this); }

std::array<const QString*, 14> ListRecord::values() const { return valuesOf(*this); }

// In a path a run of blanks is written one longer, so the old writer's single blank reads as
// none; every other value keeps a single blank as it is, and writes none as two.
QString ProtectValue(const QString& key, const QString& value) {
    if (key == ItemsGrid::kFile) return rewriteBlanks(value, [](qsizetype n) { return n + 1; });
    return rewriteBlanks(value, [](qsizetype n) { return n == 0 ? qsizetype(2) : n == 1 ? n : n + 1; });
}

QString ValueFromElement(const QString& key, const QString& written) {
    if (key == ItemsGrid::kFile) return rewriteBlanks(written, [](qsizetype n) { return n > 0 ? n - 1 : 0; });
    return rewriteBlanks(written, [](qsizetype n) { return n == 2 ? qsizetype(0) : n <= 1 ? n : n - 1; });
}

QString BuildRecord(const ListRecord& r) {
    const QStringList& keys = ElementKeys();
    const auto values = r.values();
    QString s = kItemOpen;
    for (size_t i = 0; i < values.size(); ++i)
        s += element(keys[qsizetype(i)], ProtectValue(keys[qsizetype(i)], *values[i]));
    return s + kItemClose;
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
    qsizetype start = 0, end = 0;
    return valueSpan(tag, record, start, end) ? record.mid(start, end - start) : QString();
}

bool HasElement(const QString& tag, const QString& record) {
    qsizetype start = 0, end = 0;
    return valueSpan(tag, record, start, end);
}

QString ReadListText(const QString& path) { return mdlFunctions::ReadTextFile(path); }

QStringList SplitRecords(const QString& text) { return text.split(kItemOpen); }

ListRecord ParseRecord(const QString& piece) {
    const QStringList& keys = ElementKeys();
    ListRecord r;
    const auto values = r.values();
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = ValueFromElement(keys[qsizetype(i)], GetTagValue(keys[qsizetype(i)], piece));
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
    // The path's value is taken byte for byte: a line break in it is part of a file's name.
    static const QByteArrayMatcher fileOpen((u'<' + ItemsGrid::kFile + u'>').toUtf8());
    static const QByteArrayMatcher fileClose((QStringLiteral("</") + ItemsGrid::kFile + u'>').toUtf8());
    const char* begin = bytes.constData() + span.from;
    const char* end = bytes.constData() + span.to;
    const qsizetype open = fileOpen.indexIn(begin, span.to - span.from);
    const qsizetype close = fileClose.indexIn(begin, span.to - span.from);
    const qsizetype pathFrom = open + fileOpen.pattern().size();
    const char* rawFrom = open >= 0 && close >= pathFrom ? begin + pathFrom : end;
    const char* rawTo = open >= 0 && close >= pathFrom ? begin + close : end;
    // Every other line end (CR LF, CR or LF) becomes CR LF, as reading the file by lines makes it.
    QByteArray piece;
    const char* p = begin;
    piece.reserve(span.to - span.from);
    for (; p < end; ++p) {
        if (p >= rawFrom && p < rawTo) {
            piece += *p;
        } else if (*p == '\r' || *p == '\n') {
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
    static const QString ending = QStringLiteral(" - records not read.txt");
    QString name = mdlFunctions::GetFileName(listPath);
    name.remove(QStringLiteral(".flst"));
    const QString folder = mdlFunctions::GetFolderPath(listPath);
    // A list's name may take the whole of a file name: the side file's is cut to fit beside it.
    name = platform::fitFileName(folder.isEmpty() ? QStringLiteral(".") : folder, name,
                                 int(QFile::encodeName(ending).size()));
    return folder + name + ending;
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
    // Each record is kept once, however often the list is opened without it being saved.
    auto withoutLineEnds = [](QString text) {
        while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
        return text;
    };
    QSet<QString> kept;
    for (const Span& span : RecordSpans(bytes)) kept.insert(withoutLineEnds(PieceText(bytes, span)));
    const qsizetype before = bytes.size();
    for (const QString& r : records)
        if (!kept.contains(withoutLineEnds(r))) {
            kept.insert(withoutLineEnds(r));
            bytes += kItemOpen.toUtf8() + r.toUtf8() + "\r\n";
        }
    if (bytes.size() == before) return true;
    return platform::replaceFile(path, bytes, error);
}

}  // namespace ItemsListFile
