// The worker of a control that runs one job at a time (a conversion, a rip): the job runs on its
// own thread, and its progress and its one outcome reach the owner's thread queued, never from
// inside start(). A stopped job's queued events are dropped.
#pragma once

#include "controls/converter/ConversionJob.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace converter {

class ControlJob {
public:
    using Progress = std::function<void(int percent)>;
    using Work = std::function<ConversionResult(const std::atomic<bool>& abort, const Progress& progress)>;
    using End = std::function<void(const ConversionResult& result)>;

    explicit ControlJob(QObject* owner) : m_owner(owner) {}
    ~ControlJob() { stop(); }
    ControlJob(const ControlJob&) = delete;
    ControlJob& operator=(const ControlJob&) = delete;

    // False while a job still runs.
    bool start(Work work, Progress onProgress, End onEnd);
    // Asks the running job to stop; it then ends as it reports (Aborted). Nothing while idle.
    void abort() {
        if (m_running) m_abort = true;
    }
    // Stops the job and waits for it; none of its events follow.
    void stop();
    bool running() const { return m_running; }

private:
    QObject* m_owner;
    std::thread m_worker;
    std::atomic<bool> m_abort{false};
    bool m_running = false;
    quint64 m_generation = 0;
};

}  // namespace converter
