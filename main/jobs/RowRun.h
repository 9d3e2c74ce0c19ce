// The row run: the job's rows one after the other through a conversion control (the converter,
// the ACM converter, the ripper), each row's output named, tagged and handed over by the window's
// hooks, every row's end said in the log, the whole run's end said once to the sink. The control's
// events drive the run from one row to the next.
#pragma once

#include "main/jobs/ConversionRun.h"
#include "main/jobs/JobRow.h"

#include <QLocale>
#include <QVector>
#include <functional>

class RowRun : public ConversionRun {
public:
    struct Setup {
        QString startLog = QStringLiteral("Start to convert: ");  // a row's first line, before its name
        // The caption shows the product from the first progress on and at the end of the rows,
        // where the time left is cleared too; an error shows only in the log.
        bool productCaption = false;
        bool marksOnly = false;  // unmarked rows are passed over
        // "Done." in the log and the current line as each row ends.
        bool rowDoneLine = true;
        // A second row of the run that would write a file the run wrote writes a numbered one.
        bool numberRewrites = true;
        // The error of a row whose control did not start (no event follows it).
        QString startFailure = QStringLiteral("The conversion could not start.");
        QLocale locale = QLocale::system();
    };
    // What differs between the windows, row by row.
    struct Hooks {
        std::function<QString(const JobRow&)> destination;  // the file the row writes
        std::function<void(const JobRow&)> tags;            // the tags onto the control
        std::function<void(const JobRow&)> source;          // the source onto the control
        std::function<bool()> askOverwrite;                 // ask before replacing a file
        // Why the row cannot run into `dest`, as its error line; "" or unset: it can.
        std::function<QString(const JobRow&, const QString& dest)> refuse;
        // The line under the bars once the row's first log line is written; unset: the row's
        // file name stays.
        std::function<QString(const JobRow&, const QString& startLine)> current;
        // The row's file is written.
        std::function<void(const JobRow&, const QString& dest)> written;
        // In place of the run's own end after the last row: the step that follows the rows.
        std::function<void()> finished;
    };

    using ConversionRun::ConversionRun;

    // Runs `rows` from the progress' row on.
    void start(const QVector<JobRow>& rows, const Setup& setup, Hooks hooks);
    // From the start to the end of the rows.
    bool going() const { return m_going; }

private:
    // The control's events, from row to row.
    void Progress(int32_t percent) override;
    void Done() override;
    void Error(int32_t code, const QString& text) override;
    void Aborted() override;
    void next();
    // 0 started, 1 skipped, 2 cancelled, 3 failed.
    int32_t startRow(const JobRow& row);
    // A row that failed before it started: counted, and its line in the log and the current line.
    void failRow(const QString& line);
    QVector<JobRow> m_rows;
    Setup m_setup;
    Hooks m_hooks;
    bool m_going = false;
    QString m_dest;  // the file the row at hand writes
};
