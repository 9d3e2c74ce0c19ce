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
    const QByteArray data(1600, char(0x80));
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(1, 8000, 8, uint64_t(data.size())) + data));
    return path;
}

class MainWindowTest : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        platform::registry::importFile(QStringLiteral(QV_SOURCE_DIR "/resources/settings.reg"));
        mdlModes::LoadEditionProfile();
        ProgramOptions = tProgramOptions{};
        ProgramOptions.g_bDisplayTitle = ProgramOptions.g_bDisplayPlayer = ProgramOptions.g_bDisplayAudioGraph = true;
        ProgramOptions.g_lAppColor = 12937777;
        ProgramOptions.g_lTextColor = 16777215;
        g_bAppExiting = false;
        frmMain::s_trayAvailable = false;
    }
    void TearDown() override {
        commands::Clear();
        ProgramOptions.g_bDisplayMSGWhenExit = false;
        g_frmMain.Unload();
        platform::ui::FormRegistry::UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMain::s_trayAvailable.reset();
        mdlModes::LoadEditionProfile();
        g_bAppExiting = false;
    }

    frmMain* load() {
        frmMain* f = g_frmMain.Load();
        m = &f->logic();
        waitLoaded();
        return f;
    }
    void waitLoaded() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m->itemsLists().IsBusy(); }, 10000));
    }
    controls::gui::CommandMenuModel& menu() { return *g_frmMain->m_cMenu; }
    controls::gui::GridModel& grid() { return *g_frmMain->cGrid1; }
    int32_t index(const QString& key) { return menu().IndexForKey(key); }

    // A row of the items grid: its name, length in seconds, size in bytes, mark and file.
    void addRow(const QString& name, int32_t seconds, int64_t bytes, bool marked, const QString& file = QString()) {
        controls::gui::GridModel& g = grid();
        const int32_t r = g.Rows() + 1;
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kInc), QVariant(), 0, marked ? 1 : 0);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kItemName), name);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kTime), ItemsGrid::DurationText(seconds));
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kFile), file.isEmpty() ? QStringLiteral("/music/") + name : file);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kRangeAll), QStringLiteral("0"));
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kRangeLength), seconds);
        g.CellDetails(r, g.ColumnIndex(ItemsGrid::kBytesSize), QString::number(bytes));
        if (g.SelectedRow() == 0) g.setSelectedRow(1);
    }

    MainWindow* m = nullptr;
};

// A tool window with every member a launch may set, recording what it was shown with.
struct FakeTool {
    controls::gui::LabelModel lblFilesToConvert;
    int32_t g_ltmrItemSecsTotal = 0;
    controls::gui::StatusBarModel cStatusBar1;
    controls::gui::TextBoxModel txtUndeForlder;
    controls::gui::GridModel cGrid1;
    controls::gui::ComboBoxModel cboBestAccordItem;
    QString g_sFileToSplit;
    controls::gui::LabelModel lblTitle;
    controls::gui::ComboBoxModel cboTargetFormat;
    controls::gui::TextBoxModel txtCDName;
    controls::gui::LabelModel lblDataSize;
    controls::gui::RangeModel prgSize;
    controls::gui::ComboBoxModel cboDevices;
    controls::gui::LabelModel cmdOpenCD;
    controls::gui::TextBoxModel txtWavFile;
    QString caption;
    bool bold = false;
    int32_t barColour = 0;
    QStringList opened;
    QStringList converted;
    int32_t shownModal = 0;
    int32_t shownModeless = 0;
    bool pollWhileShown = true;
    int32_t result = commands::kConversionDone;
    std::function<void()> whileShown;

    FakeTool() {
        cStatusBar1.AddPanel(0, {}, {}, -1, 200, false, false, 0, QStringLiteral("Total Size"));
        cStatusBar1.AddPanel(0, {}, {}, -1, 64, false, false, 0, QStringLiteral("Total Time"));
        ItemsGrid::SetupItemsGrid(cGrid1);
        cboBestAccordItem.Sorted = true;
        cboTargetFormat.setList({QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"),
                                 QStringLiteral("WMA - Windows Media Audio files (*.wma)")});
    }

    commands::ToolWindow window() {
        commands::ToolWindow w;
        w.load = [this] {
            commands::ToolMembers m;
            m.lblFilesToConvert = &lblFilesToConvert;
            m.g_ltmrItemSecsTotal = &g_ltmrItemSecsTotal;
            m.cStatusBar1 = &cStatusBar1;
            m.txtUndeForlder = &txtUndeForlder;
            m.cGrid1 = &cGrid1;
            m.cboBestAccordItem = &cboBestAccordItem;
            m.g_sFileToSplit = &g_sFileToSplit;
            m.lblTitle = &lblTitle;
            m.cboTargetFormat = &cboTargetFormat;
            m.txtCDName = &txtCDName;
            m.lblDataSize = &lblDataSize;
            m.prgSize = &prgSize;
            m.cboDevices = &cboDevices;
            m.cmdOpenCD = &cmdOpenCD;
            m.txtWavFile = &txtWavFile;
            m.setCaption = [this](const QString& c) { caption = c; };
            m.setDataSizeBold = [this](bool b) { bold = b; };
            m.setSizeBarColour = [this](int32_t c) { barColour = c; };
            m.OpenFile = [this](const QString& f) {
                opened << f;
                return 0;
            };
            m.ConvertFile = [this](const QString& s, const QString& d) { converted << s << d; };
            return m;
        };
        w.show = [this](bool modal) {
            (modal ? shownModal : shownModeless)++;
            if (MainWindowServices* s = installedMainWindowServices()) pollWhileShown = s->CDPoll();
            if (whileShown) whileShown();
            return result;
        };
        return w;
    }
};
