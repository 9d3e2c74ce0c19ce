// The audio burn run: the rows' files handed to the audio CD burning control as tracks and burned
// in one blocking call, whose events (raised while the call runs) are said to the sink. The audio
// CD maker burns its rows with it; the duplicator burns its rips with it after its row run.
#pragma once

#include "main/jobs/AudioBurnerControl.h"
#include "main/jobs/JobProgress.h"
#include "main/jobs/JobRow.h"
#include "main/jobs/JobSink.h"

#include <QVector>
#include <functional>

class AudioBurnRun {
public:
    struct Setup {
        QString closingSession = QStringLiteral("Closing session...");
        // Every event lets the message loop run first, and the closing session fills both bars.
        bool yieldOnEvents = false;
        // The file line follows each progress report's track; else it moves on at a new track.
        bool filesAsReported = false;
        // What the control's test-write member is set to before the burn.
        bool testWriteOff = true;
    };
    // What the burn call returns without burning: there was no track.
    static constexpr int32_t kNothingToBurn = -100002;

    AudioBurnRun(AudioBurnerControl& burner, JobSink& sink, JobProgress& progress);
    ~AudioBurnRun();
    AudioBurnRun(const AudioBurnRun&) = delete;
    AudioBurnRun& operator=(const AudioBurnRun&) = delete;

    // Follows each progress report.
    std::function<void()> progressed;

    // Hands the rows' files over as tracks; a file the control refuses fails as an item of the
    // run, "Cannot add <name>" in the log. The number of refused files.
    int32_t addTracks(const QVector<JobRow>& rows);
    // Burns the tracks handed over to `letter`'s recorder at `speed`: kNothingToBurn without a
    // track, else the burn call's result (0: written). The tracks are let go after the call.
    int32_t burn(const QString& letter, int32_t speed, const Setup& setup);
    // Stops the burn (the question was asked): its end says "Aborted.".
    void abort();
    bool burning() const { return m_burning; }

private:
    void step(const QString& text);
    void first();

    AudioBurnerControl& m_burner;
    JobSink& m_sink;
    JobProgress& m_p;
    Setup m_setup;
    int32_t m_rows = 0;
    int32_t m_tracks = 0;
    int32_t m_lastTrack = 0;
    bool m_burning = false;
    bool m_abortAsked = false;
    bool m_reported = false;  // the burn said its end or an error
};
