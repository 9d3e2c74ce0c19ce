#include "main/app/ProgramInstance.h"

#include "platform/registry/Registry.h"
#include "platform/system/System.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cstdio>
#include <utility>

namespace mdlMain {

namespace {

// A hand-over is these four bytes, the text's length in two bytes (most significant first) and the
// command line in UTF-8; the running copy answers "OK" once it has taken it. Anything else is
// dropped unanswered.
constexpr char kMagic[] = "QVCL";
constexpr qint64 kHeader = 6;
// Far longer than any switch the program knows.
constexpr qint64 kMaxText = 4096;
const QByteArray kTaken = QByteArrayLiteral("OK");

// A start holds the lock only while it connects or listens.
constexpr int kLockMs = 10000;
constexpr int kConnectMs = 2000;
// A copy that is still starting answers once it handles events again.
constexpr int kAnswerMs = 30000;
// A copy that ends while a start talks to it takes nothing; the start tries again, and goes on
// alone once no copy is left.
constexpr int kAttempts = 3;

QString canonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void reject(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

}  // namespace

ProgramInstance::ProgramInstance() = default;

// Closing the server removes its socket, so that the next start on these folders goes on at once.
ProgramInstance::~ProgramInstance() = default;

QString ProgramInstance::SocketPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return {};
    // No path holds a NUL, so no two pairs of folders join to the same text.
    const QString folders =
        canonicalFolder(platform::system::programFolder()) + QChar(0) + canonicalFolder(platform::registry::registryDir());
    const QByteArray hash = QCryptographicHash::hash(folders.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return runtime + QStringLiteral("/quillvox-") + QString::fromLatin1(hash);
}

ProgramInstance::Start ProgramInstance::Begin(const QString& commandLine) {
    const QString path = SocketPath();
    // Without a private folder to meet in, the program starts as it always did.
    if (path.isEmpty()) return Start::Main;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QLocalSocket socket;
        {
            // Two starts at the same moment: only one of them may find nobody and listen.
            QLockFile lock(path + QStringLiteral(".lock"));
            lock.tryLock(kLockMs);
            socket.connectToServer(path);
            if (!socket.waitForConnected(kConnectMs)) {
                // Nobody listens: no socket yet, or the one a killed copy left behind.
                listen(path);
                return Start::Main;
            }
        }
        switch (send(socket, commandLine)) {
        case Sent::Taken: return Start::HandedOver;
        case Sent::NoAnswer: return Start::NoAnswer;
        case Sent::Ended: break;
        }
    }
    return Start::NoAnswer;
}

ProgramInstance::Sent ProgramInstance::send(QLocalSocket& socket, const QString& commandLine) {
    QByteArray text = commandLine.toUtf8();
    // A longer line is none of the switches: as an empty one it brings the window forward just the same.
    if (text.size() > kMaxText) text.clear();
    QByteArray message(kMagic, 4);
    message.append(char(text.size() >> 8)).append(char(text.size() & 0xFF)).append(text);
    socket.write(message);
    socket.waitForBytesWritten(kAnswerMs);
    QByteArray answer;
    while (answer.size() < kTaken.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kAnswerMs)) break;
        answer += socket.read(kTaken.size() - answer.size());
    }
    if (answer == kTaken) return Sent::Taken;
    return socket.state() == QLocalSocket::UnconnectedState ? Sent::Ended : Sent::NoAnswer;
}

void ProgramInstance::listen(const QString& path) {
    auto server = std::make_unique<QLocalServer>();
    // Only this user may hand a command line over.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        std::fprintf(stderr, "quillvox: a later start on these folders cannot find this copy: %s\n",
                     qPrintable(server->errorString()));
        return;
    }
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) read(socket);
    });
    m_server = std::move(server);
}

void ProgramInstance::read(QLocalSocket* socket) {
    // Reading stops there: what is longer than the longest message is not one.
    socket->setReadBufferSize(kHeader + kMaxText + 1);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto take = [this, socket] {
        const qint64 available = socket->bytesAvailable();
        if (available < kHeader) return;
        const QByteArray header = socket->peek(kHeader);
        const qint64 length = (qint64(uchar(header[4])) << 8) | uchar(header[5]);
        if (!header.startsWith(kMagic) || length > kMaxText || available > kHeader + length) return reject(socket);
        if (available < kHeader + length) return;
        const QByteArray text = socket->read(kHeader + length).mid(kHeader);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString commandLine = utf8(text);
        if (utf8.hasError()) return reject(socket);
        socket->write(kTaken);
        socket->flush();
        socket->disconnectFromServer();
        // Not inside the socket's handler: the command may open a modal window.
        QMetaObject::invokeMethod(this, [this, commandLine] { deliver(commandLine); }, Qt::QueuedConnection);
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    take();
}

void ProgramInstance::deliver(const QString& commandLine) {
    if (m_take)
        m_take(commandLine);
    else
        m_pending << commandLine;
}

void ProgramInstance::Receive(std::function<void(const QString&)> take) {
    m_take = std::move(take);
    for (const QString& commandLine : std::exchange(m_pending, {}))
        QMetaObject::invokeMethod(this, [this, commandLine] { m_take(commandLine); }, Qt::QueuedConnection);
}

}  // namespace mdlMain
