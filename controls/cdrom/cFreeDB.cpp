/*
 * Looks a disc up on a CDDB server, either over a raw CDDB connection (greeting, hello, proto 6,
 * query, read, quit) or through one HTTP GET per command. StartQuery reads the table of contents
 * of the drive named by its letter and creates a Session. The Session runs the conversation from
 * socket signals, one step per line, under a single timeout for the whole lookup. Each event
 * reaches cFreeDB as a queued call tagged with the session's generation, and StopQuery bumps that
 * generation so a stopped lookup's pending events are dropped.
 */
#include "controls/cdrom/cFreeDB.h"

#include "controls/cdrom/CddbAnswer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netdb.h>
#include <thread>

using namespace cdrom;

namespace {

// The resolve limit bounds IsInternetAvailable's wait on the name lookup. The default is the
// timeout of a whole lookup when m_timeoutSeconds is 0 or less.
constexpr int kResolveSeconds = 3;
constexpr int kDefaultTimeout = 20;

// A word of a command line: blanks and control characters would split or end the command.
QByteArray word(const QString& text) {
    QByteArray out = text.toUtf8();
    for (char& c : out)
        if (uchar(c) <= ' ' || c == 0x7f) c = '_';
    // An empty text would leave a field missing from the command, so it is sent as "_".
    return out.isEmpty() ? QByteArray("_") : out;
}

// The server's host name, from a plain host or an http:// address.
QString hostOf(const QString& serverHost) {
    const QUrl url(serverHost.trimmed());
    if (serverHost.trimmed().startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) return url.host();
    return serverHost.trimmed();
}

bool resolves(const QString& host, int seconds) {
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool found = false;
    };
    // The lookup thread may outlive this call, so the state is shared, and whichever of the two
    // owners finishes last frees it.
    auto shared = std::make_shared<Shared>();
    // toAce gives the ASCII form of an international name for getaddrinfo; an empty result means
    // there is no name to look up.
    const QByteArray name = QUrl::toAce(host);
    if (name.isEmpty()) return false;
    // getaddrinfo cannot be cancelled: a slow lookup finishes on its own thread, unwatched.
    std::thread([shared, name] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        const bool found = ::getaddrinfo(name.constData(), nullptr, &hints, &result) == 0;
        if (result) ::freeaddrinfo(result);
        std::lock_guard<std::mutex> g(shared->lock);
        shared->finished = true;
        shared->found = found;
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> g(shared->lock);
    // Waits at most `seconds`. A lookup still running then counts as not found, and its thread
    // later writes into state that nobody reads any more.
    shared->done.wait_for(g, std::chrono::seconds(seconds), [&] { return shared->finished; });
    return shared->finished && shared->found;
}

}  // namespace

// One lookup: the connection, the conversation's step and what has been read so far.
class cFreeDB::Session {
public:
    enum Step { Greeting, Hello, Proto, Query, QueryList, Read, ReadEntry, Quit, Finished };

    // The generation is copied once here; every post of this session carries it.
    Session(cFreeDB& owner, const DiscToc& toc) : m_owner(owner), m_toc(toc), m_generation(owner.m_generation) {
        const QString host = owner.m_serverHost.trimmed();
        m_http = host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
        if (m_http) {
            const QUrl url(host);
            m_host = url.host();
            m_port = quint16(url.port(80));
            m_path = url.path().isEmpty() ? QStringLiteral("/~cddb/cddb.cgi") : url.path();
        } else {
            m_host = host;
            // A plain host is reached on the owner's CDDB port.
            m_port = quint16(owner.m_serverPort);
        }
        m_timer.setSingleShot(true);
        const int seconds = owner.m_timeoutSeconds > 0 ? owner.m_timeoutSeconds : kDefaultTimeout;
        // The timer covers the whole lookup, not each step: it is started once here and stopped
        // only by fail or finish. Since its context is m_timer, the lambda goes away with the
        // session.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, seconds] {
            fail(QStringLiteral("The CD database server %1 did not answer within %2 seconds.").arg(m_host).arg(seconds));
        });
        m_timer.start(seconds * 1000);
    }

    ~Session() { dropSocket(); }

    void start() {
        if (m_host.isEmpty()) return fail(QStringLiteral("No CD database server is set."));
        state(QStringLiteral(" Connecting..."));
        if (m_http) {
            // Over HTTP there is no greeting, hello or proto exchange: each request carries hello
            // and proto=6 itself, so the lookup begins with the query.
            m_step = Query;
            sendHttp(cddb::queryCommand(m_toc));
        } else {
            m_step = Greeting;
            open();
        }
    }

    bool running() const { return m_step != Finished; }

private:
    template <class F>
    void post(F f) {
        cFreeDB* owner = &m_owner;
        const quint64 generation = m_generation;
        // The call is queued even on the owner's thread, so no event arrives inside StartQuery. It
        // is dropped when the owner is gone, since the owner is its context, or when StopQuery has
        // changed the generation.
        QMetaObject::invokeMethod(
            owner, [owner, generation, f] {
                if (owner->m_generation == generation) f(owner);
            },
            Qt::QueuedConnection);
    }
    void state(const QString& text) {
        post([text](cFreeDB* o) { emit o->StateChanged(text); });
    }

    void fail(const QString& text) {
        // Only the first failure is reported; a timeout after an error, or a socket error after
        // finish, adds nothing.
        if (m_step == Finished) return;
        m_step = Finished;
        m_timer.stop();
        dropSocket();
        post([text](cFreeDB* o) { emit o->Error(kFailure, text); });
    }

    void dropSocket() {
        if (!m_socket) return;
        QTcpSocket* s = m_socket;
        m_socket = nullptr;
        // The signals are cut before abort so that its error or disconnected signal cannot reenter
        // closed or fail. deleteLater is used because this may run inside one of the socket's own
        // handlers.
        QObject::disconnect(s, nullptr, nullptr, nullptr);
        s->abort();
        s->deleteLater();
    }

    void open() {
        dropSocket();
        // Each connection starts with an empty line reader. An HTTP answer begins with headers to
        // skip, and a raw connection has none.
        m_reader = cddb::LineReader();
        m_headersDone = !m_http;
        m_socket = new QTcpSocket();
        QTcpSocket* s = m_socket;
        QObject::connect(s, &QTcpSocket::readyRead, s, [this] { receive(); });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [this, s](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError) return closed();
            fail(QStringLiteral("The connection to the CD database server %1 failed: %2").arg(m_host, s->errorString()));
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] { closed(); });
        if (m_http) {
            QObject::connect(s, &QTcpSocket::connected, s, [this] {
                // The request that sendHttp built is written once the connection is up. With
                // HTTP/1.0 and "Connection: close", the server ends its answer by closing.
                if (m_socket) m_socket->write(m_request);
            });
        }
        s->connectToHost(m_host, m_port);
    }

    void send(const QByteArray& command) {
        if (m_http) return sendHttp(command);
        m_socket->write(command + "\r\n");
    }

    void sendHttp(const QByteArray& command) {
        // Spaces encoded as %20 become '+', so "cddb read a b" is sent as cmd=cddb+read+a+b.
        QByteArray query = "cmd=" + QUrl::toPercentEncoding(QString::fromUtf8(command)).replace("%20", "+");
        const QByteArray hello = word(m_owner.m_userName) + ' ' + word(m_owner.m_userHost) + ' ' + word(m_owner.m_clientName) + ' ' +
                                 word(m_owner.m_clientVersion);
        query += "&hello=" + QUrl::toPercentEncoding(QString::fromUtf8(hello)).replace("%20", "+") + "&proto=6";
        // The Host header names the port only when it is not 80.
        const QByteArray hostHeader = QUrl::toAce(m_host) + (m_port == 80 ? QByteArray() : ':' + QByteArray::number(m_port));
        // The path is percent-encoded except for '/' and '~'.
        m_request = "GET " + QUrl::toPercentEncoding(m_path, "/~") + '?' + query + " HTTP/1.0\r\nHost: " + hostHeader +
                    "\r\nUser-Agent: " + word(m_owner.m_clientName) + '/' + word(m_owner.m_clientVersion) +
                    "\r\nAccept: text/plain\r\nConnection: close\r\n\r\n";
        m_httpStatusSeen = false;
        // Every HTTP command opens a new connection and drops the previous one.
        open();
    }

    void receive() {
        if (!m_socket || m_step == Finished) return;
        const cddb::LineReader::State st = m_reader.feed(m_socket->readAll());
        if (st == cddb::LineReader::LineTooLong)
            return fail(QStringLiteral("The CD database server sent a line longer than 64 KB."));
        if (st == cddb::LineReader::AnswerTooLong)
            return fail(QStringLiteral("The CD database server sent an answer longer than 1 MB."));
        while (m_step != Finished && m_reader.hasLine()) line(m_reader.takeLine());
    }

    // The connection ended: the end of an HTTP answer, else too early.
    void closed() {
        // finish clears m_socket before the server closes after quit, so that close is not taken
        // as a failure here.
        if (m_step == Finished || !m_socket) return;
        QTcpSocket* current = m_socket;
        if (m_http) {
            // Bytes still buffered are read before the close is judged.
            receive();
            // A last line without a line break gets one, so an answer that ends without "\n" is
            // still read in full.
            if (m_step != Finished && m_socket == current && !m_reader.rest().isEmpty() &&
                m_reader.feed("\n") == cddb::LineReader::Ok)
                while (m_step != Finished && m_socket == current && m_reader.hasLine()) line(m_reader.takeLine());
            // An answer that was complete has sent the next request on a new connection.
            if (m_step == Finished || m_socket != current) return;
        }
        // On a raw connection, a close that comes before finish is always a failure.
        fail(QStringLiteral("The CD database server %1 closed the connection before the answer was complete.").arg(m_host));
    }

    void line(const QByteArray& text) {
        // Over HTTP the status line is checked, then the headers are skipped up to the blank line,
        // and the CDDB answer starts after that.
        if (m_http && !m_headersDone) {
            if (!m_httpStatusSeen) {
                m_httpStatusSeen = true;
                const QList<QByteArray> parts = text.split(' ');
                // Only a "HTTP/... 200" status line goes on; for example, "HTTP/1.0 404 Not Found"
                // fails with that line shown.
                if (parts.size() < 2 || !parts[0].startsWith("HTTP/") || parts[1] != "200")
                    return fail(QStringLiteral("The CD database server %1 answered: %2")
                                    .arg(m_host, cddb::shownText(cddb::plainText(cddb::decodeText(text)).trimmed())));
                return;
            }
            if (text.isEmpty()) m_headersDone = true;
            return;
        }
        // Status steps parse their line; QueryList and ReadEntry take their lines raw.
        switch (m_step) {
        case Greeting: return greeting(cddb::parseStatus(text));
        case Hello: return hello(cddb::parseStatus(text));
        case Proto: return proto(cddb::parseStatus(text));
        case Query: return query(cddb::parseStatus(text));
        case QueryList: return queryList(text);
        case Read: return read(cddb::parseStatus(text));
        case ReadEntry: return readEntry(text);
        // Whatever the server sends after the entry is ignored.
        case Quit:
        case Finished: return;
        }
    }

    // The server's own words in a message: a refusal may be a line of 64 KB.
    QString answer(const cddb::Status& s) const { return cddb::shownText(QStringLiteral("%1 %2").arg(s.code).arg(s.text).trimmed()); }

    void connectedOnce() {
        if (m_connected) return;
        m_connected = true;
        // Connected is emitted at most once per session: at the greeting on a raw connection, and
        // at the first query answer over HTTP, which has no greeting.
        post([](cFreeDB* o) { emit o->Connected(); });
    }

    void greeting(const cddb::Status& s) {
        if (s.code == 200 || s.code == 201) {
            connectedOnce();
            state(QStringLiteral(" Connected."));
            m_step = Hello;
            return send("cddb hello " + word(m_owner.m_userName) + ' ' + word(m_owner.m_userHost) + ' ' +
                        word(m_owner.m_clientName) + ' ' + word(m_owner.m_clientVersion));
        }
        if (s.code >= 432 && s.code <= 434)
            return fail(QStringLiteral("The CD database server %1 refused the connection: %2").arg(m_host, answer(s)));
        fail(QStringLiteral("The CD database server %1 did not greet as a CDDB server: %2").arg(m_host, answer(s)));
    }

    void hello(const cddb::Status& s) {
        if (s.code != 200 && s.code != 402)
            return fail(QStringLiteral("The CD database server %1 refused the greeting: %2").arg(m_host, answer(s)));
        m_step = Proto;
        send("proto 6");
    }

    void proto(const cddb::Status& s) {
        // A server without level 6 answers in its own level: its text is then read as Latin-1.
        if (s.code != 200 && s.code != 201 && s.code != 501 && s.code != 502)
            return fail(QStringLiteral("The CD database server %1 refused the protocol level: %2").arg(m_host, answer(s)));
        state(QStringLiteral(" Querying the disc..."));
        m_step = Query;
        send(cddb::queryCommand(m_toc));
    }

    void query(const cddb::Status& s) {
        if (m_http) connectedOnce();
        // A 200 answer carries its single match on the status line. A 210 or 211 answer announces
        // lines of matches that end with ".".
        if (s.code == 200) return take(cddb::parseMatch(s.text));
        if (s.code == 210 || s.code == 211) {
            m_step = QueryList;
            return;
        }
        if (s.code == 202) return fail(QStringLiteral("The CD database has no entry for this disc (no match)."));
        fail(QStringLiteral("The CD database server %1 could not look the disc up: %2").arg(m_host, answer(s)));
    }

    void queryList(const QByteArray& text) {
        if (text == ".") {
            if (!m_match.isValid()) return fail(QStringLiteral("The CD database server %1 sent an empty list of matches.").arg(m_host));
            return take(m_match);
        }
        // Only the first readable match is kept; later lines are read and ignored until ".".
        if (!m_match.isValid()) m_match = cddb::parseMatch(cddb::decodeText(text));
    }

    void take(const cddb::Match& match) {
        if (!match.isValid()) return fail(QStringLiteral("The CD database server %1 sent a match that cannot be read.").arg(m_host));
        state(QStringLiteral(" Reading the entry..."));
        m_step = Read;
        // The category and the disc id go through word, so each stays one token of the command.
        send("cddb read " + word(match.category) + ' ' + word(match.discId));
    }

    void read(const cddb::Status& s) {
        // After 210 the entry's lines follow, up to ".".
        if (s.code == 210) {
            m_step = ReadEntry;
            return;
        }
        fail(QStringLiteral("The CD database server %1 could not read the entry: %2").arg(m_host, answer(s)));
    }

    void readEntry(const QByteArray& text) {
        if (text != ".") {
            // Lines are collected raw and parsed only at the end, in finish.
            m_entry.append(text);
            return;
        }
        m_step = Quit;
        // Over HTTP the server closes the connection itself, so only the raw conversation sends
        // quit.
        if (!m_http) send("quit");
        finish();
    }

    void finish() {
        if (m_step == Finished) return;
        m_step = Finished;
        m_timer.stop();
        // The server closes after "quit"; the results need nothing more from it.
        if (m_socket) {
            // Cutting the signals keeps the server's close from reaching closed. The socket is
            // deleted on disconnect or after one second, whichever comes first.
            QTcpSocket* s = m_socket;
            m_socket = nullptr;
            QObject::disconnect(s, nullptr, nullptr, nullptr);
            s->disconnectFromHost();
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(1000, s, &QObject::deleteLater);
        }
        // The entry is parsed against the disc's track count.
        const cddb::Entry entry = cddb::parseEntry(m_entry, int(m_toc.tracks.size()));
        // The posts keep this order: StateChanged, ArtistFound, AlbumFound, one TrackFound per
        // track numbered from 1, then QueryDone with the count.
        post([entry](cFreeDB* o) { emit o->StateChanged(QStringLiteral(" Done.")); });
        post([entry](cFreeDB* o) { emit o->ArtistFound(entry.artist); });
        post([entry](cFreeDB* o) { emit o->AlbumFound(entry.album); });
        for (int i = 0; i < entry.tracks.size(); ++i) {
            const cddb::TrackTitle t = entry.tracks[i];
            post([t, i](cFreeDB* o) { emit o->TrackFound(t.artist, int16_t(i + 1), t.title); });
        }
        const int32_t count = int32_t(entry.tracks.size());
        post([count](cFreeDB* o) { emit o->QueryDone(count); });
    }

    // The owner outlives the session: it owns it through m_session and resets it in StopQuery.
    cFreeDB& m_owner;
    DiscToc m_toc;
    quint64 m_generation;
    bool m_http = false;
    QString m_host;
    quint16 m_port = 0;
    QString m_path;
    QTimer m_timer;
    QTcpSocket* m_socket = nullptr;
    cddb::LineReader m_reader;
    Step m_step = Greeting;
    bool m_connected = false;
    // True means there are no headers to skip, which is the raw connection's case; open sets it
    // from the mode.
    bool m_headersDone = true;
    bool m_httpStatusSeen = false;
    QByteArray m_request;
    cddb::Match m_match;
    QList<QByteArray> m_entry;
};

cFreeDB::cFreeDB(QObject* parent) : QObject(parent) {}

cFreeDB::~cFreeDB() { DeInit(); }

bool cFreeDB::IsInternetAvailable() {
    const QString host = hostOf(m_serverHost);
    if (host.isEmpty()) return false;
    // A numeric address counts as available, with no lookup and no connection.
    if (!QHostAddress(host).isNull()) return true;
    return resolves(host, kResolveSeconds);
}

// Only the first two characters are kept, so "E: disc.cue" becomes "E:".
void cFreeDB::SetDrive(const QString& drive) { m_drive = drive.left(2); }

void cFreeDB::StartQuery() {
    StopQuery();
    const quint64 generation = m_generation;
    // Failures found before a session exists are queued too, so Error never arrives inside
    // StartQuery, and a later StopQuery drops them.
    auto failLater = [this, generation](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, generation, text] {
                if (generation == m_generation) emit Error(kFailure, text);
            },
            Qt::QueuedConnection);
    };
    DriveEntry drive;
    // An image recorder holds no disc to look up.
    if (!entryForLetter(m_drive, &drive) || drive.kind == DriveEntry::ImageRecorder)
        return failLater(QStringLiteral("There is no CD drive %1.").arg(m_drive));
    DiscToc toc;
    QString why;
    if (!readToc(drive, &toc, &why)) return failLater(QStringLiteral("The disc in %1 cannot be looked up: %2").arg(m_drive, why));
    m_session = std::make_unique<Session>(*this, toc);
    m_session->start();
}

void cFreeDB::StopQuery() {
    ++m_generation;  // whatever the stopped lookup still had queued is dropped
    // Destroying the session drops its socket and stops its timer.
    m_session.reset();
}

bool cFreeDB::IsQuerying() const { return m_session && m_session->running(); }

void cFreeDB::DeInit() { StopQuery(); }
