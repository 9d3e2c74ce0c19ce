/*
 * Drives one join on a joining control. The constructor points the control's four event callbacks
 * at this run, and the destructor clears them. start loads the rows into the control, asks about
 * the destination and starts the join. Progress, Done, Aborted and Error then report to the sink
 * and fill the shared JobProgress.
 */
#include "main/jobs/JoinRun.h"

#include "main/jobs/ToolNames.h"
#include "platform/Steps.h"

JoinRun::JoinRun(JoinControl& control, JobSink& sink, JobProgress& progress)
    : m_control(control), m_sink(sink), m_p(progress) {
    m_control.Progress = [this](int32_t item, int32_t percent) { Progress(item, percent); };
    m_control.Done = [this] { Done(); };
    m_control.Aborted = [this] { Aborted(); };
    m_control.Error = [this](int32_t code, const QString& text) { Error(code, text); };
}

JoinRun::~JoinRun() {
    // No event of the control reaches a run that is gone.
    m_control.Progress = nullptr;
    m_control.Done = nullptr;
    m_control.Aborted = nullptr;
    m_control.Error = nullptr;
}

void JoinRun::start(const QVector<JobRow>& rows, const QString& dest) {
    JoinControl& j = m_control;
    const int32_t left = j.FileCount();
    // Index 1 is removed once for each entry the control held before the new rows go in.
    for (int32_t i = 0; i < left; ++i) j.RemoveFile(1);
    // A whole-file row goes in with -1 as its start and length; a ranged row goes in with its own
    // range.
    for (const JobRow& r : rows) j.AddFile(r.file, r.wholeFile ? -1 : r.rangeStart, r.wholeFile ? -1 : r.rangeLength);
    m_rows = int32_t(rows.size());
    // When No or Cancel stops the run here, the rows are already loaded, and the buttons and bars
    // are left as they were.
    if (AskOverwrite(m_sink, dest) != 0) return;
    j.setDestFile(dest);
    // The total bar counts 100 per row, so 3 rows give a maximum of 300.
    platform::RunSteps([&] { m_sink.totalMax(m_rows * 100); });
    m_sink.idle(false);
    m_sink.current(QStringLiteral("Processing..."));
    j.StartJoin();
}

void JoinRun::Progress(int32_t item, int32_t percent) {
    if (percent < 1) return;
    // The total adds the hundreds of the entries before this one: entry 2 at 40% shows 140.
    m_sink.bars(percent, (item - 1) * 100 + percent);
    m_sink.files(item, m_rows);
    m_sink.caption(ToolNames::ProductCaption());
    // The "Add" line is logged only when the entry number changes, so each entry is logged once
    // even across many progress events.
    if (item == m_lastItem) return;
    m_lastItem = item;
    int32_t start = 0, length = 0;
    const QString path = m_control.GetFile(item, start, length);
    m_sink.log(QStringLiteral("Add ") + ToolNames::PathFileName(path) + QStringLiteral("..."));
}

void JoinRun::Done() {
    // The run's one item is the joined file.
    const QString end = m_p.doneText(1);
    m_sink.balloon(end);
    m_sink.current(end);
    m_sink.idle(true);
    // `m_p.error` was set by an earlier Error in the shared progress, so the outcome carries that
    // last error line.
    m_sink.ended(m_p.error ? commands::ToolOutcome::error(m_p.lastError) : commands::ToolOutcome::done(QStringLiteral("Done.")),
                 true);
    m_sink.log(QStringLiteral("Done."));
    m_sink.bars(100, m_rows * 100);
}

void JoinRun::Aborted() {
    m_sink.idle(true);
    m_sink.log(QStringLiteral("Aborted."));
    m_sink.current(QStringLiteral("Aborted."));
    m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
}

void JoinRun::Error(int32_t code, const QString& text) {
    // The item is counted as failed and the join ends here, without the end-of-job actions.
    const QString e = m_p.failed(code, text);
    m_sink.log(e);
    m_sink.ended(commands::ToolOutcome::error(e), false);
    m_sink.idle(true);
}

void JoinRun::abort() {
    m_control.AbortJoin();
    m_control.ClearAfterAbort();
    m_sink.balloon(QStringLiteral("Aborted."));
}
