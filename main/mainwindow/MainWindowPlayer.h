// The main window's player bar: the preview of the items grid's selected item through the
// player control (cPlayer1). The Play, Pause and Stop buttons of the player toolbar, the
// position slider and its two time labels, the amplitude and frequency graphs, the item being
// played in bold in the grid and its list in bold in the tree, the end of playback with the move
// to the next marked item, and the length shown for a selected item.
//
// It works on the window's control models and its player; the graphs are reached through
// AudioGraphControl, which the window's view gives for its two graph widgets. The buttons' actions
// are registered with the command registry under "Play", "Pause" and "Stop", which the player
// toolbar's click runs; the end of playback presses the toolbar's buttons through `pressButton`.
#pragma once

#include "controls/gui/FormControls.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class cPlayer;

namespace controls::gui {
class GridModel;
class RangeModel;
class StatusBarModel;
class ToolbarModel;
class TreeModel;
class cTreeViewNode;
}  // namespace controls::gui

// The audio graph control as the player bar drives it (cAudioGraph).
class AudioGraphControl {
public:
    virtual ~AudioGraphControl() = default;
    // Takes the audio behind a handle of cPlayer::AudioData.
    virtual void SetData(int32_t handle) = 0;
    virtual void Draw() = 0;
    virtual void Clear() = 0;
};

// The controls of the window that the player bar works on.
struct PlayerBarControls {
    cPlayer& cPlayer1;
    controls::gui::GridModel& cGrid1;
    controls::gui::TreeModel& cTreeView1;
    controls::gui::StatusBarModel& cStatusBar1;
    controls::gui::ToolbarModel& tlbrRecorder;
    controls::gui::RangeModel& cSlider1;
    AudioGraphControl& cAudioGraphAmp;
    AudioGraphControl& cAudioGraphFreq;
};

class MainWindowPlayer : public QObject {
    Q_OBJECT
public:
    // `pressButton` runs the player toolbar's click for the button of a key ("Play", "Stop");
    // `reopenList` opens the lists tree's selected node again (its node click); `rowSelected`
    // shows the items grid's selected row in the information grid, as a selection by the user does.
    MainWindowPlayer(const PlayerBarControls& controls, std::function<void(const QString& key)> pressButton,
                     std::function<void()> reopenList, std::function<void()> rowSelected);
    ~MainWindowPlayer() override;
    MainWindowPlayer(const MainWindowPlayer&) = delete;
    MainWindowPlayer& operator=(const MainWindowPlayer&) = delete;

    // The time labels: the position, and the length of the file.
    controls::gui::LabelModel lblCurrentPositionSec;
    controls::gui::LabelModel lbTotalLengthSec;

    // The one-shot restart after Play stopped a playing file (200 ms), the slider and position
    // while playing (200 ms), the graphs while playing (100 ms).
    QTimer tmrPlayer;
    QTimer tmSlider;
    QTimer tmrAudioData;

    // The lists-tree node that was selected when playback started; null when none (or when that
    // node has left the tree since).
    controls::gui::cTreeViewNode* NodePlaying() const;

    // The Play action; Stop that also resets the player's controls.
    void StartPlay();
    void StopPlay();
    // Row `row` of the items grid in Tahoma 8, bold or regular; every row in Tahoma 8 regular.
    void SetRowBold(int32_t row, bool bold);
    void SetRowUnBold();
    // What the "Pause" and "Stop" buttons do; the toolbar has toggled "Pause" before.
    void PauseAction();
    void StopAction();

    void tmrPlayer_Timer();
    void tmSlider_Timer();
    void tmrAudioData_Timer();

    // The player's events: the end of playback, for whatever reason (cPlayer::kEndOfFile,
    // kStopped, kFailed), and a playback error, which the end that follows answers.
    void cPlayer1_PlayDone(int32_t reason);
    void cPlayer1_PlayError(int32_t number, const QString& description, const QString& file);

    // The position slider pressed and released by the user.
    void cSlider1_MouseDown();
    void cSlider1_MouseUp();

    // The length of the selected row's file in the time labels, while nothing plays.
    void ShowSelectedItemLength();

    // The window unloads: the timers stop and nothing more is done.
    void Release();

private:
    void pressButton(const QString& key);
    void setPauseUnchecked();

    PlayerBarControls c;
    std::function<void(const QString&)> m_pressButton;
    std::function<void()> m_reopenList;
    std::function<void()> m_rowSelected;
    // m_nodPlaying: held by address and used only while the node is still in the tree, since a
    // list removed or the tree rebuilt frees its nodes.
    controls::gui::cTreeViewNode* m_nodPlaying = nullptr;
    bool m_released = false;
};
