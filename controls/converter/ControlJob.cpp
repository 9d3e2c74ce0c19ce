/*
 * Runs one job at a time on a worker thread and passes its progress and result back to the owner's
 * thread through queued calls. Each run takes a new generation number; a queued call from an older
 * run, or one arriving after stop(), does nothing.
 */
#include "controls/converter/ControlJob.h"

#include <QMetaObject>

namespace converter {

bool ControlJob::start(Work work, Progress onProgress, End onEnd) {
    if (m_running) return false;
    if (m_worker.joinable()) m_worker.join();
    m_running = true;
    m_abort = false;
    const quint64 generation = ++m_generation;
    m_worker = std::thread([this, generation, work = std::move(work), onProgress = std::move(onProgress), onEnd = std::move(onEnd)] {
        const ConversionResult result = work(m_abort, [this, generation, onProgress](int percent) {
            QMetaObject::invokeMethod(
                m_owner,
                [this, generation, percent, onProgress] {
                    if (generation == m_generation && m_running) onProgress(percent);
                },
                Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            m_owner,
            [this, generation, result, onEnd] {
                if (generation != m_generation || !m_running) return;
                // Queuing this call is the worker's last step, so this join returns once the
                // thread has finished.
                if (m_worker.joinable()) m_worker.join();
                m_running = false;
                onEnd(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ControlJob::stop() {
    m_abort = true;
    if (m_worker.joinable()) m_worker.join();
    m_running = false;
    // Joining first means no running job can queue anything after this.
    ++m_generation;  // whatever the stopped job still had queued is dropped
}

}  // namespace converter
