// The data CD maker's logic: collects one file per job row in its work folder "datacdtmp" (converted
// to the target format by the frame's row run, or copied as they are), asks whether to burn, and
// hands the collected files to one of two burning engines; the engines' events drive the rest of
// the run. A copy runs on a thread of its own, one file at a time, so the window answers (and
// Abort stops it) while a large file is copied; a file that could not be copied is an error of
// the run, said by name.
//
// No widgets: frmDataBurner3 builds the controls, binds them to the models here and forwards
// their events.
#pragma once

#include "controls/burner/cAudioDataBurner.h"
#include "controls/burner/cBurner.h"
#include "controls/converter/ControlJob.h"
#include "main/jobs/CDToolFrame.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class DataBurnerWindow : public CDToolFrame {
public:
    DataBurnerWindow(ToolFrameConfig config, controls::gui::TabModel& tabs, controls::gui::StatusBarModel& status,
                     controls::gui::RangeModel& total, controls::gui::RangeModel& current,
                     std::unique_ptr<ConversionControl> control, FrameServices services);
    ~DataBurnerWindow() override;

    // Engine, recorder and disc.
    ComboBox cmbEngine, cboDrv, cboSpeed;
    CheckBox chkISO, chkJOLIET, chkUDF;
    Label lblFileSys, lblRefreshCDInfo, lblOpenCDDoor, lblCloseCDDoor, lblCDStatus;
    TextBox txtCDName, PublisherID;
    // Collection.
    CheckBox chkDoNotConvertSource;
    Label lblCDFormat;
    CheckBox chkEraseTempfiles;
    Label lblErasetempfilesnow;

    cAudioDataBurner cAudioDataBurner1;
    cBurner cBurner1;


    // The most characters of a volume name (txtCDName).
    static constexpr int32_t kVolumeNameLength = 32;
    static const QString kEngine1;  // "IMAPI V1 - CDs only."
    static const QString kEngine2;  // "IMAPI V2 - CDs / DVDs"

    void Load() override;
    void Open(const commands::ToolJob& job) override;
    // Empties the work folder, saves the engine and lets the controls go (the window is idle).
    void UnloadWindow();

    // The work folder, with its "/".
    static QString GetTempFolder();
    // Deletes every file of the work folder, dot-named ones too; a file that cannot go stays.
    static void EraseTempFiles();
    void UpdateFormatControls();

    // Names: the frame's pattern, with "/" in the row's texts made "-"; in copy mode the
    // extension placeholders give the source's own extension.
    QString BuildDestFileName(const JobRow& row) override;
    // A name that is no file name ("", "." or "..").
    static bool IsUnusableName(const QString& name);

    // The run.
    void cmdConvert_Click() override;
    // Collects the rows' files: copied, or converted by the row run.
    void ConvertTracks();
    void cmdAbort_Click() override;
    // Its buttons, and the work folder's link, which is in use while the window is busy.
    void idle(bool on) override;
    void lblErasetempfilesnow_Click();
    // The files collected in this run, in row order, each once.
    const QStringList& CollectedFiles() const { return m_collected; }
    bool Burning() const { return m_burning; }

    // Engines.
    void cmbEngine_Click();
    void cboDrv_Click();
    void ListImapi1Drives();
    void ListImapi2Drives();
    void ListDriveSpeeds();
    bool CheckImapi2Installed();
    bool RefreshCDInfo() { return false; }
    void EnableBurnControls(bool enable);
    void BurnWithImapi1();
    void BurnWithImapi2();
    // The recorder index of the chosen drive entry of the second engine; -1 for none.
    int32_t ChosenRecorder() const;
    // The speed the first engine burns with (the chosen speed entry's data).
    int32_t ChosenSpeed() const;

protected:
    void AbortRun() override;

private:
    void completed();
    void aborted();
    void burnEnded(bool ok, const QString& text);
    void status(const QString& text, bool log = true);
    QString driveLetter() const;
    void collect(const QString& path);
    void connectEngines();
    // Copy mode: the rows after m_copyRow, up to the next copy started; the copy's end goes on.
    void copyNext();
    void copyEnded(bool copied, const QString& target);

    bool m_bAborted = false;
    bool m_burning = false;
    QStringList m_collected;
    QMap<QString, int32_t> m_recorderOfEntry;  // second engine: entry text -> recorder index
    std::vector<int32_t> m_speedData;         // first engine: speed per cboSpeed entry
    int32_t m_copyRow = 0;                      // copy mode: the row last copied or being copied
    // Where a copy's end is handed back to the window's thread; the copy's job goes first.
    QObject m_copyEvents;
    converter::ControlJob m_copyJob;
};
