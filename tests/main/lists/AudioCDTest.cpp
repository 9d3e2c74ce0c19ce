// Audio CD drives as a source of items, on CUE/BIN image drives under the "full" edition: the
// drive nodes, the track rows, the poll, "-addaudiocd", the automatic lookup and playing a row.
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/main/lists/ListsTestSupport.h"

#include "controls/cdrom/CdTrackAudio.h"
#include "controls/cdrom/DriveTable.h"
#include "controls/cdrom/cAudioCDRipper.h"
#include "main/core/mdlFileSystem.h"
#include "main/lists/AudioCDTracks.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"

#include <QSignalSpy>
#include <QTest>

using namespace liststest;
using controls::gui::cTreeViewNode;

namespace {

constexpr int64_t kBytesPerSecond = 176400;

// The first image drive's letter: the optical devices come first.
QChar firstImageLetter() { return QChar(char16_t('D' + cdrom::opticalDevices().size())); }

class CdWindow : public MainWindow {
public:
    // The base MainWindow is built before this member list runs, so its lists, grid and listsTree
    // already exist when the AudioCDTracks member is wired to them and to the window.
    CdWindow() : cd(lists, grid, listsTree, *this) {
        // The full edition profile is loaded before any drive is listed; the destructor calls
        // LoadEditionProfile with no argument, so the profile set here does not stay for later
        // tests.
        mdlModes::LoadEditionProfile(mdlModes::FullEdition());
        // These two tag options are what every track row shows in its album and title cells.
        ProgramOptions.g_sTagAlbum = QStringLiteral("Some Album");
        ProgramOptions.g_sTagSong = QStringLiteral("Some Song");
    }
    ~CdWindow() override { mdlModes::LoadEditionProfile(); }
    // Opens drive node n (from 0) as a click on it does.
    cTreeViewNode* openDrive(int n) {
        // childList() holds one node per drive in image order, so n must be below the number of
        // images passed to useImages; the nodes exist only after lists.setTree() has built the
        // tree.
        cTreeViewNode* node = g_nodAudioCDs->childList().at(n);
        lists.NodeClick(node);
        return node;
    }
    AudioCDTracks cd;
};

class AudioCDTest : public ::testing::Test {
protected:
    // Each drive comes from QUILLVOX_CD_IMAGES: useImages joins the CUE paths with ':', and one
    // node per path appears in that order. TearDown empties the variable again so no test inherits
    // another test's drives.
    void SetUp() override { qputenv("QUILLVOX_RECORDERS", ""); }
    void TearDown() override { qputenv("QUILLVOX_CD_IMAGES", ""); }
    static void useImages(const QStringList& cues) { qputenv("QUILLVOX_CD_IMAGES", cues.join(u':').toUtf8()); }
};

}  // namespace

TEST_F(AudioCDTest, AMixedDiscListsItsTracksAsRows) {
    // Each entry is one track. The second field of track 2 is its pregap, and the true flag makes
    // track 3 a data track (its row shows the data icon and starts unmarked).
    const cdtest::Disc disc = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("mixed"),
                                               {{8.0, 0, false}, {5.3, 2.0, false}, {6.0, 0, true}});
    useImages({disc.cue});
    CdWindow main;
    main.lists.setTree();
    ASSERT_NE(g_nodAudioCDs, nullptr);
    ASSERT_EQ(g_nodAudioCDs->childList().size(), 1);
    const QString letter = QString(firstImageLetter());
    cTreeViewNode* node = g_nodAudioCDs->childList().first();
    // The key joins kCDKey, the drive letter and the CUE's file name, but the node's caption is
    // only the letter and colon.
    EXPECT_EQ(node->Key(), ListsTree::kCDKey + letter + QStringLiteral(": mixed.cue"));
    EXPECT_EQ(node->Text(), letter + QStringLiteral(":"));

    main.calls.clear();
    // The lower bound is taken one second back, so a "Created" stamp written within the same
    // second still passes the >= check below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    main.openDrive(0);
    ASSERT_EQ(main.grid.Rows(), 3);
    EXPECT_EQ(column(main.grid, ItemsGrid::kItemName), (QStringList{"Track01.cda", "Track02.cda", "Track03.cda"}));
    EXPECT_EQ(column(main.grid, ItemsGrid::kFile),
              (QStringList{letter + ":/Track01.cda", letter + ":/Track02.cda", letter + ":/Track03.cda"}));
    // A track runs to the next track's start: track 2's pregap belongs to track 1.
    EXPECT_EQ(column(main.grid, ItemsGrid::kTime), (QStringList{"00:00:10", "00:00:05", "00:00:06"}));
    // Whole seconds per row: track 1 is 8 s plus track 2's 2 s pregap, so 10; track 2's 5.3 s is
    // listed as 5; track 3 is 6.
    const int64_t seconds[] = {10, 5, 6};
    for (int32_t r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        // Only rows 1 and 2 are audio. The data row is unmarked and has the data icon, yet its
        // size is still worked out from its length.
        const bool audio = r < 3;
        EXPECT_EQ(icon(main.grid, r, ItemsGrid::kInc), audio ? ItemsGrid::kMarked : ItemsGrid::kUnmarked);
        EXPECT_EQ(icon(main.grid, r, ItemsGrid::kType), audio ? ItemsGrid::kAudioIcon : ItemsGrid::kDataIcon);
        // Bytes equal seconds times 176400, e.g. row 1 gives 10 × 176400 = 1,764,000, and kSize
        // shows that number through FormatFileSize.
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kBytesSize).toLongLong(), seconds[r - 1] * kBytesPerSecond);
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kSize), mdlFileSystem::FormatFileSize(double(seconds[r - 1] * kBytesPerSecond)));
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kRange), "All");
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kRangeAll), "1");
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kTagAlbum), "Some Album");
        EXPECT_EQ(cell(main.grid, r, ItemsGrid::kTagTitle), "Some Song");
        // "Created": when the disc was listed.
        const QDateTime created = main.grid.Cell(r, main.grid.ColumnIndex(ItemsGrid::kCreated)).Value().toDateTime();
        EXPECT_GE(created, before);
        EXPECT_LE(created, QDateTime::currentDateTime());
    }
    // After a listing with rows the grid is redrawn, the empty-list panel is hidden, row 1 is
    // selected, the status reads Ready, the gauge is off and Busy is cleared. The lookup has not
    // run, because the option is only set below.
    EXPECT_TRUE(main.grid.Redraw());
    EXPECT_FALSE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.grid.SelectedRow(), 1);
    EXPECT_TRUE(main.calls.contains("SetPanelText:Main|Ready."));
    EXPECT_TRUE(main.calls.contains("ShowGauge:off"));
    EXPECT_FALSE(main.calls.contains("RunCommand:FreeDB"));
    EXPECT_FALSE(main.lists.Busy);

    // The automatic lookup runs the "FreeDB" command after every listing with rows.
    ProgramOptions.g_bAutoFreeDB = true;
    // With g_bSelectTheLastItem the listing ends on the last row (3) instead of row 1, and the
    // lookup command runs exactly once.
    ProgramOptions.g_bSelectTheLastItem = true;
    main.calls.clear();
    main.openDrive(0);
    EXPECT_EQ(main.calls.count("RunCommand:FreeDB"), 1);
    EXPECT_EQ(main.grid.SelectedRow(), 3);
}

TEST_F(AudioCDTest, ThePollFollowsEjectAndCloseOfTheDiscOnShow) {
    const cdtest::Disc disc = cdtest::threeTrackDisc(qvtest::scratchDir());
    useImages({disc.cue});
    // Every message box is recorded here; none may appear while the disc is ejected and closed
    // again.
    platform::ui::ScriptedMsgBox box;
    CdWindow main;
    main.lists.setTree();
    cTreeViewNode* node = main.openDrive(0);
    ASSERT_EQ(main.grid.Rows(), 3);
    // A caption such as a lookup would give. The poll keeps it while the disc is unchanged and
    // puts back the bare "letter:" caption once the disc is gone.
    node->setText(QStringLiteral("Artist - Album"));

    // An unchanged disc: the tick changes nothing.
    main.cd.tmrCDs_Timer();
    EXPECT_EQ(main.grid.Rows(), 3);
    EXPECT_EQ(node->Text(), "Artist - Album");

    // Another control in the program takes the disc out: the list empties on the next tick.
    cAudioCDRipper other;
    // The image drives follow the optical devices, so the last drive of a second ripper is this
    // image drive. Ejecting it there is seen by the next tmrCDs_Timer tick of the lists.
    ASSERT_TRUE(other.SelectDrive(other.DriveCount() - 1));
    ASSERT_TRUE(other.Eject());
    main.cd.tmrCDs_Timer();
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_TRUE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.lists.AddOrDragCaption, "Insert an Audio CD to the CD drive.");
    EXPECT_EQ(node->Text(), QString(firstImageLetter()) + ":");
    // The image's files stay as they were.
    EXPECT_EQ(qvtest::readFile(disc.cue).isEmpty(), false);

    // Closed again: the tracks return.
    ASSERT_TRUE(other.CloseTray());
    main.cd.tmrCDs_Timer();
    EXPECT_EQ(main.grid.Rows(), 3);
    EXPECT_FALSE(main.lists.EmptyListPanelVisible);
    EXPECT_TRUE(box.requests().isEmpty());
}

TEST_F(AudioCDTest, AddAudioCDOpensTheFirstDriveWithADisc) {
    // Drive 1 holds no disc (its BIN is missing); drives 2 and 3 hold discs.
    const QString empty = QDir(qvtest::scratchDir()).filePath(QStringLiteral("empty.cue"));
    // The CUE names empty.bin, but that file is never written, so the first drive has no disc.
    // SelectFirstAudioCD passes over it and selects drive 2, whose disc has a single track.
    ASSERT_TRUE(qvtest::writeFile(empty, "FILE \"empty.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"));
    const cdtest::Disc two = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("two"), {{1.0, 0, false}});
    const cdtest::Disc three = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("three"), {{1.0, 0, false}, {1.0, 0, false}});
    useImages({empty, two.cue, three.cue});
    CdWindow main;
    main.lists.setTree();
    ASSERT_EQ(g_nodAudioCDs->childList().size(), 3);
    main.lists.SelectFirstAudioCD();
    ASSERT_NE(main.listsTree.SelectedItem(), nullptr);
    EXPECT_EQ(main.listsTree.SelectedItem(), g_nodAudioCDs->childList().at(1));
    EXPECT_EQ(main.grid.Rows(), 1);

    // The drive without a disc lists nothing, without a message.
    platform::ui::ScriptedMsgBox box;
    // Opening the drive without a disc empties the grid and shows the "Insert" panel with its
    // caption. The grid is still redrawn and no message box appears.
    main.openDrive(0);
    EXPECT_EQ(main.grid.Rows(), 0);
    EXPECT_TRUE(main.lists.EmptyListPanelVisible);
    EXPECT_EQ(main.lists.AddOrDragCaption, "Insert an Audio CD to the CD drive.");
    EXPECT_TRUE(main.grid.Redraw());
    EXPECT_TRUE(box.requests().isEmpty());
}

TEST_F(AudioCDTest, AFailedListingDrawsTheGridAgain) {
    const cdtest::Disc disc = cdtest::threeTrackDisc(qvtest::scratchDir());
    useImages({disc.cue});
    CdWindow main;
    main.lists.setTree();
    // A grid without its columns: the first cell write fails.
    controls::gui::GridModel bare;
    // A second ItemsLists and AudioCDTracks over the bare grid; they share main's tree and report
    // to main, so main.calls records their gauge calls.
    ItemsLists lists(bare, main.info, main.listsTree, main.player, main);
    AudioCDTracks cd(lists, bare, main.listsTree, main);
    main.listsTree.setSelectedItem(g_nodAudioCDs->childList().first());
    // Called with an empty string while the drive node is selected. Even when the listing fails,
    // the grid must be redrawn, the empty panel shown, Busy cleared, and the last gauge call must
    // turn the gauge off.
    cd.LoadCDTracks(QString());
    EXPECT_TRUE(bare.Redraw());
    EXPECT_TRUE(lists.EmptyListPanelVisible);
    EXPECT_EQ(lists.AddOrDragCaption, "Insert an Audio CD to the CD drive.");
    EXPECT_FALSE(lists.Busy);
    EXPECT_EQ(main.calls.filter("ShowGauge").last(), "ShowGauge:off");
}

TEST_F(AudioCDTest, ACdRowPlaysTheTracksPcm) {
    const cdtest::Disc disc = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("short"),
                                               {{0.6, 0, false}, {0.5, 1.0, false}});
    useImages({disc.cue});
    // The track reader is installed before any row path is opened. trackFilePath gives the same
    // "<letter>:/TrackNN.cda" form the grid's kFile column lists.
    cdrom::installTrackAudio();
    const QString row = cdrom::trackFilePath(firstImageLetter(), 2);
    const QByteArray expected = cdtest::expectedTrack(disc, 2);

    // The information grid's reader describes it.
    cPlayer player;
    ASSERT_EQ(player.OpenFile(row), 0);
    EXPECT_EQ(player.SampleRate(), 44100);
    EXPECT_EQ(player.Channels(), 2);
    // The length in seconds is the expected PCM size over 176400 bytes per second, within 1 ms.
    EXPECT_NEAR(player.Length(), double(expected.size()) / kBytesPerSecond, 0.001);

    const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("played.raw"));
    // SDL's disk audio output writes what is played to this file, so the test can compare the
    // played bytes with the track's PCM.
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    QSignalSpy done(&player, &cPlayer::PlayDone);
    // The second argument is -1. The test then waits up to 5 s for PlayDone before reading the
    // file.
    ASSERT_EQ(player.PlayFile(row, -1), 0);
    ASSERT_TRUE(done.wait(5000));
    const QByteArray played = qvtest::readFile(out);
    // Returns the byte offset of the first 16-bit sample that is not zero, or -1 for all silence.
    // Comparing from that point in both buffers means a different amount of leading silence does
    // not shift the comparison.
    auto firstSound = [](const QByteArray& b) {
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            if (b[i] != 0 || b[i + 1] != 0) return i;
        return qsizetype(-1);
    };
    const qsizetype p = firstSound(played), e = firstSound(expected);
    ASSERT_GE(p, 0) << "nothing was played";
    ASSERT_GE(e, 0);
    // The played bytes from p on must hold the whole expected tail from e on, i.e. expected.size()
    // - e bytes.
    EXPECT_TRUE(played.mid(p, expected.size() - e) == expected.mid(e));

    // Paths that name no audio track of a disc are no CD rows.
    for (const QString& path : {cdrom::trackFilePath(firstImageLetter(), 3), QString("Q:/Track01.cda"), QString("D:/Track1.cda")}) {
        // The rejected paths are a track number past the disc's two tracks, the letter Q, where no
        // drive is set up, and "Track1", which lacks the two-digit "TrackNN" form of the rows.
        SCOPED_TRACE(path.toStdString());
        EXPECT_NE(player.OpenFile(path), 0);
    }
}
