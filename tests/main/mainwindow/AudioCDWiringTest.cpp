// The main window under the "full" edition with a CUE/BIN image drive: the "Audio CDs" root and
// its drive, the disc's tracks listed by a click, the drive poll on its timer, and "FreeDB"
// filling the rows from a fake CDDB server on 127.0.0.1, and the ripper on the listing.
#include "main/settings/SettingsWindows.h"
#include "tests/controls/cdrom/CdFixtures.h"
#include "tests/controls/cdrom/FakeCddbServer.h"
#include "tests/main/mainwindow/MainWindowSupport.h"

#include "controls/cdrom/DriveTable.h"
#include "controls/cdrom/cAudioCDRipper.h"
#include "controls/gui/TreeModel.h"
#include "main/app/InstalledMainWindow.h"
#include "main/cd/widgets/frmCDRipper.h"
#include "main/cd/widgets/frmFreeDB.h"
#include "main/core/RegistryRoutines.h"
#include "main/lists/ListsTree.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "tests/common/DialogDriver.h"

#include <QDir>

using controls::gui::cTreeViewNode;

namespace {

constexpr int kTracks = 4;

class AudioCDWiring : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        disc = cdtest::makeDisc(qvtest::scratchDir(), QStringLiteral("disc"),
                                std::vector<cdtest::FixtureTrack>(kTracks, cdtest::FixtureTrack{1.0, 0, false}));
        qputenv("QUILLVOX_CD_IMAGES", disc.cue.toUtf8());
        qputenv("QUILLVOX_RECORDERS", "");
        mdlModes::LoadEditionProfile(mdlModes::FullEdition());
        const ToolWindowServices tools(mdlMain::InstalledMainWindow(), forwardingSettingsWindows());
        RegisterFreeDBWindow(tools);
        RegisterCDRipper(tools);
        load();
    }
    void TearDown() override {
        g_frmFreeDB.Unload();
        g_frmCDRipper.Unload();
        MainWindowTest::TearDown();
        qputenv("QUILLVOX_CD_IMAGES", "");
    }
    cdtest::Disc disc;
};

}  // namespace

TEST_F(AudioCDWiring, TheImageDriveListsItsTracksFollowsTheDiscAndTakesTheLookup) {
    platform::ui::ScriptedMsgBox boxes;
    ASSERT_NE(g_nodAudioCDs, nullptr);
    ASSERT_EQ(g_nodAudioCDs->childList().size(), 1);
    cTreeViewNode* drive = g_nodAudioCDs->childList().first();
    const QString letter = QString(QChar(char16_t('D' + cdrom::opticalDevices().size()))) + QLatin1Char(':');
    EXPECT_EQ(drive->Text(), letter);

    m->itemsLists().NodeClick(drive);
    ASSERT_EQ(grid().Rows(), kTracks);
    EXPECT_EQ(grid().Cell(1, grid().ColumnIndex(ItemsGrid::kFile)).Text(), letter + "/Track01.cda");
    EXPECT_TRUE(m->CDPoll());

    // The poll runs on the window's timer: a disc taken out empties the list.
    m->tmrCDs.setInterval(20);
    m->tmrCDs.start();
    cAudioCDRipper other;
    ASSERT_TRUE(other.SelectDrive(other.DriveCount() - 1));
    ASSERT_TRUE(other.Eject());
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid().Rows() == 0; }, 5000));
    ASSERT_TRUE(other.CloseTray());
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid().Rows() == kTracks; }, 5000));
    m->tmrCDs.stop();

    // "FreeDB" on the drive fills its rows.
    cdtest::FakeCddbServer server;
    server.setHttp(true);
    QByteArray body = "DTITLE=Band / Record\r\n";
    for (int t = 0; t < kTracks; ++t) body += "TTITLE" + QByteArray::number(t) + "=Piece " + QByteArray::number(t + 1) + "\r\n";
    server.readAnswer = "210 rock 0 entry follows\r\n" + body + ".\r\n";
    RegistryRoutines general = SettingsKey::Open(QStringLiteral("General"));
    ASSERT_TRUE(general.SetRegistryValue(QStringLiteral("ServerHost"),
                                         QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port()), REG_SZ));
    m->RunKey(QStringLiteral("FreeDB"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_frmFreeDB.IsLoaded(); }, 25000));
    for (int32_t r = 1; r <= kTracks; ++r)
        EXPECT_EQ(grid().Cell(r, grid().ColumnIndex(ItemsGrid::kItemName)).Text(), QStringLiteral("Piece %1.cda").arg(r));
    EXPECT_EQ(drive->Text(), "Band - Record");
    EXPECT_EQ(m->lblListName.Caption(), "Band - Record");
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// The image drive's disc ejected (as a tool's "Eject the CD door" does) stays out for the poll
// and for a node opened by the program; the user's click on the drive's node puts it back, as
// pushing a real drive's tray in would, and lists its tracks.
TEST_F(AudioCDWiring, AClickOnTheDriveNodeClosesTheEjectedImageDrive) {
    platform::ui::ScriptedMsgBox boxes;
    ASSERT_NE(g_nodAudioCDs, nullptr);
    cTreeViewNode* drive = g_nodAudioCDs->childList().first();
    frmMain* f = g_frmMain.get();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    controls::gui::cTreeView* tree = f->cTreeView1;
    const auto click = [&] {
        tree->scrollToItem(tree->itemOf(drive));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->itemOf(drive)).center());
    };
    click();
    ASSERT_EQ(grid().Rows(), kTracks);

    cAudioCDRipper ripper;
    ASSERT_TRUE(ripper.SelectDrive(ripper.DriveCount() - 1));
    ASSERT_TRUE(ripper.Eject());
    m->itemsLists().ReopenCurrentList();
    EXPECT_EQ(grid().Rows(), 0);
    EXPECT_TRUE(cdrom::isImageEjected(disc.cue));

    click();
    EXPECT_FALSE(cdrom::isImageEjected(disc.cue));
    EXPECT_EQ(grid().Rows(), kTracks);
    EXPECT_EQ(tree->SelectedItem(), drive);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

// "Audio CD Ripper" on the drive's listing with only track 2 marked: the ripper writes that track
// alone, as an MP3 that ffprobe reads.
TEST_F(AudioCDWiring, TheRipperWritesTheMarkedTrackOfTheImageDrive) {
    platform::ui::ScriptedMsgBox boxes;
    ASSERT_NE(g_nodAudioCDs, nullptr);
    ASSERT_EQ(g_nodAudioCDs->childList().size(), 1);
    m->itemsLists().NodeClick(g_nodAudioCDs->childList().first());
    ASSERT_EQ(grid().Rows(), kTracks);
    for (int32_t r = 1; r <= kTracks; ++r)
        grid().CellDetails(r, grid().ColumnIndex(ItemsGrid::kInc), QVariant(), ItemsGrid::kIconCellFormat,
                           r == 2 ? ItemsGrid::kMarked : ItemsGrid::kUnmarked);
    const QString out = QDir(qvtest::scratchDir()).filePath(QStringLiteral("Rips"));
    ASSERT_TRUE(QDir().mkpath(out));
    TargetAudioFormat.g_lMP3Bitrate = 128;
    TargetAudioFormat.g_lMP3Samplerate = 44100;
    auto ripped = qvtest::whenModal<frmCDRipper>([&](frmCDRipper* w) {
        CDRipperWindow& l = w->ripperLogic();
        l.txtToPath.setText(out);
        EXPECT_TRUE(l.cboTargetFormat.setText(QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)")));
        l.cboFileName.setText(QStringLiteral("[123].[dest_extension]"));
        l.chkCreateSubFolder.setValue(0);
        l.chkOpenCDdrive.setValue(0);
        qvtest::clickButton(w, QStringLiteral("Rip"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.cmdConvert.Enabled() && l.lblCurrentTrack.Caption() == "Done."; }, 60000));
        qvtest::clickButton(w, QStringLiteral("Exit"));
    }, 30000);
    m->RunKey(QStringLiteral("Audio CD Ripper"));
    ASSERT_TRUE(ripped->answered);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"2.mp3"}));
    const auto probed = qvtest::run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_name",
                                                               "-of", "default=nw=1", out + "/2.mp3"});
    EXPECT_EQ(QString::fromUtf8(probed.out).trimmed(), QStringLiteral("codec_name=mp3"));
    EXPECT_TRUE(boxes.requests().isEmpty());
}
