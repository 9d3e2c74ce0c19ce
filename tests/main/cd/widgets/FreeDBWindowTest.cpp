// The "FreeDB" window with the real client against a fake CDDB server on 127.0.0.1, on a
// 10-track disc listed from an image drive, under the "full" edition.
#include "main/settings/SettingsWindows.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/FakeCddbServer.h"
#include "tests/controls/cdrom/ImageDrives.h"
#include "tests/main/lists/ListsTestSupport.h"

#include "controls/cdrom/cFreeDB.h"
#include "main/cd/widgets/frmFreeDB.h"
#include "main/core/CommandRegistry.h"
#include "main/core/RegistryRoutines.h"
#include "main/lists/AudioCDTracks.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace liststest;
using cdtest::FakeCddbServer;
using controls::gui::cTreeViewNode;

namespace {

// Both the fixture disc built in SetUp and the entry the fake server sends use this count, so the
// grid's rows and the entry's titles line up one to one.
constexpr int kTracks = 10;

// Builds a full CDDB read reply: a 210 status line, the xmcd body of DTITLE, TTITLE0 to TTITLE9
// and EXTD lines, and the lone "." that ends it.
QByteArray tenTrackEntry() {
    QByteArray body = "DTITLE=The Artist / The Album\r\n";
    for (int t = 0; t < kTracks; ++t)
        body += "TTITLE" + QByteArray::number(t) + "=" + (t == 4 ? QByteArray("Guest / Duet") : "Song " + QByteArray::number(t + 1)) + "\r\n";
    return "210 rock 8a01fe0a CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n" + body + "EXTD=\r\n.\r\n";
}

// ASSERT_TRUE in a void helper only returns from the helper; the calling test still goes on after
// a failed write.
void setServerHost(const QString& host) {
    RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
    general.CreateKey();
    ASSERT_TRUE(general.SetRegistryValue(QStringLiteral("ServerHost"), host, REG_SZ));
}

// The server answers over HTTP with the ten-track entry, and the lookup asks it.
void serveTenTracks(FakeCddbServer& server) {
    server.setHttp(true);
    server.readAnswer = tenTrackEntry();
    // The server host is stored as a full HTTP URL with the fake server's port, so the lookup
    // reaches it over HTTP.
    setServerHost(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()));
}

class FreeDBWindowTest : public ::testing::Test, protected cdtest::ImageDrives {
protected:
    void SetUp() override {
        // Ten tracks with the same fixture settings, so each row differs only in its track number.
        std::vector<cdtest::FixtureTrack> tracks(kTracks, cdtest::FixtureTrack{1.0, 0, false});
        disc = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("ten"), tracks);
        useImages({disc.cue});
        // No recorder drives are set up; only the image drive holding the ten-track disc is
        // listed.
        useRecorders({});
        main = std::make_unique<MainWindow>();
        // The full edition is loaded before the tracks list and the FreeDB command are set up;
        // TearDown calls LoadEditionProfile with no argument afterwards.
        mdlModes::LoadEditionProfile(mdlModes::FullEdition());
        cd = std::make_unique<AudioCDTracks>(main->lists, main->grid, main->listsTree, *main);
        RegisterFreeDBWindow({*main, forwardingSettingsWindows()});
        main->lists.setTree();
        ASSERT_NE(g_nodAudioCDs, nullptr);
        node = g_nodAudioCDs->childList().first();
        // Clicking the first audio CD node lists its tracks in the grid, which must then hold all
        // ten rows.
        main->lists.NodeClick(node);
        ASSERT_EQ(main->grid.Rows(), kTracks);
        // Calls made while setting up are dropped, so later filters on "SetListTitle" see only the
        // lookup's calls.
        main->calls.clear();
    }
    void TearDown() override {
        // The window is unloaded and the command's handler cleared before the tracks list and main
        // window are destroyed, with cd reset before main because it was built from main's
        // members.
        g_frmFreeDB.Unload();
        commands::RegisterTool(commands::kFreeDBLookup, {});
        cd.reset();
        main.reset();
        mdlModes::LoadEditionProfile();
    }
    // The window unloads itself when its work ends, so waiting up to 25 seconds for it to unload
    // is how the tests know the lookup finished.
    void lookUp() {
        EXPECT_TRUE(main->lists.RunCommand(QStringLiteral("FreeDB")));
        EXPECT_TRUE(QTest::qWaitFor([] { return !g_frmFreeDB.IsLoaded(); }, 25000)) << "the window stays loaded";
    }
    QStringList names() { return column(main->grid, ItemsGrid::kItemName); }

    cdtest::Disc disc;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<AudioCDTracks> cd;
    cTreeViewNode* node = nullptr;
};

}  // namespace

TEST_F(FreeDBWindowTest, TheDiscsRowsTakeTheirTitlesAndTheNodeIsNamedOnce) {
    platform::ui::ScriptedMsgBox box;
    FakeCddbServer server;
    serveTenTracks(server);
    // The node's caption is still the drive's while the rows before the last are written.
    QStringList captionsSeen;
    // Records the node's caption at each command the server receives, to prove the node is renamed
    // only after the rows are written.
    server.onCommand = [&](const QByteArray&) { captionsSeen << node->Text(); };
    // The information grid shows the selected row.
    main->grid.setSelectedRow(3);
    main->lists.GetFileInfoToGridInfo();
    ASSERT_EQ(main->info.Cell(1, 2).Text(), "Track03.cda");
    lookUp();

    QStringList expected;
    for (int t = 1; t <= kTracks; ++t) expected << (t == 5 ? QStringLiteral("Duet.cda") : QStringLiteral("Song %1.cda").arg(t));
    EXPECT_EQ(names(), expected);
    for (int32_t r = 1; r <= kTracks; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(main->grid, r, ItemsGrid::kTagArtist), r == 5 ? "Guest" : "The Artist");
        EXPECT_EQ(cell(main->grid, r, ItemsGrid::kTagAlbum), "The Album");
        EXPECT_EQ(cell(main->grid, r, ItemsGrid::kFile),
                  ListsTree::GetCDNameNode(node->Key()) + QStringLiteral("/Track%1.cda").arg(r, 2, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(node->Text(), "The Artist - The Album");
    // It shows the selected row's new name without another row being selected.
    EXPECT_EQ(main->info.Cell(1, 1).Text(), "File Name");
    EXPECT_EQ(main->info.Cell(1, 2).Text(), "Song 3.cda");
    // Exactly one SetListTitle call, with the album's title, is expected for the whole lookup.
    EXPECT_EQ(main->calls.filter("SetListTitle"), QStringList{"SetListTitle:The Artist - The Album"});
    for (const QString& c : captionsSeen) EXPECT_EQ(c, ListsTree::GetCDNameNode(node->Key()));
    EXPECT_TRUE(box.requests().isEmpty());
    // The lookup sends the server exactly two commands.
    EXPECT_EQ(server.received.size(), 2);
}

TEST_F(FreeDBWindowTest, FailuresAndAnotherListEndTheLookupAndTouchNothing) {
    struct Case {
        const char* name;
        bool refuse;        // the server refuses the lookup
        bool switchList;    // the user opens an items list before the entry comes
    } cases[] = {{"refused", true, false}, {"items list opened meanwhile", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedMsgBox box;
        FakeCddbServer server;
        serveTenTracks(server);
        // Only the query answer is replaced; with a 432 refusal the read answer is never reached.
        if (c.refuse) server.queryAnswer = "432 No connections allowed: permission denied\r\n";
        const QString listPath = scratch(QStringLiteral("%1.flst").arg(c.name));
        // A one-record list file; its bytes are compared at the end to show the lookup never wrote
        // to it.
        const QByteArray listText = (listRecord(wav(QStringLiteral("a %1.wav").arg(c.name), 200)) + "\r\n").toUtf8();
        ASSERT_TRUE(qvtest::writeFile(listPath, listText));
        cTreeViewNode* list = main->listsTree.Nodes().Add(nullptr, controls::gui::tvwLast, listPath, QStringLiteral("A list"));
        if (c.switchList)
            server.onCommand = [&](const QByteArray& command) {
                if (command.startsWith("cddb read")) main->lists.NodeClick(list);
            };
        main->lists.NodeClick(node);
        ASSERT_EQ(main->grid.Rows(), kTracks);
        const QStringList before = names();
        main->calls.clear();
        lookUp();
        if (c.switchList) {
            // Opening a list loads it in the background, so the grid is checked only once loading
            // has ended.
            ASSERT_TRUE(waitFor([&] { return !main->lists.IsLoading(); }));
            EXPECT_EQ(main->grid.Rows(), 1);
            EXPECT_EQ(cell(main->grid, 1, ItemsGrid::kItemName), QStringLiteral("a %1.wav").arg(c.name));
            EXPECT_EQ(list->Text(), "A list");
            EXPECT_TRUE(box.requests().isEmpty());
        } else {
            EXPECT_EQ(names(), before);
            ASSERT_EQ(box.requests().size(), 1);
            EXPECT_TRUE(box.requests()[0].prompt.endsWith("(2)")) << box.requests()[0].prompt.toStdString();
            // Masking with 0xF0 keeps only the icon bits of the message box flags, so this checks
            // the icon whatever buttons are set.
            EXPECT_EQ(box.requests()[0].buttons & 0xF0, platform::ui::vbExclamation);
        }
        EXPECT_EQ(qvtest::readFile(listPath), listText);
        EXPECT_TRUE(main->calls.filter("SetListTitle").isEmpty());
        EXPECT_EQ(node->Text(), ListsTree::GetCDNameNode(node->Key()));
    }
}

// The connection check may take seconds: it runs off the window's thread, which goes on with its
// events meanwhile (a timer here), and the lookup then runs as usual.
TEST_F(FreeDBWindowTest, TheConnectionCheckLeavesTheWindowsThreadFree) {
    platform::ui::ScriptedMsgBox box;
    FakeCddbServer server;
    serveTenTracks(server);
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> timerRan{false};
    std::atomic<bool> onWindowThread{false};
    // Load creates the window ahead of the command, so its connection check can be replaced before
    // lookUp runs.
    g_frmFreeDB.Load()->logic().connectionCheck = [&] {
        onWindowThread = std::this_thread::get_id() == windowThread;
        // The answer waits for the window's thread to run its timer; a check on that thread
        // itself would wait in vain, and then find no connection.
        for (int i = 0; i < 300 && !timerRan; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return timerRan.load();
    };
    // A zero-delay single shot is queued on this thread's event loop, so it runs only while that
    // thread is free to process events.
    QTimer::singleShot(0, [&] { timerRan = true; });
    lookUp();
    EXPECT_FALSE(onWindowThread);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(cell(main->grid, 1, ItemsGrid::kItemName), "Song 1.cda");
    EXPECT_EQ(node->Text(), "The Artist - The Album");
    EXPECT_TRUE(box.requests().isEmpty());
}

TEST_F(FreeDBWindowTest, WithoutAConnectionTheWindowSaysSoAndGoes) {
    platform::ui::ScriptedMsgBox box;
    // A host under the reserved .invalid name never resolves, so the connection check fails
    // without network access.
    setServerHost(QStringLiteral("no-such-host.invalid"));
    // The window's logic is built directly, without a shown window, so GetFreeDB can be called and
    // its unload request observed through the hook.
    FreeDBWindow logic(*main);
    bool unloaded = false;
    logic.UnloadWindow = [&] { unloaded = true; };
    EXPECT_FALSE(logic.GetFreeDB());
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(logic.lblCurrentTrack.Caption(), "No internet connection!");
    ASSERT_EQ(box.requests().size(), 1);
    EXPECT_EQ(box.requests()[0].prompt, "There is no internet connection.\r\n\r\nGetting the information about the Audio CD (using the "
                                        "'FreeDB') has failed.");

    // Through the command the window never shows.
    box.answer(platform::ui::vbOK);
    EXPECT_TRUE(main->lists.RunCommand(QStringLiteral("FreeDB")));
    EXPECT_FALSE(g_frmFreeDB.IsLoaded());
    EXPECT_EQ(box.requests().size(), 2);
}
