// The logic of the one-file conversion window (g_frmAudioEditorProc, "Preparing Audio
// Analyzer"): converts one file into one destination file through its conversion control and
// closes itself when the conversion is done or aborted. The Text To Speech window converts its
// speech into the chosen format with the target format settings and the default tags; the
// audio analyser's launch converts a non-wave item into a plain wave.
//
// A caller loads the window, sets g_sConvertToTarget and g_bConvertTo when it wants a format,
// calls ConvertFile and shows the window modally; the conversion starts from the window's 10 ms
// timer once it shows. LastOutcome then says how it ended: only Done means the destination was
// written. Every other end (aborted, an error, the window closed first) also sets the main
// window's g_bAbortedAudioEditor.
#pragma once

#include "controls/converter/cAudioConverter.h"
#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

class AudioEditorProcWindow {
public:
    // `progress`: the progress bar (prgCurrnet).
    explicit AudioEditorProcWindow(controls::gui::RangeModel& progress);
    ~AudioEditorProcWindow();
    AudioEditorProcWindow(const AudioEditorProcWindow&) = delete;
    AudioEditorProcWindow& operator=(const AudioEditorProcWindow&) = delete;

    // True: convert into the format that g_sConvertToTarget names, with its settings and the
    // default tags; false: a plain wave with the WAV settings and no tags. Both outlive the
    // window; every end of a conversion, and the window's unload, clear g_bConvertTo.
    static bool g_bConvertTo;
    // A destination-format text; only its first three letters count.
    static QString g_sConvertToTarget;

    // How the last conversion ended. None until it ends; Closed when the window was closed
    // before an end (or after an error, which leaves the window open).
    enum class Outcome { None, Done, Aborted, Failed, Closed };
    static Outcome LastOutcome;

    cAudioConverter cAudioConverter1;
    controls::gui::PictureBoxModel Form;
    controls::gui::LabelModel lblCurrentTrack;
    controls::gui::RangeModel& prgCurrnet;

    // What the view does for the logic: the progress bar's colour (a Long), the 10 ms timer
    // (Timer1) on or off, and unloading the window.
    std::function<void(int32_t)> setProgressColour;
    std::function<void(bool)> setTimer;
    std::function<void()> unloadWindow;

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
    // The control's format and its parameters from g_sConvertToTarget; a text that names no
    // format sets neither.
    void SetDestination();
    // Configures the control and starts the conversion (the timer's tick).
    void ConvertX();
    // Stores the paths and arms the timer.
    void ConvertFile(const QString& sSource, const QString& sDest);
    void Timer1_Timer();
    void cmdAbort_Click();
    // Unload handler: the control lets any job go; g_bConvertTo is cleared.
    void Unload();

private:
    void timer(bool on);
    void ended(Outcome outcome);

    QString m_source;
    QString m_dest;
    bool m_timerOn = false;
};
