#include "main/mainwindow/MainWindowPlayer.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/ToolbarModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/gui/ValueModels.h"
#include "controls/player/cPlayer.h"
#include "main/core/CommandRegistry.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbConvert.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>

using controls::gui::StdFont;
using controls::gui::cTreeViewNode;

namespace {

const QString kPlay = QStringLiteral("Play");
const QString kPause = QStringLiteral("Pause");
const QString kStop = QStringLiteral("Stop");
const QString kMain = QStringLiteral("Main");
const QString kZeroTime = QStringLiteral("0:00:00");

// The status bar's icons for the "Main" panel.
constexpr int32_t kIconPlaying = 38;
constexpr int32_t kIconReady = 47;

// Whole seconds of a time in seconds, as a Long takes it; a time that is no number reads as 0.
int32_t wholeSeconds(double seconds) { return vbconvert::toLong(seconds).value_or(0); }

bool holds(const QVector<cTreeViewNode*>& nodes, const cTreeViewNode* node) {
    for (const cTreeViewNode* n : nodes)
        if (n == node || holds(n->childList(), node)) return true;
    return false;
}

}  // namespace

MainWindowPlayer::MainWindowPlayer(const PlayerBarControls& controls, std::function<void(const QString&)> pressButton,
                                   std::function<void()> reopenList, std::function<void()> rowSelected)
    : c(controls),
      m_pressButton(std::move(pressButton)),
      m_reopenList(std::move(reopenList)),
      m_rowSelected(std::move(rowSelected)) {
    lblCurrentPositionSec.setCaption(kZeroTime);
    lbTotalLengthSec.setCaption(kZeroTime);
    tmrPlayer.setInterval(200);
    tmSlider.setInterval(200);
    tmrAudioData.setInterval(100);
    connect(&tmrPlayer, &QTimer::timeout, this, &MainWindowPlayer::tmrPlayer_Timer);
    connect(&tmSlider, &QTimer::timeout, this, &MainWindowPlayer::tmSlider_Timer);
    connect(&tmrAudioData, &QTimer::timeout, this, &MainWindowPlayer::tmrAudioData_Timer);
    connect(&c.cPlayer1, &cPlayer::PlayDone, this, &MainWindowPlayer::cPlayer1_PlayDone);
    connect(&c.cPlayer1, &cPlayer::PlayError, this, &MainWindowPlayer::cPlayer1_PlayError);
    commands::Register(kPlay, [this] {
        StartPlay();
        return true;
    });
    commands::Register(kPause, [this] {
        PauseAction();
        return true;
    });
    commands::Register(kStop, [this] {
        StopAction();
        return true;
    });
}

MainWindowPlayer::~MainWindowPlayer() {
    for (const QString& key : {kPlay, kPause, kStop}) commands::Unregister(key);
}

cTreeViewNode* MainWindowPlayer::NodePlaying() const {
    return m_nodPlaying && holds(c.cTreeView1.roots(), m_nodPlaying) ? m_nodPlaying : nullptr;
}

void MainWindowPlayer::pressButton(const QString& key) {
    if (m_pressButton) m_pressButton(key);
}

void MainWindowPlayer::setPauseUnchecked() {
    platform::RunSteps([&] { c.tlbrRecorder.setButtonChecked(kPause, false); });
}

void MainWindowPlayer::Release() {
    m_released = true;
    tmrPlayer.stop();
    tmSlider.stop();
    tmrAudioData.stop();
    m_nodPlaying = nullptr;
}

// ---- Play, Pause, Stop ---------------------------------------------------------------------------

void MainWindowPlayer::StartPlay() {
    if (m_released || c.cGrid1.Rows() == 0) return;
    // A paused file goes on, whichever row is selected now.
    if (c.cPlayer1.IsPaused()) {
        c.cPlayer1.Resume();
        setPauseUnchecked();
        return;
    }
    // Playing: the player stops now and the selected row starts a moment later.
    if (!tmrPlayer.isActive() && c.cPlayer1.IsPlaying()) {
        c.cPlayer1.Stop();
        tmrPlayer.start();
        return;
    }
    platform::Steps step;
    QString path;
    step.assign(path, [&] { return c.cGrid1.Cell(c.cGrid1.SelectedRow(), c.cGrid1.ColumnIndex(ItemsGrid::kFile)).Text(); });
    // No row selected, or a row that names no file: there is nothing to play.
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        platform::ui::MsgBox(path + QStringLiteral(" is not existed."), platform::ui::vbInformation,
                             platform::ui::applicationTitle());
        // The list is read again, which drops the items whose files are gone.
        if (m_reopenList) step([&] { m_reopenList(); });
        return;
    }
    if (c.cPlayer1.PlayFile(path, ProgramOptions.g_lAudioDevice) != 0) return;
    step([&] {
        c.cStatusBar1.setPanelText(kMain, QStringLiteral("Playing"));
        c.cStatusBar1.setPanelIcon(kMain, kIconPlaying);
    });
    const int32_t length = wholeSeconds(c.cPlayer1.Length());
    step([&] { c.cSlider1.setMax(length < 1 ? 1 : length); });
    step([&] {
        m_nodPlaying = c.cTreeView1.SelectedItem();
        if (m_nodPlaying) m_nodPlaying->setBold(true);
    });
    step([&] { lbTotalLengthSec.setCaption(c.cPlayer1.FormatTime(length)); });
    tmSlider.start();
    tmrAudioData.start();
    step([&] { SetRowBold(c.cGrid1.SelectedRow(), true); });
}

void MainWindowPlayer::StopPlay() {
    setPauseUnchecked();
    if (!c.cPlayer1.IsPlaying()) return;
    tmrAudioData.stop();
    c.cPlayer1.Stop();
    platform::Steps step;
    step([&] { c.cAudioGraphFreq.Clear(); });
    step([&] { c.cAudioGraphAmp.Clear(); });
    if (cTreeViewNode* node = NodePlaying()) node->setBold(false);
    m_nodPlaying = nullptr;
    tmrAudioData.stop();
    tmSlider.stop();
}

void MainWindowPlayer::PauseAction() {
    if (!c.cPlayer1.IsPlaying()) {
        setPauseUnchecked();
        return;
    }
    bool checked = false;
    platform::Steps().assign(checked, [&] { return c.tlbrRecorder.ButtonChecked(kPause); });
    if (checked) c.cPlayer1.Pause();
    else c.cPlayer1.Resume();
}

void MainWindowPlayer::StopAction() {
    if (c.cPlayer1.IsPaused()) c.cPlayer1.Resume();
    if (c.cPlayer1.IsPlaying()) StopPlay();
}

// ---- Rows ------------------------------------------------------------------------------------------

void MainWindowPlayer::SetRowBold(int32_t row, bool bold) {
    StdFont font;
    font.Name = QStringLiteral("Tahoma");
    font.Size = 8;
    font.Bold = bold;
    platform::Steps step;
    for (int32_t column = 1; column <= c.cGrid1.Columns(); ++column) step([&] { c.cGrid1.setCellFont(row, column, font); });
}

void MainWindowPlayer::SetRowUnBold() {
    StdFont font;
    font.Name = QStringLiteral("Tahoma");
    font.Size = 8;
    platform::Steps step;
    c.cGrid1.setRedraw(false);
    for (int32_t row = 1; row <= c.cGrid1.Rows(); ++row)
        for (int32_t column = 1; column <= c.cGrid1.Columns(); ++column) step([&] { c.cGrid1.setCellFont(row, column, font); });
    c.cGrid1.setRedraw(true);
}

// ---- Timers ----------------------------------------------------------------------------------------

void MainWindowPlayer::tmrPlayer_Timer() {
    tmrPlayer.stop();
    StartPlay();
}

void MainWindowPlayer::tmSlider_Timer() {
    if (m_released) return;
    c.cSlider1.setValue(wholeSeconds(c.cPlayer1.Position()));
    lblCurrentPositionSec.setCaption(c.cPlayer1.FormatTime(wholeSeconds(c.cPlayer1.Position())));
}

void MainWindowPlayer::tmrAudioData_Timer() {
    if (m_released || !c.cPlayer1.IsPlaying()) return;
    c.cAudioGraphAmp.SetData(c.cPlayer1.AudioData());
    c.cAudioGraphAmp.Draw();
    c.cAudioGraphFreq.SetData(c.cPlayer1.AudioData());
    c.cAudioGraphFreq.Draw();
}

// ---- The player's events ---------------------------------------------------------------------------

void MainWindowPlayer::cPlayer1_PlayDone(int32_t reason) {
    if (m_released) return;
    platform::Steps step;
    tmrAudioData.stop();
    tmSlider.stop();
    step([&] { c.cSlider1.setValue(0); });
    step([&] { c.cAudioGraphFreq.Clear(); });
    step([&] { c.cAudioGraphAmp.Clear(); });
    step([&] { lblCurrentPositionSec.setCaption(kZeroTime); });
    step([&] { pressButton(kStop); });
    // A stop by the player alone (a command run while it played) or an error left "Pause" as it
    // was: at rest the button is up.
    setPauseUnchecked();
    step([&] {
        c.cStatusBar1.setPanelText(kMain, QStringLiteral("Ready."));
        c.cStatusBar1.setPanelIcon(kMain, kIconReady);
    });
    step([&] { SetRowUnBold(); });
    c.cTreeView1.RedrawFlag = true;
    cTreeViewNode* node = NodePlaying();
    if (!node) return;
    // The node goes back to regular; the reference stays.
    node->setBold(false);
    // Only a file played to its end moves on: not a stop, an error or a restart pending.
    if (reason != cPlayer::kEndOfFile || !ProgramOptions.g_bGoToNextItem || tmrPlayer.isActive()) return;
    const int32_t selected = c.cGrid1.SelectedRow();
    if (selected >= c.cGrid1.Rows()) return;
    const int32_t inc = c.cGrid1.ColumnIndex(ItemsGrid::kInc);
    for (int32_t row = selected + 1; row <= c.cGrid1.Rows(); ++row) {
        int32_t icon = -1;
        step.assign(icon, [&] { return c.cGrid1.Cell(row, inc).IconIndex(); });
        if (icon != ItemsGrid::kMarked) continue;
        c.cGrid1.setSelectedRow(row);
        // Selecting by code raises no selection change: the information grid is told here, while
        // the player is at rest, so that it reads the row's file before that file plays.
        if (m_rowSelected) step([&] { m_rowSelected(); });
        pressButton(kPlay);
        return;
    }
}

void MainWindowPlayer::cPlayer1_PlayError(int32_t, const QString&, const QString&) {
    // Not reported: the PlayDone that follows brings the bar to rest.
}

// ---- The slider ------------------------------------------------------------------------------------

void MainWindowPlayer::cSlider1_MouseDown() {
    if (c.cPlayer1.IsPlaying()) tmSlider.stop();
}

void MainWindowPlayer::cSlider1_MouseUp() {
    if (m_released || !c.cPlayer1.IsPlaying()) return;
    c.cPlayer1.Seek(c.cSlider1.Value());
    tmSlider.start();
}

// ---- The selected item's length --------------------------------------------------------------------

void MainWindowPlayer::ShowSelectedItemLength() {
    // Any failure ends it, leaving the labels as they were.
    try {
        if (c.cGrid1.Rows() == 0) return;
        const QString path = c.cGrid1.Cell(c.cGrid1.SelectedRow(), c.cGrid1.ColumnIndex(ItemsGrid::kFile)).Text();
        if (path.isEmpty() || c.cPlayer1.IsPlaying()) return;
        if (!QFileInfo(path).isFile() || c.cPlayer1.OpenFile(path) != 0) return;
        lbTotalLengthSec.setCaption(c.cPlayer1.FormatTime(wholeSeconds(c.cPlayer1.Length())));
        lblCurrentPositionSec.setCaption(kZeroTime);
    } catch (const platform::StepError&) {
    }
}
