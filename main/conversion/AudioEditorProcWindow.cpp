/*
 * Converts one source file into one destination through cAudioConverter1. ConvertFile stores the
 * paths and the optional format and arms the timer. The first tick runs ConvertX, which stops the
 * timer, configures format and tags, sets the paths and starts the control. The converter's
 * signals update the status label and the bar: Done and Aborted record the outcome and ask the
 * view to unload, while Error records an error and leaves the window open. Unload releases the
 * control and reports the outcome to `finished` once.
 */
#include "main/conversion/AudioEditorProcWindow.h"

#include "main/jobs/DestinationFormat.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"

AudioEditorProcWindow::AudioEditorProcWindow(controls::gui::RangeModel& progress) : prgCurrnet(progress) {
    lblCurrentTrack.setCaption(QStringLiteral("Preparing..."));
    // The converter itself is the context object, so these connections end with it.
    QObject::connect(&cAudioConverter1, &cAudioConverter::Progress, &cAudioConverter1, [this](int32_t percent) {
        // Reports below 1 leave the bar where it was.
        if (percent >= 1) prgCurrnet.setValue(percent);
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Done, &cAudioConverter1, [this] {
        lblCurrentTrack.setCaption(QStringLiteral("Done."));
        ended(commands::ToolOutcome::done());
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Aborted, &cAudioConverter1, [this] {
        lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
        ended(commands::ToolOutcome::aborted());
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Error, &cAudioConverter1,
                     [this](int32_t code, const QString& text) {
                         // A text "X" with code 5 shows as "X(5)"; the recorded error outcome
                         // carries the same caption.
                         lblCurrentTrack.setCaption(text + u'(' + QString::number(code) + u')');
                         // Unlike Done and Aborted, an error does not unload the window.
                         timer(false);
                         // The destination is missing or partial: the analyser must not open it.
                         m_outcome = commands::ToolOutcome::error(lblCurrentTrack.Caption());
                     });
}

AudioEditorProcWindow::~AudioEditorProcWindow() = default;

void AudioEditorProcWindow::Load() {
    // The background is set only when the mode has a colour; the picture is always assigned.
    if (const auto colour = mdlModes::ViewBackColour()) Form.setBackColor(*colour);
    if (setProgressColour) setProgressColour(ProgramOptions.g_lAppColor);
    Form.Picture = mdlModes::ViewPicturePath(g_sViewPicture);
}

QString AudioEditorProcWindow::CreateID3TagsString(const QString& tagText) const {
    // The conversion makes one file: its track number is 1.
    return OutputNames::CreateID3TagsString(tagText, 0, now(), locale);
}

void AudioEditorProcWindow::SetID3Tags() {
    const tProgramOptions& o = ProgramOptions;
    cAudioConverter1.setTagAlbum(CreateID3TagsString(o.g_sTagAlbum));
    cAudioConverter1.setTagArtist(CreateID3TagsString(o.g_sTagArtist));
    cAudioConverter1.setTagComment(CreateID3TagsString(o.g_sTagComment));
    cAudioConverter1.setTagGenre(CreateID3TagsString(o.g_sTagGenre));
    // The title tag comes from the song option.
    cAudioConverter1.setTagTitle(CreateID3TagsString(o.g_sTagSong));
    cAudioConverter1.setTagTrack(CreateID3TagsString(o.g_sTagTrack));
    cAudioConverter1.setTagYear(CreateID3TagsString(o.g_sTagYear));
}

void AudioEditorProcWindow::SetDestination(const QString& target) {
    DestinationFormat::SetDestination(cAudioConverter1, target);
}

void AudioEditorProcWindow::ConvertX() {
    platform::Steps step;
    // Stopping the timer first makes the tick run the configuration and start only once.
    timer(false);
    if (m_target) {
        step([&] { SetDestination(*m_target); });
        step([&] { SetID3Tags(); });
    } else {
        // Without a target, the control gets the WAV format's settings and no tags are set.
        step([&] { DestinationFormat::Apply(cAudioConverter1, DestinationFormat::Wav); });
    }
    // The paths are set after the format, and the start comes last.
    cAudioConverter1.setSourceFile(m_source);
    cAudioConverter1.setDestFile(m_dest);
    step([&] { return cAudioConverter1.StartConversion() == 0; });
}

void AudioEditorProcWindow::ConvertFile(const QString& sSource, const QString& sDest, const std::optional<QString>& target) {
    m_source = sSource;
    m_dest = sDest;
    m_target = target;
    // A new run clears the previous outcome, so Outcome() is empty until this run ends.
    m_outcome.reset();
    timer(true);
}

void AudioEditorProcWindow::Timer1_Timer() { ConvertX(); }

void AudioEditorProcWindow::cmdAbort_Click() { cAudioConverter1.AbortConversion(); }

void AudioEditorProcWindow::Unload() {
    cAudioConverter1.DeInit();
    timer(false);
    // Unloading with no recorded end counts as aborted; an earlier error outcome is kept.
    if (!m_outcome) m_outcome = commands::ToolOutcome::aborted();
    if (finished) {
        // Once only: a second unload reports nothing.
        const auto report = std::move(finished);
        finished = nullptr;
        report(*m_outcome);
    }
}

void AudioEditorProcWindow::timer(bool on) {
    // The flag follows the request even when the view has not supplied setTimer.
    m_timerOn = on;
    if (setTimer) setTimer(on);
}

void AudioEditorProcWindow::ended(const commands::ToolOutcome& outcome) {
    timer(false);
    // The outcome is stored before unloadWindow, so the Unload it triggers reports this end rather
    // than aborted.
    m_outcome = outcome;
    if (unloadWindow) unloadWindow();
}
