/*
 * The first data-disc control, built on the shared helpers in DataDiscBurn. The recorder list is
 * cached in a RecorderList and reached by drive letter. Each query opens a temporary recorder.
 * Burn copies the settings and the added files into a DataDiscRequest and runs BurnDataDisc inside
 * a ControlJob. Progress steps are posted back to the owning thread as signals, and the job's
 * returned function emits either Finished or Error.
 */
#include "controls/burner/cAudioDataBurner.h"

#include "platform/mastering/FileSystemImage.h"

#include <QFileInfo>

namespace m = platform::mastering;

cAudioDataBurner::cAudioDataBurner(QObject* parent) : QObject(parent) {}

// Waits for a running burn so that the job does not outlive the control it posts to.
cAudioDataBurner::~cAudioDataBurner() { m_job.stop(); }

int32_t cAudioDataBurner::DriveCount() { return m_recorders.refresh(); }

QString cAudioDataBurner::DriveName(int32_t index) {
    // The public index is 1-based and RecorderList is 0-based. Index 0 gives null and therefore an
    // empty string.
    const burner::RecorderEntry* r = m_recorders.at(index - 1);
    return r ? burner::RecorderText(*r) : QString();
}

int32_t cAudioDataBurner::SpeedCount(const QString& drive) {
    burner::RecorderEntry r;
    m_speeds = recorder(drive, &r) ? burner::WriteSpeeds(r) : std::vector<int32_t>{};
    return int32_t(m_speeds.size());
}

int32_t cAudioDataBurner::SpeedValue(int32_t index) {
    return index >= 1 && index <= int32_t(m_speeds.size()) ? m_speeds[size_t(index - 1)] : 0;
}

bool cAudioDataBurner::Eject(const QString& drive) {
    burner::RecorderEntry r;
    return recorder(drive, &r) && burner::MoveTray(r, true);
}

bool cAudioDataBurner::CloseTray(const QString& drive) {
    burner::RecorderEntry r;
    return recorder(drive, &r) && burner::MoveTray(r, false);
}

bool cAudioDataBurner::IsDriveReady(const QString& drive) {
    burner::RecorderEntry r;
    return recorder(drive, &r) && burner::MediumPresent(r);
}

bool cAudioDataBurner::IsDiscBlank(const QString& drive) {
    burner::RecorderEntry r;
    return recorder(drive, &r) && burner::MediumBlank(r);
}

bool cAudioDataBurner::AddFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return false;
    m_files << info.absoluteFilePath();
    return true;
}

bool cAudioDataBurner::Burn(const QString& drive, int32_t speed) {
    // A second burn is refused without any event while the first one is still running.
    if (m_job.running()) return false;
    burner::DataDiscRequest request;
    burner::RecorderEntry r;
    const bool known = recorder(drive, &r);
    request.recorderId = r.id;
    request.files = m_files;
    // The file list is cleared here, before the job starts.
    m_files.clear();
    const QString fs = FileSystem.trimmed().toUpper();
    // The match ignores case and surrounding spaces. A name that matches nothing leaves
    // fileSystems at 0, and the image is asked for that.
    if (fs == QLatin1String("CDFS"))
        request.fileSystems = m::FileSystemISO9660 | m::FileSystemJoliet;
    else if (fs == QLatin1String("ISO9660"))
        request.fileSystems = m::FileSystemISO9660;
    else if (fs == QLatin1String("UDF"))
        request.fileSystems = m::FileSystemUDF;
    request.volumeName = VolumeName;
    request.applicationId = ApplicationName;
    request.publisherId = PublisherName;
    request.speed = speed;
    request.closeMedium = !MultiSession;
    // An unknown drive letter still starts the job, so the failure arrives as an asynchronous
    // Error like every other failure. The request is captured by value, so later edits to the
    // properties do not affect this burn.
    return m_job.start(this, [this, request, known](const std::atomic<bool>&, const converter::ControlJob::Post& post) {
        burner::DataDiscResult result;
        if (!known) {
            result.status = m::kNoRecorder;
            result.message = QStringLiteral("There is no recorder at this drive letter.");
        } else {
            burner::DataDiscSteps steps;
            steps.startBurning = [this, &post] { post([this] { emit StartBurning(); }); };
            steps.writing = [this, &post](int32_t percent) { post([this, percent] { emit Progress(int16_t(percent)); }); };
            steps.finalization = [this, &post] { post([this] { emit ClosingSession(); }); };
            result = burner::BurnDataDisc(request, steps);
        }
        // The returned function runs on the control's thread and emits exactly one of Finished or
        // Error.
        return std::function<void()>([this, result] {
            if (result.ok())
                emit Finished();
            else
                emit Error(result.status, result.message);
        });
    });
}

void cAudioDataBurner::DeInit() { m_job.stop(); }
