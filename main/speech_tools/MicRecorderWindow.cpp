/*
 * Drives the audio recorder window's logic over the wave control cWave1. The constructor wires the
 * control's play, record, meter and write-failure signals to the log, the buttons and the meter,
 * and Load fills the skin, the format lists and the capture device list. Record rebuilds the
 * format from the three lists and records into the path in txtAudioFile. RecTimerTick, driven by
 * the view's timer through setRecTimer, counts the clock and stops the recording at the limit.
 * Play plays that same file while SliderTimerTick mirrors its position, and Unload stops both
 * directions and releases the control before switching both timers off.
 */
#include "main/speech_tools/MicRecorderWindow.h"

#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbTypes.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFunctions.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

using namespace platform::ui;

namespace {

const QString kNoticeTip =
    QStringLiteral("Record sound without any limitation to: MP3, WMA, ACM, PCM, OGG and APE audio files. Full featured!");
// The number of RecTimerTick calls after which a recording is stopped; m_lRecSeconds counts them
// from a successful Record.
constexpr int32_t kRecordLimitSeconds = 30;

}  // namespace

MicRecorderWindow::MicRecorderWindow(controls::gui::RangeModel& meter, controls::gui::RangeModel& slider,
                                     CurrentList& list)
    : prgMeter(meter), cSlider1(slider), m_list(list) {
    lblTitle.setCaption(QStringLiteral("Audio Recorder"));
    lblTitle.setForeColor(0xFFFFFF);
    txtAudioFile.setText(DefaultAudioFile());
    for (Label* l : {&lblRecTime, &lblCurrentPositionSec, &lbTotalLengthSec}) l->setCaption(QStringLiteral("0:00:00"));
    prgMeter.setMin(0);
    prgMeter.setMax(120);
    cSlider1.setMin(0);
    cSlider1.setMax(100);
    // The notice strip shows the home page address as its caption, and OpenNotice opens whatever
    // the caption holds, so the shown text and the opened target stay the same.
    lblNoticParameters.setCaption(g_sHomePageURL);
    lblNoticParameters.setToolTipText(kNoticeTip);
    lblNoticParameters.Click = [this] { OpenNotice(); };

    // cWave1 is the context object of every connection, so the handlers are dropped along with the
    // control, which is a member and goes with the window.
    QObject::connect(&cWave1, &cWave::DonePlay, &cWave1, [this] { Log(QStringLiteral(": DonePlay Event.")); });
    // When the control reports the recording done, Record is enabled again and the record clock
    // stops.
    QObject::connect(&cWave1, &cWave::DoneRecord, &cWave1, [this] {
        Log(QStringLiteral(": DoneRecord Event."));
        cmdRecord.setEnabled(true);
        recTimer(false);
    });
    // Levels go to prgMeter as they arrive; its range was set to 0 through 120 above.
    QObject::connect(&cWave1, &cWave::MeterLevel, &cWave1, [this](int16_t level) { prgMeter.setValue(level); });
    // A recording whose file could not be written to its end (a full disk): the user learns which
    // file and why, and whether what was recorded until then was kept.
    QObject::connect(&cWave1, &cWave::RecordWriteFailed, &cWave1,
                     [](const QString& file, const QString& reason, bool kept) {
                         MsgBox(QStringLiteral("The file ") + file + QStringLiteral(" could not be written: ") + reason +
                                    (kept ? QStringLiteral(". The recording stopped there; what was recorded until "
                                                           "then has been kept.")
                                          : QStringLiteral(". The recording was not saved.")),
                                vbExclamation);
                     });
}

QString MicRecorderWindow::DefaultAudioFile() { return QDir::home().filePath(QStringLiteral("wave_file.wav")); }

WAVEFORMATEX MicRecorderWindow::BuildWaveFormat(int32_t bits, int32_t samplesPerSec, const QString& channels) {
    WAVEFORMATEX f;
    // Format tag 1 is PCM in the WAVEFORMATEX convention; any channel text other than "Stereo"
    // gives mono.
    f.wFormatTag = 1;
    f.nChannels = channels == QLatin1String("Stereo") ? 2 : 1;
    f.nSamplesPerSec = uint32_t(samplesPerSec);
    // Bytes per sample frame, rounded: 16 bits stereo gives 16/8*2 = 4, and at 44100 samples per
    // second the average rate is 4*44100 = 176400 bytes; 8 bits mono gives 1, and so 8000 at 8000.
    f.nBlockAlign = uint16_t(std::lround(bits / 8.0 * f.nChannels));
    f.nAvgBytesPerSec = uint32_t(f.nBlockAlign) * f.nSamplesPerSec;
    f.wBitsPerSample = uint16_t(bits);
    f.cbSize = 0;
    return f;
}

QString MicRecorderWindow::DeviceEntry(int32_t index, const WaveDeviceInfo& info) {
    // For index 0, a device named Mic with 2 channels reads "0 - Mic - 2"; the index also matches
    // the list position, since Load adds the devices in index order.
    return QString::number(index) + QStringLiteral(" - ") + info.Name + QStringLiteral(" - ") + QString::number(info.Channels);
}

void MicRecorderWindow::Log(const QString& entry) {
    // The log line puts the time and its own ":" before the rest of the entry.
    txtResults.setText(txtResults.Text() + mdlFunctions::LogLine(entry.mid(1)));
}

void MicRecorderWindow::recTimer(bool on) {
    // The flag is kept even when the view has set no callback, so RecTimerOn reports what the
    // logic asked for.
    m_recTimer = on;
    if (setRecTimer) setRecTimer(on);
}

void MicRecorderWindow::sliderTimer(bool on) {
    m_sliderTimer = on;
    if (setSliderTimer) setSliderTimer(on);
}

void MicRecorderWindow::rebuildWaveFormat() {
    // The lists hold text, so the values are parsed back: "16", "44100" and "Stereo" give the
    // record traced in BuildWaveFormat.
    m_WaveFormat = BuildWaveFormat(cboBitPerSample.Text().toInt(), cboSamplesPerSec.Text().toInt(), cboChannels.Text());
}

void MicRecorderWindow::Load() {
    platform::Steps step;
    // 1. The skin.
    step([&] {
        picTitle.setBackColor(ProgramOptions.g_lAppColor);
        lblTitle.setForeColor(ProgramOptions.g_lTextColor);
        bool isNumber = false;
        // The view colour setting is used as a colour only when it parses as a whole number;
        // otherwise the form and the slider keep theirs, while MeterSkinName takes the text either
        // way.
        const int32_t colour = g_sViewBackColor.toInt(&isNumber);
        if (isNumber) {
            Form.setBackColor(colour);
            SliderBackColour = colour;
        }
        MeterBarColour = ProgramOptions.g_lAppColor;
        MeterSkinName = g_sViewBackColor;
        const QString view = platform::system::programFolder() + QStringLiteral("/View/");
        // One assignment sets both the form picture and the meter picture to the file in the View
        // folder; an empty setting leaves both as they were.
        if (!g_sViewPicture.isEmpty()) Form.Picture = MeterPicture = view + g_sViewPicture;
        if (!g_sViewTitlePicture.isEmpty()) picTitle.Picture = view + g_sViewTitlePicture;
    });
    // 2. The format lists.
    cboBitPerSample.setList({QStringLiteral("8"), QStringLiteral("16")});
    cboBitPerSample.setText(QStringLiteral("16"));
    cboSamplesPerSec.setList({QStringLiteral("8000"), QStringLiteral("11025"), QStringLiteral("22050"), QStringLiteral("44100")});
    cboSamplesPerSec.setText(QStringLiteral("44100"));
    cboChannels.setList({QStringLiteral("Mono"), QStringLiteral("Stereo")});
    cboChannels.setText(QStringLiteral("Stereo"));
    // 3. The input meter.
    cWave1.setMeterEnabled(true);
    Log(QStringLiteral(": MeterIn=True."));
    // 4. The format.
    rebuildWaveFormat();
    // 5. The devices.
    cboDevices.Clear();
    // Only capture devices are listed; the list position of each entry is the device index that
    // Record and Play pass on.
    const int32_t n = cWave1.DeviceCount(cWave::kCaptureDevices);
    for (int32_t i = 0; i < n; ++i) {
        WaveDeviceInfo info;
        cWave1.GetDeviceCaps(i, info, cWave::kCaptureDevices);
        cboDevices.AddItem(DeviceEntry(i, info));
    }
    // With no device, the list is left without a selection.
    if (cboDevices.ListCount() > 0) cboDevices.setListIndex(0);
}

void MicRecorderWindow::ChoosePath() {
    // The filter is a description and a pattern separated by a NUL character.
    const QChar nul(0);
    // The window asks its own question about an existing file, so the dialog does not.
    const mdlCommDialog::FileRequest request{QStringLiteral("Save as WAV file"),
                                             QStringLiteral("Audio Wav File (*.wav)") + nul + QStringLiteral("*.wav"),
                                             QStringLiteral("*.wav"), false};
    const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowSave(window, request, QString(), vbTrue);
    // A cancel, or a result with fewer than two entries, changes nothing; the chosen path is the
    // second entry.
    if (chosen.bCanceled || chosen.sFiles.size() < 2) return;
    const QString path = chosen.sFiles[1];
    // Answering No keeps the earlier destination in txtAudioFile.
    if (mdlFileSystem::FileExists(path) &&
        MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" is already exists, overwrite it?"), vbYesNo + vbInformation) ==
            vbNo)
        return;
    // The file itself is left alone: the recording replaces it.
    txtAudioFile.setText(path);
}

void MicRecorderWindow::Record() {
    cWave1.setMeterEnabled(true);
    Log(QStringLiteral(": MeterIn=True."));
    // The meter is switched on and the preview closed before the recording starts, and each step
    // is logged as it is taken.
    cWave1.ClosePreview();
    Log(QStringLiteral(": PreScreenClose."));
    // The format shown is the format recorded.
    rebuildWaveFormat();
    // The device is the position in cboDevices; a nonzero result is an error code whose text goes
    // to the log, and then the counter, the clock and the button are left as they were.
    const int32_t r = cWave1.RecordStart(cboDevices.ListIndex(), txtAudioFile.Text(), m_WaveFormat, 1600);
    if (r != 0) {
        Log(QStringLiteral(": Error RecordStart .") + cWave1.ErrorText(r));
        return;
    }
    // The counter restarts from zero only after a successful start.
    m_lRecSeconds = 0;
    recTimer(true);
    cmdRecord.setEnabled(false);
    Log(QStringLiteral(": RecordStart Success."));
}

void MicRecorderWindow::RecTimerTick() {
    // Record stays disabled for as long as the clock runs.
    cmdRecord.setEnabled(false);
    ++m_lRecSeconds;
    lblRecTime.setCaption(cWave::SecondsToText(m_lRecSeconds));
    // The clock runs on through pauses: a recording ends 30 seconds after it started.
    if (m_lRecSeconds >= kRecordLimitSeconds) {
        // At the limit, the stop, the counter reset, the clock switch-off and the re-enabled
        // button all happen here, without waiting for DoneRecord.
        StopRecording();
        m_lRecSeconds = 0;
        recTimer(false);
        cmdRecord.setEnabled(true);
    }
}

void MicRecorderWindow::StopRecording() {
    cWave1.RecordStop();
    Log(QStringLiteral(": RecordStop Success."));
}

void MicRecorderWindow::PauseRecording() {
    cWave1.RecordPause();
    Log(QStringLiteral(": RecordPause."));
}

void MicRecorderWindow::ResumeRecording() {
    // Only a paused recording is resumed, so on a running or stopped one nothing is called or
    // logged.
    if (!cWave1.IsRecordPaused()) return;
    cWave1.RecordResume();
    Log(QStringLiteral(": RecordUnPause."));
}

void MicRecorderWindow::Play() {
    const QString path = txtAudioFile.Text();
    // Playback needs the file to exist; a missing one gets a message and nothing starts.
    if (!mdlFileSystem::FileExists(path)) {
        MsgBox(QStringLiteral("The audio file ") + path + QStringLiteral(" doesn't exists"), vbInformation);
        return;
    }
    // A second Play while one is running is ignored.
    if (cWave1.IsPlaying()) return;
    WaveFileInfo info;
    // The file's length is read before playback starts, but is shown only once the start has
    // succeeded.
    cWave1.GetFileInfo(path, info);
    // The same cboDevices position used for recording is passed as the playback device.
    const int32_t r = cWave1.PlayStart(path, int16_t(cboDevices.ListIndex()), 8000);
    if (r != 0) {
        Log(QStringLiteral(": Error Play Start:") + cWave1.ErrorText(r));
        return;
    }
    lbTotalLengthSec.setCaption(cWave::SecondsToText(info.SecondsLength));
    sliderTimer(true);
    // A blank line separates each playback in the log.
    txtResults.setText(txtResults.Text() + QStringLiteral("\r\n"));
    Log(QStringLiteral(": PlayeStart Success."));
}

void MicRecorderWindow::SliderTimerTick() {
    // The slider takes PlayPosition within its 0 to 100 range, and the label takes the text of
    // PlayPositionText.
    cSlider1.setValue(cWave1.PlayPosition());
    lblCurrentPositionSec.setCaption(cWave::SecondsToText(cWave1.PlayPositionText()));
}

void MicRecorderWindow::StopPlaying() {
    // The slider timer stops and the slider returns to 0 whether or not PlayStop succeeded; the
    // log gets either the error text or the success line.
    const int32_t r = cWave1.PlayStop();
    if (r != 0) Log(QStringLiteral(": Error PlayStop .") + cWave1.ErrorText(r));
    sliderTimer(false);
    cSlider1.setValue(0);
    if (r == 0) Log(QStringLiteral(": PlayStop Success."));
}

void MicRecorderWindow::PausePlaying() {
    cWave1.PlayPause();
    Log(QStringLiteral(": PlayPause."));
}

void MicRecorderWindow::ResumePlaying() {
    cWave1.PlayResume();
    Log(QStringLiteral(": PlayUnPause."));
}

void MicRecorderWindow::Add() {
    // The window unloads only when the file was added and the view has given an unload callback.
    if (AddSavedFileToCurrentList(m_list, txtAudioFile.Text()) && unloadWindow) unloadWindow();
}

void MicRecorderWindow::OpenNotice() { mdlFunctions::ShellOpen(0, lblNoticParameters.Caption()); }

void MicRecorderWindow::Unload() {
    // Both directions are stopped before DeInit releases the devices, and the timers go off last.
    cWave1.PlayStop();
    cWave1.RecordStop();
    cWave1.DeInit();
    recTimer(false);
    sliderTimer(false);
}
