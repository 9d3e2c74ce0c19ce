#include "main/speech_tools/SayoraWindow.h"

#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/lists/OutputNames.h"
#include "main/settings/OptionsDialog.h"
#include "main/settings/SettingsWindows.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QTimer>

using namespace platform::ui;

const QString SayoraWindow::kSampleText = QStringLiteral("This sample shows you how to use the 'Text To Speech'.");
const QString SayoraWindow::kDefaultFormat = QStringLiteral("SAFT22kHz16BitMono");

namespace {
const QString kSection = QStringLiteral("TTS");
}

SayoraWindow::SayoraWindow(controls::gui::RangeModel& volume, controls::gui::RangeModel& rate, CurrentList& list,
                           SettingsWindows& settings)
    : sldVolume(volume), sldRate(rate), m_list(list), m_settings(settings) {
    lblTitle.setCaption(QStringLiteral("Text To Speech"));
    lblTitle.setForeColor(0xFFFFFF);
    lblValumeVal.setCaption(QStringLiteral("50"));
    lblRateVal.setCaption(QStringLiteral("0"));
    lblClearText.setCaption(QStringLiteral("Clear Text"));
    lblClearText.setToolTipText(QStringLiteral("Clear Text"));
    lblID3Tags.setCaption(QStringLiteral("ID3Tags"));
    lblID3Tags.setToolTipText(QStringLiteral("Set the ID3 tags"));
    sldVolume.setMin(0);
    sldVolume.setMax(100);
    sldRate.setMin(-10);
    sldRate.setMax(10);

    lblClearText.Click = [this] { lblClearText_Click(); };
    lblID3Tags.Click = [this] { lblID3Tags_Click(); };
    txtSpeak.Change = [this] { textChanged(); };

    QObject::connect(&cSayora1, &SayoraHost::Word, &cSayora1,
                     [this](int32_t position, int32_t length) { txtSpeak.setSelection(position, length); });
    QObject::connect(&cSayora1, &SayoraHost::Done, &cSayora1,
                     [this] { txtSpeak.setSelection(0, int32_t(txtSpeak.Text().size())); });
    QObject::connect(&cSayora1, &SayoraHost::Formats, &cSayora1, [this](const QString& name, int32_t value) {
        cboFormats.AddItem(name);
        m_formatNumbers.push_back(value);
    });
    // Errors of the speech control are passed over.
}

SayoraWindow::~SayoraWindow() = default;

QString SayoraWindow::TempWave() { return platform::system::programFolder() + QStringLiteral("/tmptts.wav"); }

void SayoraWindow::Load() {
    platform::Steps step;
    picTitle.setBackColor(ProgramOptions.g_lAppColor);
    lblTitle.setForeColor(ProgramOptions.g_lTextColor);
    if (const auto colour = mdlModes::ViewBackColour()) Form.setBackColor(*colour);
    Form.Picture = mdlModes::ViewPicturePath(g_sViewPicture);
    picTitle.Picture = mdlModes::ViewPicturePath(g_sViewTitlePicture);

    // The speech control, created from its class registration as a container creates it. Without
    // it nothing can be spoken, so the user learns why once here, and again from "Say It".
    if (!cSayora1.Create(&m_speechUnavailable)) showSpeechUnavailable();
    step([&] { cSayora1.Init(); });

    step([&] {
        const int32_t n = cSayora1.GetVoicesX();
        cboVoices.Clear();
        for (int32_t i = 1; i <= n; ++i) cboVoices.AddItem(cSayora1.GetVoiceXVal(i));
        if (cboVoices.ListCount() > 0) cboVoices.setListIndex(0);
    });
    step([&] {
        const int32_t n = cSayora1.GetOutputsX();
        cboAudioOutputs.Clear();
        for (int32_t i = 1; i <= n; ++i) cboAudioOutputs.AddItem(cSayora1.GetOutputXVal(i));
        if (cboAudioOutputs.ListCount() > 0) cboAudioOutputs.setListIndex(0);
    });
    step([&] { cSayora1.GetFormats(); });

    // The saved choices; one that matches no entry leaves the list as it is.
    step([&] {
        const QString format = UserSettingsStore::GetSetting(g_sAppName, kSection, QStringLiteral("Format"), kDefaultFormat);
        cboFormats.setText(format);
    });
    step([&] {
        const QString voice = UserSettingsStore::GetSetting(g_sAppName, kSection, QStringLiteral("Voice"));
        cboVoices.setText(voice);
    });

    sldVolume.setValue(50);
    sldRate.setValue(0);
    sldVolume_Change();
    sldRate_Change();
    txtSpeak.setText(kSampleText);
    textChanged();

    step([&] {
        QStringList formats;
        mdlSupportedDestination::FillDestinationCombo(formats);
        cboTargetFormat.setList(formats);
        followDefaultTargetFormat();
    });
}

void SayoraWindow::Unload() {
    platform::Steps step;
    step([&] { cSayora1.DeInit(); });
    step([&] { UserSettingsStore::SaveSetting(g_sAppName, kSection, QStringLiteral("Format"), cboFormats.Text()); });
    step([&] { UserSettingsStore::SaveSetting(g_sAppName, kSection, QStringLiteral("Voice"), cboVoices.Text()); });
}

void SayoraWindow::followDefaultTargetFormat() {
    // The default target format of the Options dialog (its list holds the same entries).
    if (OptionsDialog* options = m_settings.Options()) cboTargetFormat.setListIndex(options->cboTargetFormat.ListIndex());
    else cboTargetFormat.setText(ProgramOptions.g_sDefaultTargetFormat);
}

void SayoraWindow::textChanged() { lblClearText.setEnabled(!txtSpeak.Text().isEmpty()); }

void SayoraWindow::sldVolume_Change() { lblValumeVal.setCaption(QString::number(sldVolume.Value())); }

void SayoraWindow::sldRate_Change() { lblRateVal.setCaption(QString::number(sldRate.Value())); }

void SayoraWindow::showSpeechUnavailable() const {
    MsgBox(QStringLiteral("Text To Speech is unavailable: the speech control could not be created.\r\n\r\n") +
               m_speechUnavailable + QStringLiteral("\r\n\r\nReinstalling the program registers it again."),
           vbExclamation);
}

void SayoraWindow::cmdSay_Click() {
    if (m_savingSpeech) return;
    if (!cSayora1.IsCreated()) {
        showSpeechUnavailable();
        return;
    }
    platform::Steps step;
    // While speaking, the speech starts again with the choices it began with.
    bool speaking = false;
    step.assign(speaking, [&] { return cSayora1.IsTTSSpeaking(); });
    if (!speaking) {
        step([&] { cSayora1.setVoice_Output(cboAudioOutputs.ListIndex()); });
        step([&] { cSayora1.setVoice_Index(cboVoices.ListIndex()); });
        step([&] { cSayora1.setVoice_Rate(sldRate.Value()); });
        step([&] { cSayora1.setVoice_Volume(sldVolume.Value()); });
        step([&] { cSayora1.setVoice_Flags(kSpeakFlags); });
        if (cboFormats.ListIndex() >= 0) step([&] { cSayora1.setVoice_Format(FormatItemData(cboFormats.ListIndex())); });
    }
    step([&] { cSayora1.Speak(txtSpeak.Text()); });
}

void SayoraWindow::cmdStop_Click() {
    if (m_savingSpeech) m_speechStopped = true;
    platform::RunSteps([&] { cSayora1.SpeakStop(); });
}

int32_t SayoraWindow::SpeakToFile(const QString& path) {
    platform::Steps step;
    step([&] { cSayora1.setVoice_Output(cboAudioOutputs.ListIndex()); });
    step([&] { cSayora1.setVoice_Index(cboVoices.ListIndex()); });
    // Saved speech is always at the normal rate and full volume.
    step([&] { cSayora1.setVoice_Rate(0); });
    step([&] { cSayora1.setVoice_Volume(100); });
    step([&] { cSayora1.setVoice_Flags(kSpeakFlags); });
    if (cboFormats.ListIndex() >= 0) step([&] { cSayora1.setVoice_Format(FormatItemData(cboFormats.ListIndex())); });
    int32_t result = -1;
    // The window keeps answering while the file is written: Stop ends it, a close waits for it.
    m_savingSpeech = true;
    step.assign(result, [&] { return cSayora1.SpeakToWaveFile(txtSpeak.Text(), path); });
    m_savingSpeech = false;
    if (m_closeAsked) {
        m_closeAsked = false;
        if (unloadWindow) QTimer::singleShot(0, [close = unloadWindow] { close(); });
    }
    return result;
}

bool SayoraWindow::QueryUnload() {
    if (!m_savingSpeech) return true;
    // The speech being saved is stopped; the window closes once its call has returned.
    m_closeAsked = true;
    cmdStop_Click();
    return false;
}

bool SayoraWindow::MakeSpeechFile(const QString& dest) {
    // A wave left by an earlier speech must never be converted in place of this one.
    const QString wave = TempWave();
    mdlFileSystem::DeleteFile(wave);
    m_speechStopped = false;
    // Speech the user stopped makes no file. Any other failure (a full folder, a voice that
    // cannot speak) goes on to the conversion, whose error display then tells of the missing wave.
    if (SpeakToFile(wave) != 0 && m_speechStopped) return false;

    const commands::ToolWindow* conversion = commands::FindTool(commands::kAnalyserConversion);
    if (!conversion) return false;
    commands::ToolJob job;
    job.key = commands::kAnalyserConversion;
    job.selectedFile = wave;
    job.destFile = dest;
    job.targetFormat = cboTargetFormat.Text();
    commands::ToolOutcome outcome;
    platform::RunSteps([&] { outcome = conversion->open(job); });
    return outcome.isDone();
}

void SayoraWindow::cmdAdd_Click() {
    if (m_savingSpeech) return;
    const QString name = QStringLiteral("TTS_") +
                         OutputNames::CreateFileName(ProgramOptions.g_sDefaultFileNameFormat, cboTargetFormat.Text());
    const QString dest = platform::system::programFolder() + u'/' + name;
    // Only a file whose conversion was done becomes an item; otherwise the window stays open
    // with its text, and the list is left as it was.
    if (!MakeSpeechFile(dest)) return;
    // The add routine, then the list saved and its summary refreshed.
    m_list.AddFilesToCurrentList({dest}, true);
    platform::RunSteps([this] { m_list.ReopenCurrentList(); });
    if (unloadWindow) unloadWindow();
}

void SayoraWindow::cmdSaveAs_Click() {
    if (m_savingSpeech) return;
    const QString ext = cboTargetFormat.Text().left(3).toLower();
    const mdlCommDialog::FileRequest request{
        QStringLiteral("Save As"), QStringLiteral("Audio Files (*.") + ext + QStringLiteral(")") + QChar(0) + QStringLiteral("*.") + ext + QChar(0),
        ext};
    const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowSave(window, request, QString(), -1);
    if (chosen.bCanceled || chosen.sFiles.size() < 2) return;
    MakeSpeechFile(chosen.sFiles[1]);
}

void SayoraWindow::cmdEditTargetFormat_Click() {
    // The Audio Format dialog on the chosen format's page; afterwards, however it was closed,
    // the list shows the default format again.
    m_settings.ShowAudioFormat(cboTargetFormat.Text());
    followDefaultTargetFormat();
}

void SayoraWindow::lblClearText_Click() {
    if (MsgBox(QStringLiteral("This action will clear the Text-Box, continue?"), vbYesNo | vbInformation, applicationTitle()) ==
        vbYes)
        txtSpeak.setText(QString());
}

void SayoraWindow::lblID3Tags_Click() { m_settings.ShowOptionsPage(QStringLiteral("ID3 Tags")); }
