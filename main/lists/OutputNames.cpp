/*
 * Builds the program's output texts: the file extension of a target format, time-and-date file
 * names, notice templates and tag templates. Notice templates get the program's name and version
 * and cells of the items grid's last row. Tag templates get the date, time, track number and
 * optionally one row's names. The time and locale always come from the caller.
 */
#include "main/lists/OutputNames.h"

#include "controls/gui/GridModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/shell/Shell.h"

#include <utility>

using controls::gui::GridModel;

namespace OutputNames {

namespace {

// The locale's long time format without its time zone, which a time of day does not have.
QString longTimeText(const QTime& time, const QLocale& locale) {
    // Unquoted 't' characters, the time zone, are dropped, and a quote toggles quoting while being
    // kept itself. "h:mm:ss AP t" becomes "h:mm:ss AP" after trimming.
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'\'') quoted = !quoted;
        if (!quoted && ch == u't') continue;
        out += ch;
    }
    return locale.toString(time, out.trimmed());
}

}  // namespace

QString GetExt(const QString& targetFormat) {
    static const std::pair<const char*, const char*> table[] = {
        {"WAV", "wav"}, {"ACM", "wav"}, {"MP3", "mp3"}, {"WMA", "wma"}, {"OGG", "ogg"}, {"APE", "ape"},
    };
    // Only the first three characters count, upper-cased: "mp3 128k" gives "mp3" and "ACM ..."
    // gives "wav". An unknown format gives "", so CreateFileName then ends in ".".
    const QString code = targetFormat.left(3).toUpper();
    for (const auto& [prefix, ext] : table)
        if (code == QLatin1String(prefix)) return QString::fromLatin1(ext);
    return QString();
}

// The pattern is not used. At 09:05:07 with ":" as the separator, the name starts "09:05:07_" and
// is followed by the short date and ".mp3", all before sanitizing.
QString CreateFileName(const QString& /*pattern*/, const QString& targetFormat, const QDateTime& now,
                       const QLocale& locale) {
    const QTime t = now.time();
    const QString sep = ItemsGrid::TimeSeparator(locale);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString time = two(t.hour()) + sep + two(t.minute()) + sep + two(t.second());
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    return mdlFunctions::SanitizeFileName(time + u'_' + date + u'.' + GetExt(targetFormat));
}

namespace {

// With no grid only the program's name and version are filled.
QString fillNotice(const QString& text, GridModel* grid) {
    QString s = text;
    platform::Steps step;
    // The program's name and version are filled even when no grid is given.
    step([&] { s.replace(QStringLiteral("[PROG_NAME]"), g_sAppName); });
    step([&] { s.replace(QStringLiteral("[PROG_VERSION]"), g_sAppVersion); });
    if (!grid) return s;
    const std::pair<const char*, const QString&> cells[] = {
        {"[FILE_RECORDED]", ItemsGrid::kItemName},
        {"[FILE_SIZE]", ItemsGrid::kSize},
        {"[FILE_TIME_LENGTH]", ItemsGrid::kTime},
        {"[FILE_CREATED]", ItemsGrid::kCreated},
    };
    for (const auto& c : cells)
        step([&] {
            // The cells come from the grid's last row, Rows(), not from the selected row.
            const QString value = grid->Cell(grid->Rows(), grid->ColumnIndex(c.second)).Text();
            s.replace(QLatin1String(c.first), value);
        });
    return s;
}

// Each argument is filled on its own, after the command line was split.
bool startNotice(const QString& noticeTemplate, GridModel* grid) {
    // Filling each argument after the split means that a filled value with spaces is not split
    // again.
    return platform::shell::startCommandLine(noticeTemplate,
                                             [grid](const QString& arg) { return fillNotice(arg, grid); });
}

}  // namespace

QString FillNoticeTemplate(const QString& text, GridModel& grid) { return fillNotice(text, &grid); }

// Gives the filled text only and starts nothing.
QString GetNoticAppParameters(const QString& noticeTemplate, GridModel* grid) { return fillNotice(noticeTemplate, grid); }

bool StartNoticeApp(const QString& noticeTemplate, GridModel* grid) { return startNotice(noticeTemplate, grid); }

QString ExpandTagText(const QString& tagTemplate, int32_t trackNumber, const std::optional<TagRow>& row,
                      const QDateTime& now, const QLocale& locale) {
    QString s = tagTemplate;
    // Replacements run in this order, so a row value holding "[YEAR]" is filled too, while one
    // holding "[DATE]" stays as it is.
    s.replace(QStringLiteral("[DATE]"), locale.toString(now.date(), QLocale::ShortFormat));
    s.replace(QStringLiteral("[TIME]"), longTimeText(now.time(), locale));
    s.replace(QStringLiteral("[TRACK_NUM]"), QString::number(trackNumber));
    s.replace(QStringLiteral("[PROG_NAME]"), g_sAppName);
    s.replace(QStringLiteral("[PROG_VERSION]"), g_sAppVersion);
    // Without a row, "[SOURCE_NAME]", "[ITEM_NAME]" and "[RANGE]" stay in the text.
    if (row) {
        s.replace(QStringLiteral("[SOURCE_NAME]"), row->sourceName);
        s.replace(QStringLiteral("[ITEM_NAME]"), row->itemName);
        s.replace(QStringLiteral("[RANGE]"), row->range);
    }
    // The year is zero-padded to four digits.
    s.replace(QStringLiteral("[YEAR]"), QStringLiteral("%1").arg(now.date().year(), 4, 10, QLatin1Char('0')));
    return s;
}

QString CreateID3TagsString(const QString& tagTemplate, int32_t selectedRow, const QDateTime& now,
                            const QLocale& locale) {
    // Row 0 becomes track 1. No row fields are given, so their tags stay unfilled.
    return ExpandTagText(tagTemplate, selectedRow + 1, std::nullopt, now, locale);
}

}  // namespace OutputNames
