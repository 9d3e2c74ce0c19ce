// The logic of the Audio Recorder (g_frmMicRecorder): records from a sound-input device into a
// PCM wave file in the format its three lists give, stops by itself after 30 seconds, plays the
// file back with a position slider, and adds it to the current items list. The wave control
// cWave1 records and plays; the window keeps the format, the device list, the destination and
// the record clock, and writes what happens into its hidden event log.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/gui/ValueModels.h"
#include "controls/recorder/cWave.h"
#include "main/core/MainWindowServices.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

class MicRecorderWindow {
public:
    // `meter`: the input level bar (prgMeter); `slider`: the play position (cSlider1); `list`: the
    // open items list that Add adds the recording to.
    MicRecorderWindow(controls::gui::RangeModel& meter, controls::gui::RangeModel& slider, CurrentList& list);
    MicRecorderWindow(const MicRecorderWindow&) = delete;
    MicRecorderWindow& operator=(const MicRecorderWindow&) = delete;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;
    // What the view does for the logic: switch its two timers, and unload the window.
    std::function<void(bool)> setRecTimer;
    std::function<void(bool)> setSliderTimer;
    std::function<void()> unloadWindow;

    using Box = controls::gui::PictureBoxModel;
    using Label = controls::gui::LabelModel;
    using ComboBox = controls::gui::ComboBoxModel;
    using Button = controls::gui::ControlModel;

    cWave cWave1;

    Box Form, picTitle;
    Label lblTitle;
    ComboBox cboDevices;
    controls::gui::TextBoxModel txtAudioFile;
    ComboBox cboBitPerSample, cboSamplesPerSec, cboChannels;
    Button cmdRecord;
    Label lblRecTime, lblCurrentPositionSec, lbTotalLengthSec;
    controls::gui::RangeModel& prgMeter;
    controls::gui::RangeModel& cSlider1;
    // The link of the notice strip.
    Label lblNoticParameters;
    // The event log.
    controls::gui::TextBoxModel txtResults;

    // The skin of the meter and the slider, which their widgets apply after Load.
    int32_t MeterBarColour = -1;
    QString MeterSkinName;
    QString MeterPicture;
    int32_t SliderBackColour = -1;

    // The recording format, built from the three lists.
    WAVEFORMATEX m_WaveFormat;
    // Seconds since the current recording started.
    int32_t m_lRecSeconds = 0;
    bool RecTimerOn() const { return m_recTimer; }
    bool SliderTimerOn() const { return m_sliderTimer; }

    // The destination before the user picks one: "wave_file.wav" in the home folder.
    static QString DefaultAudioFile();
    // The format record of a bits, rate and channels choice.
    static WAVEFORMATEX BuildWaveFormat(int32_t bits, int32_t samplesPerSec, const QString& channels);
    // An entry of the device list: its index, name and channel count.
    static QString DeviceEntry(int32_t index, const WaveDeviceInfo& info);

    void Load();
    // cmdPath: the destination picker.
    void ChoosePath();
    // cmdRecord, tmrRec's tick, cmdStopRec, cmdPauseIn, cmdUnPauseIn.
    void Record();
    void RecTimerTick();
    void StopRecording();
    void PauseRecording();
    void ResumeRecording();
    // cmdPlay, tmSlider's tick, cmdStop, cmdPauseOut, cmdUnPauseOut.
    void Play();
    void SliderTimerTick();
    void StopPlaying();
    void PausePlaying();
    void ResumePlaying();
    // cmdAdd: the file joins the current items list and the window unloads.
    void Add();
    // The notice link's click.
    void OpenNotice();
    // The window unloads: the control stops playing and recording and lets its devices go.
    void Unload();

private:
    // An entry of the event log: the time, the text (which begins ": ") and CR LF.
    void Log(const QString& entry);
    void rebuildWaveFormat();
    void recTimer(bool on);
    void sliderTimer(bool on);

    CurrentList& m_list;
    bool m_recTimer = false;
    bool m_sliderTimer = false;
};
