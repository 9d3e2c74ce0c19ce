// Lines of a text file, read accepting CR LF, CR or LF; a last line without its line end
// counts, an empty file has none. Texts are UTF-8.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace textlines {

inline QStringList split(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines << QString::fromUtf8(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines << QString::fromUtf8(bytes.mid(start));
    return lines;
}

}  // namespace textlines
