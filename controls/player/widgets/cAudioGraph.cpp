/*
 * Draws audio frames taken from a player handle as per-pixel amplitude columns or as a bar
 * spectrum inside the frame's contents rectangle. SetData copies the frames into m_data and clears
 * m_drawn, so only the background shows until Draw sets m_drawn, schedules a repaint and emits the
 * peak. Each setter normalises its value, and paintEvent fills the background on every paint
 * because the widget is marked opaque.
 */
#include "controls/player/widgets/cAudioGraph.h"

#include "controls/gui/GuiCommon.h"

#include <QPainter>
#include <cmath>

using controls::gui::LongToColor;

cAudioGraph::cAudioGraph(QWidget* parent) : QFrame(parent) {
    setBorderStyle(m_border);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cAudioGraph::setGraphStyle(int32_t style) {
    // Any style other than kFrequency falls back to kAmplitude, so the stored style is only ever 0
    // or 1.
    m_style = style == kFrequency ? kFrequency : kAmplitude;
    update();
}

void cAudioGraph::setBackColour(int32_t colour) {
    m_back = colour;
    update();
}

void cAudioGraph::setForeColour(int32_t colour) {
    m_fore = colour;
    update();
}

void cAudioGraph::setBorderStyle(int32_t style) {
    m_border = style == 1 ? 1 : 0;
    setFrameStyle(m_border == 1 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(1);
}

void cAudioGraph::SetData(int32_t handle) {
    const auto frames = controls::player::SharedAudioFrames(handle);
    if (frames)
        m_data.setFrames(*frames);
    else
        m_data.clear();
    // New data stays hidden until Draw; no repaint is requested here.
    m_drawn = false;
}

void cAudioGraph::Draw() {
    m_drawn = true;
    update();
    emit PeakValue(m_data.peakValue());
}

void cAudioGraph::Clear() {
    m_data.clear();
    m_drawn = false;
    update();
}

void cAudioGraph::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the border
    QPainter p(this);
    const QRect r = contentsRect();
    p.fillRect(r, LongToColor(m_back));
    // The background is already painted, so an undrawn or empty graph, or a collapsed contents
    // area, shows just the background.
    if (!m_drawn || m_data.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
    p.setClipRect(r);
    const QColor fore = LongToColor(m_fore);
    if (m_style == kAmplitude) {
        // One column a pixel, from the lowest to the highest sample it covers.
        const double mid = r.top() + (r.height() - 1) / 2.0;
        // With a contents height of 101, mid is top + 50 and half is 50, so a value of 1.0 lands
        // on the top row and -1.0 on the bottom row.
        const double half = (r.height() - 1) / 2.0;
        p.setPen(fore);
        const auto columns = m_data.amplitudeColumns(r.width());
        for (int x = 0; x < int(columns.size()); ++x) {
            // The pair's second value gives `top` and its first gives `bottom`; y grows downward,
            // so larger values sit higher.
            const int top = int(std::lround(mid - columns[size_t(x)].second * half));
            const int bottom = int(std::lround(mid - columns[size_t(x)].first * half));
            p.drawLine(r.left() + x, top, r.left() + x, bottom);
        }
    } else {
        // Bars two pixels wide with a pixel between them, rising from the bottom.
        const int bars = std::max(1, r.width() / 3);
        const auto levels = m_data.spectrumColumns(bars);
        for (int i = 0; i < bars; ++i) {
            // A level that rounds to 0 pixels draws nothing; the bar covers rows bottom() + 1 - h
            // to bottom().
            const int h = int(std::lround(levels[size_t(i)] * r.height()));
            if (h > 0) p.fillRect(r.left() + 3 * i, r.bottom() + 1 - h, 2, h, fore);
        }
    }
}
