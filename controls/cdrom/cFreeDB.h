// The CD database lookup control: computes the disc ID of the disc in a drive and asks a CDDB
// server for its artist, title and track titles, over CDDBP or, when the server host is an
// http:// address, over HTTP. The lookup runs on the owner's event loop; its events are queued
// and never raised inside StartQuery. Every failure that ends a lookup is an Error with code 2.
#pragma once

#include "controls/cdrom/CdDisc.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class cFreeDB : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kFailure = 2;

    explicit cFreeDB(QObject* parent = nullptr);
    ~cFreeDB() override;

    // True when the server's name resolves within a few seconds; an address answers at once.
    bool IsInternetAvailable();
    // The drive ("D:") whose disc is looked up; its table of contents is read when the query starts.
    void SetDrive(const QString& drive);
    QString Drive() const { return m_drive; }

    int32_t TimeoutSeconds() const { return m_timeoutSeconds; }
    void setTimeoutSeconds(int32_t seconds) { m_timeoutSeconds = seconds; }
    QString ServerHost() const { return m_serverHost; }
    void setServerHost(const QString& host) { m_serverHost = host; }
    int16_t ServerPort() const { return m_serverPort; }
    void setServerPort(int16_t port) { m_serverPort = port; }
    QString ClientName() const { return m_clientName; }
    void setClientName(const QString& v) { m_clientName = v; }
    QString ClientVersion() const { return m_clientVersion; }
    void setClientVersion(const QString& v) { m_clientVersion = v; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString& v) { m_userName = v; }
    QString UserHost() const { return m_userHost; }
    void setUserHost(const QString& v) { m_userHost = v; }

    // Starts the lookup and returns at once; one that still runs is stopped first.
    void StartQuery();
    // Ends the lookup; no event follows.
    void StopQuery();
    bool IsQuerying() const;
    // Stops the lookup and lets the connection go; may be called again.
    void DeInit();

signals:
    void Connected();
    void StateChanged(const QString& text);
    void ArtistFound(const QString& artist);
    void AlbumFound(const QString& album);
    void TrackFound(const QString& artist, int16_t track, const QString& title);
    void QueryDone(int32_t tracks);
    void Error(int32_t code, const QString& text);

private:
    class Session;
    friend class Session;

    QString m_drive;
    int32_t m_timeoutSeconds = 20;
    QString m_serverHost = QStringLiteral("gnudb.gnudb.org");
    int16_t m_serverPort = 8880;
    QString m_clientName = QStringLiteral("clsCDDB");
    QString m_clientVersion = QStringLiteral("v0.5");
    QString m_userName = QStringLiteral("clsCDDB");
    QString m_userHost = QStringLiteral("localhost");

    std::unique_ptr<Session> m_session;
    quint64 m_generation = 0;
};
