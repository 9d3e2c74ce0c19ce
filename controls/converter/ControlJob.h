// The worker thread of a control's long job (a conversion, a join): the work runs on its own
// thread, and whatever it reports reaches the control's thread through queued calls, so no
// event is raised from inside the call that started the job. Calls queued by a job that was
// stopped, or that a newer job replaced, are dropped.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace converter {

class ControlJob {
public:
    ControlJob() = default;
    ~ControlJob() { stop(); }
    ControlJob(const ControlJob&) = delete;
    ControlJob& operator=(const ControlJob&) = delete;

    // Queues a call onto the owner's thread; used by the work for its progress.
    using Post = std::function<void(std::function<void()>)>;
    // The work, on the worker thread: returns what to run on the owner's thread once the job
    // has ended (the job counts as running no longer when that runs).
    using Work = std::function<std::function<void()>(const std::atomic<bool>& abort, const Post& post)>;

    // False while another job still runs.
    bool start(QObject* owner, Work work);
    bool running() const { return m_running; }
    // Asks a running job to stop; its end call still comes.
    void abort() {
        if (m_running) m_abort = true;
    }
    // Stops the job and waits for it; nothing it queued runs any more.
    void stop();

private:
    std::thread m_worker;
    std::atomic<bool> m_abort{false};
    bool m_running = false;
    quint64 m_generation = 0;
};

inline bool ControlJob::start(QObject* owner, Work work) {
    if (m_running) return false;
    if (m_worker.joinable()) m_worker.join();
    m_running = true;
    m_abort = false;
    const quint64 generation = ++m_generation;
    m_worker = std::thread([this, owner, generation, work = std::move(work)] {
        const Post post = [this, owner, generation](std::function<void()> call) {
            QMetaObject::invokeMethod(
                owner,
                [this, generation, call = std::move(call)] {
                    if (generation == m_generation && m_running) call();
                },
                Qt::QueuedConnection);
        };
        std::function<void()> finish = work(m_abort, post);
        QMetaObject::invokeMethod(
            owner,
            [this, generation, finish = std::move(finish)] {
                if (generation != m_generation || !m_running) return;
                if (m_worker.joinable()) m_worker.join();
                m_running = false;
                if (finish) finish();
            },
            Qt::QueuedConnection);
    });
    return true;
}

inline void ControlJob::stop() {
    m_abort = true;
    if (m_worker.joinable()) m_worker.join();
    m_running = false;
    ++m_generation;
}

}  // namespace converter
