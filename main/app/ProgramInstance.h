// One main window per program folder and settings store. Two copies on the same folders would each
// save their own view of a list over the other's edits, so a start on folders that a running copy
// already has hands its command line over to that copy and ends, as desktop programs do. The
// copies meet at a local socket in the user's runtime folder, named after the two folders; copies
// on other folders never meet.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace mdlMain {

class ProgramInstance : public QObject {
public:
    ProgramInstance();
    ~ProgramInstance() override;

    enum class Start {
        Main,        // no copy runs on these folders: this one goes on and now listens for later starts
        HandedOver,  // the running copy took the command line: this start ends
        NoAnswer,    // a copy holds the folders but did not take the command line
    };
    // `commandLine`: the arguments after the program's name, joined by single blanks.
    Start Begin(const QString& commandLine);

    // Command lines handed over from now on reach `take`, each from the event loop; those that
    // came while the program was still starting reach it now.
    void Receive(std::function<void(const QString&)> take);

    // The socket's path for the current program and registry folders; empty where the user has
    // no runtime folder.
    static QString SocketPath();

private:
    enum class Sent { Taken, Ended, NoAnswer };
    static Sent send(QLocalSocket& socket, const QString& commandLine);
    void listen(const QString& path);
    void read(QLocalSocket* socket);
    void deliver(const QString& commandLine);

    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QString&)> m_take;
    QStringList m_pending;
};

}  // namespace mdlMain
