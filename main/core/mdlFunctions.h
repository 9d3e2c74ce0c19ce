// Small shared procedures: paths and file names, names the user types, byte counts and
// durations, opening things with their programs, folders, the path history, text files and
// job log lines. They never throw, and only ShellOpen shows a message.
//
// Paths use "/" as separator.
#pragma once

#include "main/core/VbTypes.h"
#include "platform/shell/Shell.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace controls::gui {
class ComboBoxModel;
}

namespace mdlFunctions {

// The list part of a drop-down list box that these procedures fill and read; the window
// copies it to and from its box.
struct ComboBoxItems {
    QStringList list;
    int32_t listIndex = -1;  // the selected entry, -1 for none
    QString text;            // the box's text
};

QString FormatByteCount(int64_t byteCount);
QString GetFileName(const QString& path);
QString GetFolderPath(const QString& path);
QString GetParentPath(const QString& path);
QString GetExtension(const QString& name);
QString GetLastDotPart(const QString& name);
QString RemoveExtension(const QString& name);
QString SanitizeFileName(const QString& text);
bool IsLegalName(const QString& name);
// `n` blanks, as messages end with them.
inline QString blanks(int n) { return QString(n, u' '); }
// The text without its leading and trailing blanks (only blanks: tabs and line ends stay).
QString TrimBlanks(const QString& text);
// For the key-press event of a name box: when the key's character may not stand in a name,
// sets keyCode to 0 and returns true; the window then shows IllegalNameMessage() in a
// balloon tip on the box.
bool FilterNameKey(int16_t& keyCode);
QString IllegalNameMessage();
QString SecondsToTime(int32_t seconds);
int32_t TimeToSeconds(const QString& timeText);
bool IsFolder(const QString& path);
// Opens a file, folder or web address with its program; the window handle is not needed here.
// Where nothing can open it, a message says so (CannotOpenMessage), now or once the desktop has
// answered.
void ShellOpen(int32_t hWnd, const QString& target);
QString CannotOpenMessage(const QString& target, platform::shell::OpenFailure why);
// Creates every missing folder of the path; 0 when done, else the first error's number.
int32_t CreatePath(const QString& folderPath);

// The path history: the file "PathHistory" in the program folder, newest first, at most 16.
void SavePathHistory(const ComboBoxItems& box);
void LoadPathHistory(ComboBoxItems& box);
// The same for a window's combo box: saving puts its text first; loading fills its list and
// selects the newest entry (raising its Click), keeping the text when the history is empty.
void SavePathHistory(const controls::gui::ComboBoxModel& box);
void LoadPathHistory(controls::gui::ComboBoxModel& box);

QString ReadTextFile(const QString& filePath);
void WriteTextFile(const QString& text, const QString& filePath);
void FillComboFromFile(const QString& filePath, QStringList& list);

// A job log line: the time of day, ":", the message and CR LF.
QString LogLine(const QString& message);
// Appends the line to the log box's text; the window then puts the caret at the end.
void AddLogLine(const QString& message, QString& logText);

template <typename T>
void ClearCollection(KeyedCollection<T>& collection) {
    for (int32_t n = collection.Count(); n > 0; --n) collection.Remove(1);
}

}  // namespace mdlFunctions
