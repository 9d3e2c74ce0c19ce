// The logic of the Audio Analyser (g_frmAudioEditor): one wave file in the wave editor control,
// played, zoomed, and its selection saved as a new wave file or added to the current items list.
// The window keeps no state of its own beyond its labels: the selection to save is read back
// from the texts of lblTimeStart and lblTimeEnd, and the format is shown only as label texts.
//
// A save runs inside the control's SaveSelection, which serves the window's events while it
// writes: "Abort" stops it, and "Exit" or the close box stop it and close the window once the
// call has returned, so the control is never released while its save is under way.
#pragma once

#include "controls/editor/cAudioEditor.h"
#include "controls/gui/FormControls.h"
#include "controls/gui/ToolbarModel.h"
#include "controls/gui/ValueModels.h"
#include "main/core/ToolJob.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class CurrentList;

class AudioEditorWindow {
public:
    // `toolbar`: tlbrList; `progress`: the save's bar (prgCurrnet); `list`: the open items list,
    // which "Add Selection" adds the saved file to.
    AudioEditorWindow(controls::gui::ToolbarModel& toolbar, controls::gui::RangeModel& progress, CurrentList& list);
    AudioEditorWindow(const AudioEditorWindow&) = delete;
    AudioEditorWindow& operator=(const AudioEditorWindow&) = delete;

    using Box = controls::gui::PictureBoxModel;
    using Label = controls::gui::LabelModel;

    // The window, as the owner of the dialogs it opens.
    QWidget* window = nullptr;
    // What the view does for the logic: the caption, the progress bar's colour (a Long), and
    // closing the window.
    std::function<void(const QString&)> setCaption;
    std::function<void(int32_t)> setProgressColour;
    std::function<void()> unloadWindow;

    cAudioEditor cAudioEditor1;
    controls::gui::ToolbarModel& tlbrList;
    controls::gui::RangeModel& prgCurrnet;
    Box Form, picTitle, picList;
    Label lblTitle;
    Box fraInfo, fraPosition;
    Label lblInfoSamples, lblInfoBits, lblInfoChannels, lblNumOfSamples, lblLength;
    Label lblSamplesStart, lblSamplesEnd, lblTimeStart, lblTimeEnd, lblSelectedTime;
    controls::gui::TextBoxModel txtWavFile;
    controls::gui::ControlModel cmdAddSelection;

    // "1500 ms [0:00:02]": the milliseconds, and the whole seconds nearest to them (a half
    // going to the even second) as H:MM:SS.
    static QString TimeText(int64_t ms);
    // The same with the seconds given.
    static QString TimeText(int64_t ms, int32_t seconds);

    // Load handler: the skin, the view's colours, the progress bar's colour and the toolbar.
    void Load();
    // The main window's hand-over: the wave to analyse (into txtWavFile and the control) and
    // the item's name as the caption.
    void Open(const commands::ToolJob& job);

    void tlbrList_ButtonClick(int32_t index);
    // The save dialog, then a save of the selection the labels show (every frame of the wave
    // while they still show the whole of it): the chosen path, "" when the dialog was cancelled
    // (or a save is already running). A failed save shows its reason and enables the toolbar's
    // save again.
    QString SaveSelection();
    void cmdAddSelection_Click();
    void cmdAbort_Click();
    void cmdExit_Click();
    // The close box: false while a save runs, which is aborted and closes the window once it
    // has ended.
    bool QueryUnload();
    // Unload handler: the control lets its wave, playing and saving go.
    void Unload();

    // Done once Add Selection handed a file to the items list; Aborted otherwise.
    commands::ToolOutcome Outcome() const { return m_outcome; }
    bool Saving() const { return m_saving; }

private:
    enum class SaveEnd { None, Done, Aborted, Error };
    void connectEvents();
    void closeWindow();
    // The wave's length in milliseconds, rounded up to take its last frame, while the selection
    // labels span the whole wave as FileInfo set them; nothing otherwise.
    std::optional<int32_t> wholeWaveMs() const;

    CurrentList& m_list;
    commands::ToolOutcome m_outcome = commands::ToolOutcome::aborted();
    bool m_saving = false;
    bool m_closeAfterSave = false;
    bool m_closed = false;
    SaveEnd m_saveEnd = SaveEnd::None;
    QString m_saveError;
};
