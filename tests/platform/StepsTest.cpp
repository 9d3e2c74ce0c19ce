#include "platform/Steps.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(step([&] { return false; }));
    EXPECT_TRUE(step([&] { return true; }));
    EXPECT_FALSE(step([&] { throw RaisedError(76, "quillvox.cMP3ID3v2", "Path not found"); }));
    EXPECT_TRUE(step([&] { ran << "last"; }));
    EXPECT_EQ(ran, (QStringList{"first", "second", "last"}));
    EXPECT_EQ(step.failures(), 3);
    EXPECT_FALSE(step.allSucceeded());
    EXPECT_EQ(step.lastFailure().number, 76);
    EXPECT_EQ(step.lastFailure().description, "Path not found");
    step.clear();
    EXPECT_TRUE(step.allSucceeded());
    EXPECT_EQ(step.lastFailure().number, 0);

    EXPECT_EQ(platform::RunSteps([] {}, [] { throw StepError("x"); }, [] { return false; }, [] { return true; }), 2);
}

TEST(Steps, AnAssignmentThatFailsLeavesItsTargetAlone) {
    Steps step;
    QString text = "before";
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
    EXPECT_EQ(step.failures(), 0);
}
