/*
 * Builds the frameless splash window and binds the window and its labels to SplashWindow's fields.
 * FadeIn hands SplashWindow the operations it needs to set the opacity, read a clock, wait for
 * events and check that the window is still there. A double-click can unload the window in the
 * middle of the fade, so each callback that touches it first checks a QPointer.
 */
#include "main/core/widgets/frmSplash.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>

using namespace platform::ui;

platform::ui::Form<frmSplash> g_frmSplash;

frmSplash::frmSplash() {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    SetFormSize(this, 4020, 1245, FormBorder::None);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    auto* picTitle = new QWidget(this);
    Place(picTitle, 120, 120, 3735, 255);
    picTitle->setAutoFillBackground(true);
    auto* lblAppTitle = new QLabel(picTitle);
    lblAppTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    auto* lblVersion = new QLabel(this);
    lblVersion->setFont(FormFont(QStringLiteral("Verdana"), 8.25, true));
    m_lblStat = new QLabel(this);

    controls::gui::bind(this, m_logic.Form);
    controls::gui::bind(picTitle, m_logic.picTitle);
    PlaceAuto(lblAppTitle, 0, 0);
    PlaceAuto(lblVersion, 120, 480);
    PlaceAuto(m_lblStat, 120, 840);
    controls::gui::bindAutoSize(lblAppTitle, m_logic.lblAppTitle);
    controls::gui::bindAutoSize(lblVersion, m_logic.lblVersion);
    controls::gui::bindAutoSize(m_lblStat, m_logic.lblStat);

    // The splash has no parent, so its top owner is itself and only the splash's own icon is set.
    mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("AAA"), true);
    m_logic.Load();
    // Layered from here on: invisible until the fade sets an opacity.
    setWindowOpacity(0.0);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Topmost from its first showing.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

frmSplash::~frmSplash() { platform::ui::DeleteChildViews(this); }

void frmSplash::FadeIn() {
    QPointer<frmSplash> self(this);
    SplashWindow::FadeOps ops;
    // `this` is used only after `self` shows the window still exists.
    ops.setOpacity = [self, this](int32_t alpha) {
        if (!self) return;
        setWindowOpacity(alpha / 255.0);
        if (opacitySet) opacitySet(alpha);
    };
    ops.tickCount = [] {
        using namespace std::chrono;
        // Milliseconds from the steady clock, cut to 32 bits, so the count wraps about every 49.7
        // days.
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    // Waits for events a millisecond at a time: the fade takes its time without spinning.
    ops.processEvents = [] {
        // A local event loop quit by a 1 ms timer. Pending events run during each wait, including
        // a double-click that unloads the splash.
        QEventLoop wait;
        QTimer::singleShot(1, &wait, &QEventLoop::quit);
        wait.exec();
    };
    // Alive only while the window exists and is still the global's current instance, so an unload
    // or a new load ends the fade.
    ops.alive = [self] { return !self.isNull() && g_frmSplash.get() == self.data(); };
    SplashWindow::FadeIn(ops);
}

// A double-click unloads the splash at once, even during the fade.
void frmSplash::mouseDoubleClickEvent(QMouseEvent*) { g_frmSplash.Unload(); }

void frmSplash::paintEvent(QPaintEvent*) {
    // Shape1: an outline round the whole window in the inactive border colour.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Inactive, QPalette::Mid));
    // Shrunk by one pixel on the right and bottom so the outline's last column and row fall inside
    // the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
