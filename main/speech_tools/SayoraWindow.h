// The logic of the Text To Speech window (g_frmSayora): the user picks an audio output, a voice
// and a speech format, sets volume and rate and has the text spoken aloud, the spoken word
// selected in the text; "Add to Items List" and "Save As..." speak the text into a temporary
// wave and have the one-file conversion window turn it into the destination format.
//
// The window hosts the speech control cSayora1, created from its class registration at load.
// Per-user settings (application g_sAppName, section "TTS"): "Format" and "Voice", read at load
// and written at unload.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"
#include "main/core/MainWindowServices.h"
#include "main/speech_tools/SayoraHost.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

class QWidget;
class SettingsWindows;

class SayoraWindow {
public:
    // `volume` and `rate`: the two sliders (sldVolume 0 to 100, sldRate from -10); `list`: the
    // open items list that "Add to Items List" adds to; `settings`: the Options and Audio Format
    // dialogs that its destination format follows and its links open.
    SayoraWindow(controls::gui::RangeModel& volume, controls::gui::RangeModel& rate, CurrentList& list,
                 SettingsWindows& settings);
    ~SayoraWindow();
    SayoraWindow(const SayoraWindow&) = delete;
    SayoraWindow& operator=(const SayoraWindow&) = delete;

    static const QString kSampleText;
    static const QString kDefaultFormat;  // "SAFT22kHz16BitMono"
    // Flags of every speech: asynchronous, purge before speaking, the text is markup.
    static constexpr int32_t kSpeakFlags = 11;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;

    SayoraHost cSayora1;
    controls::gui::PictureBoxModel Form, picTitle;
    controls::gui::LabelModel lblTitle;
    controls::gui::ComboBoxModel cboAudioOutputs, cboVoices, cboFormats, cboTargetFormat;
    controls::gui::LabelModel lblValumeVal, lblRateVal;
    controls::gui::RangeModel& sldVolume;
    controls::gui::RangeModel& sldRate;
    controls::gui::LabelModel lblClearText, lblID3Tags;
    controls::gui::TextBoxModel txtSpeak;

    // The format number kept with each entry of cboFormats (its item data); -1 for none.
    int32_t FormatItemData(int32_t index) const { return m_formatNumbers.value(index, -1); }

    // What the view does for the logic: the hourglass pointer on the window, and unloading it.
    std::function<void(bool)> setBusy;
    std::function<void()> unloadWindow;

    // Load handler, after the view built its controls: skin, speech control, lists, settings.
    void Load();
    // Unload handler: releases the speech engine and stores "Format" and "Voice".
    void Unload();

    void cmdSay_Click();
    void cmdStop_Click();
    void cmdAdd_Click();
    void cmdSaveAs_Click();
    void cmdEditTargetFormat_Click();
    void lblClearText_Click();
    void lblID3Tags_Click();
    // The sliders' change events.
    void sldVolume_Change();
    void sldRate_Change();

    // Speaks the whole text into a wave file with the window's output, voice and format at rate 0
    // and volume 100; returns when the file is written: the control's result, 0 when written.
    int32_t SpeakToFile(const QString& path);
    // True while the text is being spoken into a file.
    bool SavingSpeech() const { return m_savingSpeech; }
    // Asked before the window closes: false while a file is being written, whose speech is then
    // stopped; the window closes when the file's call has returned.
    bool QueryUnload();
    // The two steps that make a file of the text: the old temporary wave goes, the text is
    // spoken into it, and, unless the user stopped the speech, the wave is converted into `dest`
    // in the window's destination format. True when the conversion was done.
    bool MakeSpeechFile(const QString& dest);
    // The temporary speech wave in the program folder.
    static QString TempWave();

private:
    void followDefaultTargetFormat();
    // Says that nothing can be spoken, with the reason the speech control could not be created.
    void showSpeechUnavailable() const;
    void textChanged();

    CurrentList& m_list;
    SettingsWindows& m_settings;
    QVector<int32_t> m_formatNumbers;
    bool m_savingSpeech = false;
    bool m_speechStopped = false;  // Stop was pressed while the text was spoken into a file
    bool m_closeAsked = false;
    QString m_speechUnavailable;  // why the speech control could not be created
};
