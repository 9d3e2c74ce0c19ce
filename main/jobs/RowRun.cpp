/*
 * Runs a job's rows one at a time on a conversion control. next walks from the shared progress'
 * row and returns as soon as startRow has started a conversion. The control's Done or Error event
 * then moves `m_p.row` on and calls next again. Rows that are skipped, or that fail before they
 * start, are passed over in that same loop. After the last row, the finished hook takes over, or
 * the run reports its own end to the sink.
 */
#include "main/jobs/RowRun.h"

#include "main/jobs/ToolNames.h"
#include "platform/Steps.h"

void RowRun::start(const QVector<JobRow>& rows, const Setup& setup, Hooks hooks) {
    m_rows = rows;
    m_setup = setup;
    m_hooks = std::move(hooks);
    m_going = true;
    bind(true);
    next();
}

void RowRun::next() {
    platform::Steps step;
    const int32_t rows = int32_t(m_rows.size());
    step([&] { m_sink.totalMax(rows * 100); });
    m_sink.idle(false);
    m_sink.timer(true);
    int32_t result = 0;
    // The loop resumes at the shared progress' row, which Done and Error have moved past the row
    // just handled.
    for (int32_t r = m_p.row; r <= rows; ++r) {
        m_p.row = r;
        m_sink.busy(true);
        if (m_setup.marksOnly && !m_rows[r - 1].marked) continue;
        // If the step does not assign result, it stays 2 and the run stops as cancelled.
        result = 2;
        step.assign(result, [&] { return startRow(m_rows[r - 1]); });
        // 0 means a conversion started, and its Done or Error event resumes the loop; 1 (No) and 3
        // (failed) go on to the next row.
        if (result == 0) return;
        if (result == 2) {
            m_sink.log(QStringLiteral("Aborted."));
            break;
        }
    }
    m_going = false;
    // The step that follows the rows keeps the window busy as long as it needs.
    if (result != 2 && m_hooks.finished) return m_hooks.finished();
    m_sink.idle(true);
    if (m_setup.productCaption) {
        m_sink.caption(ToolNames::ProductCaption());
        m_sink.clearTimeLeft();
    }
    if (result != 2) {
        // Every row was handled: converted, failed or skipped.
        int32_t items = 0;
        // With marksOnly, only marked rows count as items: 5 rows with 2 marked make "2 of 2 items
        // failed" at most.
        for (const JobRow& r : m_rows)
            if (!m_setup.marksOnly || r.marked) ++items;
        const QString end = m_p.doneText(items);
        m_sink.balloon(end);
        m_sink.current(end);
        if (!m_setup.productCaption) m_sink.caption(end);
        step([&] { m_sink.bars(100, rows * 100); });
        m_sink.timer(false);
        m_sink.busy(false);
        m_sink.ended(m_p.error ? commands::ToolOutcome::error(m_p.lastError) : commands::ToolOutcome::done(QStringLiteral("Done.")),
                     true);
    } else {
        m_sink.busy(false);
        m_sink.current(QStringLiteral("Aborted."));
        m_sink.caption(QStringLiteral("Aborted."));
        m_sink.balloon(QStringLiteral("Aborted."));
        m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
    }
}

int32_t RowRun::startRow(const JobRow& row) {
    platform::Steps step;
    QString dest;
    step.assign(dest, [&] { return m_hooks.destination(row); });
    // The run's written set numbers a repeat: a second row aiming at song.mp3 gets song (2).mp3
    // when that name is free.
    if (m_setup.numberRewrites) dest = m_p.unwrittenPath(dest);
    step([&] { m_sink.rowStarted(row.number); });
    m_p.itemSecs = row.seconds;
    m_p.curItemSecs = 0;
    m_sink.files(row.number, int32_t(m_rows.size()));
    // A refused row fails before the control is touched, and the run goes on to the next row.
    if (const QString refused = m_hooks.refuse ? m_hooks.refuse(row, dest) : QString(); !refused.isEmpty()) {
        failRow(refused);
        return 3;
    }
    step([&] { m_hooks.tags(row); });
    const QString shown = ToolNames::PathFileName(row.file);
    m_sink.current(shown);
    const QString startLine = m_setup.startLog + shown + QStringLiteral("...");
    m_sink.log(startLine);
    if (m_hooks.current) m_sink.current(m_hooks.current(row, startLine));
    step([&] { m_hooks.source(row); });
    // No (1) skips the row and Cancel (2) stops the run; neither answer counts the row as failed.
    if (m_hooks.askOverwrite && m_hooks.askOverwrite())
        if (const int32_t answer = AskOverwrite(m_sink, dest); answer != 0) return answer;
    if (!row.wholeFile) {
        m_control.setRangeStart(row.rangeStart);
        m_control.setRangeLength(row.rangeLength);
    }
    m_control.setDestFile(dest);
    // The destination is noted before the conversion starts, so a later row aiming at the same
    // file gets a numbered name even if this one fails.
    m_p.writes(dest);
    m_dest = dest;
    // A control that does not start sends no event, so the row fails here and next moves on by
    // itself.
    if (m_control.StartConversion() != 0) {
        m_dest.clear();
        failRow(JobProgress::errorLine(-1, m_setup.startFailure));
        return 3;
    }
    return 0;
}

void RowRun::failRow(const QString& line) {
    m_p.itemFailed();
    m_p.lastError = line;
    m_sink.log(line);
    m_sink.current(line);
}

void RowRun::Progress(int32_t percent) {
    if (percent < 1) return;
    m_sink.busy(false);
    // Row 3 at 50% puts the total bar at 250.
    const int32_t total = (m_p.row - 1) * 100 + percent;
    m_sink.bars(percent, total);
    m_sink.caption(m_setup.productCaption
                       ? ToolNames::ProductCaption()
                       : ToolNames::ProgressCaption(percent, total, int32_t(m_rows.size()) * 100, m_setup.locale));
    // 50% of a 181 s row is 90.5 s, which rounds half to even to 90.
    m_p.curItemSecs = int32_t(ToolNames::ConvertedSeconds(percent, m_p.itemSecs));
}

void RowRun::Done() {
    // A conversion that reports after its run has ended starts nothing.
    if (!m_going) return;
    if (m_hooks.written) m_hooks.written(m_rows[m_p.row - 1], m_dest);
    m_dest.clear();
    if (m_setup.rowDoneLine) {
        m_sink.log(QStringLiteral("Done."));
        m_sink.current(QStringLiteral("Done."));
    }
    // A row's seconds join upToItemSecs only on Done; a failed row adds nothing.
    m_p.upToItemSecs += m_p.itemSecs;
    ++m_p.row;
    next();
}

void RowRun::Error(int32_t code, const QString& text) {
    m_dest.clear();
    const QString e = m_p.failed(code, text);
    m_sink.log(e);
    if (!m_setup.productCaption) {
        m_sink.current(e);
        m_sink.caption(e);
    }
    m_sink.idle(true);
    ++m_p.row;
    next();
    // This comes after next, so the pointer is reset even when next has started another row.
    m_sink.busy(false);
}

void RowRun::Aborted() {
    // Clearing m_going makes a late Done start nothing.
    m_going = false;
    m_dest.clear();
    m_sink.idle(true);
    m_sink.log(QStringLiteral("Aborted."));
    m_sink.current(QStringLiteral("Aborted."));
    m_sink.busy(false);
    if (!m_setup.productCaption) m_sink.caption(QStringLiteral("Aborted."));
    m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
}
