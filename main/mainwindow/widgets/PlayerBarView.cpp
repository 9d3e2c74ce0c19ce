/*
 * Passes the player logic's graph calls straight to the wrapped cAudioGraph widgets, and joins the
 * player bar's time labels and slider to a MainWindowPlayer.
 */
#include "main/mainwindow/widgets/PlayerBarView.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "controls/player/widgets/cAudioGraph.h"

void AudioGraphWidget::SetData(int32_t handle) { m_graph->SetData(handle); }
void AudioGraphWidget::Draw() { m_graph->Draw(); }
void AudioGraphWidget::Clear() { m_graph->Clear(); }

void PlayerBarView::connect(QObject* receiver, MainWindowPlayer& player, controls::gui::cSlider* slider, QLabel* position,
                            QLabel* length) {
    controls::gui::bind(position, player.lblCurrentPositionSec);
    controls::gui::bind(length, player.lbTotalLengthSec);
    // The lambdas hold the player by reference, so it must outlive `receiver`; destroying
    // `receiver` ends both connections.
    QObject::connect(slider, &controls::gui::cSlider::MouseDown, receiver, [&player] { player.cSlider1_MouseDown(); });
    QObject::connect(slider, &controls::gui::cSlider::MouseUp, receiver, [&player] { player.cSlider1_MouseUp(); });
}
