#include "main/conversion/AudioEditorProcWindow.h"

#include "main/conversion/DestinationFormat.h"
#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/OutputNames.h"
#include "platform/Steps.h"

bool AudioEditorProcWindow::g_bConvertTo = false;
QString AudioEditorProcWindow::g_sConvertToTarget;
AudioEditorProcWindow::Outcome AudioEditorProcWindow::LastOutcome = AudioEditorProcWindow::Outcome::None;

AudioEditorProcWindow::AudioEditorProcWindow(controls::gui::RangeModel& progress) : prgCurrnet(progress) {
    lblCurrentTrack.setCaption(QStringLiteral("Preparing..."));
    // A window that ends without converting never reports an earlier window's end.
    LastOutcome = Outcome::None;
    QObject::connect(&cAudioConverter1, &cAudioConverter::Progress, &cAudioConverter1, [this](int32_t percent) {
        if (percent >= 1) prgCurrnet.setValue(percent);
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Done, &cAudioConverter1, [this] {
        lblCurrentTrack.setCaption(QStringLiteral("Done."));
        ended(Outcome::Done);
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Aborted, &cAudioConverter1, [this] {
        lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
        ended(Outcome::Aborted);
    });
    QObject::connect(&cAudioConverter1, &cAudioConverter::Error, &cAudioConverter1,
                     [this](int32_t code, const QString& text) {
                         lblCurrentTrack.setCaption(text + u'(' + QString::number(code) + u')');
                         g_bConvertTo = false;
                         timer(false);
                         LastOutcome = Outcome::Failed;
                         // The destination is missing or partial: the analyser must not open it.
                         mainWindowServices().SetAudioEditorAborted();
                     });
}

AudioEditorProcWindow::~AudioEditorProcWindow() = default;

void AudioEditorProcWindow::Load() {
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
    cAudioConverter1.setTagTitle(CreateID3TagsString(o.g_sTagSong));
    cAudioConverter1.setTagTrack(CreateID3TagsString(o.g_sTagTrack));
    cAudioConverter1.setTagYear(CreateID3TagsString(o.g_sTagYear));
}

void AudioEditorProcWindow::SetDestination() { DestinationFormat::SetDestination(cAudioConverter1, g_sConvertToTarget); }

void AudioEditorProcWindow::ConvertX() {
    platform::Steps step;
    timer(false);
    if (g_bConvertTo) {
        step([&] { SetDestination(); });
        step([&] { SetID3Tags(); });
    } else {
        step([&] { DestinationFormat::Apply(cAudioConverter1, DestinationFormat::Wav); });
    }
    cAudioConverter1.setSourceFile(m_source);
    cAudioConverter1.setDestFile(m_dest);
    step([&] { return cAudioConverter1.StartConversion() == 0; });
}

void AudioEditorProcWindow::ConvertFile(const QString& sSource, const QString& sDest) {
    m_source = sSource;
    m_dest = sDest;
    LastOutcome = Outcome::None;
    timer(true);
}

void AudioEditorProcWindow::Timer1_Timer() { ConvertX(); }

void AudioEditorProcWindow::cmdAbort_Click() { cAudioConverter1.AbortConversion(); }

void AudioEditorProcWindow::Unload() {
    cAudioConverter1.DeInit();
    g_bConvertTo = false;
    timer(false);
    if (LastOutcome == Outcome::None) {
        LastOutcome = Outcome::Closed;
        mainWindowServices().SetAudioEditorAborted();
    }
}

void AudioEditorProcWindow::timer(bool on) {
    m_timerOn = on;
    if (setTimer) setTimer(on);
}

void AudioEditorProcWindow::ended(Outcome outcome) {
    timer(false);
    g_bConvertTo = false;
    LastOutcome = outcome;
    if (outcome != Outcome::Done) mainWindowServices().SetAudioEditorAborted();
    if (unloadWindow) unloadWindow();
}
