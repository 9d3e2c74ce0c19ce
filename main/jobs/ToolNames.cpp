/*
 * Turns sources, patterns and settings into the names, folders and texts that the runs write and
 * show. It builds destination names from placeholder patterns, numbered names and part names, and
 * date and time pieces shaped by the locale. It also makes the progress caption and does the
 * time-left arithmetic. The functions keep no state; the name builders call the small helpers for
 * stems, extensions and illegal characters.
 */
#include "main/jobs/ToolNames.h"

#include "main/core/EditionProfile.h"
#include "main/lists/ItemsGrid.h"

#include <QStringList>
#include <cmath>

namespace ToolNames {

std::optional<QString> DestExtension(const QString& targetFormat) {
    // The extension is the entry's text before its first " -": "WAV - PCM" gives "wav"; an entry
    // without " -" gives no extension.
    const qsizetype dash = targetFormat.indexOf(QLatin1String(" -"));
    if (dash < 0) return std::nullopt;
    return targetFormat.left(dash).toLower();
}

QString FileNameStem(const QString& fileName) {
    // Only the last dot splits the name: "a.b.mp3" gives "a.b", and a name without a dot stays
    // whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

// Only '/' counts as a separator; a path without one comes back whole.
QString PathFileName(const QString& path) { return path.section(u'/', -1); }

QString NumberedFileName(const QString& path, int32_t n) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // The number goes before the extension only when the last dot lies inside the file name:
    // "/x/song.mp3" gives "/x/song (2).mp3", and "/a.b/song" and "/x/.cfg" get " (2)" at the end.
    const qsizetype at = dot > nameStart ? dot : path.size();
    return path.left(at) + QStringLiteral(" (") + QString::number(n) + u')' + path.mid(at);
}

QString ReplaceIllegalNameChars(const QString& text) {
    QString out = text;
    // Each of these nine characters becomes '-'.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) out.replace(c, u'-');
    return out;
}

QString FileDateText(const QDate& date, const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "M/d/yy" becomes "M/d/yyyy"; the slashes then become dashes.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format).replace(u'/', u'-');
}

QString FileTimeText(const QTime& time, const QLocale& locale) {
    const QString sep = ItemsGrid::TimeSeparator(locale);
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString text = two(time.hour()) + sep + two(time.minute()) + sep + two(time.second());
    // The separator comes from the locale, and a ':' one becomes '-'.
    return text.replace(u':', u'-');
}

QString BuildDestFileName(const QString& pattern, const NameRow& row, const std::optional<QString>& destExtension,
                          const QDateTime& now, const QLocale& locale) {
    QString s = pattern;
    // The placeholders are replaced in this order, so text put in by an earlier one that contains
    // a later placeholder is replaced as well.
    s.replace(QLatin1String("[123]"), QString::number(row.row));
    s.replace(QLatin1String("[file_name]"), FileNameStem(PathFileName(row.sourceFile)));
    const qsizetype dot = row.itemName.lastIndexOf(u'.');
    // The source extension is taken from the item name and lowercased; an item name without a dot
    // gives an empty one.
    const QString sourceExt = dot < 0 ? QString() : row.itemName.mid(dot + 1).toLower();
    s.replace(QLatin1String("[source_extension]"), ReplaceIllegalNameChars(sourceExt));
    // Without a destination extension, both of these placeholders stay in the name as typed.
    if (destExtension) {
        s.replace(QLatin1String("[dest_extension]"), *destExtension);
        s.replace(QLatin1String("[convert_extension]"), *destExtension);
    }
    s.replace(QLatin1String("[time]"), FileTimeText(now.time(), locale));
    s.replace(QLatin1String("[date]"), FileDateText(now.date(), locale));
    s.replace(QLatin1String("[item_name]"), ReplaceIllegalNameChars(row.itemName));
    return s;
}

namespace {
// The extension a format entry writes: the ACM entry writes wave files.
std::optional<QString> WrittenExtension(const QString& targetFormat) {
    std::optional<QString> ext = DestExtension(targetFormat);
    if (ext && *ext == QLatin1String("acm")) ext = QStringLiteral("wav");
    return ext;
}
}  // namespace

QString BuildPartFileName(int32_t part, const QString& sourcePath, const QString& targetFormat) {
    const std::optional<QString> ext = WrittenExtension(targetFormat);
    // An empty or absent extension falls back to WAV: part 3 of "/m/song.flac" into "FLAC - x"
    // gives "Part_3_song.FLAC".
    const QString key = ext && !ext->isEmpty() ? ext->toUpper() : QStringLiteral("WAV");
    return QStringLiteral("Part_") + QString::number(part) + u'_' + FileNameStem(PathFileName(sourcePath)) + u'.' + key;
}

QString BuildJoinedFileName(const QString& pattern, const QString& firstSource, const QString& targetFormat,
                            const QDateTime& now, const QLocale& locale) {
    QString s = pattern;
    const QString name = PathFileName(firstSource);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The source extension here comes from the first source's file name, not from an item name.
    s.replace(QLatin1String("[source_extension]"), dot < 0 ? QString() : ReplaceIllegalNameChars(name.mid(dot + 1).toLower()));
    if (const std::optional<QString> ext = WrittenExtension(targetFormat)) s.replace(QLatin1String("[dest_extension]"), *ext);
    s.replace(QLatin1String("[time]"), FileTimeText(now.time(), locale));
    s.replace(QLatin1String("[date]"), FileDateText(now.date(), locale));
    return s;
}

QString GetSubFolder(bool ticked, const QString& name) {
    // An unticked box or an empty name gives no subfolder; otherwise the name comes back with a
    // trailing '/'.
    return ticked && !name.isEmpty() ? name + u'/' : QString();
}

QString DestinationFolder(const QString& destination, const QString& subFolder) {
    // A slash is added only where it is missing: "/out" and "music/" give "/out/music/".
    return (destination.endsWith(u'/') ? destination : destination + u'/') + subFolder;
}

QString ProgressCaption(int32_t currentPercent, int32_t totalValue, int32_t totalMax, const QLocale& locale) {
    // The total's share is 0 when the maximum is 0; 140 of 300 gives 46.6666666666667 at 15
    // significant digits.
    const double share = totalMax == 0 ? 0.0 : double(totalValue) / double(totalMax) * 100.0;
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return QStringLiteral("Converting... [ ") + QString::number(currentPercent) + QStringLiteral("% / ") +
           plain.toString(share, 'g', 15) + QStringLiteral("% ]");
}

// std::nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5 gives
// 2 and 3.5 gives 4.
int64_t RoundHalfEven(double value) { return int64_t(std::nearbyint(value)); }

int64_t ConvertedSeconds(int32_t percent, int64_t rowSeconds) {
    return RoundHalfEven(double(percent) / 100.0 * double(rowSeconds));
}

int64_t TimeLeftSeconds(int64_t elapsed, int64_t done, int64_t total) {
    // Without progress there is no estimate, and no division by zero: 30 s for 60 of 240 gives 30
    // / 60 x 180 = 90 s left, and done beyond total gives 0.
    if (done <= 0) return 0;
    const int64_t left = RoundHalfEven(double(elapsed) / double(done) * double(total - done));
    return left < 0 ? 0 : left;
}

QString TimeLeftText(int64_t seconds, const QLocale& locale) {
    return QStringLiteral("Time Left: ") + ItemsGrid::DurationText(seconds, locale);
}

}  // namespace ToolNames

QString ToolNames::ProductCaption() { return g_sAppName + u' ' + g_sAppVersion; }
