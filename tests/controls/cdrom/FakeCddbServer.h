// A CDDB server inside the test, on 127.0.0.1: it answers each command from a script, over
// CDDBP or HTTP, and keeps what it received.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>

namespace cdtest {

// Tests set the public fields before the client connects. Each answer field is read when its
// command arrives, so a field changed from onCommand applies to that same command.
class FakeCddbServer {
public:
    QByteArray greeting = "201 fake CDDBP server v1.0 ready at Mon Dec 14 12:00:00 2026\r\n";
    QByteArray helloAnswer = "200 Hello and welcome clsCDDB@localhost running clsCDDB v0.5.\r\n";
    QByteArray protoAnswer = "201 OK, CDDB protocol level now: 6\r\n";
    QByteArray queryAnswer = "200 rock 0d001503 The Artist / The Album\r\n";
    // Left empty unless a test sets it, so a cddb read then gets no bytes back.
    QByteArray readAnswer;
    // Checked when a connection arrives and on every read: a silent server sends no greeting and
    // drops all it receives.
    bool silent = false;
    bool closeAfterRead = false;  // the connection ends right after the read answer
    QList<QByteArray> received;   // every command line, CR LF included, or each HTTP request's head
    // Runs as each command arrives, before it is answered.
    std::function<void(const QByteArray& command)> onCommand;

    // Port 0 lets the system choose a free port, which port() reports once the server is
    // listening.
    FakeCddbServer() {
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // Takes every pending connection, since several may be queued when the signal fires.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                // A later connection may get the same address: its bytes start afresh.
                QObject::connect(s, &QObject::destroyed, &server, [this, s] { buffers.remove(s); });
                // The socket is deleted on disconnect, and its destroyed signal then drops its
                // buffer.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                if (!silent && !http) s->write(greeting);
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    void setHttp(bool on) { http = on; }

private:
    // onCommand sees each command before the answer is chosen. Matching is by prefix, so the
    // trailing CR LF of CDDBP lines does not matter, and neither does HTTP's lack of one.
    QByteArray answerTo(const QByteArray& command) {
        if (onCommand) onCommand(command);
        if (command.startsWith("cddb hello")) return helloAnswer;
        if (command.startsWith("proto")) return protoAnswer;
        if (command.startsWith("cddb query")) return queryAnswer;
        if (command.startsWith("cddb read")) return readAnswer;
        if (command.startsWith("quit")) return "230 Bye.\r\n";
        return "500 Unrecognized command.\r\n";
    }

    void serve(QTcpSocket* s) {
        if (silent) {
            s->readAll();
            return;
        }
        // operator[] makes an empty buffer on a socket's first read. Bytes keep building across
        // reads until a whole line or head is there.
        QByteArray& buffer = buffers[s];
        buffer += s->readAll();
        if (http) {
            // Only the head up to the blank line is used. Until it has fully arrived, nothing is
            // answered.
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer.left(end + 4);
            received << head;
            // The second blank-separated word of the request line is the target, such as
            // /~cddb/cddb.cgi?cmd=…. With no '?', indexOf gives -1 and the whole target is parsed
            // as the query.
            const QByteArray target = head.split(' ').value(1);
            // QUrlQuery leaves '+' as it is, so it is turned into a blank first:
            // cmd=cddb+read+rock+0d001503 gives "cddb read rock 0d001503".
            const QUrlQuery query(QString::fromUtf8(target.mid(target.indexOf('?') + 1)).replace(QLatin1Char('+'), QLatin1Char(' ')));
            const QByteArray command = query.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded).toUtf8();
            buffer.clear();
            // An HTTP/1.0 answer with no length: closing the connection marks the end of the body,
            // so there is one request per connection.
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + answerTo(command));
            s->disconnectFromHost();
            return;
        }
        qsizetype nl;
        // Each complete line is answered in turn. A partial line stays in the buffer until the
        // next read completes it.
        while ((nl = buffer.indexOf('\n')) >= 0) {
            const QByteArray line = buffer.left(nl + 1);
            buffer.remove(0, nl + 1);
            received << line;
            s->write(answerTo(line));
            // With closeAfterRead, the socket closes right after a read answer, so a readAnswer
            // cut short stays cut short for the client.
            if (line.startsWith("quit") || (closeAfterRead && line.startsWith("cddb read"))) {
                s->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer server;
    bool http = false;
    QHash<QTcpSocket*, QByteArray> buffers;
};

}  // namespace cdtest
