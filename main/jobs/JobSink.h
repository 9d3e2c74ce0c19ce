// What a run reports while it goes and what it asks: one fixed set of events, which the job
// frame shows for every window (and a test may record). A run knows no window.
#pragma once

#include "main/core/ToolJob.h"

#include <QString>
#include <cstdint>

class JobSink {
public:
    // A line of the Log page.
    virtual void log(const QString& line) = 0;
    // The line under the bars that says what the run is at.
    virtual void current(const QString& text) = 0;
    // The window's title text while a run goes.
    virtual void caption(const QString& text) = 0;
    // The item the run is at of how many: "Files: 2/5".
    virtual void files(int32_t item, int32_t items) = 0;
    // The bars: the current item's and the total's value, the total's maximum. A value below 0
    // leaves its bar as it is.
    virtual void bars(int32_t current, int32_t total) = 0;
    virtual void totalMax(int32_t max) = 0;
    // The "Time Left" line back to nothing.
    virtual void clearTimeLeft() = 0;
    // The window's run buttons while a run goes (false) and after (true).
    virtual void idle(bool on) = 0;
    // The hourglass pointer, and the one-second "Time Left" timer.
    virtual void busy(bool on) = 0;
    virtual void timer(bool on) = 0;
    // The row the run starts, shown as the selected one.
    virtual void rowStarted(int32_t row) = 0;
    // A question or message: the answer, as the message box gives it.
    virtual int32_t ask(const QString& text, int32_t buttons, const QString& title = QString()) = 0;
    // The main window's tray balloon.
    virtual void balloon(const QString& text) = 0;
    // Lets the window's message loop run once, while a blocking call reports.
    virtual void yield() = 0;
    // How the run ended. A run that went through its items (Done, or Error for a failed item) has
    // the window's end-of-job actions run after it.
    virtual void ended(const commands::ToolOutcome& outcome, bool throughItems) = 0;

protected:
    // A sink is never owned through this interface.
    ~JobSink() = default;
};

// The question for a destination that is already there (a folder of that name does not count):
// 0 go on (no file, or Yes), 1 No, 2 Cancel. Logs "File already exists." and "Overwrite it...".
int32_t AskOverwrite(JobSink& sink, const QString& dest);
// "Abort operation?": true when the user says Yes.
bool ConfirmAbort(JobSink& sink);
