/*
 * Shared helpers for paths and names, byte counts, durations, opening targets, folder creation,
 * the path history, text files and log lines. The path history lives in one file in the program
 * folder. readHistory creates that file empty when it is missing. SavePathHistory puts the box's
 * text first and keeps at most kHistoryLength lines, and LoadPathHistory reads them back and
 * selects the first. The ComboBoxModel overloads copy a window's box into a ComboBoxItems and
 * back, so the history logic works only on that struct.
 */
#include "main/core/mdlFunctions.h"

#include "controls/gui/FormControls.h"

#include "main/core/NumberText.h"
#include "main/core/TextLines.h"
#include "platform/files/SafeSave.h"
#include "platform/shell/Shell.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace mdlFunctions {

namespace {

// Every character of this set becomes '-' in SanitizeFileName, so the result is exactly as long as
// the input.
const QString kSanitized = QStringLiteral("!/\\;:, $+&[](){}?*|<>\u05D6\uF893\u20AC@\u00A8~\u00B4`=%\u00BD#\u00A3'\"\u05D9");
// The characters IsLegalName rejects, FilterNameKey swallows and IllegalNameMessage lists; one
// string keeps the three in agreement.
const QString kNotInNames = QStringLiteral("/\\:?*<>\"|");
// The most lines SavePathHistory writes; older entries past this count are dropped.
constexpr int kHistoryLength = 16;

QString historyFile() { return platform::system::programFolder() + QStringLiteral("/PathHistory"); }

// Reads the lines of the history; a missing file is created empty first. False on any other failure.
bool readHistory(QStringList& lines) {
    QFile f(historyFile());
    // A file that exists but cannot be opened is a failure, and the history is neither read nor
    // replaced.
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) return false;
        // Only a missing file is created, empty, and then opened again for reading, so a first run
        // reads an empty history.
        QFile create(historyFile());
        if (!create.open(QIODevice::WriteOnly)) return false;
        create.close();
        if (!f.open(QIODevice::ReadOnly)) return false;
    }
    lines = textlines::split(f.readAll());
    return true;
}

}  // namespace

// Negative counts give an empty text and zero gives "0". Otherwise the value is divided by 1024
// while it is at least 1000, up to EB. For example, 1536000 becomes 1500 and then 1.46484375 with
// k=2, so it is shown with 2 decimals as "1.46 MB". Counts of 1000 to 1023 already move up a unit:
// 1000 gives "0.98 KB".
QString FormatByteCount(int64_t byteCount) {
    if (byteCount < 0) return QString();
    if (byteCount == 0) return QStringLiteral("0");
    static const char* const units[] = {"", " KB", " MB", " GB", " TB", " PB", " EB"};
    double x = double(byteCount);
    int k = 0;
    while (x >= 1000 && k < 6) {
        x /= 1024;
        ++k;
    }
    // Fewer decimals as the value grows, giving about three significant digits: under 10 gets 2,
    // under 100 gets 1, and the rest get none.
    const int decimals = x < 10 ? 2 : x < 100 ? 1 : 0;
    return numbertext::fixed(x, decimals) + QLatin1String(units[k]);
}

// The part after the last '/'; a path ending in '/' gives an empty name.
QString GetFileName(const QString& path) {
    const QStringList parts = path.split(u'/');
    // Long paths let the window go on working meanwhile.
    if (QCoreApplication::instance())
        for (qsizetype i = 0; i < parts.size(); ++i) QCoreApplication::processEvents();
    // parts always has at least one element, because splitting even an empty text yields one empty
    // part.
    return parts.back();
}

// Everything up to and including the last '/'; with no '/' the index is -1 + 1 = 0, so the result
// is empty.
QString GetFolderPath(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

// Cuts the file name off the end, so "a/b/c.txt" gives "a/b/". An empty name (a trailing '/')
// gives an empty text rather than the whole path.
QString GetParentPath(const QString& path) {
    const qsizetype n = GetFileName(path).size();
    return n == 0 ? QString() : path.left(path.size() - n);
}

QString GetExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // At most 12 characters after the last dot; a name without a dot has no extension.
    return dot < 0 ? QString() : name.mid(dot + 1, 12);
}

QString GetLastDotPart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The text is split at its dots and all parts but the last are joined with nothing between them:
// "song.mp3" gives "song".
QString RemoveExtension(const QString& name) {
    QStringList parts = name.split(u'.');
    parts.removeLast();
    return parts.join(QString());
}

QString SanitizeFileName(const QString& text) {
    QString out = text;
    for (QChar c : kSanitized) out.replace(c, u'-');
    return out;
}

// Any one character of kNotInNames makes the name illegal; an empty name passes.
bool IsLegalName(const QString& name) {
    for (QChar c : kNotInNames)
        if (name.contains(c)) return false;
    return true;
}

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

QString IllegalNameMessage() {
    return QStringLiteral("Illegal name.\r\n\r\nThe chars:   ") + kNotInNames + QStringLiteral("   are not legal.");
}

bool FilterNameKey(int16_t& keyCode) {
    // Key codes of zero or below are never swallowed; a positive code is taken as one UTF-16
    // character.
    if (keyCode <= 0 || !kNotInNames.contains(QChar(char16_t(keyCode)))) return false;
    keyCode = 0;
    return true;
}

// Hours are not padded and do not wrap at 24. For example, 3725 gives "1:02:05" and 90000 gives
// "25:00:00".
QString SecondsToTime(int32_t seconds) {
    const int32_t hours = seconds / 3600;
    const int32_t minutes = seconds / 60 - hours * 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A time of day that passes the checks is rewritten as hh:mm:ss before the split below. For
// example, "13:02" becomes "13:02:00" = 46920, and "1:02:05 PM" becomes "13:02:05" = 46925. Text
// that does not match stays as it is, so "100:0:0" is still read as 360000.
int32_t TimeToSeconds(const QString& timeText) {
    QString text = timeText.trimmed();
    // A time of day (1:02:05, 13:02, 1:02:05 PM) is first written as 24-hour hh:mm:ss.
    static const QRegularExpression timeOfDay(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    const auto m = timeOfDay.match(text);
    if (m.hasMatch()) {
        int h = m.captured(1).toInt();
        const int mi = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        const QString ampm = m.captured(4).toUpper();
        // With AM or PM the hour must be 1 to 12, without it 0 to 23. A failed check leaves the
        // text unchanged, so "25:00" then has two parts and gives 0.
        bool valid = mi < 60 && s < 60 && (ampm.isEmpty() ? h < 24 : h >= 1 && h <= 12);
        if (valid) {
            if (ampm == QLatin1String("PM") && h < 12) h += 12;
            // 12 PM stays 12 and 12 AM becomes hour 0.
            if (ampm == QLatin1String("AM") && h == 12) h = 0;
            text = QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
        }
    }
    const QStringList parts = text.split(u':');
    // Fewer than three parts give 0, and parts past the third are ignored.
    if (parts.size() < 3) return 0;
    double total = 0;
    const double weights[] = {3600, 60, 1};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The C locale reads each part as a number whatever the user's locale, so a fractional
        // part such as "0:1.5:0" (90 seconds) is accepted.
        const double v = QLocale::c().toDouble(parts[i].trimmed(), &ok);
        if (!ok) return 0;
        total += v * weights[i];
    }
    // Totals outside the int32 range give 0, as do unreadable parts, so 0 also stands for failure.
    if (total > 2147483647.0 || total < -2147483648.0) return 0;
    return int32_t(std::nearbyint(total));
}

bool IsFolder(const QString& path) {
    const auto a = platform::system::fileAttributes(path);
    // False when the attributes cannot be read.
    return a && (*a & platform::system::AttrDirectory);
}

QString CannotOpenMessage(const QString& target, platform::shell::OpenFailure why) {
    QString text = QStringLiteral("Nothing could open ") + target + u'.';
    if (why == platform::shell::OpenFailure::NoOpener)
        text += QStringLiteral("\r\n\r\nThe desktop's opener, xdg-open, is not installed (package xdg-utils).");
    return text;
}

// The failure callback captures its own copy of target, because it may run after this call has
// returned.
void ShellOpen(int32_t, const QString& target) {
    platform::shell::openPath(target, platform::system::programFolder(), [target](platform::shell::OpenFailure why) {
        platform::ui::MsgBox(CannotOpenMessage(target, why), platform::ui::vbInformation);
    });
}

// Each folder along the path is made in turn. A leading '/' yields an empty first part, so the
// first prefix tested is the root. Folders made before a failing step are left in place.
int32_t CreatePath(const QString& folderPath) {
    QString path = folderPath;
    if (path.endsWith(u'/')) path.chop(1);
    QString prefix;
    for (const QString& part : path.split(u'/')) {
        prefix += part + u'/';
        const QByteArray native = QFile::encodeName(prefix);
        struct stat st{};
        // A prefix that exists as a directory is skipped. A prefix that exists as a plain file
        // makes mkdir fail and ends the walk.
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        // The process umask still applies to mode 0777. -1 stands in when errno gives no number.
        if (::mkdir(native.constData(), 0777) != 0) return errno ? errno : -1;
    }
    return 0;
}

void SavePathHistory(const ComboBoxItems& box) {
    QStringList old;
    // When the history cannot be read or created, nothing is saved.
    if (!readHistory(old)) return;
    QStringList lines{box.text};
    bool dropped = false;
    for (const QString& l : old) {
        // Only the first older line equal to the new text is dropped; any later duplicates stay.
        // An empty box text is also put first.
        if (!dropped && l == box.text) {
            dropped = true;
            continue;
        }
        lines << l;
    }
    QByteArray bytes;
    // Each line is written as UTF-8 ending in CR LF, and replaceFile replaces the whole file.
    for (const QString& l : lines.mid(0, kHistoryLength)) bytes += l.toUtf8() + "\r\n";
    platform::replaceFile(historyFile(), bytes);
}

void LoadPathHistory(ComboBoxItems& box) {
    box.list.clear();
    // On a read failure the list stays empty, the index is -1 and the text keeps its value.
    box.listIndex = -1;
    QStringList lines;
    if (!readHistory(lines)) return;
    box.list = lines;
    if (!box.list.isEmpty()) {
        box.listIndex = 0;
        box.text = box.list.front();
    }
}

void SavePathHistory(const controls::gui::ComboBoxModel& box) {
    ComboBoxItems items;
    // Only items.text affects what is saved; the list and index are copied but not read.
    items.list = box.List();
    items.listIndex = box.ListIndex();
    items.text = box.Text();
    SavePathHistory(items);
}

void LoadPathHistory(controls::gui::ComboBoxModel& box) {
    ComboBoxItems items;
    items.text = box.Text();
    LoadPathHistory(items);
    box.setList(items.list);
    // setListIndex runs only for a non-empty history, so an empty one leaves the box's text alone.
    if (items.listIndex >= 0) box.setListIndex(items.listIndex);
}

QString ReadTextFile(const QString& filePath) {
    // Anything but a normal file, or a file that cannot be opened, gives an empty text.
    if (!platform::system::isNormalFile(filePath)) return QString();
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text;
    for (const QString& line : textlines::split(f.readAll())) text += line + QStringLiteral("\r\n");
    // The CR LF after the last line is removed once the text has at least 3 characters: a file
    // holding "x" gives "x". A lone empty line gives just CR LF, of size 2, which stays.
    if (text.size() >= 3) text.chop(2);
    return text;
}

// The text is written as UTF-8 with one CR LF added at its end.
void WriteTextFile(const QString& text, const QString& filePath) { platform::replaceFile(filePath, text.toUtf8() + "\r\n"); }

void FillComboFromFile(const QString& filePath, QStringList& list) {
    const QString text = ReadTextFile(filePath);
    list.clear();
    // Empty lines are skipped, so a missing or unreadable file leaves the list empty.
    for (const QString& part : text.split(QStringLiteral("\r\n")))
        if (!part.isEmpty()) list << part;
}

QString LogLine(const QString& message) {
    const QLocale locale;
    // A short time format with an AM/PM marker (A or a) selects the 12-hour form, such as "3:04:05
    // PM:message".
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(u'A', Qt::CaseInsensitive);
    const QString time = locale.toString(QTime::currentTime(), twelveHour ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss"));
    return time + u':' + message + QStringLiteral("\r\n");
}

void AddLogLine(const QString& message, QString& logText) { logText += LogLine(message); }

}  // namespace mdlFunctions
