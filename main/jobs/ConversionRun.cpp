/*
 * Routes a conversion control's four event handlers to the run's virtual handlers while bound, and
 * clears them when the run is destroyed.
 */
#include "main/jobs/ConversionRun.h"

ConversionRun::ConversionRun(ConversionControl& control, JobSink& sink, JobProgress& progress)
    : m_control(control), m_sink(sink), m_p(progress) {}

// Unbinding here keeps the control from calling handlers that capture a destroyed this.
ConversionRun::~ConversionRun() { bind(false); }

void ConversionRun::bind(bool on) {
    // With on false each handler becomes empty, which the adapters test before calling.
    m_control.Progress = on ? std::function<void(int32_t)>([this](int32_t p) { Progress(p); }) : nullptr;
    m_control.Done = on ? std::function<void()>([this] { Done(); }) : nullptr;
    m_control.Aborted = on ? std::function<void()>([this] { Aborted(); }) : nullptr;
    m_control.Error = on ? std::function<void(int32_t, const QString&)>([this](int32_t c, const QString& t) { Error(c, t); })
                         : nullptr;
}

void ConversionRun::abort() {
    m_control.AbortConversion();
    m_sink.balloon(QStringLiteral("Aborted."));
    m_sink.timer(false);
}
