/*
 * Burns the collected file list as a data disc on a background job and reports its progress as Qt
 * signals. The recorder list is refreshed by DriveCount and then read by index, and the file list
 * and options are copied into a request when Burn starts. Each progress step posts a lambda that
 * emits a signal. The job's final function emits either DoneBurn then BurnEnd, or Error. The
 * destructor and DeInit both stop the job, because its lambdas capture this.
 */
#include "controls/burner/cBurner.h"

#include "platform/mastering/FileSystemImage.h"

#include <QFileInfo>

namespace m = platform::mastering;

cBurner::cBurner(QObject* parent) : QObject(parent) {}

cBurner::~cBurner() { m_job.stop(); }

// DriveName and DriveVendor index the list as of the last refresh, so call DriveCount before them.
int32_t cBurner::DriveCount() { return m_recorders.refresh(); }

QString cBurner::DriveName(int32_t index) {
    const burner::RecorderEntry* r = m_recorders.at(index);
    return r ? burner::RecorderText(*r) : QString();
}

QString cBurner::DriveVendor(int32_t index) {
    const burner::RecorderEntry* r = m_recorders.at(index);
    return r ? burner::RecorderVendor(*r) : QString();
}

bool cBurner::AddFile(const QString& path) {
    if (path.isEmpty()) return false;
    // Stored as an absolute path so that a later change of working directory does not change which
    // file is burned. Whether the file exists is not checked here.
    m_files << QFileInfo(path).absoluteFilePath();
    return true;
}

bool cBurner::Burn(int32_t recorder) {
    if (m_job.running()) return false;
    burner::DataDiscRequest request;
    const burner::RecorderEntry* r = m_recorders.at(recorder);
    // An out-of-range index does not make Burn return false: the job still starts and reports
    // kNoRecorderAtIndex through Error.
    const bool known = r != nullptr;
    if (r) request.recorderId = r->id;
    // The request is captured by value, so AddFile, NewFileList or option changes made during a
    // burn do not affect it.
    request.files = m_files;
    // With the defaults (ISO9660 and Joliet on, UDF off) this gives FileSystemISO9660 |
    // FileSystemJoliet.
    request.fileSystems = (UseISO9660 ? m::FileSystemISO9660 : 0) | (UseJoliet ? m::FileSystemJoliet : 0) |
                          (UseUDF ? m::FileSystemUDF : 0);
    request.volumeName = VolumeName;
    return m_job.start(this, [this, request, known](const std::atomic<bool>&, const converter::ControlJob::Post& post) {
        burner::DataDiscResult result;
        if (!known) {
            result.status = m::kNoRecorderAtIndex;
            result.message = burner::DescribeStatus(result.status);
        } else {
            burner::DataDiscSteps steps;
            // The steps hold post by reference, and post lives only until this job function
            // returns, so BurnDataDisc must make every step call before it returns.
            steps.adding = [this, &post](const QString& path) { post([this, path] { emit AddingFile(path); }); };
            steps.counted = [this, &post](int32_t files, int32_t folders) {
                post([this, files, folders] { emit ListCounted(files, folders); });
            };
            steps.startBurning = [this, &post] { post([this] { emit StartBurning(); }); };
            steps.initializing = [this, &post] { post([this] { emit Initializing(); }); };
            steps.writing = [this, &post](int32_t percent) { post([this, percent] { emit Writing(percent); }); };
            steps.finalization = [this, &post] { post([this] { emit Finalization(); }); };
            steps.completed = [this, &post] { post([this] { emit Completed(); }); };
            result = burner::BurnDataDisc(request, steps);
        }
        // The outcome signals are emitted from this returned function, so exactly one of DoneBurn
        // with BurnEnd, or Error, is emitted per burn.
        return std::function<void()>([this, result] {
            if (result.ok()) {
                emit DoneBurn();
                emit BurnEnd();
            } else {
                emit Error(burner::StatusCode(result.status), result.message);
            }
        });
    });
}

void cBurner::DeInit() { m_job.stop(); }
