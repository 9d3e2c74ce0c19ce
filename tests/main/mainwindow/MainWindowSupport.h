// The main window loaded as the program loads it, offscreen, with the edition's profile and
// the installed settings; items put straight into its grid; fake tool windows.
#pragma once

#include "controls/gui/CommandMenuModel.h"
#include "controls/gui/FormControls.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/ValueModels.h"
#include "controls/gui/widgets/cCommandMenu.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cTreeView.h"
#include "main/core/CommandRegistry.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ItemsLists.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "main/settings/SettingsWindows.h"
#include "platform/audio/RiffWave.h"
#include "platform/registry/Registry.h"
#include "platform/ui/widgets/Forms.h"
#include "tests/common/Offscreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

// A wave file of a fifth of a second of silence (8 kHz, 8 bits, mono) in the test's scratch folder.
inline QString waveFile(const QString& name) {
    const QString path = QDir(qvtest::scratchDir()).filePath(name);
    // 1600 bytes at 8000 one-byte samples per second is 0.2 s, and 0x80 is the midpoint, or
    // silence, in unsigned 8-bit PCM.
    const QByteArray data(1600, char(0x80));
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(1, 8000, 8, uint64_t(data.size())) + data));
    return path;
}

class MainWindowTest : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        // Imports the settings file from the source tree before the edition profile loads, so each
        // test starts from the installed values.
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        mdlModes::LoadEditionProfile(mdlModes::ThisEdition());
        // Resets all options to their defaults, then turns on the title, the player and the audio
        // graph.
        ProgramOptions = tProgramOptions{};
        ProgramOptions.g_bDisplayTitle = ProgramOptions.g_bDisplayPlayer = ProgramOptions.g_bDisplayAudioGraph = true;
        ProgramOptions.g_lAppColor = 12937777;
        ProgramOptions.g_lTextColor = 16777215;
        g_bAppExiting = false;
        // TearDown resets this flag again.
        frmMain::s_trayAvailable = false;
    }
    void TearDown() override {
        commands::Clear();
        ProgramOptions.g_bDisplayMSGWhenExit = false;
        g_frmMain.Unload();
        platform::ui::FormRegistry::UnloadAll();
        // Runs the deferred deletes so the unloaded forms are destroyed before the next test
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMain::s_trayAvailable.reset();
        // With no argument, this restores the default profile, undoing ThisEdition() here and any
        // profile a test loads, such as FullEdition().
        mdlModes::LoadEditionProfile();
        g_bAppExiting = false;
    }

    // Sets m; grid(), menu(), addRow() and waitLoaded() all rely on it, so a test calls this
    // first.
    frmMain* load() {
        RegisterMainWindow(forwardingSettingsWindows());
        frmMain* f = g_frmMain.Load();
        m = &f->logic();
        waitLoaded();
        return f;
    }
    void waitLoaded() {
        // Waits up to 10 s for the lists to stop being busy; a timeout is recorded as a failure,
        // but the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m->itemsLists().IsBusy(); }, 10000));
    }
    controls::gui::CommandMenuModel& menu() { return *g_frmMain->m_cMenu; }
    controls::gui::GridModel& grid() { return *g_frmMain->cGrid1; }
    int32_t index(const QString& key) { return menu().IndexForKey(key); }

    // A row of the items grid: its name, length in seconds, size in bytes, mark and file.
    void addRow(const QString& name, int32_t seconds, int64_t bytes, bool marked, const QString& file = QString()) {
        controls::gui::GridModel& g = grid();
        // Rows are numbered from 1, so on an empty grid the new row is 1.
        const int32_t r = g.Rows() + 1;
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kInc), QVariant(), 0, marked ? 1 : 0);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kItemName), name);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kTime), ItemsGrid::DurationText(seconds));
        // Without a file, the row points to /music/ followed by its name.
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kFile), file.isEmpty() ? QStringLiteral("/music/") + name : file);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kRangeAll), QStringLiteral("0"));
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kRangeLength), seconds);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kBytesSize), QString::number(bytes));
        // A selected row of 0 means nothing is selected, so the first row added becomes the
        // selection.
        if (g.SelectedRow() == 0) g.setSelectedRow(1);
    }

    MainWindow* m = nullptr;
};

// A tool window that records the jobs it was opened on and answers with `outcome`.
struct FakeTool {
    QVector<commands::ToolJob> jobs;
    // Holds what CDPoll() returned while the tool was shown; it stays true when no main window
    // services are installed.
    bool pollWhileShown = true;
    commands::ToolOutcome outcome = commands::ToolOutcome::done();
    std::function<void()> whileShown;

    // Gives the most recent job; the window must have been opened at least once.
    const commands::ToolJob& job() const { return jobs.last(); }
    // The callback captures this, so the FakeTool must outlive the returned window.
    commands::ToolWindow window() {
        return {[this](const commands::ToolJob& j) {
            jobs << j;
            if (MainWindowServices* s = installedMainWindowServices()) pollWhileShown = s->CDPoll();
            if (whileShown) whileShown();
            return outcome;
        }};
    }
};
