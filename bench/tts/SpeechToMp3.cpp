// Makes an MP3 of a text as "Add to Items List" does, in its two steps: the Text To Speech window
// speaks the text into its temporary wave, and the one-file conversion window converts that into
// MP3. The windows run offscreen; the speech control comes from its registration.
// Usage: qv_bench_tts TEXT OUT.mp3 VOICE   (VOICE: the voice list's entry that starts so)
// Prints "speak S convert C" in seconds.
#include "main/conversion/widgets/frmAudioEditorProc.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ListsHost.h"
#include "main/core/ProgramSettings.h"
#include "main/settings/SettingsWindows.h"
#include "main/speech_tools/widgets/frmSayora.h"
#include "platform/ui/widgets/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv_bench_tts TEXT OUT.mp3 VOICE\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    mdlModes::LoadEditionProfile();
    platform::ui::LoadProgramFonts();
    // The MP3 settings that the pipeline gets as well: 64 kbps, 22.05 kHz, mono, quality 5.
    TargetAudioFormat.g_lMP3Bitrate = 64;
    TargetAudioFormat.g_lMP3Samplerate = 22050;
    TargetAudioFormat.g_lMP3Mode = 3;
    TargetAudioFormat.g_lMP3Quality = 5;
    // No main window: the windows' list and owner do nothing, and no settings dialog is installed.
    CurrentList noList;
    OwnerWindow noOwner;
    RegisterAudioEditorProc(noOwner);
    RegisterSayoraWindow(noList, noOwner, forwardingSettingsWindows());

    frmSayora* window = g_frmSayora.Load();
    SayoraWindow& tts = window->logic();
    const QString voice = QString::fromLocal8Bit(argv[3]);
    for (int32_t i = 0; i < tts.cboVoices.ListCount(); ++i)
        if (tts.cboVoices.ListItem(i).startsWith(voice)) tts.cboVoices.setListIndex(i);
    if (!tts.cboVoices.Text().startsWith(voice)) {
        std::fprintf(stderr, "no voice %s\n", argv[3]);
        return 1;
    }
    tts.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"));
    tts.txtSpeak.setText(QString::fromUtf8(in.readAll()));
    window->show();

    // Both steps as Add runs them; the speech step ends where the conversion window opens.
    QElapsedTimer timer;
    double spoken = 0;
    const commands::ToolWindow conversion = *commands::FindTool(commands::kAnalyserConversion);
    commands::RegisterTool(commands::kAnalyserConversion, {[&](const commands::ToolJob& job) {
                               spoken = timer.nsecsElapsed() / 1e9;
                               return conversion.open(job);
                           }});
    timer.start();
    const bool done = tts.MakeSpeechFile(QString::fromLocal8Bit(argv[2]));
    const double both = timer.nsecsElapsed() / 1e9;
    std::printf("speak %.3f convert %.3f\n", spoken, both - spoken);
    g_frmSayora.Unload();
    return done ? 0 : 1;
}
