// The splash window: borderless, centred, shown during start-up with a fade-in.
#pragma once

#include "main/core/SplashWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;
    SplashWindow& logic() { return m_logic; }
    QLabel* lblStat() const { return m_lblStat; }

    // Raises the opacity from transparent to opaque; window events run between the steps.
    void FadeIn();
    // Observes each opacity set by the fade (tests).
    std::function<void(int32_t)> opacitySet;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    SplashWindow m_logic;
    QLabel* m_lblStat = nullptr;
};

extern platform::ui::Form<frmSplash> g_frmSplash;
