// The wave editor control's view: the overview of every channel with the selection and the
// playhead, over a time ruler. Dragging selects. All state is in cAudioEditor.
#pragma once

#include <QTimer>
#include <QWidget>

class cAudioEditor;

class cAudioEditorView : public QWidget {
    Q_OBJECT
public:
    explicit cAudioEditorView(cAudioEditor* editor, QWidget* parent = nullptr);
    cAudioEditor* editor() const { return m_editor; }

    static constexpr int kRulerHeight = 16;
    // The wave's area inside the widget.
    QRect waveRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int64_t frameAtMouse(QMouseEvent* e) const;

    cAudioEditor* m_editor;
    QTimer m_playhead;  // repaints while playing
    bool m_dragging = false;
    int64_t m_anchor = 0;
};
