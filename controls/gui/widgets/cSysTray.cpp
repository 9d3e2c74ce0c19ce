/*
 * Wraps a QSystemTrayIcon that exists only between ShowIcon and RemoveIcon, and only where the
 * desktop has a tray. The file path, tool tip and shown flag are kept either way, and apply pushes
 * them onto the icon whenever one exists. Activation reasons become TrayClick codes, and each
 * balloon is recorded before any attempt to show it. cBalloonTip shows its text as a rich tool tip
 * below its target widget.
 */
#include "controls/gui/widgets/cSysTray.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QToolTip>

namespace controls::gui {

cSysTray::cSysTray(QObject* parent) : QObject(parent) {}

cSysTray::~cSysTray() { delete m_icon; }

bool cSysTray::TrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void cSysTray::setIconFile(const QString& path) {
    m_iconFile = path;
    apply();
}

void cSysTray::setToolTip(const QString& text) {
    m_toolTip = text;
    apply();
}

void cSysTray::ShowIcon() {
    m_shown = true;
    // The icon is made once and then reused; later ShowIcon calls only apply the settings again.
    if (!m_icon && TrayAvailable()) {
        m_icon = new QSystemTrayIcon;
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger) emit TrayClick(1);
            else if (r == QSystemTrayIcon::Context) emit TrayClick(2);
        });
    }
    apply();
}

void cSysTray::RemoveIcon() {
    m_shown = false;
    delete m_icon;
    m_icon = nullptr;
}

void cSysTray::apply() {
    if (!m_icon) return;
    QIcon icon(m_iconFile);
    // A path that loads nothing falls back to the theme's audio-x-generic icon.
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("audio-x-generic"));
    m_icon->setIcon(icon);
    m_icon->setToolTip(m_toolTip);
    m_icon->setVisible(m_shown);
}

void cSysTray::ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) {
    // The balloon is recorded and counted even when it cannot be shown, so LastBalloon and
    // BalloonCount reflect every request.
    m_lastBalloon = Balloon{text, title, icon, timeoutSeconds};
    ++m_balloons;
    if (!m_icon || !QSystemTrayIcon::supportsMessages()) return;
    const auto kind = icon == 1   ? QSystemTrayIcon::Information
                      : icon == 2 ? QSystemTrayIcon::Warning
                      : icon == 3 ? QSystemTrayIcon::Critical
                                  : QSystemTrayIcon::NoIcon;
    // Seconds become milliseconds, so the default of 30 becomes 30000.
    m_icon->showMessage(title, text, kind, timeoutSeconds * 1000);
}

bool cBalloonTip::Show() {
    if (!m_target) return false;
    // Rich text, so that the escaped characters show as themselves, with line breaks and runs of
    // blanks kept.
    QString html = Text.toHtmlEscaped();
    // CRLF is replaced first, so a Windows line end gives one break rather than two.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(u'\n', QLatin1String("<br>"));
    if (!Title.isEmpty()) html = QStringLiteral("<b>%1</b><br>%2").arg(Title.toHtmlEscaped(), html);
    html = QStringLiteral("<p style=\"white-space:pre\">") + html + QStringLiteral("</p>");
    // Anchored at the bottom centre of the target and mapped to screen coordinates.
    QToolTip::showText(m_target->mapToGlobal(QPoint(m_target->width() / 2, m_target->height())), html, m_target);
    return true;
}

}  // namespace controls::gui
