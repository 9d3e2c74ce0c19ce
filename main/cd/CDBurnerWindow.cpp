/*
 * The audio CD burner tool window. Open measures the handed job's playing time against an
 * 80-minute disc and fills the size gauge and text. cmdConvert_Click hands the job's rows to
 * m_run, and BurnDisk burns them in one m_run.burn call with the controls disabled. UnloadBurner
 * releases the burner and saves the open-drive check box, which Load reads from the "General"
 * settings key. The base frame gets a control from MakeConverterControl, while the burner is owned
 * here and shared with recorders and m_run.
 */
#include "main/cd/CDBurnerWindow.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

using namespace platform::ui;

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kOpenCDdrive = QStringLiteral("chkOpenCDdrive");
constexpr int32_t kRedBar = 255;
}  // namespace

// Members are initialised in declaration order: recorders takes *burner before m_burner moves it
// in, and m_run then uses *m_burner.
CDBurnerWindow::CDBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                               controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                               controls::gui::RangeModel& current, std::unique_ptr<AudioBurnerControl> burner,
                               FrameServices services)
    : CDToolFrame(std::move(config), tabs, status, total, current, MakeConverterControl(), std::move(services)),
      recorders(*burner),
      m_burner(std::move(burner)),
      m_run(*m_burner, *this, progress()) {
    lblDataSize.setCaption(QStringLiteral("Data Size:"));
    chkOpenCDdrive.setValue(0);
    setLink(lblOpenDestinationDestinationFolder, "Browse with explorer", "Browse with the explorer.");
    lblOpenDestinationDestinationFolder.Click = [this] { BrowseDrive_Click(); };
    ejectDisc = [this] { cmdOpenCD_Click(); };
    SetEndEvent(EndEvent::OpenFolder, chkOpenDestFolder, [this] { BrowseDrive_Click(); });

}

void CDBurnerWindow::Load() {
    CDToolFrame::Load();
    platform::Steps step;
    step([&] { recorders.ListBurnerDrives(); });
    // A stored value that does not parse leaves the box at the 0 the constructor set. Any nonzero
    // number checks it, so "2" gives 1 and "0" gives 0.
    step([&] {
        bool ok = false;
        const int v = UserSettingsStore::GetSetting(g_sAppName, kGeneral, kOpenCDdrive, QStringLiteral("0")).toInt(&ok);
        if (!ok) return false;
        chkOpenCDdrive.setValue(int16_t(v != 0 ? 1 : 0));
        return true;
    });
}

void CDBurnerWindow::Open(const commands::ToolJob& job) {
    // The 80-minute gauge from the handed playing time. It only informs: the window opens either
    // way. The hand-over line and the first panel give the rounded minutes; the second panel is
    // left as it is.
    const double minutes = int32_t(job.totalSeconds) / 60.0;
    const int32_t mins = int32_t(std::nearbyint(minutes));
    const bool tooBig = minutes > 80;
    const QString files = QString::number(job.markedCount);
    const QString m80 = QStringLiteral(" Min / 80 Min.");
    commands::ToolJob shown = job;
    shown.handOverText = files + QStringLiteral(" items to burn (") + QString::number(mins) + QStringLiteral(" minutes).");
    shown.totalTimeText = QString::number(mins) + m80;
    shown.totalSizeText.clear();
    CDToolFrame::Open(shown);
    platform::Steps step;
    step([&] {
        prgSize.setMin(0);
        // The gauge's value is the rounded minutes, so a job over its maximum is not clamped here.
        prgSize.setMax(83);
        prgSize.setValue(mins);
    });
    if (tooBig) m_sizeBarColour = kRedBar;
    m_dataSizeBold = tooBig;
    lblDataSize.setCaption(tooBig ? QStringLiteral("Data is to big (more then 80 min). Please remove some tracks.")
                                  : QStringLiteral("Data Size: ") + files + QStringLiteral(" files, ") + QString::number(mins) + m80);
    // The hook lets the view redraw the bar and the label after their colour and boldness have
    // changed.
    if (sizeLookChanged) sizeLookChanged();
}

void CDBurnerWindow::cmdConvert_Click() {
    if (m_run.burning()) return;
    SeparateRunLog();
    AddLog(QStringLiteral("Preparing to burn: ") + QString::number(Rows().size()) + QStringLiteral(" tracks."));
    ResetRun();
    ShowLogPage();
    AddLog(QStringLiteral("List the files to burn..."));
    m_run.addTracks(Rows());
    BurnDisk();
}

// The controls are disabled for the whole blocking call. "Nothing to burn." is shown in a box only
// after they are back.
void CDBurnerWindow::BurnDisk() {
    idle(false);
    AudioBurnRun::Setup setup;
    // No value simulates: what is burned is written.
    setup.testWriteOff = true;
    const int32_t result = m_run.burn(recorders.Letter(), recorders.Speed(), setup);
    // Only now: before the call has returned a second burn or the unload would run inside it.
    idle(true);
    if (result == AudioBurnRun::kNothingToBurn) Ask(QStringLiteral("Nothing to burn."), vbInformation);
}

// Does nothing unless a burn is going and the user confirms the abort.
void CDBurnerWindow::cmdAbort_Click() {
    if (!m_run.burning()) return;
    if (!ConfirmAbort()) return;
    m_run.abort();
}

void CDBurnerWindow::cmdOpenCD_Click() {
    platform::RunSteps([&] { m_burner->Eject(recorders.Letter()); });
}

void CDBurnerWindow::cmdClose_Click() {
    platform::RunSteps([&] { m_burner->CloseTray(recorders.Letter()); });
}

// Nothing opens without both the driveRoot and openFolder services, or when the recorder's drive
// has an empty root. The root gets a trailing "/" before it is opened.
void CDBurnerWindow::BrowseDrive_Click() {
    const FrameServices& s = services();
    QString root = s.driveRoot ? s.driveRoot(recorders.Letter()) : QString();
    if (root.isEmpty() || !s.openFolder) return;
    root += u'/';
    platform::RunSteps([&] { s.openFolder(root); });
}

// Returns false while a burn goes or while Burn is disabled. Otherwise it clears the tracks,
// de-initialises the burner and saves the check box's value under the "General" key.
bool CDBurnerWindow::UnloadBurner() {
    if (m_run.burning() || !cmdConvert.Enabled()) return false;
    platform::Steps step;
    step([&] { m_burner->ClearTracks(); });
    step([&] { m_burner->DeInit(); });
    step([&] { UserSettingsStore::SaveSetting(g_sAppName, kGeneral, kOpenCDdrive, QString::number(chkOpenCDdrive.Value())); });
    return true;
}
