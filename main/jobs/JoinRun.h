// The join run: every row, whole or by its range, one entry of one join on a joining control,
// which writes one file. The run ends with the control's Done, Aborted or Error event; only Done
// has the end-of-job actions run after it.
#pragma once

#include "main/jobs/ConversionControl.h"
#include "main/jobs/JobProgress.h"
#include "main/jobs/JobRow.h"
#include "main/jobs/JobSink.h"

#include <QVector>

class JoinRun {
public:
    JoinRun(JoinControl& control, JobSink& sink, JobProgress& progress);
    ~JoinRun();
    JoinRun(const JoinRun&) = delete;
    JoinRun& operator=(const JoinRun&) = delete;

    // Joins `rows` into `dest`, after the question where that file is there already; No or Cancel
    // there starts nothing.
    void start(const QVector<JobRow>& rows, const QString& dest);
    // Stops the join (the question was asked).
    void abort();

    // The control's events.
    void Progress(int32_t item, int32_t percent);
    void Done();
    void Aborted();
    void Error(int32_t code, const QString& text);

private:
    JoinControl& m_control;
    JobSink& m_sink;
    JobProgress& m_p;
    int32_t m_rows = 0;
    // The entry last announced in the log; kept from job to job.
    int32_t m_lastItem = 0;
};
