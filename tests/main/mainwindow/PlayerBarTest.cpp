// The main window's player bar, offscreen, with the real player on SDL's disk driver (which plays
// in real time): the buttons pressed on the player toolbar, the slider pressed and released, the
// end of playback, and the next marked item. Fixtures are tones of a second or two at most.
#include "tests/controls/player/PlayerFixtures.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/gui/widgets/cValueControls.h"
#include "controls/player/cPlayer.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedMsgBox.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/DialogDriver.h"
#include "tests/common/Offscreen.h"
#include "tests/main/mainwindow/MainWindowSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace playertest;
using controls::gui::GridModel;
using controls::gui::StdFont;

namespace {

// The sample rate of every tone written here. The expected samples and the "Samples" value in the
// information grid are computed from it too.
const int kRate = 22050;

class PlayerBar : public MainWindowTest {
public:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Moving to the next marked item at the end of playback is on for every test of this
        // fixture.
        ProgramOptions.g_lAudioDevice = -1;
        ProgramOptions.g_bGoToNextItem = true;
        // `played` holds the file that the tests read the device's output from.
        played = captureDevice();
        // A fresh message-box script per test. Its recorded requests are what the flows inspect.
        boxes = std::make_unique<platform::ui::ScriptedMsgBox>();
    }
    void TearDown() override {
        // The base fixture is torn down before the script is dropped, so any box raised during
        // teardown still goes to the script.
        MainWindowTest::TearDown();
        boxes.reset();
    }
    using MainWindowTest::addRow;
    using MainWindowTest::grid;
    using MainWindowTest::m;
    using MainWindowTest::waitLoaded;

    // The window loaded and shown, its first list read and its items grid emptied.
    void loadBar() {
        f = load();
        ASSERT_TRUE(f);
        p = &m->player();
        ASSERT_TRUE(qvtest::showExposed(f));
        // Emptying the grid makes the rows added by each test count from 1.
        grid().Clear();
    }

    // A mono tone of `seconds` in the scratch folder.
    static QString tone(const QString& name, double seconds, double hz = 440) {
        // A mono, 16-bit tone at kRate with amplitude 0.5.
        return writeWave(name + QStringLiteral(".wav"), sine16(seconds, kRate, 1, hz, 0.5), 1, kRate, 16);
    }
    // A row of the items grid for a file; the first row added is selected.
    void addItem(const QString& file, bool marked = false, int32_t seconds = 0) {
        addRow(QFileInfo(file).completeBaseName(), seconds, 0, marked, file);
        // Sets the row's range-all column to "1", as the row is given here.
        grid().CellDetails(grid().Rows(), grid().ColumnIndex(ItemsGrid::kRangeAll), QStringLiteral("1"));
    }
    // Rows 1 to n, each a tone of `seconds`, those in `marked` marked.
    void addTones(int n, double seconds, const QList<int>& marked = {}) {
        // Row i sounds at 300 + 100·i Hz: row 1 at 400, row 2 at 500, row 5 at 800. The expected
        // samples in the tests are built from these numbers.
        for (int i = 1; i <= n; ++i) addItem(tone(QStringLiteral("row%1").arg(i), seconds, 300 + 100 * i), marked.contains(i));
    }

    cPlayer& player() { return m->cPlayer1; }
    controls::gui::cToolbar& bar() { return *f->tlbrRecorder; }
    void press(const QString& caption) { ASSERT_TRUE(qvtest::clickButton(f->tlbrRecorder, caption)); }
    bool pauseChecked() { return bar().ButtonChecked(QStringLiteral("Pause")); }
    QString mainPanel() { return f->cStatusBar1->PanelText(QStringLiteral("Main")); }
    int32_t mainIcon() { return f->cStatusBar1->PanelIcon(QStringLiteral("Main")); }
    QString position() { return f->lblCurrentPositionSec->text(); }
    QString total() { return f->lbTotalLengthSec->text(); }
    controls::gui::cTreeViewNode* node() { return f->cTreeView1->SelectedItem(); }
    // The information grid's value of a name ("File Name", "Channels", ...); "" when it has none.
    QString info(const QString& name) {
        // Names are looked up in column 1 and values read from column 2. The first match wins.
        for (int32_t r = 1; r <= f->cGridInfo->Rows(); ++r)
            if (f->cGridInfo->Cell(r, 1).Text() == name) return f->cGridInfo->Cell(r, 2).Text();
        return QString();
    }
    // The user clicks row `row` of the items grid on the item's name.
    void clickRow(int32_t row) {
        controls::gui::cGrid* g = f->cGrid1;
        // The view's model counts from 0, while the grid's rows and columns count from 1, hence
        // the −1 on both.
        const QRect cell = g->visualRect(g->model()->index(row - 1, grid().ColumnIndex(ItemsGrid::kItemName) - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        // Events are processed so the click's handlers, the information grid included, have run
        // before the test goes on.
        QApplication::processEvents();
    }
    // Whether every cell of a row is in Tahoma 8, bold or regular.
    bool rowFont(int32_t row, bool bold) {
        for (int32_t c = 1; c <= grid().Columns(); ++c)
            if (!(grid().CellFont(row, c) == StdFont{QStringLiteral("Tahoma"), 8, bold, false})) return false;
        return true;
    }
    QList<int32_t> boldRows() {
        QList<int32_t> out;
        // Only column 1 is checked; rowFont checks the whole row.
        for (int32_t r = 1; r <= grid().Rows(); ++r)
            if (grid().CellFont(r, 1).Bold) out << r;
        return out;
    }
    // Waits for playback to start, or to end and the bar to come to rest.
    bool waitPlaying(int ms = 3000) { return QTest::qWaitFor([&] { return player().IsPlaying(); }, ms); }
    bool waitAtRest(int ms = 4000) {
        // Both conditions are needed because the player stops before the bar resets its panel, as
        // the Stop flow below shows.
        return QTest::qWaitFor([&] { return !player().IsPlaying() && mainPanel() == QLatin1String("Ready."); }, ms);
    }

    frmMain* f = nullptr;
    MainWindowPlayer* p = nullptr;
    QString played;
    std::unique_ptr<platform::ui::ScriptedMsgBox> boxes;
};

// ---- The main path ---------------------------------------------------------------------------------

// Play shows the file playing on the whole bar, which follows it and comes to rest at its end.
TEST_F(PlayerBar, PlayShowsTheItemOnTheBarAndRestsAtTheEnd) {
    loadBar();
    addTones(2, 1.4);
    // Row 2 is the 500 Hz tone, checked against the device's output at the end.
    grid().setSelectedRow(2);
    ASSERT_TRUE(node());
    press(QStringLiteral("Play"));
    ASSERT_TRUE(player().IsPlaying());
    EXPECT_EQ(mainPanel(), "Playing");
    // 38 is the Main panel's image while playing. At rest it goes back to 47, the panel's own
    // image.
    EXPECT_EQ(mainIcon(), 38);
    // A 1.4 s file gives a slider maximum of 1 and a total of 0:00:01.
    EXPECT_EQ(f->cSlider1->Max(), 1);
    EXPECT_EQ(total(), "0:00:01");
    EXPECT_TRUE(node()->Bold());
    EXPECT_EQ(p->NodePlaying(), node());
    EXPECT_TRUE(rowFont(2, true));
    EXPECT_EQ(boldRows(), QList<int32_t>{2});
    EXPECT_TRUE(p->tmSlider.isActive());
    EXPECT_TRUE(p->tmrAudioData.isActive());

    // The slider, the position and both graphs follow what plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() == QLatin1String("0:00:01"); }, 3000));
    EXPECT_EQ(f->cSlider1->Value(), 1);
    EXPECT_FALSE(f->cAudioGraphAmp->data().isEmpty());
    EXPECT_FALSE(f->cAudioGraphFreq->data().isEmpty());
    // Both graphs are fed while playing. The amplitude peak above 40 shows they hold real signal.
    EXPECT_GT(f->cAudioGraphAmp->data().peakValue(), 40);

    ASSERT_TRUE(waitAtRest());
    EXPECT_EQ(mainIcon(), 47);
    EXPECT_EQ(position(), "0:00:00");
    EXPECT_EQ(total(), "0:00:01");
    EXPECT_EQ(f->cSlider1->Value(), 0);
    EXPECT_TRUE(f->cAudioGraphAmp->data().isEmpty());
    EXPECT_TRUE(f->cAudioGraphFreq->data().isEmpty());
    EXPECT_TRUE(boldRows().isEmpty());
    EXPECT_FALSE(node()->Bold());
    EXPECT_FALSE(p->tmSlider.isActive());
    EXPECT_FALSE(p->tmrAudioData.isActive());
    // No row is marked, so the selection stays on row 2 after the end.
    EXPECT_EQ(grid().SelectedRow(), 2) << "no row is marked: nothing follows";

    // The device played the file's samples.
    const QByteArray pcm = sine16(1.4, kRate, 1, 500, 0.5);
    // Silence is trimmed from both sides before comparing. firstDifference gives −1 when the two
    // are the same.
    const QByteArray out = withoutSilence(qvtest::readFile(played), 2);
    EXPECT_EQ(firstDifference(out, withoutSilence(pcm, 2)), -1);
}

// Releasing the slider while playing seeks to its whole second; pressing it holds the timer off.
TEST_F(PlayerBar, TheSliderSeeksWhereItIsReleased) {
    loadBar();
    addItem(tone(QStringLiteral("long"), 2.5));
    press(QStringLiteral("Play"));
    ASSERT_TRUE(player().IsPlaying());
    // 2.5 s rounds half to even, to a maximum of 2.
    EXPECT_EQ(f->cSlider1->Max(), 2);
    QSlider* s = f->cSlider1->slider();
    // While the knob is held, the slider timer is stopped.
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, s->rect().center());
    EXPECT_FALSE(p->tmSlider.isActive());
    f->cSlider1->setValue(2);
    // 300 ms is long enough for a running timer to move the knob, which would show in the next
    // check.
    QTest::qWait(300);
    EXPECT_EQ(f->cSlider1->Value(), 2) << "the timer left the knob alone";
    // The release restarts the timer and seeks to the knob's whole second, 2.0 s.
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, s->rect().center());
    EXPECT_TRUE(p->tmSlider.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return player().Position() >= 2.0; }, 1000));
    // Only about 0.5 s is left after the seek, so 2 s is enough to reach rest.
    ASSERT_TRUE(waitAtRest(2000));
}

// ---- The edge cases, one table -------------------------------------------------------------------

struct Flow {
    const char* name;
    std::function<void(PlayerBar&)> run;
};
// Lets gtest print a flow by its name in failure messages.
void PrintTo(const Flow& f, std::ostream* os) { *os << f.name; }

// Nothing plays after `ms`: the bar stays at rest on row `selected`.
void staysAtRest(PlayerBar& t, int32_t selected, int ms = 400) {
    // Waiting first gives any pending restart or next item time to show.
    QTest::qWait(ms);
    EXPECT_FALSE(t.player().IsPlaying());
    EXPECT_EQ(t.mainPanel(), "Ready.");
    EXPECT_EQ(t.grid().SelectedRow(), selected);
    EXPECT_TRUE(t.boldRows().isEmpty());
}

void playRow(PlayerBar& t, int32_t row) {
    t.grid().setSelectedRow(row);
    t.press(QStringLiteral("Play"));
    ASSERT_TRUE(t.player().IsPlaying());
}

// Each flow runs on a bar that is already loaded and shown, with an empty items grid.
const Flow kFlows[] = {
    {"PlayOnAnEmptyGridDoesNothing",
     [](PlayerBar& t) {
         t.press(QStringLiteral("Play"));
         EXPECT_FALSE(t.player().IsPlaying());
         // With nothing to play, neither the restart timer nor the slider timer starts, and no
         // message box appears.
         EXPECT_FALSE(t.p->tmrPlayer.isActive());
         EXPECT_FALSE(t.p->tmSlider.isActive());
         EXPECT_EQ(t.mainPanel(), "Ready.");
         EXPECT_TRUE(t.boxes->requests().isEmpty());
     }},
    {"PlayWhilePausedResumesWhicheverRowIsSelected",
     [](PlayerBar& t) {
         t.addTones(2, 1.4);
         playRow(t, 1);
         ASSERT_TRUE(QTest::qWaitFor([&] { return t.player().Position() >= 0.2; }, 2000));
         t.press(QStringLiteral("Pause"));
         EXPECT_TRUE(t.pauseChecked());
         EXPECT_TRUE(t.player().IsPaused());
         // While paused, the position holds and the timers keep running.
         const double held = t.player().Position();
         QTest::qWait(250);
         EXPECT_EQ(t.player().Position(), held);
         EXPECT_TRUE(t.p->tmSlider.isActive()) << "the timers keep running while paused";
         // Play while paused resumes the paused file, row 1, whatever row is selected. No delayed
         // restart is started.
         t.grid().setSelectedRow(2);
         t.press(QStringLiteral("Play"));
         EXPECT_FALSE(t.player().IsPaused());
         EXPECT_TRUE(t.player().IsPlaying());
         EXPECT_FALSE(t.pauseChecked());
         EXPECT_FALSE(t.p->tmrPlayer.isActive());
         EXPECT_EQ(t.boldRows(), QList<int32_t>{1}) << "the paused file goes on";
         EXPECT_TRUE(QTest::qWaitFor([&] { return t.player().Position() > held + 0.1; }, 1000));
     }},
    {"PlayWhilePlayingPlaysTheRowSelected200msLater",
     [](PlayerBar& t) {
         t.addTones(2, 1.4);
         playRow(t, 1);
         t.grid().setSelectedRow(2);
         QElapsedTimer clock;
         clock.start();
         t.press(QStringLiteral("Play"));
         // Play during playback stops the player at once and starts tmrPlayer. The selected row
         // starts when it fires, about 200 ms later. The lower bound of 150 ms allows for timer
         // slack.
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_TRUE(t.p->tmrPlayer.isActive());
         ASSERT_TRUE(t.waitPlaying(1000));
         EXPECT_GE(clock.elapsed(), 150);
         EXPECT_FALSE(t.p->tmrPlayer.isActive());
         // The short wait lets the rest of the bar catch up after the player starts.
         QTest::qWait(50);
         EXPECT_EQ(t.boldRows(), QList<int32_t>{2});
         EXPECT_EQ(t.mainPanel(), "Playing");
         EXPECT_EQ(t.p->NodePlaying(), t.node());
         EXPECT_TRUE(t.node()->Bold());
     }},
    {"ASecondPlayWithinThe200msPlaysAtOnceAndRestartsWhenTheyEnd",
     [](PlayerBar& t) {
         t.addTones(2, 1.4);
         playRow(t, 1);
         t.grid().setSelectedRow(2);
         t.press(QStringLiteral("Play"));
         ASSERT_FALSE(t.player().IsPlaying());
         QTest::qWait(30);
         // A second Play while the wait is pending plays row 2 at once, but tmrPlayer keeps
         // running.
         t.press(QStringLiteral("Play"));
         EXPECT_TRUE(t.player().IsPlaying());
         EXPECT_TRUE(t.p->tmrPlayer.isActive());
         EXPECT_EQ(t.boldRows(), QList<int32_t>{2});
         // The wait ends: the player stops and the row starts again 200 ms later.
         ASSERT_TRUE(QTest::qWaitFor([&] { return !t.player().IsPlaying(); }, 1000));
         EXPECT_TRUE(t.p->tmrPlayer.isActive());
         ASSERT_TRUE(t.waitPlaying(1000));
         QTest::qWait(50);
         EXPECT_EQ(t.boldRows(), QList<int32_t>{2});
         EXPECT_EQ(t.mainPanel(), "Playing");
     }},
    {"TheSlidersMaximumIsTheLengthRoundedHalfToEvenAtLeastOne",
     [](PlayerBar& t) {
         const struct {
             double seconds;
             int32_t max;
             const char* total;
         } lengths[] = {{0.5, 1, "0:00:00"}, {1.4, 1, "0:00:01"}, {2.5, 2, "0:00:02"}};
         for (const auto& l : lengths) t.addItem(PlayerBar::tone(QString::number(l.seconds), l.seconds));
         for (int32_t row = 1; row <= 3; ++row) {
             SCOPED_TRACE(row);
             playRow(t, row);
             EXPECT_EQ(t.f->cSlider1->Max(), lengths[row - 1].max);
             EXPECT_EQ(t.total(), lengths[row - 1].total);
             t.press(QStringLiteral("Stop"));
             ASSERT_TRUE(t.waitAtRest());
         }
     }},
    {"PauseWhileNothingPlaysStaysUnchecked",
     [](PlayerBar& t) {
         t.addTones(1, 0.5);
         // Pause with nothing playing leaves the button unchecked and the bar at rest.
         t.press(QStringLiteral("Pause"));
         EXPECT_FALSE(t.pauseChecked());
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_EQ(t.mainPanel(), "Ready.");
         EXPECT_EQ(t.total(), "0:00:00");
         EXPECT_FALSE(t.p->tmSlider.isActive());
     }},
    {"StopWhilePausedStopsAndTheEndOfPlaybackResetsTheBar",
     [](PlayerBar& t) {
         t.addTones(1, 2.5);
         playRow(t, 1);
         ASSERT_TRUE(QTest::qWaitFor([&] { return t.position() == QLatin1String("0:00:01"); }, 3000));
         t.press(QStringLiteral("Pause"));
         ASSERT_TRUE(t.player().IsPaused());
         QTest::qWait(250);
         const QString held = t.position();
         const int32_t knob = t.f->cSlider1->Value();
         EXPECT_NE(held, "0:00:00");
         // Stop at once clears the player, the Pause check, both timers, both graphs and the tree
         // node's bold.
         t.press(QStringLiteral("Stop"));
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_FALSE(t.player().IsPaused());
         EXPECT_FALSE(t.pauseChecked());
         EXPECT_FALSE(t.p->tmSlider.isActive());
         EXPECT_FALSE(t.p->tmrAudioData.isActive());
         EXPECT_TRUE(t.f->cAudioGraphAmp->data().isEmpty());
         EXPECT_TRUE(t.f->cAudioGraphFreq->data().isEmpty());
         EXPECT_FALSE(t.node()->Bold());
         EXPECT_EQ(t.p->NodePlaying(), nullptr);
         // Until the end of playback is handled the rest of the bar keeps its values.
         EXPECT_EQ(t.mainPanel(), "Playing");
         EXPECT_EQ(t.boldRows(), QList<int32_t>{1});
         EXPECT_EQ(t.position(), held);
         EXPECT_EQ(t.f->cSlider1->Value(), knob);
         // Only then does the bar reset: icon 47, position zero, knob at 0. Nothing follows.
         ASSERT_TRUE(t.waitAtRest());
         EXPECT_EQ(t.mainIcon(), 47);
         EXPECT_EQ(t.position(), "0:00:00");
         EXPECT_EQ(t.f->cSlider1->Value(), 0);
         staysAtRest(t, 1);
     }},
    {"ADeletedItemsFileShowsTheMessageThenTheListIsReadAgainWithoutIt",
     [](PlayerBar& t) {
         t.addTones(2, 0.5);
         // The list is saved first, so the file on disk holds both rows before one of their files
         // is removed.
         t.m->SaveCurrentList();
         const QString gone = t.grid().Cell(1, t.grid().ColumnIndex(ItemsGrid::kFile)).Text();
         const QString kept = t.grid().Cell(2, t.grid().ColumnIndex(ItemsGrid::kFile)).Text();
         ASSERT_TRUE(QFile::remove(gone));
         t.boxes->answer(platform::ui::vbOK);
         t.grid().setSelectedRow(1);
         t.press(QStringLiteral("Play"));
         EXPECT_FALSE(t.player().IsPlaying());
         ASSERT_EQ(t.boxes->requests().size(), 1);
         // The message names the missing file and uses the application title, with vbInformation
         // as its only button.
         EXPECT_EQ(t.boxes->requests()[0].prompt, gone + " is not existed.");
         EXPECT_EQ(t.boxes->requests()[0].buttons, platform::ui::vbInformation);
         EXPECT_EQ(t.boxes->requests()[0].title, platform::ui::applicationTitle());
         // The list is then read again from disk, and the row whose file is gone is dropped.
         t.waitLoaded();
         ASSERT_EQ(t.grid().Rows(), 1);
         EXPECT_EQ(t.grid().Cell(1, t.grid().ColumnIndex(ItemsGrid::kFile)).Text(), kept);
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_EQ(t.mainPanel(), "Ready.");
     }},
    {"MarkedRowsTwoAndFiveFiveFollowsTwoAndNothingFollowsFive",
     [](PlayerBar& t) {
         // Rows 2 and 5 are marked. Playing row 2 moves on to row 5, and nothing follows row 5
         // because no marked row lies below it.
         t.addTones(6, 0.3, {2, 5});
         playRow(t, 2);
         ASSERT_TRUE(QTest::qWaitFor([&] { return t.grid().SelectedRow() == 5 && t.player().IsPlaying(); }, 3000));
         EXPECT_EQ(t.boldRows(), QList<int32_t>{5});
         ASSERT_TRUE(t.waitAtRest());
         staysAtRest(t, 5);
         // The device opened last played row 5's tone.
         const QByteArray out = withoutSilence(qvtest::readFile(t.played), 2);
         // 800 Hz is row 5's tone, so the last output came from row 5.
         const QByteArray expected = withoutSilence(sine16(0.3, kRate, 1, 800, 0.5), 2);
         EXPECT_EQ(firstDifference(out, expected), -1);
     }},
    {"TheInformationGridFollowsTheNextMarkedRowAndStaysOnItAfterStop",
     [](PlayerBar& t) {
         t.addTones(1, 0.3);
         t.addItem(PlayerBar::tone(QStringLiteral("mono take"), 0.3), true, 1);
         t.addTones(2, 0.3);
         // Row 5 holds a 1.4 s stereo file, entered in the grid as 2 seconds. The "Total Time"
         // below is checked against that grid value.
         t.addItem(writeWave(QStringLiteral("stereo take.wav"), sine16(1.4, kRate, 2, 700, 0.5), 2, kRate, 16), true, 2);
         // The rows show, as adding files leaves the grid, and the user picks row 2.
         t.grid().setRedraw(true);
         t.clickRow(2);
         ASSERT_EQ(t.grid().SelectedRow(), 2);
         EXPECT_EQ(t.info("File Name"), "mono take");
         EXPECT_EQ(t.info("Channels"), "MONO");
         t.press(QStringLiteral("Play"));
         ASSERT_TRUE(t.player().IsPlaying());
         ASSERT_TRUE(QTest::qWaitFor([&] { return t.grid().SelectedRow() == 5 && t.player().IsPlaying(); }, 3000));
         const auto showsRowFive = [&] {
             EXPECT_EQ(t.info("File Name"), "stereo take");
             // The information grid shows row 5's details while it plays and keeps them after
             // Stop.
             EXPECT_EQ(t.info("Total Time"), ItemsGrid::DurationText(2));
             EXPECT_EQ(t.info("Channels"), "STEREO");
             EXPECT_EQ(t.info("Samples"), QString::number(kRate));
             EXPECT_EQ(t.info("Item"), "5");
         };
         showsRowFive();
         EXPECT_EQ(t.boldRows(), QList<int32_t>{5}) << "reading the row's file did not keep it from playing";
         t.press(QStringLiteral("Stop"));
         ASSERT_TRUE(t.waitAtRest());
         showsRowFive();
     }},
    {"TheNextMarkedRowIsSoughtBelowTheRowSelectedAtTheEnd",
     [](PlayerBar& t) {
         t.addTones(5, 0.5, {2, 5});
         playRow(t, 1);
         // The user moves the selection to row 4 while row 1 plays. At the end the search starts
         // from row 4, so row 5 follows, not row 2.
         t.grid().setSelectedRow(4);
         ASSERT_TRUE(QTest::qWaitFor([&] { return t.grid().SelectedRow() == 5 && t.player().IsPlaying(); }, 3000));
         ASSERT_TRUE(t.waitAtRest());
         staysAtRest(t, 5);
     }},
    {"NoNextItemAfterStop",
     [](PlayerBar& t) {
         t.addTones(5, 1.4, {2, 5});
         playRow(t, 2);
         // After Stop, no next item is played, even though row 5 is marked.
         t.press(QStringLiteral("Stop"));
         ASSERT_TRUE(t.waitAtRest());
         staysAtRest(t, 2);
     }},
    {"NoNextItemAfterACommandStoppedThePlayer",
     [](PlayerBar& t) {
         t.addTones(5, 1.4, {2, 5});
         playRow(t, 2);
         // The dispatcher stops the player alone; the end of playback still brings the bar to rest.
         t.f->logic().m_cMenu_Click(0);
         EXPECT_FALSE(t.player().IsPlaying());
         ASSERT_TRUE(t.waitAtRest());
         EXPECT_FALSE(t.node()->Bold());
         EXPECT_FALSE(t.p->tmSlider.isActive());
         staysAtRest(t, 2);
     }},
    {"NoNextItemAfterAnErrorAndTheBarComesToRest",
     [](PlayerBar& t) {
         t.addTones(5, 1.4, {2, 5});
         t.boxes->answer(platform::ui::vbOK);
         {
             // The disk driver's file cannot grow past this: the device stops playing.
             qvtest::FileSizeLimit limit(30000);
             playRow(t, 2);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !t.player().IsPlaying(); }, 3000));
         }
         ASSERT_TRUE(t.waitAtRest());
         EXPECT_EQ(t.mainIcon(), 47);
         EXPECT_FALSE(t.node()->Bold());
         EXPECT_FALSE(t.p->tmrAudioData.isActive());
         staysAtRest(t, 2);
         // The playback error brings the bar to rest without any message box, and no next item
         // follows.
         EXPECT_EQ(t.boxes->requests().size(), 0) << "a playback error is not reported";
     }},
    {"NoNextItemWhileARestartIsPending",
     [](PlayerBar& t) {
         t.addTones(5, 0.3, {2, 5});
         playRow(t, 2);
         // A restart still pending when the file ends.
         t.p->tmrPlayer.start(60000);
         ASSERT_TRUE(t.waitAtRest());
         QTest::qWait(300);
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_EQ(t.grid().SelectedRow(), 2);
         // The timer is stopped here so it cannot fire after the flow ends.
         t.p->tmrPlayer.stop();
     }},
    {"ReleasingTheSliderWhileStoppedChangesNothing",
     [](PlayerBar& t) {
         t.addTones(1, 1.4);
         // With nothing playing, pressing and releasing the slider neither seeks nor starts the
         // slider timer.
         t.f->cSlider1->setValue(1);
         QSlider* s = t.f->cSlider1->slider();
         QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, s->rect().center());
         QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, s->rect().center());
         EXPECT_FALSE(t.player().IsPlaying());
         EXPECT_FALSE(t.p->tmSlider.isActive());
         EXPECT_EQ(t.position(), "0:00:00");
     }},
    {"TheSelectedItemsLengthShowsOnlyWhileNothingPlays",
     [](PlayerBar& t) {
         t.addItem(PlayerBar::tone(QStringLiteral("long"), 2.5));
         t.addItem(PlayerBar::tone(QStringLiteral("short"), 1.4));
         playRow(t, 1);
         t.grid().setSelectedRow(2);
         // During playback the total label keeps the playing file's length, 2.5 s shown as
         // 0:00:02.
         mainWindowServices().ShowSelectedItemLength();
         EXPECT_EQ(t.total(), "0:00:02") << "the playing file's length stays";
         t.press(QStringLiteral("Stop"));
         ASSERT_TRUE(t.waitAtRest());
         // The position label is set to "x" first, so resetting it to 0:00:00 is seen. The
         // selected 1.4 s file then shows 0:00:01.
         t.p->lblCurrentPositionSec.setCaption(QStringLiteral("x"));
         mainWindowServices().ShowSelectedItemLength();
         EXPECT_EQ(t.total(), "0:00:01");
         EXPECT_EQ(t.position(), "0:00:00");
         // A row whose file is missing leaves the labels alone.
         t.addRow(QStringLiteral("gone"), 0, 0, false);
         t.grid().setSelectedRow(3);
         mainWindowServices().ShowSelectedItemLength();
         EXPECT_EQ(t.total(), "0:00:01");
     }},
};

class PlayerBarFlows : public PlayerBar, public testing::WithParamInterface<Flow> {};

// Loads the bar, then runs the flow on this fixture.
TEST_P(PlayerBarFlows, Run) {
    loadBar();
    GetParam().run(*this);
}

// Each test instance is named after its flow.
INSTANTIATE_TEST_SUITE_P(Edges, PlayerBarFlows, testing::ValuesIn(kFlows),
                         [](const testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

}  // namespace
