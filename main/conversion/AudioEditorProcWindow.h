// The logic of the one-file conversion window (g_frmAudioEditorProc, "Preparing Audio
// Analyzer"): converts one file into one destination file through its conversion control and
// closes itself when the conversion is done or aborted. The Text To Speech window converts its
// speech into the chosen format with the target format settings and the default tags; the
// audio analyser's launch converts a non-wave item into a plain wave.
//
// The window opens on a job (commands::kAnalyserConversion): ConvertFile takes the source, the
// destination and the format, and the conversion starts from the window's 10 ms timer once it
// shows. When the window unloads, `finished` gets how it ended: only Done means the destination
// was written.
#pragma once

#include "controls/converter/cAudioConverter.h"
#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"
#include "main/core/ToolJob.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class AudioEditorProcWindow {
public:
    // `progress`: the progress bar (prgCurrnet).
    explicit AudioEditorProcWindow(controls::gui::RangeModel& progress);
    ~AudioEditorProcWindow();
    AudioEditorProcWindow(const AudioEditorProcWindow&) = delete;
    AudioEditorProcWindow& operator=(const AudioEditorProcWindow&) = delete;

    cAudioConverter cAudioConverter1;
    controls::gui::PictureBoxModel Form;
    controls::gui::LabelModel lblCurrentTrack;
    controls::gui::RangeModel& prgCurrnet;

    // What the view does for the logic: the progress bar's colour (a Long), the 10 ms timer
    // (Timer1) on or off, and unloading the window.
    std::function<void(int32_t)> setProgressColour;
    std::function<void(bool)> setTimer;
    std::function<void()> unloadWindow;
    // Runs once, when the window unloads, with how the conversion ended: Done; Error with the
    // control's text (an error leaves the window open); Aborted by "Abort" or by closing the
    // window before an end.
    std::function<void(const commands::ToolOutcome&)> finished;

    // The clock and locale of the "[DATE]", "[TIME]" and "[YEAR]" placeholders.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();

    bool TimerOn() const { return m_timerOn; }

    // Load handler: skin colour and picture, the progress bar's colour.
    void Load();
    // A tag text with "[DATE]", "[TIME]", "[TRACK_NUM]" (always "1"), "[PROG_NAME]",
    // "[PROG_VERSION]" and "[YEAR]" filled.
    QString CreateID3TagsString(const QString& tagText) const;
    // The seven default tags, filled, handed to the control.
    void SetID3Tags();
    // The control's format and its parameters from a destination-format text (only its first
    // three letters count); a text that names no format sets neither.
    void SetDestination(const QString& target);
    // Configures the control and starts the conversion (the timer's tick).
    void ConvertX();
    // Stores the paths and the format and arms the timer. `target` names the format to convert
    // into, with its settings and the default tags; without it, a plain wave with the WAV
    // settings and no tags.
    void ConvertFile(const QString& sSource, const QString& sDest, const std::optional<QString>& target = std::nullopt);
    // How the conversion ended so far; empty while it runs or before it starts.
    const std::optional<commands::ToolOutcome>& Outcome() const { return m_outcome; }
    void Timer1_Timer();
    void cmdAbort_Click();
    // Unload handler: the control lets any job go; `finished` gets the outcome.
    void Unload();

private:
    void timer(bool on);
    void ended(const commands::ToolOutcome& outcome);

    QString m_source;
    QString m_dest;
    std::optional<QString> m_target;
    std::optional<commands::ToolOutcome> m_outcome;
    bool m_timerOn = false;
};
