#include "main/app/mdlMain.h"

#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/widgets/frmSplash.h"
#include "main/core/widgets/frmTurnOff.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/widgets/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSystemTrayIcon>

namespace mdlMain {

bool g_bSplashShown = false;

namespace {

std::function<void(const QString&)> g_statusObserver;

// The main window's frame until the main window itself is built: it owns the other windows,
// keeps the panel texts they set, and closes the program's windows when it closes.
class FrameWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* e) override {
        g_bAppExiting = true;
        platform::ui::FormRegistry::UnloadAll(this);
        e->accept();
    }
};

QPointer<FrameWindow> g_mainWindow;

class FrameServices : public MainWindowServices {
public:
    QWidget* Window() override { return g_mainWindow.data(); }
    void SetPanelText(const QString& key, const QString& text) override { m_panels[key] = text; }
    QString PanelText(const QString& key) override { return m_panels.value(key); }
    void Show() override {
        if (g_mainWindow) g_mainWindow->show();
    }
    void StartInTray() override {
        if (!g_mainWindow) return;
        g_mainWindow->showMinimized();
        // Without a tray there would be no way back to a hidden window.
        if (QSystemTrayIcon::isSystemTrayAvailable()) g_mainWindow->hide();
    }
    void Unload() override {
        if (g_mainWindow) g_mainWindow->close();
    }

private:
    QMap<QString, QString> m_panels;
};

FrameServices g_services;

// How the windows reach the settings dialogs and the turn-off countdown.
void prepareWindows() {
    installSettingsViews();
    installTurnOffWindow();
}

}  // namespace

void setStatusObserver(std::function<void(const QString&)> observer) { g_statusObserver = std::move(observer); }

void SetSplashStatus(const QString& text) {
    if (!g_bSplashShown) return;
    if (g_statusObserver) g_statusObserver(text);
    if (frmSplash* splash = g_frmSplash.get()) splash->logic().lblStat.setCaption(text);
}

void SuppressFaultDialogs() {}

bool Main() { return Main(QCoreApplication::arguments().mid(1)); }

bool Main(const QStringList& arguments) {
    platform::Steps step;
    step([] { mdlModes::LoadEditionProfile(); });

    bool keyFound = false;
    step([&] {
        RegistryRoutines settings = SettingsKey::Open(QStringLiteral("General"));
        keyFound = settings.KeyExists();
    });
    if (!keyFound) {
        platform::ui::MsgBox(QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.\r\n\r\n"
                                            "The main reistry key doesn't existed."),
                             platform::ui::vbInformation | platform::ui::vbOKOnly, g_sAppName);
        return false;
    }
    // The platform's common controls need no set-up here.
    prepareWindows();

    g_bSplashShown = true;
    frmSplash* splash = g_frmSplash.Load();
    splash->setWindowTitle(g_sAppName + u' ' + g_sAppVersion);
    g_frmSplash.Show();
    splash->repaint();
    splash->FadeIn();

    SetSplashStatus(QStringLiteral("Loading options..."));
    g_frmOptions.Load();
    SetSplashStatus(QStringLiteral("Loading audio properties..."));
    g_frmAudioProp.Load();
    SetSplashStatus(QStringLiteral("Loading GUI..."));
    g_mainWindow = new FrameWindow;
    g_mainWindow->setWindowTitle(platform::ui::applicationTitle());
    g_mainWindow->resize(800, 600);
    setMainWindowServices(&g_services);

    if (g_bSplashShown) {
        g_frmSplash.Hide();
        g_frmSplash.Unload();
    }

    if (arguments.join(u' ') == QLatin1String("-st"))
        mainWindowServices().StartInTray();
    else
        mainWindowServices().Show();
    return true;
}

QWidget* MainWindow() { return g_mainWindow.data(); }

void Unload() {
    if (installedMainWindowServices() == &g_services) setMainWindowServices(nullptr);
    if (g_mainWindow) {
        g_mainWindow->close();
        delete g_mainWindow.data();
    }
}

}  // namespace mdlMain
