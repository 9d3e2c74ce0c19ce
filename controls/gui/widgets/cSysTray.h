// Tray icon and balloon tip.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QSystemTrayIcon;

namespace controls::gui {

struct Balloon {
    QString text;
    QString title;
    int32_t icon = 0;
    int32_t timeoutSeconds = 0;
};

// The tray icon. Where the desktop has no tray (offscreen, a bare X server) TrayAvailable() is
// false: no icon is made and every call still succeeds, so callers must not hide their window
// to a tray that is not there.
class cSysTray : public QObject {
    Q_OBJECT
public:
    explicit cSysTray(QObject* parent = nullptr);
    ~cSysTray() override;

    static bool TrayAvailable();
    QString IconFile() const { return m_iconFile; }
    void setIconFile(const QString& path);
    QString ToolTip() const { return m_toolTip; }
    void setToolTip(const QString& text);
    void ShowIcon();
    void RemoveIcon();
    // Whether the program asked for the icon (ShowIcon without RemoveIcon), tray or not.
    bool IconShown() const { return m_shown; }
    // Icon: 0 none, 1 information, 2 warning, 3 error; the time-out in seconds.
    void ShowBalloon(const QString& text, const QString& title = QString(), int32_t icon = 1,
                     int32_t timeoutSeconds = 30);
    const Balloon& LastBalloon() const { return m_lastBalloon; }
    int32_t BalloonCount() const { return m_balloons; }

signals:
    // 1 left button, 2 right button.
    void TrayClick(int32_t button);

private:
    void apply();

    QString m_iconFile;
    QString m_toolTip;
    bool m_shown = false;
    Balloon m_lastBalloon;
    int32_t m_balloons = 0;
    QSystemTrayIcon* m_icon = nullptr;
};

// A balloon-shaped tip pointing at a window (a text box).
class cBalloonTip : public QObject {
    Q_OBJECT
public:
    explicit cBalloonTip(QObject* parent = nullptr) : QObject(parent) {}
    QWidget* hWnd() const { return m_target; }
    void sethWnd(QWidget* target) { m_target = target; }
    QString Text;
    QString Title;
    int32_t Icon = 0;  // 0 none, 1 information, 2 warning, 3 error
    // Shows the tip below the window; returns false when there is no window to point at.
    bool Show();

private:
    QPointer<QWidget> m_target;
};

}  // namespace controls::gui
