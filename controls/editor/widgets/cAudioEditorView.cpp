/*
 * Paints the editor's wave and turns the mouse into a selection; every figure it draws is read
 * from cAudioEditor on each paint, and the view keeps only the drag anchor. A paint fills the back
 * colour and a white wave area below a ruler. It then draws each channel's column peaks, the
 * darkened selection, a line where an empty selection sits, and a red playhead. A press sets an
 * empty selection at the anchor frame; moves and the release stretch it from that anchor. The
 * editor's viewChanged repaints and starts or stops the 30 ms playhead timer.
 */
#include "controls/editor/widgets/cAudioEditorView.h"

#include "controls/editor/cAudioEditor.h"
#include "controls/gui/GuiCommon.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using controls::gui::LongToColor;

cAudioEditorView::cAudioEditorView(cAudioEditor* editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    // With tracking off, move events arrive only while a button is held, which is all the drag
    // needs.
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_playhead.setInterval(30);
    connect(&m_playhead, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(editor, &cAudioEditor::viewChanged, this, [this] {
        // While playing, the timer repaints every 30 ms so the playhead moves; once playback ends,
        // the next viewChanged stops it.
        if (m_editor->IsPlaying()) m_playhead.start();
        else m_playhead.stop();
        update();
    });
}

// One pixel in from the left, right and bottom edges, and below the ruler's kRulerHeight rows.
QRect cAudioEditorView::waveRect() const { return rect().adjusted(1, kRulerHeight, -1, -1); }

void cAudioEditorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The back colour frames the wave and holds the ruler; the wave's own ground is white, so a
    // wave in the same colour as the back still shows.
    const QColor back = LongToColor(m_editor->BackColour());
    const QColor wave = LongToColor(m_editor->WaveColour());
    const QColor grid = LongToColor(m_editor->GridColour());
    p.fillRect(rect(), back);
    const QRect area = waveRect();
    p.fillRect(area, Qt::white);
    const int width = area.width();
    const int channels = m_editor->Channels();
    const int rate = m_editor->SampleRate();
    // With nothing loaded or no width, only the grounds are painted; this also keeps
    // framesPerPixel and the band height from dividing by zero.
    if (channels <= 0 || width <= 0 || rate <= 0) return;

    // Ruler: a tick each second, or each tenth of it when close.
    const double framesPerPixel = double(m_editor->viewFrames()) / width;
    const double seconds = double(m_editor->viewFrames()) / rate;
    // Step search, e.g. 100 s over 600 px: 100/1 is above both 10 and 50, so step becomes 10,
    // giving 10 ticks; 0.5 s over 600 px: 0.5 is below 5, so step becomes 0.1, giving 5 ticks. The
    // step never drops below 1 ms.
    double step = 1;
    while (seconds / step > width / 60.0) step *= seconds / step > width / 12.0 ? 10 : 2;
    while (step > 0.001 && seconds / step < width / 120.0) step /= 10;
    p.setPen(grid);
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    const double startSec = double(m_editor->viewStart()) / rate;
    for (double t = std::ceil(startSec / step) * step; t <= startSec + seconds; t += step) {
        // Seconds from the view's start become frames (times rate), then pixels (divided by
        // framesPerPixel).
        const int x = area.left() + int(std::lround((t - startSec) * rate / framesPerPixel));
        p.drawLine(x, kRulerHeight - 4, x, kRulerHeight - 1);
        p.drawText(x + 2, kRulerHeight - 5, QString::number(t, 'g', 6));
    }

    const int64_t selStart = m_editor->selectionStart(), selEnd = m_editor->selectionEnd();
    // Fractional columns; they fall outside 0..width when a selection end lies off screen, which
    // the checks below handle.
    const double sx0 = m_editor->columnOf(selStart, width), sx1 = m_editor->columnOf(selEnd, width);

    // Every channel in a band of its own, around its centre line.
    const QVector<editor::MinMax> columns = m_editor->viewColumns(width);
    const double band = double(area.height()) / channels;
    for (int c = 0; c < channels; ++c) {
        const double mid = area.top() + band * (c + 0.5);
        // Maps ±32768 to half the band less one pixel, e.g. a 100-pixel band gives 49/32768 pixels
        // per unit.
        const double scale = (band / 2 - 1) / 32768.0;
        p.setPen(grid);
        p.drawLine(QPointF(area.left(), mid), QPointF(area.right(), mid));
        if (c > 0) p.drawLine(QPointF(area.left(), area.top() + band * c), QPointF(area.right(), area.top() + band * c));
        p.setPen(wave);
        for (int x = 0; x < width && qsizetype(c) * width + x < columns.size(); ++x) {
            const editor::MinMax& m = columns[qsizetype(c) * width + x];
            // Columns without a peak are skipped and leave the white ground.
            if (!m.valid) continue;
            p.drawLine(QPointF(area.left() + x, mid - m.max * scale), QPointF(area.left() + x, mid - m.min * scale));
        }
    }

    // The selection darkens what it covers, the wave included.
    if (selEnd > selStart && sx1 >= 0 && sx0 <= width)
        p.fillRect(QRectF(area.left() + std::max(0.0, sx0), area.top(), std::min(double(width), sx1) - std::max(0.0, sx0) + 1,
                          area.height()),
                   QColor(0, 0, 0, 64));

    // Where a click fell, and the playhead.
    p.setPen(grid);
    if (selEnd == selStart && sx0 >= 0 && sx0 <= width)
        p.drawLine(QPointF(area.left() + sx0, area.top()), QPointF(area.left() + sx0, area.bottom()));
    const int64_t head = m_editor->playheadFrame();
    // -1 means nothing plays, so no playhead is drawn.
    if (head >= 0) {
        const double hx = m_editor->columnOf(head, width);
        p.setPen(QPen(Qt::red));
        if (hx >= 0 && hx <= width) p.drawLine(QPointF(area.left() + hx, area.top()), QPointF(area.left() + hx, area.bottom()));
    }
}

int64_t cAudioEditorView::frameAtMouse(QMouseEvent* e) const {
    const QRect area = waveRect();
    // Clamped so a drag past either edge gives the frame of the first column or of x = width.
    const int x = std::clamp(int(e->position().x()) - area.left(), 0, area.width());
    return m_editor->frameAt(x, area.width());
}

void cAudioEditorView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_editor->Channels() <= 0) return;
    m_dragging = true;
    m_anchor = frameAtMouse(e);
    // A press starts with an empty selection at the anchor; setSelection orders the two ends.
    m_editor->setSelection(m_anchor, m_anchor);
}

void cAudioEditorView::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging) m_editor->setSelection(m_anchor, frameAtMouse(e));
}

void cAudioEditorView::mouseReleaseEvent(QMouseEvent* e) {
    // Releases of other buttons are ignored, so only the left release ends the drag.
    if (!m_dragging || e->button() != Qt::LeftButton) return;
    m_dragging = false;
    m_editor->setSelection(m_anchor, frameAtMouse(e));
}
