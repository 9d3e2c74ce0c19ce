// What the job windows compute from their settings and a job row without touching a control or
// the disc: output file names, the destination path, tag texts, the progress caption and the
// "Time Left" estimate. The clock and the locale are arguments, so a caller (or a test) pins them.
//
// Every job window (converter, ACM converter, splitter, joiner, the CD tools) builds its names and
// tags here.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace ToolNames {

// The extension a destination-format entry names: its text before the first " -", lower case
// ("MP3 - MPEG-1 ..." gives "mp3", the ACM entry "acm"); nothing when the text holds no " -".
std::optional<QString> DestExtension(const QString& targetFormat);

// A file name up to its last dot, or the whole name when it holds none ("a.b.mp3" gives "a.b").
QString FileNameStem(const QString& fileName);
// The last part of a "/"-separated path.
QString PathFileName(const QString& path);
// The nine characters that a file name cannot hold, each replaced by "-".
QString ReplaceIllegalNameChars(const QString& text);

// "[date]": the locale's short date with a four-digit year, every "/" made "-" ("12-13-2024").
QString FileDateText(const QDate& date, const QLocale& locale);
// "[time]": two-digit 24-hour hours, minutes and seconds joined by the locale's time separator,
// every ":" made "-" ("14-05-09").
QString FileTimeText(const QTime& time, const QLocale& locale);

// What a row gives a file name.
struct NameRow {
    int32_t row = 0;        // "[123]": the 1-based job row
    QString sourceFile;     // the row's "COL_FILE"
    QString itemName;       // the row's "Item Name"
};

// The template expanded for a row, placeholders in this order, each on the result of the one
// before: "[123]", "[file_name]", "[source_extension]", "[dest_extension]",
// "[convert_extension]", "[time]", "[date]", "[item_name]". `destExtension` fills both extension
// placeholders; without one they stay as typed.
QString BuildDestFileName(const QString& pattern, const NameRow& row, const std::optional<QString>& destExtension,
                          const QDateTime& now, const QLocale& locale);

// The splitter's name of part `part` of `sourcePath`: "Part_", the number, "_", the file name up
// to its last dot (the whole name without one), ".", and the format entry's key in upper case;
// "WAV" for ACM, which writes wave files, and for no format ("song.mp3" to MP3: "Part_1_song.MP3").
QString BuildPartFileName(int32_t part, const QString& sourcePath, const QString& targetFormat);

// The joiner's name from its template: "[source_extension]" (the first source's extension, lower
// case), "[dest_extension]" (the format entry's key, lower case, "wav" for ACM; as typed when no
// format is chosen), "[time]" and "[date]", in this order. Nothing else is a placeholder.
QString BuildJoinedFileName(const QString& pattern, const QString& firstSource, const QString& targetFormat,
                            const QDateTime& now, const QLocale& locale);

// The path with " (n)" before the extension of its file name: "/out/song.mp3" and 2 give
// "/out/song (2).mp3". The extension is the text after the name's last dot, unless that dot
// begins the name (".hidden" gives ".hidden (2)").
QString NumberedFileName(const QString& path, int32_t n);

// The sub-folder part: the name and "/" when the box is ticked and the name is not empty.
QString GetSubFolder(bool ticked, const QString& name);
// The destination folder with "/" at its end (added when missing), then the sub-folder part.
QString DestinationFolder(const QString& destination, const QString& subFolder);

// The caption while a row converts: "Converting... [ 50% / 16.6666666666667% ]"; the second
// figure is the whole job's share in percent, at most 15 significant digits.
QString ProgressCaption(int32_t currentPercent, int32_t totalValue, int32_t totalMax, const QLocale& locale);
// The caption of the windows that show the product while they run: its name, a blank and its
// short version.
QString ProductCaption();
// Whole numbers from fractions: to the nearest, halves to the even neighbour.
int64_t RoundHalfEven(double value);
// The seconds of a row converted so far at `percent` of its `rowSeconds`.
int64_t ConvertedSeconds(int32_t percent, int64_t rowSeconds);
// The "Time Left" estimate: `elapsed` seconds for `done` of `total` seconds; 0 when nothing is
// done yet or the estimate is negative.
int64_t TimeLeftSeconds(int64_t elapsed, int64_t done, int64_t total);
// "Time Left: HH:MM:SS"; 24 hours or more show the total hours ("Time Left: 25:00:00").
QString TimeLeftText(int64_t seconds, const QLocale& locale);

}  // namespace ToolNames
