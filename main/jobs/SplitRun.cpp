/*
 * Plans a split from the typed count or length, then cuts one file part by part on a conversion
 * control. PlanSplit turns the text into a part length, the number of full-length parts and the
 * total bar's maximum. start resets the part number and the start second. next starts a part while
 * its start lies before the end of the file. Each Done or Error moves the start on by the part
 * just cut and calls next again.
 */
#include "main/jobs/SplitRun.h"

#include "main/jobs/ToolNames.h"
#include "platform/Steps.h"

#include <QLocale>
#include <cmath>

std::optional<SplitPlan> PlanSplit(bool byParts, const QString& text, int32_t sourceMs, const QLocale& locale) {
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // Text that is no number, or that reads as infinity or NaN, gives no plan.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double seconds = sourceMs / 1000.0;
    const int64_t rounded = ToolNames::RoundHalfEven(value);
    // The value is rounded before the range check: 0.4 rounds to 0 and is refused, 1.5 rounds to
    // 2.
    if (rounded < 1 || rounded > INT32_MAX) return std::nullopt;
    SplitPlan plan;
    if (byParts) {
        // A part shorter than a second is refused, which refuses an empty source too.
        if (seconds / double(rounded) < 1.0) return std::nullopt;
        // 61 s in 3 parts: 61 / 3 = 20.33, rounded up to parts of 21 s.
        const int64_t length = int64_t(std::ceil(seconds / double(rounded)));
        plan.partSeconds = int32_t(length);
        // That many parts of `length` may not all fit: 10 s in parts of 2 s leaves no sixth.
        // Then the later parts are a second shorter, as few as the last one needs to start
        // before the end.
        if ((rounded - 1) * length * 1000 >= sourceMs) {
            // For 10 s in 6 parts, lastStart is 10999 / 1000 - 1 = 9, the last whole second before
            // the end, and longParts is 9 - 5 x 1 = 4, so the parts start at 0, 2, 4, 6, 8 and 9.
            const int64_t lastStart = (int64_t(sourceMs) + 999) / 1000 - 1;
            plan.longParts = int32_t(lastStart - (rounded - 1) * (length - 1));
        }
        // Capped because the count may be as large as INT32_MAX.
        plan.totalMax = int32_t(std::min<int64_t>(rounded * 100, INT32_MAX));
    } else {
        // A length that reaches the source's length would leave a single part, so it gives no
        // plan.
        if (value >= seconds) return std::nullopt;
        plan.partSeconds = int32_t(rounded);
        // The maximum uses the value as typed: 95 s in 30.4 s parts gives 95 / 30.4 x 100 = 312.5,
        // which rounds half to even to 312, while the parts are 30 s long.
        plan.totalMax = int32_t(ToolNames::RoundHalfEven(seconds / value * 100.0));
    }
    return plan;
}

void SplitRun::start(const QString& file, int32_t lengthMs, const SplitPlan& plan, Hooks hooks) {
    m_file = file;
    m_lengthMs = lengthMs;
    m_plan = plan;
    m_hooks = std::move(hooks);
    m_part = 1;
    m_startFrom = 0;
    m_length = m_plan.partLength(1);
    bind(true);
    next();
}

void SplitRun::next() {
    m_sink.idle(false);
    int32_t result = 0;
    // A part starts only while its start second lies before the end: a 10.5 s file has a part
    // starting at 10 and none at 11.
    if (m_lengthMs / 1000.0 > double(m_startFrom)) {
        result = 2;
        platform::Steps().assign(result, [&] { return startPart(); });
        if (result == 0) return;
        // No (1) ends the run as aborted, just like Cancel, but without "Aborted." in the log.
        if (result == 2) m_sink.log(QStringLiteral("Aborted."));
    }
    m_sink.idle(true);
    if (result != 0) {
        m_sink.current(QStringLiteral("Aborted."));
        m_sink.balloon(QStringLiteral("Aborted."));
        m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
        return;
    }
    // Every part was cut or failed: the part number stands one past the last.
    const QString end = m_p.doneText(m_part - 1);
    m_sink.balloon(end);
    m_sink.current(end);
    m_sink.ended(m_p.error ? commands::ToolOutcome::error(m_p.lastError) : commands::ToolOutcome::done(QStringLiteral("Done.")),
                 true);
}

int32_t SplitRun::startPart() {
    const QString name = ToolNames::PathFileName(m_file);
    m_sink.log(QStringLiteral("Start to split: ") + name + QStringLiteral("..."));
    platform::RunSteps([&] { m_hooks.tags(m_part); });
    m_sink.current(name);
    m_control.setSourceFile(m_file);
    m_control.setRangeStart(m_startFrom);
    m_control.setRangeLength(m_length);
    const QString dest = m_hooks.destination(m_part);
    if (m_hooks.askOverwrite && m_hooks.askOverwrite())
        if (const int32_t answer = AskOverwrite(m_sink, dest); answer != 0) return answer;
    m_control.setDestFile(dest);
    m_control.StartConversion();
    return 0;
}

void SplitRun::Progress(int32_t percent) {
    if (percent < 1) return;
    // Part 3 at 40% puts the total bar at 240.
    m_sink.bars(percent, (m_part - 1) * 100 + percent);
    m_sink.caption(ToolNames::ProductCaption());
}

void SplitRun::nextPart() {
    ++m_part;
    // Each start is the sum of the lengths already cut, so every shorter part brings the later
    // starts one second earlier.
    m_startFrom += m_length;
    m_length = m_plan.partLength(m_part);
    next();
}

void SplitRun::Done() {
    m_sink.log(QStringLiteral("Done."));
    m_sink.current(QStringLiteral("Done."));
    nextPart();
}

void SplitRun::Error(int32_t code, const QString& text) {
    // A failed part is counted, and the split goes on to the next part.
    m_sink.log(m_p.failed(code, text));
    m_sink.idle(true);
    nextPart();
}

void SplitRun::Aborted() {
    m_sink.idle(true);
    m_sink.log(QStringLiteral("Aborted."));
    m_sink.current(QStringLiteral("Aborted."));
    m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
}
