// The hand-over from the main window to a tool window, and what the tool gives back.
//
// The main window builds a ToolJob from the selected list and opens the tool with it; the
// tool fills its own controls from the job and returns how its work ended. Neither side
// reaches into the other's controls, and no field outside these values carries a parameter or
// a result between windows.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace commands {

// One row of the items grid: its cells by column key, in the grid's column order.
struct ItemRecord {
    QStringList keys;
    QStringList values;
    bool marked = false;

    // The cell of a column key; "" when the record has no such column.
    QString cell(const QString& key) const {
        const qsizetype i = keys.indexOf(key);
        return i < 0 ? QString() : values.value(i);
    }
};

struct ToolJob {
    QString key;       // the command key that opened the tool ("Audio Converter", ...)
    QString listName;  // the selected node's text
    QString listKey;   // the selected node's key
    // The rows handed over: the marked rows, renumbered from 1 without their mark; for the
    // ripper every row of the disc listing with its own number and mark.
    QVector<ItemRecord> rows;
    int32_t markedCount = 0;
    int64_t totalSeconds = 0;  // playing time of the handed rows, whole seconds
    int64_t totalBytes = 0;    // their size
    QString subFolder;         // the list name made safe as a folder name
    // The texts the launch gives, exactly as shown: the hand-over line ("3 items to
    // convert.") and the two status panels, the first keyed "Total Size" showing the time
    // ("Total Time: ..."), the second keyed "Total Time" the size ("Total Size: ..."). An empty
    // panel text leaves its panel as it is. The audio CD maker makes its own from the totals.
    QString handOverText;
    QString totalTimeText;
    QString totalSizeText;
    QString selectedFile;     // COL_FILE of the selected row
    QStringList listFiles;    // COL_FILE of every row of the list, in order
    QString drive;            // a CD node's drive ("D:"); "" otherwise

    // What single tools take besides. A field a tool does not use stays empty.
    QString title;         // the analyser's caption: its item name
    QString targetFormat;  // a conversion's destination-format text
    QString waveFile;  // the analyser's wave file
    QString destFile;  // the file a one-file conversion writes (from selectedFile)
    bool plainWave = false;  // a one-file conversion into a plain wave without tags, not into targetFormat
};

enum class ToolResult { Done, Aborted, Error };

struct ToolOutcome {
    ToolResult result = ToolResult::Aborted;
    QString text;  // the error text, or what the tool reported last

    static ToolOutcome done(QString t = {}) { return {ToolResult::Done, std::move(t)}; }
    static ToolOutcome aborted(QString t = {}) { return {ToolResult::Aborted, std::move(t)}; }
    static ToolOutcome error(QString t) { return {ToolResult::Error, std::move(t)}; }
    bool isDone() const { return result == ToolResult::Done; }
};

}  // namespace commands
