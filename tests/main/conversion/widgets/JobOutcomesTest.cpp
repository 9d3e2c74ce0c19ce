// The four conversion job windows over scripted controls: each asks the abort question once, and
// returns the outcome of its run's Done, Error or Aborted.
#include "main/conversion/ACMConverterWindow.h"
#include "main/conversion/JoinerWindow.h"
#include "main/conversion/SplitterWindow.h"
#include "main/conversion/widgets/frmACMConverter.h"
#include "main/conversion/widgets/frmJoiner.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "tests/main/conversion/widgets/ToolWindowFixture.h"

namespace pu = platform::ui;

namespace {

using commands::ToolResult;

// How the control of the window at hand ends its item: Done, Error or Aborted.
using Ender = std::function<void(ToolResult)>;

// The returned function holds the raw control pointer, not ownership, so it is valid only while
// the window that took the control is alive. Each loop pass therefore calls it before deleting the
// window. Done, Error and Aborted each raise the matching event. The Error event carries code 3
// and a message.
template <class Control>
Ender enderOf(Control* c) {
    return [c](ToolResult r) {
        if (r == ToolResult::Done) c->Done();
        if (r == ToolResult::Error) c->Error(3, QStringLiteral("The file is damaged."));
        if (r == ToolResult::Aborted) c->Aborted();
    };
}

// Builds any of four windows by name, so one test body can run the same start, abort and end steps
// against each.
class JobOutcomes : public ToolWindowTest {
protected:
    // The window `kind` over a scripted control, on one file; `end` ends its item.
    void open(const QString& kind, Ender& end) {
        commands::ToolJob job;
        job.rows << row(QStringLiteral("/src/song.wav"));
        // The joiner takes a joining control rather than a conversion control, so it branches off
        // before a ScriptedControl is made.
        if (kind == QLatin1String("Joiner")) {
            auto control = std::make_unique<ScriptedJoin>();
            end = enderOf(control.get());
            build<frmJoiner, JoinerWindow>(std::move(control), job);
            return;
        }
        auto control = std::make_unique<ScriptedControl>();
        // A 12-second source with the splitter set below to one part gives a single part. The one
        // event raised by end then finishes the whole job.
        control->durationMs = 12000;
        end = enderOf(control.get());
        if (kind == QLatin1String("Splitter")) {
            build<frmSplitter, SplitterWindow>(std::move(control), job);
            // One part, so the Done, Error or Aborted that end raises closes the split instead of
            // moving on to a next part.
            static_cast<frmSplitter*>(window)->splitter().txtSplitParts.setText(QStringLiteral("1"));
        } else if (kind == QLatin1String("ACM")) {
            build<frmACMConverter, ACMConverterWindow>(std::move(control), job);
        } else {
            // Every other kind, here "Converter", gets the bare tool frame. The control is
            // released to a raw pointer because the factory lambda wraps it back into a unique_ptr
            // when the frame builds its logic. It is the same object enderOf captured above.
            ScriptedControl* c = control.release();
            window = new frmToolFrame(ConverterConfig(), [this, c](const ToolFrameConfig& cfg, controls::gui::TabModel& t,
                                                                   controls::gui::StatusBarModel& s,
                                                                   controls::gui::RangeModel& a,
                                                                   controls::gui::RangeModel& b, QWidget*) {
                return std::make_unique<ToolWindowFrame>(cfg, t, s, a, b, std::unique_ptr<ScriptedControl>(c), fakes());
            });
            // Turned off so that closing does not delete the window; the test deletes it itself at
            // the end of each pass.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            logic().Open(job);
            logic().txtToPath.setText(out);
            qvtest::showExposed(window);
        }
    }
    // Counts how often the box fake has shown the abort prompt so far.
    int abortQuestions() const { return boxes.shown(QStringLiteral("Abort operation?")); }
};

}  // namespace

TEST_F(JobOutcomes, EachWindowAsksTheAbortQuestionOnceAndReturnsItsRunsOutcome) {
    for (const char* kind : {"Converter", "ACM", "Splitter", "Joiner"}) {
        for (const ToolResult result : {ToolResult::Done, ToolResult::Error, ToolResult::Aborted}) {
            // Names the kind and the numeric result, so a failure shows which of the 4 × 3 = 12
            // combinations broke.
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(int(result)));
            Ender end;
            open(QLatin1String(kind), end);
            // Presses the run button by the caption the frame's configuration gives, since the
            // caption differs between windows.
            click(logic().config().runCaption);
            ASSERT_TRUE(logic().Running());
            // Only the Aborted case presses Abort. Yes is queued first so the question goes
            // through, and exactly one question must be added.
            if (result == ToolResult::Aborted) {
                boxes.answer(pu::vbYes);
                const int before = abortQuestions();
                click(QStringLiteral("Abort"));
                EXPECT_EQ(abortQuestions(), before + 1);
            }
            // The control's closing event comes after any abort request, as it would from a
            // running control.
            end(result);
            EXPECT_FALSE(logic().Running());
            EXPECT_EQ(logic().Outcome().result, result);
            // Reset after deleting, because the next open assigns a fresh window.
            delete window;
            window = nullptr;
        }
    }
}
