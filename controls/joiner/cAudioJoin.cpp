/*
 * Keeps the join list and the destination on the control. StartJoin hands a snapshot of both,
 * together with the encoder settings and tags, to runJoin on m_job's worker. Progress and the
 * final result are passed back through post and a returned callable, so the signals are raised on
 * the control's thread.
 */
#include "controls/joiner/cAudioJoin.h"

using converter::ControlJob;
using converter::ConversionResult;

cAudioJoin::cAudioJoin(QObject* parent) : QObject(parent) {}

cAudioJoin::~cAudioJoin() { m_job.stop(); }

void cAudioJoin::AddFile(const QString& path, const int32_t& start, const int32_t& length) {
    m_entries.append({path, start, length});
}

void cAudioJoin::RemoveFile(int32_t item) {
    if (item >= 1 && item <= m_entries.size()) m_entries.removeAt(item - 1);
}

QString cAudioJoin::GetFile(const int32_t& item, int32_t& start, int32_t& length) const {
    if (item < 1 || item > m_entries.size()) {
        start = length = -1;
        return {};
    }
    const joiner::JoinEntry& e = m_entries[item - 1];
    start = e.start;
    length = e.length;
    return e.path;
}

int32_t cAudioJoin::StartJoin() {
    joiner::JoinRequest request;
    request.entries = m_entries;
    request.dest = m_dest;
    request.settings = encoderSettings();
    request.tags = tags();
    // The request is captured by value, so later edits to the list leave the running join
    // unchanged. Each progress call goes through post, so Progress is emitted on the control's
    // thread and never on the worker.
    const bool started = m_job.start(this, [this, request](const std::atomic<bool>& abort, const ControlJob::Post& post) {
        const ConversionResult result = joiner::runJoin(request, abort, [this, &post](int32_t item, int32_t percent) {
            post([this, item, percent] { emit Progress(item, percent); });
        });
        return [this, result] { converter::raiseEnd(this, result); };
    });
    return started ? 0 : -1;
}

void cAudioJoin::AbortJoin() { m_job.abort(); }

void cAudioJoin::DeInit() {
    m_job.stop();
    m_entries.clear();
}
