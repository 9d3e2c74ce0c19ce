// The split run: one file cut into consecutive parts, each part one ranged conversion of the
// source on a conversion control, moving on from the control's Done and Error events.
#pragma once

#include "main/jobs/ConversionRun.h"

#include <QString>
#include <climits>
#include <functional>
#include <optional>

class QLocale;

// How a split goes: the length of the parts, whole seconds, and the total bar's maximum; no plan
// (the message) when a part would be shorter than a second or the text is no number.
struct SplitPlan {
    int32_t partSeconds = 0;
    // The first parts are partSeconds long, those after them a second shorter.
    int32_t longParts = INT32_MAX;
    int32_t totalMax = 0;
    // The range length of part `number` (from 1).
    int32_t partLength(int32_t number) const { return number <= longParts ? partSeconds : partSeconds - 1; }
};
// By parts: the count read in `locale` and rounded (halves to even), at least 1; exactly that
// many parts from second 0 to the end, each the source's seconds divided by the count, rounded
// up, or, where that many would not all fit, the later ones a second shorter (10 s into 6 parts:
// 2, 2, 2, 2, 1 and 1 s); the maximum count x 100. By seconds: the value read and rounded, at
// least 1 and less than the source, every part that long; the maximum the source's seconds
// divided by the value as typed, x 100, rounded.
std::optional<SplitPlan> PlanSplit(bool byParts, const QString& text, int32_t sourceMs, const QLocale& locale);

class SplitRun : public ConversionRun {
public:
    // What differs by part: its file, its tags, and whether to ask before replacing a file.
    struct Hooks {
        std::function<QString(int32_t part)> destination;
        std::function<void(int32_t part)> tags;
        std::function<bool()> askOverwrite;
    };

    using ConversionRun::ConversionRun;

    // Cuts `file`, `lengthMs` long, by `plan`, from its first part.
    void start(const QString& file, int32_t lengthMs, const SplitPlan& plan, Hooks hooks);
    int32_t part() const { return m_part; }

private:
    void next();
    void nextPart();
    // The control's events, from part to part.
    void Progress(int32_t percent) override;
    void Done() override;
    void Error(int32_t code, const QString& text) override;
    void Aborted() override;
    // 0 started, 1 No at the overwrite question, 2 Cancel.
    int32_t startPart();
    Hooks m_hooks;
    SplitPlan m_plan;
    QString m_file;
    int32_t m_lengthMs = 0;
    int32_t m_part = 0;
    int32_t m_startFrom = 0;  // whole seconds
    int32_t m_length = 0;     // whole seconds of the part being cut
};
