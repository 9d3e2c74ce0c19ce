// The audio graph control: draws the audio the player hands it, as its amplitude (GraphStyle
// 0) or its frequency spectrum (GraphStyle 1), on a plain background with a single border.
#pragma once

#include "controls/player/AudioGraphData.h"

#include <QFrame>
#include <cstdint>

class cAudioGraph : public QFrame {
    Q_OBJECT
public:
    enum : int32_t { kAmplitude = 0, kFrequency = 1 };

    explicit cAudioGraph(QWidget* parent = nullptr);

    int32_t GraphStyle() const { return m_style; }
    void setGraphStyle(int32_t style);
    // Long colours (0x00BBGGRR): the background, and the lines drawn on it.
    int32_t BackColour() const { return m_back; }
    void setBackColour(int32_t colour);
    int32_t ForeColour() const { return m_fore; }
    void setForeColour(int32_t colour);
    // 0 none, 1 a single border.
    int32_t BorderStyle() const { return m_border; }
    void setBorderStyle(int32_t style);

    // Takes the audio behind a handle from cPlayer::AudioData; an unknown handle gives none.
    void SetData(int32_t handle);
    // Draws the graph from the data last set and reports its peak through PeakValue.
    void Draw();
    // Empties the graph: the data goes and only the background shows.
    void Clear();
    // Lets the data go. The control can be used again.
    void DeInit() { Clear(); }

    const controls::player::AudioGraphData& data() const { return m_data; }

signals:
    // The loudest sample of the data drawn, in percent of full scale.
    void PeakValue(int32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    controls::player::AudioGraphData m_data;
    bool m_drawn = false;  // Draw has run since the data last changed or was cleared
    int32_t m_style = kAmplitude;
    int32_t m_back = 4210752;
    int32_t m_fore = 0x0000FF00;
    int32_t m_border = 1;
};
