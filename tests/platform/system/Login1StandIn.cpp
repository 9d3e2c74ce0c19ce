// A stand-in for systemd-logind's manager on a private bus: login1-standin ADDRESS ANSWER [REFUSAL]
// owns org.freedesktop.login1, answers CanPowerOff with ANSWER, and prints one line per call
// ("CanPowerOff", "PowerOff false", "Reboot false"). With REFUSAL, PowerOff and Reboot fail with
// that message. It prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <cstdio>

class Manager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    Manager(QString answer, QString refusal) : m_answer(std::move(answer)), m_refusal(std::move(refusal)) {}

public slots:
    QString CanPowerOff() {
        say("CanPowerOff");
        return m_answer;
    }
    void PowerOff(bool interactive) { request("PowerOff", interactive); }
    void Reboot(bool interactive) { request("Reboot", interactive); }

private:
    void say(const QString& line) {
        printf("%s\n", qPrintable(line));
        fflush(stdout);
    }
    void request(const char* method, bool interactive) {
        say(QLatin1String(method) + (interactive ? QStringLiteral(" true") : QStringLiteral(" false")));
        if (!m_refusal.isEmpty()) sendErrorReply(QDBusError::AccessDenied, m_refusal);
    }
    QString m_answer;
    QString m_refusal;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("standin"));
    if (!bus.isConnected()) return 1;
    Manager manager(args[2], args.value(3));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots))
        return 1;
    if (!bus.registerService(QStringLiteral("org.freedesktop.login1"))) return 1;
    printf("ready\n");
    fflush(stdout);
    return app.exec();
}

#include "Login1StandIn.moc"
