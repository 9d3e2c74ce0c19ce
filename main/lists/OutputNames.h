// Names of produced files and the placeholder templates that the main window fills: the name of
// a speech file, its extension from a target format, the external program's command line
// (NoticeAppTemplate) and the main window's tag placeholders.
//
// The clock and the locale are parameters so that a caller (or a test) can pin them; the system
// locale gives the time separator and the short date.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace controls::gui {
class GridModel;
}

namespace OutputNames {

// "wav", "mp3", "wma", "ogg", "ape" by the first three letters of a destination format's text
// (any case; "ACM" gives "wav"), "" for any other text.
QString GetExt(const QString& targetFormat);

// time "_" short date "." extension, through the file-name sanitiser: "14-05-33_12-13-25.mp3".
// The pattern argument is not used: the name never depends on it.
QString CreateFileName(const QString& pattern, const QString& targetFormat,
                       const QDateTime& now = QDateTime::currentDateTime(), const QLocale& locale = QLocale::system());

// Fills the six placeholders of the external program's command line, in this order, exact case:
// "[PROG_NAME]", "[PROG_VERSION]", then "[FILE_RECORDED]", "[FILE_SIZE]", "[FILE_TIME_LENGTH]"
// and "[FILE_CREATED]" from the last row of the items grid (left as they are without rows).
QString FillNoticeTemplate(const QString& text, controls::gui::GridModel& grid);
// The external program's command line (the setting) filled as above; without a grid (no main
// window) only the program's name and version.
QString GetNoticAppParameters(const QString& noticeTemplate, controls::gui::GridModel* grid);
// Starts the external program: the template is split into the program and its arguments first
// and each one is filled on its own, so no file name can add, split or run anything. Never
// through a shell. True when it started.
bool StartNoticeApp(const QString& noticeTemplate, controls::gui::GridModel* grid);

// What a job row gives a tag text: its source file's name, its "Item Name" and "Range" cells.
struct TagRow {
    QString sourceName;
    QString itemName;
    QString range;
};
// Fills "[DATE]", "[TIME]", "[TRACK_NUM]" (`trackNumber`), "[PROG_NAME]", "[PROG_VERSION]", with
// a row "[SOURCE_NAME]", "[ITEM_NAME]" and "[RANGE]", then "[YEAR]", in this order, exact case.
QString ExpandTagText(const QString& tagTemplate, int32_t trackNumber, const std::optional<TagRow>& row,
                      const QDateTime& now, const QLocale& locale);

// Fills "[DATE]", "[TIME]", "[TRACK_NUM]" (the selected row plus 1), "[PROG_NAME]",
// "[PROG_VERSION]" and "[YEAR]", in this order, exact case.
QString CreateID3TagsString(const QString& tagTemplate, int32_t selectedRow,
                            const QDateTime& now = QDateTime::currentDateTime(),
                            const QLocale& locale = QLocale::system());

}  // namespace OutputNames
