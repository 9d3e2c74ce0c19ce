/*
 * Ties the audio burner control's event callbacks to the job sink and runs a burn. addTracks hands
 * the files to the control, and burn makes the control's blocking Burn call. Events raised during
 * that call report the bars, log lines and the end. m_reported and m_abortAsked link those events
 * to the call: Finished or Error marks the run reported, and a burn that returns unreported is
 * ended as aborted. burn stores m_setup before the events it reads can arrive.
 */
#include "main/jobs/AudioBurnRun.h"

#include "main/jobs/ToolNames.h"
#include "platform/Steps.h"

#include <QFileInfo>

AudioBurnRun::AudioBurnRun(AudioBurnerControl& burner, JobSink& sink, JobProgress& progress)
    : m_burner(burner), m_sink(sink), m_p(progress) {
    AudioBurnerControl& b = m_burner;
    // Without filesAsReported, the file line moves only when the track changes. With m_lastTrack
    // at 0, a report for track 1 shows file 1 and stores 1, and later reports for track 1 add
    // nothing.
    b.Progress = [this](int16_t percent, int16_t track) {
        first();
        m_sink.bars(percent, track);
        if (progressed) progressed();
        if (m_setup.filesAsReported) {
            m_sink.files(track, m_rows);
        } else if (track != m_lastTrack) {
            m_sink.files(m_lastTrack + 1, m_rows);
            m_lastTrack = track;
        }
    };
    b.BufferProgress = [this](int16_t percent) {
        // Buffer reports let the message loop run every time, whatever yieldOnEvents says.
        m_sink.bars(percent, -1);
        m_sink.yield();
    };
    b.ClosingSession = [this] {
        first();
        step(m_setup.closingSession);
        if (m_setup.yieldOnEvents) m_sink.bars(100, m_tracks);
    };
    b.ClosingTrack = [this] {
        first();
        step(QStringLiteral("Closing track..."));
    };
    b.CachingTrack = [this] {
        first();
        step(QStringLiteral("Caching track..."));
    };
    b.WritingTrack = [this] {
        first();
        step(QStringLiteral("Writing track..."));
    };
    // The burn call has not returned yet at Finished or Error: the window stays busy until it has.
    b.Finished = [this] {
        first();
        m_reported = true;
        m_sink.bars(-1, m_tracks);
        step(QStringLiteral("Finished."));
        // A disc that lacks a refused file says so at its end.
        if (m_p.failedItems > 0) {
            const QString end = m_p.doneText(m_rows);
            step(end);
            m_sink.balloon(end);
            m_sink.ended(commands::ToolOutcome::error(end), true);
        } else {
            m_sink.ended(commands::ToolOutcome::done(QStringLiteral("Finished.")), true);
        }
    };
    b.Error = [this](int32_t code, const QString& text) {
        first();
        m_reported = true;
        m_p.error = true;
        // If abort was asked, the error that follows is reported as an abort; otherwise as the
        // error line.
        m_p.lastError = JobProgress::errorLine(code, text, true);
        step(m_p.lastError);
        m_sink.ended(m_abortAsked ? commands::ToolOutcome::aborted(QStringLiteral("Aborted."))
                                  : commands::ToolOutcome::error(m_p.lastError),
                     false);
    };
}

// The callbacks set in the constructor capture `this`. They are cleared so the control cannot call
// into a destroyed run.
AudioBurnRun::~AudioBurnRun() { m_burner.clearEvents(); }

void AudioBurnRun::step(const QString& text) {
    m_sink.log(text);
    m_sink.current(text);
}

void AudioBurnRun::first() {
    if (m_setup.yieldOnEvents) m_sink.yield();
}

int32_t AudioBurnRun::addTracks(const QVector<JobRow>& rows) {
    // m_rows counts every row, refused ones included.
    m_rows = int32_t(rows.size());
    m_lastTrack = 0;
    int32_t refused = 0;
    platform::Steps step;
    for (const JobRow& row : rows) {
        bool added = false;
        // `added` starts false, so a step that does not assign it counts the file as refused.
        step.assign(added, [&] { return m_burner.AddTrack(row.file); });
        if (added) continue;
        ++refused;
        m_p.itemFailed();
        m_sink.log(QStringLiteral("Cannot add ") + QFileInfo(row.file).fileName());
    }
    return refused;
}

int32_t AudioBurnRun::burn(const QString& letter, int32_t speed, const Setup& setup) {
    platform::Steps step;
    m_setup = setup;
    int32_t count = 0;
    step.assign(count, [&] { return m_burner.TrackCount(); });
    // The count is compared as a 16-bit value; zero or a negative value there means nothing to
    // burn.
    if (int16_t(count) <= 0) return kNothingToBurn;
    m_tracks = count;
    m_sink.totalMax(count);
    // Reset before each burn, so the flags of an earlier run do not carry over.
    m_abortAsked = false;
    m_reported = false;
    step([&] { m_burner.setTestWriteOff(setup.testWriteOff); });
    QString drive = letter;
    int32_t result = -1;
    // burning() is true only while the blocking Burn call runs.
    m_burning = true;
    step.assign(result, [&] { return m_burner.Burn(drive, speed); });
    m_burning = false;
    // The tracks are cleared whatever Burn returned, so the next run starts empty.
    step([&] { m_burner.ClearTracks(); });
    // A burn that reported neither its end nor an error was stopped.
    if (!m_reported) m_sink.ended(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")), false);
    return result;
}

void AudioBurnRun::abort() {
    // Set before AbortBurn, so an Error raised during the abort is already reported as an abort.
    m_abortAsked = true;
    m_burner.AbortBurn();
    m_sink.balloon(QStringLiteral("Aborted."));
}
