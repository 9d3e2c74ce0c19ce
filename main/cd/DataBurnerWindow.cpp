/*
 * Collects the job's rows as files in a work folder beside the program, then burns the collected
 * files to a data disc. With the copy choice set, rows are copied one at a time on a background
 * job, and each copy's end starts the next. Otherwise they are converted through the frame's row
 * run. Both paths end in completed(), which asks before burning and picks the engine by
 * cmbEngine's index: the first takes a drive letter and speed, the second a recorder index and
 * file-system choices. Engine events end in burnEnded(), which sets the outcome; m_burning keeps
 * Abort away from a running burn.
 */
#include "main/cd/DataBurnerWindow.h"

#include "controls/burner/DataDiscBurn.h"
#include "controls/cdrom/DriveTable.h"
#include "main/jobs/AudioBurnerControl.h"
#include "main/jobs/ToolNames.h"
#include "main/core/EditionProfile.h"
#include "main/core/FileCopyClass.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace platform::ui;

// The engine list's two entries in order: every branch tests cmbEngine's index, 0 for the first
// engine and 1 for the second, never this text.
const QString DataBurnerWindow::kEngine1 = QStringLiteral("IMAPI V1 - CDs only.");
const QString DataBurnerWindow::kEngine2 = QStringLiteral("IMAPI V2 - CDs / DVDs");

namespace {
// Section and key of the user setting holding the engine index, read on load and written on
// unload; kUpdateAddress is the value under General read for the page offered when the second
// engine is missing.
const QString kSection = QStringLiteral("BurnerEngine");
const QString kEngineKey = QStringLiteral("cmbEngine");
const QString kUpdateAddress = QStringLiteral("Imapi2UpdateAddress");
// Copy mode's chunk: large enough to copy at the disk's pace, small enough to stop soon.
constexpr int32_t kCopyChunk = 1 << 20;
}  // namespace

DataBurnerWindow::DataBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs,
                                   controls::gui::StatusBarModel& status, controls::gui::RangeModel& total,
                                   controls::gui::RangeModel& current, std::unique_ptr<ConversionControl> control,
                                   FrameServices services)
    : CDToolFrame(std::move(config), tabs, status, total, current, std::move(control), std::move(services)) {
    cmbEngine.setList({kEngine1, kEngine2});
    // Sorting moves entries out of the engine's drive order, which is why the second engine's
    // recorder is looked up by entry text in m_recorderOfEntry.
    cboDrv.Sorted = true;
    // The first engine always burns at its highest speed: the speed list is never shown.
    cboSpeed.setVisible(false);
    // ISO 9660 and Joliet start on and UDF off; only the second engine reads these three boxes.
    chkISO.setValue(1);
    chkJOLIET.setValue(1);
    chkUDF.setValue(0);
    lblFileSys.setCaption(QStringLiteral("File Sytem:"));
    setLink(lblOpenCDDoor, "Open", "Open CD");
    setLink(lblCloseCDDoor, "Close", "Close CD");
    setLink(lblRefreshCDInfo, "Refresh", "Refresh CD Information");
    setLink(lblErasetempfilesnow, "Erase temp files now.", "Erase temp files now.");
    lblCDStatus.setCaption(QStringLiteral("Ready."));
    PublisherID.setText(QStringLiteral("Publisher"));
    // The disc's file system takes a volume name of 32 characters at most; the list's name
    // handed over is cut to it too.
    txtCDName.setMaxLength(kVolumeNameLength);
    lblCDFormat.setCaption(QStringLiteral("CD / DVD Format:"));
    chkEraseTempfiles.setValue(1);

    cmbEngine.Click = [this] { cmbEngine_Click(); };
    cboDrv.Click = [this] { cboDrv_Click(); };
    // Switching copy mode greys or frees the target-format controls at once.
    chkDoNotConvertSource.Click = [this] { UpdateFormatControls(); };
    // The door links always use the first engine with the entry's first letter, whichever engine
    // is selected.
    lblOpenCDDoor.Click = [this] { cAudioDataBurner1.Eject(driveLetter()); };
    lblCloseCDDoor.Click = [this] { cAudioDataBurner1.CloseTray(driveLetter()); };
    lblRefreshCDInfo.Click = [this] { RefreshCDInfo(); };
    lblErasetempfilesnow.Click = [this] { lblErasetempfilesnow_Click(); };

    ejectDisc = [this] { cAudioDataBurner1.Eject(driveLetter()); };
    SetEndEvent(EndEvent::EraseWorkFolder, chkEraseTempfiles, [this] {
        AddLog(QStringLiteral("Erase temp files..."));
        EraseTempFiles();
    });
    // The recorder's own folder, not the work folder, is where the burned files are seen.
    SetEndEvent(EndEvent::OpenFolder, chkOpenDestFolder, [this] {
        const FrameServices& s = this->services();
        // The root is asked for the entry's first two characters, e.g. "E:" from an entry starting
        // "E:"; a missing service or an empty root ends the step with an error.
        const QString root = s.driveRoot ? s.driveRoot(cboDrv.Text().left(2)) : QString();
        if (root.isEmpty() || !s.openFolder)
            throw platform::StepError(QStringLiteral("The recorder has no folder."));
        s.openFolder(root);
    });
    // Connected once here, so each engine event reaches one handler for the window's whole life.
    connectEngines();
}

DataBurnerWindow::~DataBurnerWindow() {
    // No engine event reaches a window that is going.
    QObject::disconnect(&cAudioDataBurner1, nullptr, nullptr, nullptr);
    QObject::disconnect(&cBurner1, nullptr, nullptr, nullptr);
    cAudioDataBurner1.DeInit();
    cBurner1.DeInit();
}

void DataBurnerWindow::connectEngines() {
    cAudioDataBurner& first = cAudioDataBurner1;
    // First engine: a burn ends as Finished or Error, both routed to burnEnded.
    QObject::connect(&first, &cAudioDataBurner::ClosingSession, [this] { status(QStringLiteral("Closing session...")); });
    QObject::connect(&first, &cAudioDataBurner::Finished, [this] {
        status(QStringLiteral("Finished"));
        burnEnded(true, QString());
    });
    QObject::connect(&first, &cAudioDataBurner::StartBurning,
                     [this] { status(QStringLiteral("Start the burning process...")); });
    // The percent drives both bars, which BurnWithImapi1 ranged 0..100 beforehand, and the line
    // under them.
    QObject::connect(&first, &cAudioDataBurner::Progress, [this](int16_t percent) {
        prgTotal.setValue(percent);
        prgCurrnet.setValue(percent);
        lblCurrentTrack.setCaption(QString::number(percent) + u'%');
    });
    // The window is freed first, then burnEnded records the message as the error outcome; the
    // numeric code is dropped.
    QObject::connect(&first, &cAudioDataBurner::Error, [this](int32_t, const QString& message) {
        idle(true);
        status(message);
        burnEnded(false, message);
    });

    cBurner& second = cBurner1;
    QObject::connect(&second, &cBurner::Error, [this](const QString& code, const QString& message) {
        // Message and code are joined, e.g. "No media" with code "E5" gives "No media (E5)", which
        // also becomes the error outcome.
        const QString text = message + QStringLiteral(" (") + code + u')';
        status(text);
        EnableBurnControls(true);
        burnEnded(false, text);
    });
    QObject::connect(&second, &cBurner::DoneBurn, [this] { status(QStringLiteral("BurnerDoneBurn.")); });
    // Only BurnEnd and Error end a second-engine burn; DoneBurn and Completed just show status.
    QObject::connect(&second, &cBurner::BurnEnd, [this] {
        status(QStringLiteral("BurnerEnd."));
        EnableBurnControls(true);
        burnEnded(true, QString());
    });
    QObject::connect(&second, &cBurner::Writing, [this](int32_t percent) {
        prgTotal.setValue(percent);
        prgCurrnet.setValue(percent);
        lblCurrentTrack.setCaption(QString::number(percent) + u'%');
    });
    QObject::connect(&second, &cBurner::Finalization, [this] {
        AddLog(QStringLiteral("BurnerFinalization - Please wait..."));
        lblCurrentTrack.setCaption(QStringLiteral("BurnerFinalization"));
    });
    QObject::connect(&second, &cBurner::Initializing, [this] { status(QStringLiteral("BurnerInitializing...")); });
    QObject::connect(&second, &cBurner::Completed, [this] { status(QStringLiteral("BurnerCompleted.")); });
    // Burning locks the door links and Abort again, on top of what BurnWithImapi2 did.
    QObject::connect(&second, &cBurner::StartBurning, [this] {
        EnableBurnControls(false);
        cmdAbort.setEnabled(false);
        status(QStringLiteral("StartBurning..."));
    });
    QObject::connect(&second, &cBurner::ListCounted, [this](int32_t files, int32_t folders) {
        AddLog(QString::number(files) + QStringLiteral(" files to burn.\r\n") + QString::number(folders) +
               QStringLiteral(" dirs to burn."));
    });
    QObject::connect(&second, &cBurner::AddingFile,
                     [this](const QString& path) { status(QStringLiteral("Adding:") + ToolNames::PathFileName(path)); });
}

// ---- Loading, the hand-over and closing ---------------------------------------------------------

void DataBurnerWindow::Load() {
    CDToolFrame::Load();
    platform::Steps step;
    step([&] { ListImapi1Drives(); });
    step([&] {
        // The saved index is kept only if it names an entry. A stored "5" with two entries ends as
        // index 0, and so does text toInt cannot read, which gives 0.
        const int32_t saved = UserSettingsStore::GetSetting(g_sAppName, kSection, kEngineKey, QStringLiteral("0")).toInt();
        cmbEngine.setListIndex(saved >= 0 && saved < cmbEngine.ListCount() ? saved : 0);
    });
    step([&] { UpdateFormatControls(); });
}

void DataBurnerWindow::Open(const commands::ToolJob& job) {
    CDToolFrame::Open(job);
    platform::Steps step;
    // The command key names the window and chooses the format; the list's folder-safe name is
    // the disc's volume name.
    step([&] {
        lblTitle.setCaption(job.key);
        caption(job.key);
    });
    step([&] {
        // Only the key "MP3 CD Maker" picks MP3; any other key converts to WMA.
        cboTargetFormat.setText(job.key == QLatin1String("MP3 CD Maker") ? QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)")
                                                                         : QStringLiteral("WMA - Windows Media Audio files (*.wma)"));
    });
    step([&] { txtCDName.setText(job.subFolder); });
}

// Empties the work folder and saves the engine index, then shuts down the frame's control and both
// engines.
void DataBurnerWindow::UnloadWindow() {
    platform::Steps step;
    step([&] { EraseTempFiles(); });
    step([&] {
        // max turns a missing choice (-1) into 0, so the next load reads back the first engine.
        UserSettingsStore::SaveSetting(g_sAppName, kSection, kEngineKey, QString::number(std::max(0, cmbEngine.ListIndex())));
    });
    step([&] { control().DeInit(); });
    step([&] { cAudioDataBurner1.DeInit(); });
    step([&] { cBurner1.DeInit(); });
}

// Ends in a slash: names are appended directly, and the refuse hook strips exactly this prefix
// back off.
QString DataBurnerWindow::GetTempFolder() { return platform::system::programFolder() + QStringLiteral("/datacdtmp/"); }

// Removes only files directly in the folder, hidden and system ones included; subfolders stay,
// which the refuse hook checks for. A missing folder is left missing.
void DataBurnerWindow::EraseTempFiles() {
    const QDir folder(GetTempFolder());
    if (!folder.exists()) return;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QFile::remove(f.absoluteFilePath());
}

void DataBurnerWindow::UpdateFormatControls() {
    // Copy mode is the box's value 1; any other value means converting, so the format controls are
    // enabled.
    const bool convert = chkDoNotConvertSource.Value() != 1;
    cboTargetFormat.setEnabled(convert);
    cmdEditTargetFormat.setEnabled(convert);
    lblCDFormat.setEnabled(convert);
}

// ---- Names ----------------------------------------------------------------------------------------

QString DataBurnerWindow::BuildDestFileName(const JobRow& row) {
    // The name comes from the cboFileName pattern, the row's number, file and cleaned item name,
    // the extension, the current time and the locale.
    const QString& file = row.file;
    // A "/" in the item's name would put the file in a folder of its own.
    QString item = row.itemName;
    item.replace(u'/', u'-');
    const ToolNames::NameRow r{row.number, file, item};
    // A copied file keeps its format, and so its extension.
    const std::optional<QString> extension = chkDoNotConvertSource.Value() == 1
                                                 ? std::optional<QString>(QFileInfo(file).suffix().toLower())
                                                 : ToolNames::DestExtension(cboTargetFormat.Text());
    // E.g. copying "Track.FLAC" passes extension "flac"; converting passes whatever DestExtension
    // makes of the format text.
    return ToolNames::BuildDestFileName(cboFileName.Text(), r, extension, now(), locale);
}

bool DataBurnerWindow::IsUnusableName(const QString& name) {
    // These would not name a file directly in the work folder, e.g. a pattern giving "a/b.mp3"
    // reaches into a subfolder.
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/');
}

// ---- The run ----------------------------------------------------------------------------------------

void DataBurnerWindow::idle(bool on) {
    ToolWindowFrame::idle(on);
    // The work folder's files are in use while the window is busy.
    lblErasetempfilesnow.setEnabled(on);
}

void DataBurnerWindow::status(const QString& text, bool log) {
    // With log set the text also goes to the log; the line under the bars always shows it.
    if (log) AddLog(text);
    lblCurrentTrack.setCaption(text);
}

// The entry's first character, e.g. "E" from "E: ...", is what the first engine's drive calls
// take.
QString DataBurnerWindow::driveLetter() const { return cboDrv.Text().left(1); }

void DataBurnerWindow::collect(const QString& path) {
    // Empty paths and repeats are dropped, so a file written twice under one name is burned once.
    if (!path.isEmpty() && !m_collected.contains(path)) m_collected << path;
}

void DataBurnerWindow::cmdConvert_Click() {
    // A click while collecting or burning does nothing.
    if (Running()) return;
    platform::Steps step;
    SeparateRunLog();
    m_bAborted = false;
    prgCurrnet.setValue(0);
    prgTotal.setValue(0);
    AddLog(QStringLiteral("Preparing to burn: ") + QString::number(Rows().size()) + QStringLiteral(" tracks."));
    // Only the first engine checks the drive before anything is collected. A drive that is not
    // ready or not blank is logged, the user is asked for empty media, and an aborted outcome is
    // set. Nothing is changed.
    if (cmbEngine.ListIndex() == 0) {
        const QString drive = driveLetter();
        const QString shown = cboDrv.Text().left(2);
        const auto refuse = [&](const QString& why) {
            AddLog(QStringLiteral("The CD drive '") + shown + why);
            Ask(QStringLiteral("Please insert an empty media into drive: ") + shown, vbOKOnly | vbInformation);
            AddLog(QStringLiteral("Aborted."));
            setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
        };
        if (!cAudioDataBurner1.IsDriveReady(drive)) return refuse(QStringLiteral("' is not ready."));
        if (!cAudioDataBurner1.IsDiscBlank(drive)) return refuse(QStringLiteral("' is not empty."));
    }
    // The destination is set, then the work folder is created and emptied, so only this run's
    // files are collected.
    step([&] { SetDestination(); });
    step([&] { mdlFunctions::CreatePath(GetTempFolder()); });
    step([&] { EraseTempFiles(); });
    m_lCurRow = 1;
    ResetRun();
    m_collected.clear();
    // Each run estimates its "Time Left" from nothing done.
    g_ltmrUpToItemSecs = 0;
    g_ltmrCurItemSecs = 0;
    lblTimeLeft.setCaption(QStringLiteral("Time Left: 00:00:00"));
    ShowLogPage();
    g_ltmrSces = 1;
    ConvertTracks();
}

void DataBurnerWindow::ConvertTracks() {
    const int32_t rows = int32_t(Rows().size());
    idle(false);
    timer(true);
    lblCurrentTrack.setCaption(QStringLiteral("Ready."));
    // Copy mode counts rows on the total bar and starts at 0, so copyNext begins with row 1.
    if (chkDoNotConvertSource.Value() == 1) {
        prgTotal.setMax(rows);
        m_copyRow = 0;
        return copyNext();
    }
    // Converting: the row run into the work folder; its end asks whether to burn.
    RowRun::Setup setup = RowSetup();
    setup.rowDoneLine = false;
    // Two rows of one name meet in the work folder: the overwrite question decides.
    setup.numberRewrites = false;
    RowRun::Hooks hooks = RowHooks();
    // Every converted row lands in the work folder under its built name.
    hooks.destination = [this](const JobRow& row) { return GetTempFolder() + BuildDestFileName(row); };
    hooks.askOverwrite = [] { return true; };
    hooks.refuse = [](const JobRow&, const QString& dest) {
        // The name is the destination minus the work-folder prefix; an empty return lets the row
        // go ahead.
        const QString name = dest.mid(GetTempFolder().size());
        if (IsUnusableName(name)) return QStringLiteral("Error: The name '") + name + QStringLiteral("' cannot name a file.");
        // A folder left in the work folder cannot be overwritten by a file, nor is it emptied.
        if (QFileInfo(dest).isDir())
            return QStringLiteral("Error: The folder '") + dest + QStringLiteral("' is in the way of the file.");
        return QString();
    };
    // The line under the bars says what the log says.
    hooks.current = [](const JobRow&, const QString& startLine) { return startLine; };
    // Each written file joins the burn list, and the run's end leads to the burn question.
    hooks.written = [this](const JobRow&, const QString& dest) { collect(dest); };
    hooks.finished = [this] { completed(); };
    rowRun().start(Rows(), setup, std::move(hooks));
}

// Starts one copy and returns; copyEnded calls back in for the next row. Rows count from 1, and
// m_copyRow is the last row whose copy began. E.g. three rows with row 2 unnamable: row 1 copies,
// row 2 counts as failed and is skipped, row 3 copies, then the loop passes 3 and completed()
// runs.
void DataBurnerWindow::copyNext() {
    const int32_t rows = int32_t(Rows().size());
    for (int32_t r = m_copyRow + 1; r <= rows; ++r) {
        // The abort flag is checked before each further row; stopping empties the work folder and
        // sets the aborted outcome.
        if (m_bAborted) {
            EraseTempFiles();
            AddLog(QStringLiteral("Aborted."));
            return aborted();
        }
        const JobRow& row = Rows()[r - 1];
        const QString name = BuildDestFileName(row);
        if (IsUnusableName(name)) {
            ItemFailed();
            status(QStringLiteral("Error: The name '") + name + QStringLiteral("' cannot name a file."));
            continue;
        }
        const QString target = GetTempFolder() + name;
        // A clash with an already collected file asks first: No skips the row, Yes overwrites, and
        // any other answer stops collecting and goes straight to the burn question.
        if (QFileInfo::exists(target)) {
            const int32_t answer = Ask(QStringLiteral("The file name ") + name +
                                              QStringLiteral(" is already existed in the list to be burn. \r\n\r\nOverwtie it?"),
                                          vbYesNoCancel | vbInformation);
            if (answer == vbNo) continue;
            if (answer != vbYes) break;
        }
        // Set before the copy starts, because copyEnded shows progress from it.
        m_copyRow = r;
        const QString source = row.file;
        // The copy replaces the target only once it is whole: a failed or stopped one leaves it as it was.
        m_copyJob.start(&m_copyEvents, [this, source, target](const std::atomic<bool>& stop, const converter::ControlJob::Post&) {
            auto copy = std::make_shared<FileCopyClass>();
            copy->CacheSize = kCopyChunk;
            copy->Stop = &stop;
            copy->CopyHidden = true;
            platform::RunSteps([&] { copy->Copy(source, target); });
            return std::function<void()>([this, copy, target] { copyEnded(copy->Sucessfull, target); });
        });
        return;
    }
    completed();
}

// A failed copy counts as a failed item and is reported only when no abort caused it. Either way
// the bar and the Files line move to m_copyRow, and the next row is tried.
void DataBurnerWindow::copyEnded(bool copied, const QString& target) {
    const int32_t rows = int32_t(Rows().size());
    if (copied) {
        collect(target);
    } else if (!m_bAborted) {
        // The disc would lack the file: said as the first engine says a file it cannot add.
        ItemFailed();
        const QString text = QStringLiteral("Couldn't add the file ");
        AddLog(text + ToolNames::PathFileName(target));
        Ask(text + target, vbOKOnly | vbExclamation, QStringLiteral("Error"));
    }
    prgTotal.setValue(m_copyRow);
    lblFilesToConvert.setCaption(QStringLiteral("Files: ") + QString::number(m_copyRow) + u'/' + QString::number(rows));
    copyNext();
}

// Frees the window and resets bars and timer before asking. Declining sets an aborted outcome and
// leaves the collected files in the work folder.
void DataBurnerWindow::completed() {
    idle(true);
    // A row passed over last leaves its own text: the run is through either way.
    lblCurrentTrack.setCaption(QStringLiteral("Ready."));
    caption(lblCurrentTrack.Caption());
    prgCurrnet.setValue(100);
    prgTotal.setValue(0);
    timer(false);
    busy(false);
    // The spaces only widen the question's text.
    if (Ask(QStringLiteral("Burn CD?") + QString(46, u' '), vbOKCancel) != vbOK) {
        setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
        return;
    }
    // Index 0 burns with the first engine, any other index with the second.
    if (cmbEngine.ListIndex() == 0)
        BurnWithImapi1();
    else
        BurnWithImapi2();
}

void DataBurnerWindow::aborted() {
    setOutcome(commands::ToolOutcome::aborted(QStringLiteral("Aborted.")));
    idle(true);
    busy(false);
    lblCurrentTrack.setCaption(QStringLiteral("Aborted."));
    caption(QStringLiteral("Aborted."));
    Balloon(QStringLiteral("Aborted."));
}

void DataBurnerWindow::cmdAbort_Click() {
    // Abort stops a collection; a burn, once handed over, runs to its end.
    if (!Running() || m_burning) return;
    // A declined confirmation leaves the run going.
    if (!ConfirmAbort()) return;
    AbortRun();
}

void DataBurnerWindow::AbortRun() {
    // Either the row run's conversion or the copy is going.
    rowRun().abort();
    m_copyJob.abort();
    // The flag is set after both aborts; copyNext and copyEnded read it when the stopped copy
    // reports back.
    m_bAborted = true;
}

void DataBurnerWindow::lblErasetempfilesnow_Click() {
    // The collected files are being written or burned while the window is busy.
    if (Running()) return;
    EraseTempFiles();
    Ask(QStringLiteral("Done.") + QString(28, u' '), vbOKOnly | vbInformation);
}

// ---- Engines ------------------------------------------------------------------------------------------

void DataBurnerWindow::cmbEngine_Click() {
    platform::Steps step;
    // The file-system boxes apply only to the second engine, so they show just while it is chosen.
    const bool second = cmbEngine.ListIndex() == 1;
    for (Control* c : std::initializer_list<Control*>{&chkJOLIET, &chkISO, &chkUDF, &lblFileSys})
        step([&] { c->setVisible(second); });
    if (!second) {
        step([&] { ListImapi1Drives(); });
        return;
    }
    bool usable = false;
    // If the second engine is not usable, the choice falls back to the first.
    step([&] { usable = CheckImapi2Installed(); });
    if (usable)
        step([&] { ListImapi2Drives(); });
    else
        step([&] { cmbEngine.setListIndex(0); });
}

void DataBurnerWindow::cboDrv_Click() {
    // Speeds are listed only for the first engine; both engines refresh the disc information.
    if (cmbEngine.ListIndex() == 0) platform::RunSteps([&] { ListDriveSpeeds(); });
    RefreshCDInfo();
}

// Lists the first engine's drives, numbered from 1. Clearing m_recorderOfEntry makes
// ChosenRecorder return -1 while this list is shown; with no drives nothing is chosen.
void DataBurnerWindow::ListImapi1Drives() {
    cboDrv.Clear();
    m_recorderOfEntry.clear();
    const int32_t n = cAudioDataBurner1.DriveCount();
    for (int32_t i = 1; i <= n; ++i) cboDrv.AddItem(cAudioDataBurner1.DriveName(i));
    if (n > 0) cboDrv.setListIndex(0);
}

void DataBurnerWindow::ListImapi2Drives() {
    cboDrv.Clear();
    m_recorderOfEntry.clear();
    const int32_t n = cBurner1.DriveCount();
    // The second engine numbers recorders from 0; each entry reads "name - vendor".
    for (int32_t i = 0; i < n; ++i) {
        const QString entry = cBurner1.DriveName(i) + QStringLiteral(" - ") + cBurner1.DriveVendor(i);
        cboDrv.AddItem(entry);
        // The list sorts its entries: each keeps the index of its recorder.
        m_recorderOfEntry.insert(entry, i);
    }
    cboDrv.setListIndex(0);
}

void DataBurnerWindow::ListDriveSpeeds() {
    // The count is asked for the chosen drive letter, and ChosenSpeed later reads m_speedData at
    // the speed box's index.
    const int32_t n = cAudioDataBurner1.SpeedCount(driveLetter());
    RecorderChoice::FillSpeeds(cboSpeed, m_speedData, n, [this](int32_t i) { return cAudioDataBurner1.SpeedValue(i); });
}

int32_t DataBurnerWindow::ChosenSpeed() const {
    const int32_t i = cboSpeed.ListIndex();
    // Any index outside m_speedData, such as -1 for no choice, asks for kMaxSpeed.
    return i >= 0 && i < int32_t(m_speedData.size()) ? m_speedData[size_t(i)] : RecorderChoice::kMaxSpeed;
}

// -1 when the shown text is not in the map, as under the first engine.
int32_t DataBurnerWindow::ChosenRecorder() const { return m_recorderOfEntry.value(cboDrv.Text(), -1); }

bool DataBurnerWindow::CheckImapi2Installed() {
    // The second engine counts as usable only when the masteringStarted service says so. Otherwise
    // the user is asked, and false is returned whether or not a page is opened.
    if (services().masteringStarted && services().masteringStarted()) return true;
    const int32_t answer = Ask(QStringLiteral("Windows XP/2003 users - You need to install the IMAPI2 from Microsoft... ") +
                                      QStringLiteral("\r\n\r\nContinue?"),
                                  vbYesNo | vbInformation);
    if (answer == vbYes) {
        // The address is read from the General settings key; a blank or unreadable one opens
        // nothing.
        platform::RunSteps([&] {
            const QString address =
                SettingsKey::Open(QStringLiteral("General")).GetRegistryValue(kUpdateAddress, QString()).toString().trimmed();
            // Only a web page is opened from the setting, never a program or a file.
            const QUrl url(address, QUrl::StrictMode);
            if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
                url.host().isEmpty())
                return false;
            if (services().openFolder) services().openFolder(url.toString());
            return true;
        });
    }
    return false;
}

void DataBurnerWindow::EnableBurnControls(bool enable) {
    // The door links follow the window's idle state around a second-engine burn.
    idle(enable);
    lblOpenCDDoor.setEnabled(enable);
    lblCloseCDDoor.setEnabled(enable);
}

void DataBurnerWindow::burnEnded(bool ok, const QString& text) {
    // Every burn end clears m_burning and frees Abort. A failure sets an error outcome, with a
    // fixed text when the message is empty, and skips the end events. Success runs them, then
    // reports done, or error if any item failed.
    m_burning = false;
    cmdAbort.setEnabled(true);
    if (!ok) {
        setOutcome(commands::ToolOutcome::error(text.isEmpty() ? QStringLiteral("The burn could not start.") : text));
        return;
    }
    DoEndEvents();
    idle(true);
    const QString end = DoneText(int32_t(Rows().size()));
    Balloon(end);
    status(end);
    setOutcome(FailedItems() > 0 ? commands::ToolOutcome::error(end) : commands::ToolOutcome::done(end));
}

void DataBurnerWindow::BurnWithImapi1() {
    platform::Steps step;
    // Locks the window, marks the burn, then adds each collected file. A file the engine refuses
    // counts as failed and is reported, and the rest are still added.
    idle(false);
    // From the hand-over to the engine's end nothing can stop the burn.
    cmdAbort.setEnabled(false);
    m_burning = true;
    AddLog(QStringLiteral("Add files to burn."));
    for (const QString& path : m_collected) {
        step([&] {
            if (cAudioDataBurner1.AddFile(path)) return;
            ItemFailed();
            Ask(QStringLiteral("Couldn't add the file ") + path, vbOKOnly | vbExclamation, QStringLiteral("Error"));
            AddLog(QStringLiteral("Couldn't add the file ") + ToolNames::PathFileName(path));
        });
    }
    for (controls::gui::RangeModel* bar : {&prgCurrnet, &prgTotal}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
    }
    // The volume name comes from txtCDName, capped at 32 characters; the disc gets one session,
    // CDFS, and the program's name as application and publisher.
    cAudioDataBurner1.VolumeName = txtCDName.Text();
    cAudioDataBurner1.FileSystem = QStringLiteral("CDFS");
    cAudioDataBurner1.ApplicationName = g_sAppName;
    cAudioDataBurner1.PublisherName = g_sAppName;
    cAudioDataBurner1.MultiSession = false;
    // A false return means no engine event will end this burn, so the window ends it here.
    if (!cAudioDataBurner1.Burn(driveLetter(), ChosenSpeed())) {
        // A burn that does not start raises nothing: the window comes back here.
        idle(true);
        status(QStringLiteral("The burn could not start."));
        burnEnded(false, QString());
    }
}

void DataBurnerWindow::BurnWithImapi2() {
    // When the engine is not usable this returns before the file list is touched.
    if (!CheckImapi2Installed()) return;
    // A new file list drops files from an earlier burn before the collected ones are added.
    cBurner1.NewFileList();
    cBurner1.UseISO9660 = chkISO.Value() == 1;
    cBurner1.UseJoliet = chkJOLIET.Value() == 1;
    cBurner1.UseUDF = chkUDF.Value() == 1;
    cBurner1.VolumeName = txtCDName.Text();
    for (const QString& path : m_collected) cBurner1.AddFile(path);
    for (controls::gui::RangeModel* bar : {&prgCurrnet, &prgTotal}) {
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
    }
    EnableBurnControls(false);
    cmdAbort.setEnabled(false);
    m_burning = true;
    // The recorder index comes from the chosen entry's text; if the burn fails to start, the
    // controls are freed and the burn ends as failed.
    if (!cBurner1.Burn(ChosenRecorder())) {
        EnableBurnControls(true);
        status(QStringLiteral("The burn could not start."));
        burnEnded(false, QString());
    }
}
