/*
 * Runs MsgBox through the scripted double, which queues answers and records each prompt, button
 * set and title. A box without a title takes the application title. Doubles nest: destroying one
 * puts back the backend it replaced. With no backend, and for any unanswered box, the result is
 * the default button chosen by defaultMsgBoxResult.
 */
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(MsgBox, TheDoubleRecordsAndAnswers) {
    setApplicationTitle(QStringLiteral("Quillvox 1.2"));
    ScriptedMsgBox boxes;
    boxes.answer(vbNo);
    // The prompt is recorded unchanged, trailing spaces included.
    EXPECT_EQ(MsgBox(QStringLiteral("Delete it?   "), vbYesNo | vbQuestion), vbNo);
    // No answer is left in the queue, so the box returns its default button, OK, and counts as
    // unanswered.
    EXPECT_EQ(MsgBox(QStringLiteral("Done."), vbInformation, QStringLiteral("Own title")), vbOK);
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Delete it?   "));
    EXPECT_EQ(boxes.requests()[0].buttons, vbYesNo | vbQuestion);
    // Without a title of its own, the box uses the title set by setApplicationTitle.
    EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Quillvox 1.2"));
    EXPECT_EQ(boxes.requests()[1].title, QStringLiteral("Own title"));
    EXPECT_EQ(boxes.unanswered(), 1);
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

TEST(MsgBox, DoublesNestAndRestore) {
    ScriptedMsgBox outer;
    {
        ScriptedMsgBox inner;
        MsgBox(QStringLiteral("x"));
        EXPECT_EQ(inner.requests().size(), 1);
    }
    // Once the inner double is destroyed, the outer one is the backend again.
    EXPECT_EQ(msgBoxBackend(), &outer);
    MsgBox(QStringLiteral("y"));
    EXPECT_EQ(outer.requests().size(), 1);
}

TEST(MsgBox, DefaultButtons) {
    const struct {
        int32_t buttons, result;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
        {vbYesNoCancel, vbYes},
        {vbYesNo | vbDefaultButton2 | vbExclamation, vbNo},
        {vbRetryCancel, vbRetry},
        {vbOKOnly | vbDefaultButton3, vbOK},
    };
    for (const auto& c : cases) EXPECT_EQ(defaultMsgBoxResult(c.buttons), c.result) << c.buttons;
    // No backend: answered with the default button.
    ASSERT_EQ(msgBoxBackend(), nullptr);
    // The second button of Yes/No is No.
    EXPECT_EQ(MsgBox(QStringLiteral("no backend"), vbYesNo | vbDefaultButton2), vbNo);
}
