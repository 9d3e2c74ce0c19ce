// The runs against a sink that records what they say: each run ends once, with the outcome of
// its Done, Aborted or Error, and only a run through its items has the end-of-job actions after it.
#include "main/jobs/AudioBurnRun.h"
#include "main/jobs/JoinRun.h"
#include "main/jobs/RowRun.h"
#include "main/jobs/SplitRun.h"
#include "platform/ui/MsgBox.h"
#include "tests/main/conversion/widgets/ScriptedControls.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using commands::ToolResult;

class RecordingSink : public JobSink {
public:
    QStringList lines, questions;
    QString currentLine;
    int32_t answer = platform::ui::vbYes;
    struct End {
        commands::ToolOutcome outcome;
        bool throughItems;
    };
    QVector<End> ends;

    void log(const QString& line) override { lines << line; }
    void current(const QString& text) override { currentLine = text; }
    void caption(const QString&) override {}
    void files(int32_t, int32_t) override {}
    void bars(int32_t, int32_t) override {}
    void totalMax(int32_t) override {}
    void clearTimeLeft() override {}
    void idle(bool) override {}
    void busy(bool) override {}
    void timer(bool) override {}
    void rowStarted(int32_t) override {}
    int32_t ask(const QString& text, int32_t, const QString&) override {
        questions << text;
        return answer;
    }
    void balloon(const QString&) override {}
    void yield() override {}
    void ended(const commands::ToolOutcome& outcome, bool throughItems) override { ends.push_back({outcome, throughItems}); }
};

// A recorder that, inside its burn call, says what the test scripted: its end, an error, or
// nothing (a burn stopped).
class ScriptedBurner : public AudioBurnerControl {
public:
    enum class Ends { Finished, Error, Silently } ends = Ends::Finished;
    int32_t tracks = 0;
    int32_t DriveCount() override { return 1; }
    QString DriveName(int32_t) override { return QStringLiteral("E: Image"); }
    int32_t SpeedCount(QString&) override { return 0; }
    int32_t SpeedValue(int32_t) override { return 0; }
    int64_t DiscSizeText(const QString&) override { return 0; }
    int64_t DiscCapacity(const QString&) override { return 0; }
    QString DriveState(const QString&) override { return {}; }
    bool Eject(const QString&) override { return true; }
    bool CloseTray(const QString&) override { return true; }
    bool AddTrack(const QString& file) override { return !file.isEmpty() && ++tracks; }
    int32_t TrackCount() override { return tracks; }
    void ClearTracks() override { tracks = 0; }
    void setTestWriteOff(bool) override {}
    int32_t Burn(QString&, int32_t) override {
        if (ends == Ends::Finished) Finished();
        if (ends == Ends::Error) Error(7, QStringLiteral("The disc is full."));
        return ends == Ends::Finished ? 0 : -1;
    }
    void AbortBurn() override {}
    bool DeInit() override { return true; }
};

QVector<JobRow> twoRows() {
    QVector<JobRow> rows(2);
    for (int i = 0; i < 2; ++i) {
        rows[i].number = i + 1;
        rows[i].file = QStringLiteral("/in/%1.wav").arg(i + 1);
    }
    return rows;
}

enum class Event { Done, Aborted, Error };

// The control's end of the item at hand.
template <class Control>
void raise(Control& control, Event event) {
    if (event == Event::Done) control.Done();
    if (event == Event::Error) control.Error(5, QStringLiteral("The file is damaged."));
    if (event == Event::Aborted) control.Aborted();
}

// How one run goes: started, then its control told `event` (after the items before the last went
// through), against `sink`.
struct RunCase {
    const char* name;
    std::function<void(RecordingSink& sink, JobProgress& progress, Event event)> run;
};

const RunCase kRuns[] = {
    {"row run",
     [](RecordingSink& sink, JobProgress& p, Event event) {
         ScriptedControl control;
         RowRun run(control, sink, p);
         RowRun::Hooks hooks;
         hooks.destination = [](const JobRow& row) { return QStringLiteral("/out/%1.mp3").arg(row.number); };
         hooks.tags = [](const JobRow&) {};
         hooks.source = [&](const JobRow& row) { control.setSourceFile(row.file); };
         p.row = 1;
         run.start(twoRows(), RowRun::Setup{}, hooks);
         control.Done();
         raise(control, event);
     }},
    {"split run",
     [](RecordingSink& sink, JobProgress& p, Event event) {
         ScriptedControl control;
         SplitRun run(control, sink, p);
         SplitRun::Hooks hooks;
         hooks.destination = [](int32_t part) { return QStringLiteral("/out/part%1.wav").arg(part); };
         hooks.tags = [](int32_t) {};
         run.start(QStringLiteral("/in/song.wav"), 3000, *PlanSplit(true, QStringLiteral("2"), 3000, QLocale::c()), hooks);
         control.Done();
         raise(control, event);
     }},
    {"join run",
     [](RecordingSink& sink, JobProgress& p, Event event) {
         ScriptedJoin control;
         JoinRun run(control, sink, p);
         run.start(twoRows(), QStringLiteral("/out/joined.mp3"));
         raise(control, event);
     }},
    {"audio burn run",
     [](RecordingSink& sink, JobProgress& p, Event event) {
         ScriptedBurner burner;
         AudioBurnRun run(burner, sink, p);
         run.addTracks(twoRows());
         burner.ends = event == Event::Done    ? ScriptedBurner::Ends::Finished
                       : event == Event::Error ? ScriptedBurner::Ends::Error
                                               : ScriptedBurner::Ends::Silently;
         run.burn(QStringLiteral("E"), 0xFFFF, AudioBurnRun::Setup{});
     }},
};

TEST(JobRuns, EachRunEndsOnceWithTheOutcomeOfItsDoneAbortedOrError) {
    struct Expect {
        Event event;
        ToolResult result;
        bool throughItems;
    };
    // A row or part that fails is an item of the run: the run goes through its items and ends in
    // Error. The join and the burn have one end, which the error is.
    const Expect expects[] = {{Event::Done, ToolResult::Done, true}, {Event::Aborted, ToolResult::Aborted, false}};
    for (const RunCase& r : kRuns)
        for (const Expect& e : expects) {
            SCOPED_TRACE(std::string(r.name) + (e.event == Event::Done ? " done" : " aborted"));
            RecordingSink sink;
            JobProgress progress;
            r.run(sink, progress, e.event);
            ASSERT_EQ(sink.ends.size(), 1);
            EXPECT_EQ(sink.ends[0].outcome.result, e.result);
            EXPECT_EQ(sink.ends[0].throughItems, e.throughItems);
            EXPECT_TRUE(sink.questions.isEmpty());
        }
    const struct {
        const char* name;
        bool throughItems;
        const char* text;
    } errors[] = {
        {"row run", true, "Error: The file is damaged.(5)"},
        {"split run", true, "Error: The file is damaged.(5)"},
        {"join run", false, "Error: The file is damaged.(5)"},
        {"audio burn run", false, "Error:The disc is full.(7)"},
    };
    for (size_t i = 0; i < std::size(kRuns); ++i) {
        SCOPED_TRACE(std::string(kRuns[i].name) + " error");
        RecordingSink sink;
        JobProgress progress;
        kRuns[i].run(sink, progress, Event::Error);
        ASSERT_EQ(sink.ends.size(), 1);
        EXPECT_EQ(sink.ends[0].outcome.result, ToolResult::Error);
        EXPECT_EQ(sink.ends[0].outcome.text, QLatin1String(errors[i].text));
        EXPECT_EQ(sink.ends[0].throughItems, errors[i].throughItems);
        EXPECT_TRUE(progress.error);
        EXPECT_TRUE(sink.lines.contains(QLatin1String(errors[i].text)));
    }
}

// The row run's end after a failed row counts it, and a control that does not start fails its
// row with no event to wait for.
TEST(JobRuns, ARowThatFailsIsCountedAndARowThatDoesNotStartFailsAtOnce) {
    class Refusing : public ScriptedControl {
    public:
        int32_t StartConversion() override {
            ScriptedControl::StartConversion();
            return started == 1 ? -1 : 0;
        }
    } control;
    RecordingSink sink;
    JobProgress progress;
    progress.row = 1;
    RowRun run(control, sink, progress);
    RowRun::Hooks hooks;
    hooks.destination = [](const JobRow& row) { return QStringLiteral("/out/%1.mp3").arg(row.number); };
    hooks.tags = [](const JobRow&) {};
    hooks.source = [](const JobRow&) {};
    run.start(twoRows(), RowRun::Setup{}, hooks);
    // The first row did not start; the second is under way.
    EXPECT_TRUE(sink.lines.contains(QStringLiteral("Error: The conversion could not start.(-1)")));
    EXPECT_EQ(control.started, 2);
    ASSERT_TRUE(sink.ends.isEmpty());
    control.Done();
    ASSERT_EQ(sink.ends.size(), 1);
    EXPECT_EQ(sink.ends[0].outcome.result, ToolResult::Error);
    EXPECT_EQ(sink.currentLine, QStringLiteral("Done. 1 of 2 items failed: see the Log."));
    // A late event of the control after the run's end starts nothing.
    control.Done();
    EXPECT_EQ(sink.ends.size(), 1);
    EXPECT_EQ(control.started, 2);
}

}  // namespace
