/*
 * Exercises Steps, a callable that runs one step at a time, returns false when the step throws
 * StepError or RaisedError or returns false, and keeps running later steps. Each such failure is
 * counted and the last one kept until clear(). assign() writes its target only when the producer
 * succeeds, and other exceptions pass through uncounted. Every skipped step, including those run
 * through RunSteps, logs one line to the "quillvox.steps" category.
 */
#include "platform/Steps.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>
#include <stdexcept>

using platform::RaisedError;
using platform::StepError;
using platform::Steps;

TEST(Steps, AFailingStepIsSkippedAndTheNextRuns) {
    QStringList ran;
    Steps step;
    EXPECT_TRUE(step([&] { ran << "first"; }));
    EXPECT_FALSE(step([&] {
        ran << "second";
        throw StepError("no such row");
        ran << "never";
    }));
    // A step returning false counts as a failure even though nothing was thrown.
    EXPECT_FALSE(step([&] { return false; }));
    EXPECT_TRUE(step([&] { return true; }));
    EXPECT_FALSE(step([&] { throw RaisedError(76, "quillvox.cMP3ID3v2", "Path not found"); }));
    EXPECT_TRUE(step([&] { ran << "last"; }));
    EXPECT_EQ(ran, (QStringList{"first", "second", "last"}));
    // Three failures: the StepError, the false return and the RaisedError.
    EXPECT_EQ(step.failures(), 3);
    EXPECT_FALSE(step.allSucceeded());
    EXPECT_EQ(step.lastFailure().number, 76);
    EXPECT_EQ(step.lastFailure().description, "Path not found");
    step.clear();
    EXPECT_TRUE(step.allSucceeded());
    EXPECT_EQ(step.lastFailure().number, 0);

    // RunSteps returns the failure count: the throw and the false return make 2, while the other
    // two succeed.
    EXPECT_EQ(platform::RunSteps([] {}, [] { throw StepError("x"); }, [] { return false; }, [] { return true; }), 2);
}

TEST(Steps, AnAssignmentThatFailsLeavesItsTargetAlone) {
    Steps step;
    QString text = "before";
    // The explicit QString return type is needed because a body that only throws would deduce
    // void.
    EXPECT_FALSE(step.assign(text, []() -> QString { throw StepError("no such cell"); }));
    EXPECT_EQ(text, "before");
    EXPECT_EQ(step.lastFailure().description, "no such cell");
    EXPECT_TRUE(step.assign(text, [] { return QStringLiteral("after"); }));
    EXPECT_EQ(text, "after");
}

TEST(Steps, ProgrammingErrorsAreNotSwallowed) {
    Steps step;
    EXPECT_THROW(step([] { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_THROW(step([] { throw std::out_of_range("index"); }), std::out_of_range);
    // Exceptions that escape are not counted as failures.
    EXPECT_EQ(step.failures(), 0);
}

namespace {
QStringList g_logged;
void keepStepLines(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Only lines from the steps category are kept, so other Qt output cannot change the count.
    if (qstrcmp(context.category, "quillvox.steps") == 0) g_logged << text;
}
}  // namespace

// Each skipped step leaves one line naming the window, the step's function and line, and the
// error; a step that succeeds leaves none.
TEST(Steps, ASkippedStepLeavesOneLine) {
    // Info output is off unless enabled here, and without it no lines would reach the handler.
    QLoggingCategory::setFilterRules(QStringLiteral("quillvox.steps.info=true"));
    g_logged.clear();
    // The previous handler is restored before the assertions, so that gtest output is handled
    // normally again.
    const QtMessageHandler previous = qInstallMessageHandler(keepStepLines);
    Steps named(QStringLiteral("frmTest"));
    // The message is expected to name the line of the throwing step.
    const int line = __LINE__ + 1;
    named([] { throw RaisedError(53, "quillvox.test", "File not found"); });
    named([] {});
    Steps unnamed;
    // An unnamed Steps is expected to log under "StepsTest".
    unnamed([] { return false; });
    platform::RunSteps([] { throw StepError("the grid has no such row"); });
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_logged.size(), 3) << g_logged.join('\n').toStdString();
    EXPECT_TRUE(g_logged[0].startsWith(QStringLiteral("frmTest: step skipped in ")));
    EXPECT_TRUE(g_logged[0].endsWith(QStringLiteral(", line %1: File not found (error 53)").arg(line))) << g_logged[0].toStdString();
    EXPECT_TRUE(g_logged[1].startsWith(QStringLiteral("StepsTest: step skipped in "))) << g_logged[1].toStdString();
    EXPECT_TRUE(g_logged[2].endsWith(QStringLiteral(": the grid has no such row"))) << g_logged[2].toStdString();
}
