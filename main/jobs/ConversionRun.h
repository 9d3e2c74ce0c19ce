// What the runs over a conversion control share: the control, the sink and the progress they
// report to, and the control's four events bound to the run from its start until it goes.
#pragma once

#include "main/jobs/ConversionControl.h"
#include "main/jobs/JobProgress.h"
#include "main/jobs/JobSink.h"

class ConversionRun {
public:
    ConversionRun(ConversionControl& control, JobSink& sink, JobProgress& progress);
    virtual ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Stops the item at hand (the question was asked).
    void abort();

    // The control's events.
    virtual void Progress(int32_t percent) = 0;
    virtual void Done() = 0;
    virtual void Error(int32_t code, const QString& text) = 0;
    virtual void Aborted() = 0;

protected:
    // The control's events reach this run (true) or nothing (false).
    void bind(bool on);

    ConversionControl& m_control;
    JobSink& m_sink;
    JobProgress& m_p;
};
