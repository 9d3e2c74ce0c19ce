// The failing-step helper: runs the steps of a sequence where "a failing step is skipped". A step
// fails when it throws platform::StepError or platform::RaisedError, or returns false; the
// sequence then goes on with the next step. Any other exception is a programming error and
// passes through, so that tests see it.
#pragma once

#include "platform/Error.h"

#include <QString>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

// A failure as the sequence recorded it: the raised error's number (0 for a StepError or a false
// result) and its description.
struct StepFailure {
    int32_t number = 0;
    QString description;
};

class Steps {
public:
    // Runs one step (void or bool); true when it ran to its end and did not return false.
    template <class F>
    bool operator()(F&& step) {
        using R = std::invoke_result_t<F>;
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "a step returns nothing or a bool");
        try {
            if constexpr (std::is_void_v<R>) {
                std::forward<F>(step)();
                return true;
            } else {
                if (std::forward<F>(step)()) return true;
                return failed(StepFailure{0, QStringLiteral("the step failed")});
            }
        } catch (const RaisedError& e) {
            return failed(StepFailure{e.number(), e.description()});
        } catch (const StepError& e) {
            return failed(StepFailure{0, QString::fromStdString(e.what())});
        }
    }

    // Runs a step that gives a value and stores it in `target` only when the step succeeds, as
    // an assignment under statement-level resumption leaves its target alone.
    template <class T, class F>
    bool assign(T& target, F&& step) {
        return (*this)([&] { target = std::forward<F>(step)(); });
    }

    // The number of steps that failed so far, and the last failure.
    int failures() const { return m_failures; }
    bool allSucceeded() const { return m_failures == 0; }
    const StepFailure& lastFailure() const { return m_last; }
    // Forgets the failures, as clearing the current error does.
    void clear() {
        m_failures = 0;
        m_last = StepFailure{};
    }

private:
    bool failed(StepFailure f) {
        ++m_failures;
        m_last = std::move(f);
        return false;
    }

    int m_failures = 0;
    StepFailure m_last;
};

// Runs each step in turn, going on after a failing one; returns the number that failed.
template <class... F>
int RunSteps(F&&... steps) {
    Steps s;
    (s(std::forward<F>(steps)), ...);
    return s.failures();
}

}  // namespace platform
