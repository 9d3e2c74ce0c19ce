// The player bar's widgets joined to its logic (MainWindowPlayer): the two graph widgets as the
// graphs the logic drives, the time labels bound to its label models, and the slider's press and
// release forwarded to it.
#pragma once

#include "main/mainwindow/MainWindowPlayer.h"

class QLabel;
class cAudioGraph;

namespace controls::gui {
class cSlider;
}  // namespace controls::gui

// A cAudioGraph as the logic drives it.
class AudioGraphWidget : public AudioGraphControl {
public:
    explicit AudioGraphWidget(cAudioGraph* graph) : m_graph(graph) {}
    void SetData(int32_t handle) override;
    void Draw() override;
    void Clear() override;

private:
    cAudioGraph* m_graph;
};

class PlayerBarView {
public:
    PlayerBarView(cAudioGraph* amp, cAudioGraph* freq) : cAudioGraphAmp(amp), cAudioGraphFreq(freq) {}
    AudioGraphWidget cAudioGraphAmp;
    AudioGraphWidget cAudioGraphFreq;

    // Binds the labels and forwards the slider's events; `receiver` owns the connections.
    static void connect(QObject* receiver, MainWindowPlayer& player, controls::gui::cSlider* slider, QLabel* position,
                        QLabel* length);
};
