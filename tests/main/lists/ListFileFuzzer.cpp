// Reads arbitrary text as an items list file: nothing may crash, every record read must write
// back as exactly one record, and that record must read back to the same values (element texts
// inside them neutralised) and write to the same text again.
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsListFile.h"

#include <QString>
#include <cstdlib>

namespace {

using ItemsListFile::ListRecord;

std::array<QString, 14> fields(const ListRecord& r) {
    return {r.inc, r.type, r.itemName, r.file, r.rangeAll, r.rangeStart, r.rangeLength,
            r.tags[0], r.tags[1], r.tags[2], r.tags[3], r.tags[4], r.tags[5], r.tags[6]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList pieces = ItemsListFile::SplitRecords(text);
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
        const auto before = fields(r), after = fields(back);
        for (size_t f = 0; f < before.size(); ++f)
            if (after[f] != ItemsListFile::NeutraliseValue(before[f])) abort();
        if (ItemsListFile::BuildRecord(back) != written) abort();
    }
    return 0;
}
