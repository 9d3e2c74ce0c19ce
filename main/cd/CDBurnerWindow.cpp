#include "main/cd/CDBurnerWindow.h"

#include "controls/cdrom/DriveTable.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"


using namespace platform::ui;

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kOpenCDdrive = QStringLiteral("chkOpenCDdrive");
constexpr int32_t kRedBar = 255;
}  // namespace

CDBurnerWindow::CDBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                               controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                               controls::gui::RangeModel& current, std::unique_ptr<AudioBurnerControl> burner,
                               FrameServices services)
    : CDToolFrame(std::move(config), tabs, status, total, current, MakeConverterControl(), std::move(services)),
      recorders(*burner),
      m_burner(std::move(burner)) {
    lblDataSize.setCaption(QStringLiteral("Data Size:"));
    chkOpenCDdrive.setValue(0);
    setLink(lblOpenDestinationDestinationFolder, "Browse with explorer", "Browse with the explorer.");
    lblOpenDestinationDestinationFolder.Click = [this] { BrowseDrive_Click(); };
    ejectDisc = [this] { cmdOpenCD_Click(); };

    AudioBurnerControl& b = *m_burner;
    b.Progress = [this](int16_t percent, int16_t track) {
        prgCurrnet.setValue(percent);
        prgTotal.setValue(track);
        if (track != m_lLastTrack) {
            lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(m_lLastTrack + 1) + u'/' +
                                         QString::number(cGrid1.Rows()));
            m_lLastTrack = track;
        }
    };
    b.BufferProgress = [this](int16_t percent) {
        prgCurrnet.setValue(percent);
        if (yield) yield();
    };
    b.ClosingSession = [this] { stepText(QStringLiteral("Closing session...")); };
    b.ClosingTrack = [this] { stepText(QStringLiteral("Closing track...")); };
    b.CachingTrack = [this] { stepText(QStringLiteral("Caching track...")); };
    b.WritingTrack = [this] { stepText(QStringLiteral("Writing track...")); };
    b.Finished = [this] {
        prgTotal.setValue(prgTotal.Max());
        stepText(QStringLiteral("Finished."));
        // A disc that lacks a refused file says so at its end.
        if (FailedItems() > 0) {
            const QString end = DoneText(cGrid1.Rows());
            stepText(end);
            Balloon(end);
        }
        DoEndEvents();
    };
    b.Error = [this](int32_t code, const QString& text) {
        m_bHadError = true;
        const QString e = QStringLiteral("Error:") + text + u'(' + QString::number(code) + u')';
        stepText(e);
    };
}

CDBurnerWindow::~CDBurnerWindow() { m_burner->clearEvents(); }

void CDBurnerWindow::stepText(const QString& text) {
    AddLog(text);
    lblCurrentTrack.setCaption(text);
}

void CDBurnerWindow::Load() {
    CDToolFrame::Load();
    platform::Steps step;
    step([&] { recorders.ListBurnerDrives(); });
    step([&] {
        bool ok = false;
        const int v = UserSettingsStore::GetSetting(g_sAppName, kGeneral, kOpenCDdrive, QStringLiteral("0")).toInt(&ok);
        if (!ok) return false;
        chkOpenCDdrive.setValue(int16_t(v != 0 ? 1 : 0));
        return true;
    });
}

void CDBurnerWindow::Open(const commands::ToolJob& job) {
    CDToolFrame::Open(job);
    platform::Steps step;
    // The launch's panel texts: the minutes in the first panel, nothing in the second.
    step([&] {
        prgSize.setMin(0);
        prgSize.setMax(83);
        prgSize.setValue(job.gaugeMinutes);
    });
    if (job.gaugeTooBig) m_sizeBarColour = kRedBar;
    m_dataSizeBold = job.gaugeTooBig;
    if (!job.gaugeText.isEmpty()) lblDataSize.setCaption(job.gaugeText);
    if (sizeLookChanged) sizeLookChanged();
}

void CDBurnerWindow::idle(bool on) {
    cmdConvert.setEnabled(on);
    cmdExit.setEnabled(on);
}

void CDBurnerWindow::cmdConvert_Click() {
    if (m_burning) return;
    platform::Steps step;
    SeparateRunLog();
    const int32_t rows = cGrid1.Rows();
    AddLog(QStringLiteral("Preparing to burn: ") + QString::number(rows) + QStringLiteral(" tracks."));
    ResetRun();
    m_lLastTrack = 0;
    step([&] {
        cTabControl1.SelectTab(QStringLiteral("Log"));
        TabClick();
    });
    AddLog(QStringLiteral("List the files to burn..."));
    for (int32_t i = 1; i <= rows; ++i) {
        const QString file = Cell(i, ItemsGrid::kFile);
        bool added = false;
        step.assign(added, [&] { return m_burner->AddTrack(file); });
        if (added) continue;
        ItemFailed();
        AddLog(QStringLiteral("Cannot add ") + mdlFunctions::GetFileName(file));
    }
    BurnDisk();
}

void CDBurnerWindow::BurnDisk() {
    platform::Steps step;
    int32_t count = 0;
    step.assign(count, [&] { return m_burner->TrackCount(); });
    if (int16_t(count) <= 0) {
        idle(true);
        MsgBox(QStringLiteral("Nothing to burn."), vbInformation);
        return;
    }
    prgTotal.setMax(count);
    QString letter = recorders.Letter();
    // No value simulates: what is burned is written.
    step([&] { m_burner->setTestWriteOff(true); });
    idle(false);
    m_burning = true;
    step([&] { m_burner->Burn(letter, recorders.Speed()); });
    m_burning = false;
    step([&] { m_burner->ClearTracks(); });
    // Only now: before the call has returned a second burn or the unload would run inside it.
    idle(true);
}

void CDBurnerWindow::cmdAbort_Click() {
    if (!m_burning) return;
    if (MsgBox(QStringLiteral("Abort operation?") + QString(38, u' '), vbYesNo | vbInformation) != vbYes) return;
    m_burner->AbortBurn();
    if (services().balloon) platform::RunSteps([&] { services().balloon(QStringLiteral("Aborted.")); });
}

void CDBurnerWindow::cmdOpenCD_Click() {
    platform::RunSteps([&] { m_burner->Eject(recorders.Letter()); });
}

void CDBurnerWindow::cmdClose_Click() {
    platform::RunSteps([&] { m_burner->CloseTray(recorders.Letter()); });
}

QString CDBurnerWindow::DriveRoot(const QString& letter) {
    cdrom::DriveEntry entry;
    if (!cdrom::entryForLetter(letter, &entry)) return {};
    const QString root = cdrom::driveRoot(entry);
    return root.isEmpty() ? root : root + u'/';
}

void CDBurnerWindow::BrowseDrive_Click() {
    const QString root = DriveRoot(recorders.Letter());
    if (!root.isEmpty() && services().openFolder) platform::RunSteps([&] { services().openFolder(root); });
}

void CDBurnerWindow::DoEndEvents() {
    platform::Steps step;
    const FrameServices& s = services();
    if (chkPlaySound.Value() == 1 && s.playSound) step([&] { s.playSound(ProgramOptions.g_sPlayAtEnd); });
    if (chkOpenDestFolder.Value() == 1) step([&] { BrowseDrive_Click(); });
    if (chkNoticeApp.Value() == 1 && s.startNotice) step([&] { return s.startNotice(); });
    if (chkOpenCDdrive.Value() == 1) step([&] { cmdOpenCD_Click(); });
    if (MayTurnOff() && chkTurnOffComputer.Value() == 1 && s.shutDownAfter) step([&] { s.shutDownAfter(30); });
}

bool CDBurnerWindow::UnloadBurner() {
    if (m_burning || !cmdConvert.Enabled()) return false;
    platform::Steps step;
    step([&] { m_burner->ClearTracks(); });
    step([&] { m_burner->DeInit(); });
    step([&] { UserSettingsStore::SaveSetting(g_sAppName, kGeneral, kOpenCDdrive, QString::number(chkOpenCDdrive.Value())); });
    return true;
}
