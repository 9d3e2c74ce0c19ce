/*
 * The audio analyser's logic: it opens a wave in cAudioEditor1, shows its layout and the current
 * selection in samples and milliseconds, plays and zooms it from a toolbar, and saves the
 * selection to a chosen wave file. The editor's signals fill the info and position labels.
 * SaveSelection later reads the selection back from those labels, so the labels are the
 * selection's only record. A save is synchronous but serves events while it writes: m_saving
 * guards re-entry, m_saveEnd records how the signals ended it, and Exit or an unload during a save
 * only asks for the window to close after it. Adding a selection hands a completed save to the
 * current list and closes with its path as the outcome.
 */
#include "main/conversion/AudioEditorWindow.h"

#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/WindowSkin.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFunctions.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QObject>
#include <algorithm>
#include <cmath>

using controls::gui::tbsButton;
using controls::gui::tbsSeparator;

namespace {

const QString kPlay = QStringLiteral("Play");
const QString kPause = QStringLiteral("Pause");
const QString kStop = QStringLiteral("Stop");
const QString kZoom = QStringLiteral("Zoom");
const QString kRestore = QStringLiteral("Restore");
const QString kSave = QStringLiteral("Save Selection");
const QString kAbort = QStringLiteral("Abort");

// The whole number a time label begins with, up to its first blank; nothing when it does not
// begin with one.
std::optional<int32_t> leadingNumber(const QString& text) {
    // Parses the text up to the first blank, or the whole text when there is none: "1500 ms [...]"
    // gives 1500; empty or non-numeric text gives nothing.
    const qsizetype blank = text.indexOf(u' ');
    bool ok = false;
    const int32_t n = (blank < 0 ? text : text.left(blank)).toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

}  // namespace

AudioEditorWindow::AudioEditorWindow(controls::gui::ToolbarModel& toolbar, controls::gui::RangeModel& progress,
                                     CurrentList& list)
    : tlbrList(toolbar), prgCurrnet(progress), m_list(list) {
    lblTitle.setCaption(QStringLiteral("Audio Analyzer"));
    // White title text.
    lblTitle.setForeColor(0xFFFFFF);
    lblInfoSamples.setCaption(QStringLiteral("Info Samples"));
    lblInfoBits.setCaption(QStringLiteral("Info Bits"));
    lblInfoChannels.setCaption(QStringLiteral("Info Channels"));
    lblNumOfSamples.setCaption(QStringLiteral("Num Of Samples"));
    lblLength.setCaption(QStringLiteral("Length"));
    lblSamplesStart.setCaption(QStringLiteral("Samples Start"));
    lblSamplesEnd.setCaption(QStringLiteral("Samples End"));
    lblTimeStart.setCaption(QStringLiteral("Time Start"));
    lblTimeEnd.setCaption(QStringLiteral("Time End"));
    lblSelectedTime.setCaption(QStringLiteral("Time End"));
    // The hidden box holds the opened wave's path; every save reopens its source from it.
    txtWavFile.setVisible(false);
    connectEvents();
}

// For example, 2500 ms and 2 seconds give "2500 ms [" followed by SecondsToTime(2) and "]".
QString AudioEditorWindow::TimeText(int64_t ms, int32_t seconds) {
    return QString::number(ms) + QStringLiteral(" ms [") + mdlFunctions::SecondsToTime(seconds) + u']';
}

QString AudioEditorWindow::TimeText(int64_t ms) {
    // The default rounding mode takes a half to the even neighbour.
    return TimeText(ms, int32_t(std::nearbyint(double(ms) / 1000.0)));
}

void AudioEditorWindow::connectEvents() {
    cAudioEditor* e = &cAudioEditor1;
    // New file info resets the selection to the whole wave, from sample 0 to `total` and from 0 ms
    // to seconds × 1000. This is exactly the state wholeWaveMs recognizes.
    QObject::connect(e, &cAudioEditor::FileInfo, e,
                     [this](int32_t rate, int32_t bits, int32_t channels, int32_t seconds, int32_t total) {
                         lblInfoBits.setCaption(QString::number(bits));
                         lblInfoChannels.setCaption(QString::number(channels));
                         lblInfoSamples.setCaption(QString::number(rate));
                         lblNumOfSamples.setCaption(QString::number(total));
                         lblLength.setCaption(mdlFunctions::SecondsToTime(seconds));
                         lblSamplesStart.setCaption(QStringLiteral("0"));
                         lblSamplesEnd.setCaption(QString::number(total));
                         lblTimeStart.setCaption(TimeText(0, 0));
                         // The seconds are multiplied in 64 bits so that long files cannot
                         // overflow.
                         lblTimeEnd.setCaption(TimeText(int64_t(seconds) * 1000, seconds));
                         lblSelectedTime.setCaption(lblTimeEnd.Caption());
                     });
    QObject::connect(e, &cAudioEditor::SelectionChanged, e,
                     [this](int32_t sampleStart, int32_t sampleEnd, int32_t msStart, int32_t msEnd) {
                         lblSamplesStart.setCaption(QString::number(sampleStart));
                         lblSamplesEnd.setCaption(QString::number(sampleEnd));
                         lblTimeStart.setCaption(TimeText(msStart));
                         lblTimeEnd.setCaption(TimeText(msEnd));
                         // The length is also taken in 64 bits, from the end minus the start.
                         lblSelectedTime.setCaption(TimeText(int64_t(msEnd) - msStart));
                     });
    QObject::connect(e, &cAudioEditor::Progress, e, [this](int32_t percent) { prgCurrnet.setValue(percent); });
    // A completed save marks Done and enables both save controls again.
    QObject::connect(e, &cAudioEditor::SaveDone, e, [this] {
        m_saveEnd = SaveEnd::Done;
        cmdAddSelection.setEnabled(true);
        tlbrList.setButtonEnabled(kSave, true);
    });
    QObject::connect(e, &cAudioEditor::Aborted, e, [this] {
        // Aborted ends a save, or playing that Abort stopped.
        if (m_saving) m_saveEnd = SaveEnd::Aborted;
        tlbrList.setButtonEnabled(kPlay, true);
        cmdAddSelection.setEnabled(true);
        tlbrList.setButtonEnabled(kSave, true);
    });
    // The text is kept only for a save's error; the Save button is enabled again by SaveSelection
    // after the call returns.
    QObject::connect(e, &cAudioEditor::Error, e, [this](int32_t, const QString& text) {
        if (m_saving) {
            m_saveEnd = SaveEnd::Error;
            m_saveError = text;
        }
        cmdAddSelection.setEnabled(true);
    });
    QObject::connect(e, &cAudioEditor::PlayDone, e, [this] { tlbrList.setButtonEnabled(kPlay, true); });
}

void AudioEditorWindow::Load() {
    platform::Steps step;
    step([&] { WindowSkin::Apply(picTitle, lblTitle, {&Form}, {&fraInfo, &fraPosition, &picList}); });
    step([&] { cAudioEditor1.setGridColour(ProgramOptions.g_lTextColor); });
    step([&] { cAudioEditor1.setWaveColour(ProgramOptions.g_lAppColor); });
    step([&] { cAudioEditor1.setBackColour(ProgramOptions.g_lAppColor); });
    step([&] {
        if (setProgressColour) setProgressColour(ProgramOptions.g_lAppColor);
    });
    step([&] {
        tlbrList.ButtonTextStyle = 2;
        tlbrList.DrawStyle = 0;
        tlbrList.ListStyle = true;
        tlbrList.CreateToolbar(16, false, true, true);
        struct Button {
            const QString* key;
            const char* caption;
            const char* tip;
            int32_t icon;
        };
        // Ten entries: seven buttons and three separators, the separators being the null keys. The
        // keys are the constants tlbrList_ButtonClick compares against; captions and tips differ
        // only for Save and Abort.
        const Button buttons[] = {{&kPlay, "Play", "Play", 55},
                                  {&kPause, "Pause", "Pause", 67},
                                  {&kStop, "Stop", "Stop", 40},
                                  {nullptr, nullptr, nullptr, -1},
                                  {&kZoom, "Zoom", "Zoom", 68},
                                  {&kRestore, "Restore", "Restore", 62},
                                  {nullptr, nullptr, nullptr, -1},
                                  {&kSave, "Save As", "Save Selection As...", 5},
                                  {nullptr, nullptr, nullptr, -1},
                                  {&kAbort, "Abort", "Abort Operation", 27}};
        for (const Button& b : buttons) {
            // A separator has no text, icon -1 and no key.
            if (!b.key) tlbrList.AddButton(QString(), -1, QVariant(), 0, QString(), tbsSeparator);
            else tlbrList.AddButton(QLatin1String(b.tip), b.icon, QVariant(), 0, QLatin1String(b.caption), tbsButton, *b.key);
        }
        tlbrList.Wrappable = true;
        tlbrList.setButtonVisible(0, true);
    });
}

void AudioEditorWindow::Open(const commands::ToolJob& job) {
    // Stores the path for later saves before the editor opens the file.
    txtWavFile.setText(job.waveFile);
    cAudioEditor1.OpenFile(job.waveFile);
    if (setCaption) setCaption(job.title);
}

void AudioEditorWindow::tlbrList_ButtonClick(int32_t index) {
    // Buttons are dispatched by key, so the separators do not shift the cases.
    const QString key = tlbrList.ButtonKey(index);
    if (key == kPlay) {
        // Play is disabled only when the editor accepts the start (returns 0); PlayDone or Stop
        // enable it again.
        if (cAudioEditor1.Play() == 0) tlbrList.setButtonEnabled(kPlay, false);
    } else if (key == kPause) {
        // One button toggles between pause and resume.
        if (cAudioEditor1.IsPaused()) cAudioEditor1.Resume();
        else cAudioEditor1.Pause();
    } else if (key == kStop) {
        cAudioEditor1.Stop();
        tlbrList.setButtonEnabled(kPlay, true);
    } else if (key == kZoom) {
        cAudioEditor1.Zoom();
    } else if (key == kRestore) {
        cAudioEditor1.ZoomRestore();
    } else if (key == kSave) {
        SaveSelection();
    } else if (key == kAbort) {
        cmdAbort_Click();
    }
}

// Returns the chosen path even when the save failed or was aborted; callers check m_saveEnd. It
// returns empty when cancelled or when already saving.
QString AudioEditorWindow::SaveSelection() {
    // Not entered again from within its own save (its events are served while it writes).
    if (m_saving) return QString();
    mdlCommDialog::FileRequest request;
    // The filter is NUL-separated pairs of a description and its pattern, ending with a NUL.
    request.filter = QStringLiteral("Wav Audio Files (*.wav)") + QChar(0) + QStringLiteral("*.wav") + QChar(0);
    request.title = QStringLiteral("Save Selection As");
    request.defExt = QStringLiteral("wav");
    const mdlCommDialog::SelectedFiles chosen = mdlCommDialog::ShowSave(window, request, QString(), -1);
    if (chosen.bCanceled || chosen.nCount < 1) return QString();
    const QString path = chosen.sFiles.value(1);

    platform::Steps step;
    cAudioEditor1.OpenSource(txtWavFile.Text());
    cAudioEditor1.setDestFile(path);
    // A label that does not begin with a number leaves the value the control had.
    step([&] {
        const auto start = leadingNumber(lblTimeStart.Caption());
        if (!start) return false;
        cAudioEditor1.setSelStart(*start);
        return true;
    });
    step([&] {
        // The whole wave, as before any selection, whose time labels hold whole seconds only:
        // a length that reaches its last frame.
        if (const auto whole = wholeWaveMs()) {
            cAudioEditor1.setSelLength(*whole);
            return true;
        }
        const auto end = leadingNumber(lblTimeEnd.Caption());
        const auto start = leadingNumber(lblTimeStart.Caption());
        if (!end || !start) return false;
        // For any other selection, the length is the end label minus the start label, for example
        // 3000 − 1500 = 1500 ms.
        cAudioEditor1.setSelLength(*end - *start);
        return true;
    });
    // Both save controls stay disabled until a SaveDone, Aborted or Error signal enables them.
    cmdAddSelection.setEnabled(false);
    tlbrList.setButtonEnabled(kSave, false);
    m_saving = true;
    m_saveEnd = SaveEnd::None;
    m_saveError.clear();
    // The call returns when the save has ended; the editor's signals, served meanwhile, set
    // m_saveEnd.
    cAudioEditor1.SaveSelection();
    m_saving = false;
    // Exit or the close box came during the save: the window goes now that it has ended.
    if (m_closeAfterSave) {
        closeWindow();
        return path;
    }
    // A failed save says why and can be tried again at another place.
    if (m_saveEnd == SaveEnd::Error) {
        tlbrList.setButtonEnabled(kSave, true);
        platform::ui::MsgBox(m_saveError, platform::ui::vbExclamation);
    }
    return path;
}

std::optional<int32_t> AudioEditorWindow::wholeWaveMs() const {
    bool totalOk = false, rateOk = false;
    const int64_t total = lblNumOfSamples.Caption().toLongLong(&totalOk);
    const int64_t rate = lblInfoSamples.Caption().toLongLong(&rateOk);
    // Needs both counts to parse, a positive rate, and a selection running from sample 0 to the
    // last sample.
    if (!totalOk || !rateOk || rate <= 0 || lblSamplesStart.Caption() != QLatin1String("0") ||
        lblSamplesEnd.Caption() != lblNumOfSamples.Caption())
        return std::nullopt;
    // Rounded up: the control ends a save at the end of the wave.
    return int32_t(std::min<int64_t>(INT32_MAX, (total * 1000 + rate - 1) / rate));
}

void AudioEditorWindow::cmdAddSelection_Click() {
    if (m_saving) return;
    const QString path = SaveSelection();
    // A save that ended in closing the window has nothing more to hand on.
    if (m_closed) return;
    // Only a finished save is handed on: after an error (which the save has told) or an abort
    // the file there is not the selection (or not there at all).
    if (!path.isEmpty() && m_saveEnd != SaveEnd::Done) return;
    // When the list does not take the file, the window stays open with no outcome.
    if (!AddSavedFileToCurrentList(m_list, path)) return;
    // The outcome carries the saved path and is set before the window closes.
    m_outcome = commands::ToolOutcome::done(path);
    closeWindow();
}

void AudioEditorWindow::cmdAbort_Click() { cAudioEditor1.Abort(); }

void AudioEditorWindow::cmdExit_Click() {
    cAudioEditor1.Abort();
    // During a save, closing waits until SaveSelection returns; the abort makes that happen soon.
    if (m_saving) {
        m_closeAfterSave = true;
        return;
    }
    closeWindow();
}

// While a save runs, the unload is refused, a close after the save is asked for, and the save is
// aborted.
bool AudioEditorWindow::QueryUnload() {
    if (!m_saving) return true;
    m_closeAfterSave = true;
    cAudioEditor1.Abort();
    return false;
}

void AudioEditorWindow::closeWindow() {
    m_closeAfterSave = false;
    // m_closed stops cmdAddSelection_Click from going on after a save that ended in closing.
    m_closed = true;
    if (unloadWindow) unloadWindow();
}

// Releases the editor control when the window unloads.
void AudioEditorWindow::Unload() { cAudioEditor1.DeInit(); }
