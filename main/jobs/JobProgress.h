// Where a run stands: the row it is at, the items that failed, the outputs it wrote and the
// seconds behind the "Time Left" estimate. The window's frame and the run share one.
#pragma once

#include <QSet>
#include <QString>
#include <cstdint>

struct JobProgress {
    int32_t row = 0;
    // An error was reported in this run: its end does not turn the computer off.
    bool error = false;
    int32_t failedItems = 0;
    QString lastError;  // the error line of the run's last error
    // "Time Left": the seconds of all rows, of the row at hand and how many of them are done, of
    // the rows done, and the seconds the run has gone.
    int32_t itemSecsTotal = 0;
    int32_t itemSecs = 0;
    int32_t curItemSecs = 0;
    int32_t upToItemSecs = 0;
    int32_t secs = 0;

    // What every run starts from: no error, no failed item, no output written.
    void reset();
    // A failed item: counted, and the run erred.
    void itemFailed();
    // "Error: text(code)" (a burner's: "Error:text(code)"), as the run's last error; the item failed.
    QString failed(int32_t code, const QString& text, bool burner = false);
    // "Done." when no item of the run failed, else how many of its `items` did:
    // "Done. 3 of 3 items failed: see the Log."
    QString doneText(int32_t items) const;
    // "3 of 3 items failed: see the Log."
    static QString failedText(int32_t failed, int32_t items);
    // The error line of a control's error: "Error: text(code)"; a burner's reads "Error:text(code)".
    static QString errorLine(int32_t code, const QString& text, bool burner = false);

    // Where a row of this run writes `dest`: there, or, when this run has written that file
    // already, at the first numbered form of it ("song (2).mp3", "song (3).mp3", ...) that this
    // run has not written and that is not on the disc. Two rows never write one file.
    QString unwrittenPath(const QString& dest) const;
    // Notes that this run writes `dest`.
    void writes(const QString& dest);

private:
    QSet<QString> m_written;  // the outputs of this run, as absolute paths
};
