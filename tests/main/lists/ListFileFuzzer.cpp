// Reads arbitrary bytes as an items list file: nothing may crash, the records found in the bytes
// must be those of the file's text (their paths' line ends as they are), every record read must
// write back as exactly one record, and that record must read back to the same values (element
// texts inside them included) and write to the same text again.
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

using ItemsListFile::ListRecord;

std::array<QString, 14> fields(const ListRecord& r) {
    std::array<QString, 14> out;
    const auto values = r.values();
    for (size_t f = 0; f < values.size(); ++f) out[f] = *values[f];
    return out;
}

// Every line end made CR LF, as reading the file by lines makes it.
QString crLf(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += QStringLiteral("\r\n");
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString listFile(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.flst"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    if (f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) abort();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = listFile(data, size);
    const QStringList pieces = ItemsListFile::SplitRecords(ItemsListFile::ReadListText(path));
    const QByteArray bytes = ItemsListFile::ReadListBytes(path);
    const QVector<ItemsListFile::Span> spans = ItemsListFile::RecordSpans(bytes);
    if (spans.size() != pieces.size() - 1) abort();
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const QString piece = ItemsListFile::PieceText(bytes, spans[i]);
        if (crLf(piece) != pieces[i + 1]) abort();
        // The values are those of the text but for the line ends of the path (and of any value
        // that overlaps it in a damaged record).
        const auto a = fields(ItemsListFile::ParseRecord(piece)), b = fields(ItemsListFile::ParseRecord(pieces[i + 1]));
        for (size_t f = 0; f < a.size(); ++f)
            if (crLf(a[f]) != b[f]) abort();
    }
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const ListRecord r = ItemsListFile::ParseRecord(pieces[i]);
        int32_t inc = 0;
        (void)ItemsGrid::ToLong(r.inc, inc);
        (void)ItemsGrid::LeadingNumber(r.rangeStart);
        (void)ItemsGrid::LeadingNumber(r.rangeLength);

        const QString written = ItemsListFile::BuildRecord(r);
        const QStringList again = ItemsListFile::SplitRecords(written);
        if (again.size() != 2 || !again[0].isEmpty()) abort();
        const ListRecord back = ItemsListFile::ParseRecord(again[1]);
        if (fields(back) != fields(r)) abort();
        if (ItemsListFile::BuildRecord(back) != written) abort();
    }
    return 0;
}
