// The failing-step helper: runs the steps of a sequence where "a failing step is skipped". A step
// fails when it throws platform::StepError or platform::RaisedError, or returns false; the
// sequence then goes on with the next step. Any other exception is a programming error and
// passes through, so that tests see it.
//
// A skipped step leaves one line in the "quillvox.steps" logging category (at info level): the
// window (the sequence's name, by default its source file's), the step (its function and line)
// and the error. QT_LOGGING_RULES="quillvox.steps=false" silences it.
#pragma once

#include "platform/Error.h"

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

// The category that skipped steps are written to.
inline const QLoggingCategory& stepsLog() {
    static const QLoggingCategory category("quillvox.steps");
    return category;
}

// Where a step was written: the caller's file, line and function. (SourcePlace is not
// available to every compiler the tree is built with.)
struct SourcePlace {
    const char* file = "";
    int line = 0;
    const char* function = "";
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
    const char* file_name() const { return file; }
    const char* function_name() const { return function; }
};

namespace detail {
// "ItemsLists" for ".../main/lists/ItemsLists.cpp".
inline QString sourceName(const char* file) {
    QString name = QString::fromUtf8(file);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

inline void logSkipped(const QString& window, const SourcePlace& at, int32_t number,
                       const QString& description) {
    const QString step = QString::fromUtf8(at.function_name()) + QStringLiteral(", line ") + QString::number(at.line);
    const QString error = number != 0 ? QStringLiteral("%1 (error %2)").arg(description).arg(number) : description;
    qCInfo(stepsLog).noquote() << window + QStringLiteral(": step skipped in ") + step + QStringLiteral(": ") + error;
}
}  // namespace detail

// A failure as the sequence recorded it: the raised error's number (0 for a StepError or a false
// result) and its description.
struct StepFailure {
    int32_t number = 0;
    QString description;
};

class Steps {
public:
    // `window` names the sequence in the log; by default the source file that made it.
    explicit Steps(QString window = QString(), SourcePlace where = SourcePlace::current())
        : m_window(window.isEmpty() ? detail::sourceName(where.file_name()) : std::move(window)) {}

    // Runs one step (void or bool); true when it ran to its end and did not return false.
    template <class F>
    bool operator()(F&& step, SourcePlace at = SourcePlace::current()) {
        using R = std::invoke_result_t<F>;
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "a step returns nothing or a bool");
        try {
            if constexpr (std::is_void_v<R>) {
                std::forward<F>(step)();
                return true;
            } else {
                if (std::forward<F>(step)()) return true;
                return failed(StepFailure{0, QStringLiteral("the step failed")}, at);
            }
        } catch (const RaisedError& e) {
            return failed(StepFailure{e.number(), e.description()}, at);
        } catch (const StepError& e) {
            return failed(StepFailure{0, QString::fromStdString(e.what())}, at);
        }
    }

    // Runs a step that gives a value and stores it in `target` only when the step succeeds, as
    // an assignment under statement-level resumption leaves its target alone.
    template <class T, class F>
    bool assign(T& target, F&& step, SourcePlace at = SourcePlace::current()) {
        return (*this)([&] { target = std::forward<F>(step)(); }, at);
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
    bool failed(StepFailure f, const SourcePlace& at) {
        detail::logSkipped(m_window, at, f.number, f.description);
        ++m_failures;
        m_last = std::move(f);
        return false;
    }

    QString m_window;
    int m_failures = 0;
    StepFailure m_last;
};

// Runs each step in turn, going on after a failing one; converts to the number that failed.
// (A class, so that the caller's place can follow the steps into the log.)
template <class... F>
struct RunSteps {
    explicit RunSteps(F&&... steps, SourcePlace at = SourcePlace::current()) {
        Steps s(detail::sourceName(at.file_name()));
        (s(std::forward<F>(steps), at), ...);
        m_failures = s.failures();
    }
    operator int() const { return m_failures; }

private:
    int m_failures = 0;
};
template <class... F>
RunSteps(F&&...) -> RunSteps<F...>;

}  // namespace platform
