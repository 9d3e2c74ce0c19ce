// The CD database client against a fake CDDB server on 127.0.0.1, over CDDBP and HTTP.
#include "controls/cdrom/CddbAnswer.h"
#include "controls/cdrom/cFreeDB.h"
#include "tests/common/QvTest.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/FakeCddbServer.h"

#include <QTest>
#include <gtest/gtest.h>

using cdtest::FakeCddbServer;

namespace {

// Collects each signal of the client as one line of text. A lookup has ended once the last line is
// QueryDone or an Error.
struct Lookup {
    QStringList events;
    bool ended() const {
        return !events.isEmpty() && (events.last().startsWith(QLatin1String("QueryDone")) || events.last().startsWith(QLatin1String("Error")));
    }
};

// The lines read like "Track 2 Guest | Second" or "Error 2 …", so expected sequences compare as
// string lists.
void record(cFreeDB& f, Lookup& l) {
    QObject::connect(&f, &cFreeDB::Connected, [&l] { l.events << QStringLiteral("Connected"); });
    QObject::connect(&f, &cFreeDB::ArtistFound, [&l](const QString& a) { l.events << QStringLiteral("Artist ") + a; });
    QObject::connect(&f, &cFreeDB::AlbumFound, [&l](const QString& a) { l.events << QStringLiteral("Album ") + a; });
    QObject::connect(&f, &cFreeDB::TrackFound, [&l](const QString& artist, int16_t n, const QString& title) {
        l.events << QStringLiteral("Track %1 %2 | %3").arg(n).arg(artist, title);
    });
    QObject::connect(&f, &cFreeDB::QueryDone, [&l](int32_t n) { l.events << QStringLiteral("QueryDone %1").arg(n); });
    QObject::connect(&f, &cFreeDB::Error, [&l](int32_t code, const QString& text) {
        l.events << QStringLiteral("Error %1 %2").arg(code).arg(text);
    });
}

// Wraps the given keyword lines in a 210 answer: a header naming category rock and ID 0d001503,
// xmcd comment lines and DISCID, then EXTD and the lone dot that ends the entry.
QByteArray entry(const QByteArray& body) {
    return "210 rock 0d001503 CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\nDISCID=0d001503\r\n" + body +
           "EXTD=\r\n.\r\n";
}

class FreeDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three-track fixture is the only image drive, and no recorders are listed, so the
        // table holds the machine's optical devices and then this disc.
        disc = cdtest::threeTrackDisc(qvtest::scratchDir());
        qputenv("QUILLVOX_CD_IMAGES", disc.cue.toUtf8());
        qputenv("QUILLVOX_RECORDERS", "");
        // The image follows the optical devices: with none it is D:, with two it is F:.
        drive = QString(QChar(char16_t('D' + cdrom::opticalDevices().size()))) + QLatin1Char(':');
    }

    // Runs one lookup to its end and returns the events. The wait allows the client's timeout plus
    // 5 s, which is 25000 ms for the default 20.
    Lookup lookUp(cFreeDB& f, FakeCddbServer& server, bool http = false, int32_t timeout = 20) {
        Lookup l;
        record(f, l);
        f.SetDrive(drive);
        f.setTimeoutSeconds(timeout);
        // In HTTP mode the host is the CGI's full URL, while the port is still set separately
        // below.
        if (http)
            f.setServerHost(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()));
        else
            f.setServerHost(QStringLiteral("127.0.0.1"));
        f.setServerPort(int16_t(server.port()));
        f.setClientName(QStringLiteral("clsCDDB"));
        f.setUserHost(QStringLiteral("localhost"));
        f.setUserName(QStringLiteral("clsCDDB"));
        f.setClientVersion(QStringLiteral("v0.5"));
        f.StartQuery();
        // Every event must arrive later from the event loop, never from inside StartQuery.
        EXPECT_TRUE(l.events.isEmpty()) << "an event came from inside StartQuery";
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.ended(); }, (timeout + 5) * 1000));
        QTest::qWait(50);  // nothing follows the end
        return l;
    }

    cdtest::Disc disc;
    QString drive;
};

// DTITLE splits at " / " into artist and album. A TTITLE with its own " / " carries its own
// artist, as for track 2.
const QByteArray kPlainEntry = "DTITLE=The Artist / The Album\r\nDYEAR=2001\r\nTTITLE0=First\r\nTTITLE1=Guest / Second\r\nTTITLE2=Third\r\n";
// Track numbers count from 1, while TTITLE keys count from 0.
const QStringList kPlainTracks = {"Artist The Artist", "Album The Album", "Track 1 The Artist | First", "Track 2 Guest | Second",
                                  "Track 3 The Artist | Third", "QueryDone 3"};

}  // namespace

// Start offsets are LSN + 150: 150, 900 and 1298, which are 2, 12 and 17 whole seconds with digit
// sums 2, 3 and 8. These add to 13 = 0x0d. The disc time is 1748/75 = 23 less 2 = 21 = 0x0015, and
// 0x03 is the track count.
TEST(CddbDiscId, FromTheTableOfContents) {
    cdrom::DiscToc toc;
    toc.tracks = {{1, 0, 750, true}, {2, 750, 398, true}, {3, 1148, 450, true}};
    toc.leadoutLsn = 1598;
    EXPECT_EQ(cdrom::cddb::discId(toc), 0x0d001503u);
    // The query lists the track count, each start offset in frames, and the lead-out in whole
    // seconds, (1598 + 150) / 75 = 23.
    EXPECT_EQ(cdrom::cddb::queryCommand(toc), QByteArray("cddb query 0d001503 3 150 900 1298 23"));

    // The ripper's fixture, as cd-info reads its CUE sheet.
    const cdtest::Disc disc = cdtest::threeTrackDisc(qvtest::scratchDir());
    const std::vector<cdtest::InfoTrack> info = cdtest::cdInfo(disc.cue);
    ASSERT_EQ(info.size(), 4u);
    cdrom::DiscToc fromInfo;
    // Each track's length is the next entry's LSN less its own, with the lead-out closing track 3.
    for (size_t i = 0; i + 1 < info.size(); ++i) fromInfo.tracks.push_back({int(i) + 1, info[i].lsn, info[i + 1].lsn - info[i].lsn, true});
    fromInfo.leadoutLsn = info.back().lsn;
    // cd-info must agree with the hand-made table: starts 0, 750 and 1148 and lead-out 1598. These
    // come from 8 s, a 2 s pregap, 5.3 s as 398 sectors, and 6 s.
    EXPECT_EQ(cdrom::cddb::discId(fromInfo), 0x0d001503u);
}

TEST_F(FreeDBTest, CddbpConversationIsExactAndEventsComeInOrder) {
    FakeCddbServer server;
    server.readAnswer = entry(kPlainEntry);
    cFreeDB f;
    const Lookup l = lookUp(f, server);
    EXPECT_EQ(l.events.first(), QStringLiteral("Connected"));
    EXPECT_EQ(l.events.mid(l.events.size() - kPlainTracks.size()), kPlainTracks);
    // The read uses the category and ID from the query answer. Every line ends in CR LF, and quit
    // closes the session.
    EXPECT_EQ(server.received, (QList<QByteArray>{"cddb hello clsCDDB localhost clsCDDB v0.5\r\n", "proto 6\r\n",
                                                  "cddb query 0d001503 3 150 900 1298 23\r\n", "cddb read rock 0d001503\r\n",
                                                  "quit\r\n"}));
    // After QueryDone the client is idle, and DeInit may be called twice in a row.
    EXPECT_FALSE(f.IsQuerying());
    f.DeInit();
    f.DeInit();
}

// Over HTTP, hello and proto travel with each command as query parameters, with blanks as '+', so
// two GETs stand for the five CDDBP lines.
TEST_F(FreeDBTest, HttpModeSendsTheSameCommandsByGet) {
    FakeCddbServer server;
    server.setHttp(true);
    server.readAnswer = entry(kPlainEntry);
    cFreeDB f;
    const Lookup l = lookUp(f, server, true);
    EXPECT_EQ(l.events.first(), QStringLiteral("Connected"));
    EXPECT_EQ(l.events.mid(l.events.size() - kPlainTracks.size()), kPlainTracks);
    ASSERT_EQ(server.received.size(), 2);
    // The Host header must carry the address with the server's port.
    const QByteArray host = "\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n";
    EXPECT_TRUE(server.received[0].startsWith(
        "GET /~cddb/cddb.cgi?cmd=cddb+query+0d001503+3+150+900+1298+23&hello=clsCDDB+localhost+clsCDDB+v0.5&proto=6 HTTP/1.0\r\n"))
        << server.received[0].toStdString();
    EXPECT_TRUE(server.received[0].contains(host));
    EXPECT_TRUE(server.received[1].startsWith("GET /~cddb/cddb.cgi?cmd=cddb+read+rock+0d001503&hello=clsCDDB+localhost+clsCDDB+v0.5&proto=6 HTTP/1.0\r\n"))
        << server.received[1].toStdString();
}

// Each case scripts the fake server and states either the last events of a good lookup or a piece
// of the error text. Every case runs over CDDBP, and every case but one also runs over HTTP.
TEST_F(FreeDBTest, EveryAnswerEndsAsStated) {
    const QByteArray latin1Entry = "DTITLE=K\xfcnstler / Caf\xe9\r\nTTITLE0=Gr\xfc\xdf" "e\r\nTTITLE1=Zwei\r\nTTITLE2=Drei\r\n";
    const QByteArray utf8Entry = "DTITLE=Künstler / Café\r\nTTITLE0=Grüße\r\nTTITLE1=Zwei\r\nTTITLE2=Drei\r\n";
    struct Case {
        const char* name;
        std::function<void(FakeCddbServer&)> script;
        QStringList tail;      // the last events
        QString error;         // a part of the error text, for a failing case
        bool connected = true;
    };
    const std::vector<Case> cases = {
        {"200", [](FakeCddbServer& s) { s.readAnswer = entry(kPlainEntry); }, kPlainTracks, {}},
        {"211 takes the first entry",
         [](FakeCddbServer& s) {
             // An inexact list of two matches: the client reads the first, rock, which the server
             // answers with the plain entry.
             s.queryAnswer = "211 Found inexact matches, list follows (until terminating `.')\r\nrock 0d001503 The Artist / The Album\r\n"
                             "jazz 0d001503 Other / Disc\r\n.\r\n";
             s.readAnswer = entry(kPlainEntry);
         },
         kPlainTracks, {}},
        {"202", [](FakeCddbServer& s) { s.queryAnswer = "202 No match for disc ID 0d001503.\r\n"; }, {}, "no match"},
        {"401", [](FakeCddbServer& s) { s.readAnswer = "401 rock 0d001503 No such CD entry in database.\r\n"; }, {}, "401 rock 0d001503 No such CD entry"},
        {"403", [](FakeCddbServer& s) { s.readAnswer = "403 Database entry is corrupt.\r\n"; }, {}, "403 Database entry is corrupt."},
        {"500", [](FakeCddbServer& s) { s.queryAnswer = "500 Command syntax error.\r\n"; }, {}, "500 Command syntax error."},
        {"refused greeting", [](FakeCddbServer& s) { s.greeting = "433 No connections allowed: 10 users allowed, 10 currently active.\r\n"; },
         {}, "refused the connection: 433", false},
        {"closed mid-entry",
         [](FakeCddbServer& s) {
             // The read answer stops inside a TTITLE line with no terminating dot, and the server
             // closes right after it.
             s.readAnswer = "210 rock 0d001503 entry follows\r\nDTITLE=The Artist / The Album\r\nTTITLE0=Fir";
             s.closeAfterRead = true;
         },
         {}, "closed the connection before the answer was complete"},
        {"multi-line titles and escapes",
         [](FakeCddbServer& s) {
             s.readAnswer = entry("DTITLE=The Long Art\r\nDTITLE=ist / The Album\r\nTTITLE0=Part one,\r\nTTITLE0= part two\r\n"
                                  "TTITLE1=Tab\\there \\\\ back\r\nTTITLE2=Bell\x07 gone\r\n");
         },
         {"Artist The Long Artist", "Album The Album", "Track 1 The Long Artist | Part one, part two",
          "Track 2 The Long Artist | Tabhere \\ back", "Track 3 The Long Artist | Bell gone", "QueryDone 3"},
         {}},
        {"UTF-8", [utf8Entry](FakeCddbServer& s) { s.readAnswer = entry(utf8Entry); },
         {"Artist Künstler", "Album Café", "Track 1 Künstler | Grüße", "Track 2 Künstler | Zwei", "Track 3 Künstler | Drei", "QueryDone 3"}, {}},
        {"Latin-1", [latin1Entry](FakeCddbServer& s) { s.readAnswer = entry(latin1Entry); },
         {"Artist Künstler", "Album Café", "Track 1 Künstler | Grüße", "Track 2 Künstler | Zwei", "Track 3 Künstler | Drei", "QueryDone 3"}, {}},
        {"10 MB answer",
         [](FakeCddbServer& s) {
             // Over 10 MB of 1002-byte comment lines come ahead of the dot. The client must give
             // up at 1 MB instead of storing it all.
             QByteArray big = "210 rock 0d001503 entry follows\r\n";
             const QByteArray line = "# " + QByteArray(1000, 'x') + "\r\n";
             while (big.size() < 10 * 1024 * 1024) big += line;
             s.readAnswer = big + ".\r\n";
         },
         {}, "longer than 1 MB"},
        {"a 100 KB line", [](FakeCddbServer& s) { s.readAnswer = "210 rock 0d001503 entry\r\nTTITLE0=" + QByteArray(100 * 1024, 'y') + "\r\n.\r\n"; },
         {}, "longer than 64 KB"},
        {"TTITLE99 on a 3-track disc", [](FakeCddbServer& s) { s.readAnswer = entry(kPlainEntry + "TTITLE99=Ghost\r\nTTITLE3=Ghost\r\nTTITLE-1=Ghost\r\n"); },
         kPlainTracks, {}},
        {"a missing TTITLE", [](FakeCddbServer& s) { s.readAnswer = entry("DTITLE=Solo Album\r\nTTITLE0=One\r\nTTITLE2=Three\r\n"); },
         {"Artist Solo Album", "Album Solo Album", "Track 1 Solo Album | One", "Track 2 Solo Album | Track02", "Track 3 Solo Album | Three", "QueryDone 3"},
         {}},
    };
    for (const bool http : {false, true}) {
        for (const Case& c : cases) {
            if (http && QLatin1String(c.name) == QLatin1String("refused greeting")) continue;  // HTTP has no greeting
            SCOPED_TRACE(std::string(c.name) + (http ? " over HTTP" : " over CDDBP"));
            FakeCddbServer server;
            server.setHttp(http);
            c.script(server);
            cFreeDB f;
            const Lookup l = lookUp(f, server, http);
            ASSERT_FALSE(l.events.isEmpty());
            // Connected comes exactly once when the greeting is accepted, and not at all when it
            // is refused.
            EXPECT_EQ(l.events.contains(QStringLiteral("Connected")), c.connected) << l.events.join('\n').toStdString();
            EXPECT_EQ(l.events.count(QStringLiteral("Connected")), c.connected ? 1 : 0);
            if (c.error.isEmpty()) {
                EXPECT_EQ(l.events.mid(l.events.size() - c.tail.size()), c.tail) << l.events.join('\n').toStdString();
            } else {
                // Every failure, whatever the server's code, reaches the caller as error 2.
                EXPECT_TRUE(l.events.last().startsWith(QStringLiteral("Error 2 "))) << l.events.join('\n').toStdString();
                EXPECT_TRUE(l.events.last().contains(c.error)) << l.events.last().toStdString();
                // Titles are announced only after the whole entry has been read, so a failed read
                // yields no Track events.
                EXPECT_EQ(l.events.filter(QStringLiteral("Track ")).size(), 0);
            }
        }
    }
}

// Names come as one plain line each, without line breaks, tabs or direction marks, also those
// written as escapes; the server's refusal shows at a readable length.
TEST_F(FreeDBTest, ServerTextComesPlainAndShort) {
    // Literal \n and \t escapes vanish without leaving a blank, so "The\nArtist" becomes
    // TheArtist. The multi-byte sequences in these lines are absent from the expected names as
    // well.
    const QByteArray marked = "DTITLE=The\\nArtist\xE2\x80\x8F / The\\tAlbum\xE2\x81\xA6\r\n"
                              "TTITLE0=\\nFirst\\n\r\nTTITLE1=Track 2 \xE2\x80\xAEgpj.exe\xE2\x80\xAC\r\n"
                              "TTITLE2=Th\xC2\x85ird\xE2\x80\xA8\xE2\x80\xAA\xD8\x9C\xE2\x81\xA9\r\n";
    // A failure while reading the entry carries this fixed text followed by the server's line.
    const QString prefix = QStringLiteral("Error 2 The CD database server 127.0.0.1 could not read the entry: ");
    for (const bool http : {false, true}) {
        SCOPED_TRACE(http ? "HTTP" : "CDDBP");
        {
            FakeCddbServer server;
            server.setHttp(http);
            server.readAnswer = entry(marked);
            cFreeDB f;
            const Lookup l = lookUp(f, server, http);
            EXPECT_EQ(l.events.mid(l.events.size() - 6),
                      (QStringList{"Artist TheArtist", "Album TheAlbum", "Track 1 TheArtist | First", "Track 2 TheArtist | Track 2 gpj.exe",
                                   "Track 3 TheArtist | Third", "QueryDone 3"}))
                << l.events.join('\n').toStdString();
        }
        {
            FakeCddbServer server;
            server.setHttp(http);
            // A 403 whose text is a marker followed by 60000 x's. The marker is removed and the
            // text is cut to 200 characters: "403 " (4) plus 193 x's plus "..." (3).
            server.readAnswer = "403 \xE2\x80\xAE" + QByteArray(60000, 'x') + "\r\n";
            cFreeDB f;
            const Lookup l = lookUp(f, server, http);
            ASSERT_FALSE(l.events.isEmpty());
            const QString last = l.events.last();
            ASSERT_TRUE(last.startsWith(prefix + QStringLiteral("403 xxx"))) << last.left(300).toStdString();
            EXPECT_EQ(last.mid(prefix.size()), QStringLiteral("403 ") + QString(193, u'x') + QStringLiteral("..."));
        }
    }
}

// The silent server never greets, so the client waits out the full 1 s timeout and reports it.
// Connected never comes.
TEST_F(FreeDBTest, ASilentServerFailsWithinTheTimeoutAndStopEndsWithoutEvents) {
    FakeCddbServer server;
    server.silent = true;
    cFreeDB f;
    const Lookup l = lookUp(f, server, false, 1);
    ASSERT_FALSE(l.events.isEmpty());
    EXPECT_TRUE(l.events.last().startsWith(QStringLiteral("Error 2 "))) << l.events.join('\n').toStdString();
    EXPECT_TRUE(l.events.last().contains(QStringLiteral("did not answer within 1 seconds"))) << l.events.last().toStdString();
    EXPECT_FALSE(l.events.contains(QStringLiteral("Connected")));

    // Stopped at once: nothing comes, not even the timeout.
    FakeCddbServer good;
    good.readAnswer = entry(kPlainEntry);
    cFreeDB g;
    Lookup stopped;
    record(g, stopped);
    g.SetDrive(drive);
    g.setServerHost(QStringLiteral("127.0.0.1"));
    g.setServerPort(int16_t(good.port()));
    g.setTimeoutSeconds(1);
    // StopQuery right after StartQuery must silence the lookup entirely. Waiting 1.5 s, past the 1
    // s timeout, shows that no late timeout event comes either.
    g.StartQuery();
    g.StopQuery();
    QTest::qWait(1500);
    EXPECT_TRUE(stopped.events.isEmpty()) << stopped.events.join('\n').toStdString();

    // A drive without a disc fails, later.
    qputenv("QUILLVOX_CD_IMAGES", (qvtest::scratchDir() + "/none.cue").toUtf8());
    g.SetDrive(drive);
    g.StartQuery();
    EXPECT_TRUE(stopped.events.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopped.ended(); }, 5000));
    EXPECT_TRUE(stopped.events.last().startsWith(QStringLiteral("Error 2 The disc in ")));
}

// An IP address, plain or inside an HTTP URL, answers at once, and localhost resolves. The
// .invalid domain is reserved and never resolves, and an empty host is no server.
TEST(FreeDBInternet, AnAddressAnswersAtOnceAndAnUnknownNameIsNoConnection) {
    cFreeDB f;
    f.setServerHost(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(f.IsInternetAvailable());
    f.setServerHost(QStringLiteral("http://127.0.0.1:8080/~cddb/cddb.cgi"));
    EXPECT_TRUE(f.IsInternetAvailable());
    f.setServerHost(QStringLiteral("localhost"));
    EXPECT_TRUE(f.IsInternetAvailable());
    f.setServerHost(QStringLiteral("no-such-host.invalid"));
    EXPECT_FALSE(f.IsInternetAvailable());
    f.setServerHost(QString());
    EXPECT_FALSE(f.IsInternetAvailable());
}
