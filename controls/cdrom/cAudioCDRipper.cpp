/*
 * Serves the ripping control's drive list, disc queries and rip start, built on the drive table,
 * the disc reader and the rip job. loadDrives fills m_drives, and keeps the per-drive KnownDisc
 * cache only while the drive paths stay the same. refreshDisc reads the selected drive's media
 * stamp and rereads the table of contents only when that stamp differs from the cached one; it
 * then copies the table into m_toc, which the track queries read. StartRip copies every setting
 * into a RipRequest and hands runRip to m_job, whose posted callbacks emit Progress and the end
 * event on the owning thread.
 */
#include "controls/cdrom/cAudioCDRipper.h"

#include "controls/cdrom/RipJob.h"
#include "platform/Error.h"

using namespace cdrom;

cAudioCDRipper::cAudioCDRipper(QObject* parent) : QObject(parent) {}

cAudioCDRipper::~cAudioCDRipper() { m_job.stop(); }

void cAudioCDRipper::loadDrives() {
    std::vector<DriveEntry> drives = cdDrives();
    bool same = drives.size() == m_drives.size();
    for (size_t i = 0; same && i < drives.size(); ++i) same = drives[i].path == m_drives[i].path;
    // m_discs is indexed like m_drives, so a changed list of paths drops every cached table of
    // contents, while an unchanged list keeps them.
    if (!same) m_discs.assign(drives.size(), KnownDisc{});
    m_drives = std::move(drives);
    m_drivesLoaded = true;
    // A selection past the end of the new list is dropped, so it cannot come to point at another
    // drive.
    if (m_selected >= int32_t(m_drives.size())) m_selected = -1;
}

int32_t cAudioCDRipper::DriveCount() {
    loadDrives();
    return int32_t(m_drives.size());
}

QString cAudioCDRipper::DriveName(int32_t index) {
    if (!m_drivesLoaded) loadDrives();
    if (index < 0 || index >= int32_t(m_drives.size())) return {};
    const DriveEntry& d = m_drives[size_t(index)];
    return d.text(driveDescription(d));
}

bool cAudioCDRipper::SelectDrive(int32_t index) {
    if (!m_drivesLoaded) loadDrives();
    if (index < 0 || index >= int32_t(m_drives.size())) return false;
    m_selected = index;
    refreshDisc();
    return true;
}

const DriveEntry* cAudioCDRipper::selected() const {
    return m_selected >= 0 && m_selected < int32_t(m_drives.size()) ? &m_drives[size_t(m_selected)] : nullptr;
}

bool cAudioCDRipper::refreshDisc() {
    const DriveEntry* d = selected();
    // No selected drive counts as stamp 0, the same as a drive without a disc.
    const quint64 stamp = d ? mediaStamp(*d) : 0;
    m_toc = DiscToc{};
    if (stamp == 0) {
        // Clearing the cached stamp makes any disc put in later count as new, so its table is read
        // again.
        if (d) m_discs[size_t(m_selected)] = KnownDisc{};
        return false;
    }
    KnownDisc& known = m_discs[size_t(m_selected)];
    if (stamp != known.stamp) {
        QString error;
        // A table that cannot be read is cached as empty under this stamp, so it is not read again
        // until the media changes, and the disc still counts as present.
        if (!readToc(*d, &known.toc, &error)) known.toc = DiscToc{};
        known.stamp = stamp;
    }
    m_toc = known.toc;
    return true;
}

void cAudioCDRipper::requireDisc() {
    if (!refreshDisc())
        throw platform::RaisedError(kNoCdNumber, QStringLiteral("cdrom.cAudioCDRipper"), QStringLiteral("There is no CD in the drive."));
}

const TrackInfo* cAudioCDRipper::trackAt(int32_t track) const {
    return track >= 1 && track <= int32_t(m_toc.tracks.size()) ? &m_toc.tracks[size_t(track - 1)] : nullptr;
}

bool cAudioCDRipper::IsAudioCD() {
    if (!refreshDisc()) return false;
    for (const TrackInfo& t : m_toc.tracks)
        if (t.audio) return true;
    return false;
}

int32_t cAudioCDRipper::TrackCount() { return refreshDisc() ? int32_t(m_toc.tracks.size()) : 0; }

int32_t cAudioCDRipper::TrackLength(int32_t track) {
    requireDisc();
    const TrackInfo* t = trackAt(track);
    // Integer division gives whole seconds: 4000 sectors give 53.
    return t ? t->sectors / kSectorsPerSecond : 0;
}

int32_t cAudioCDRipper::TrackType(int32_t track) {
    requireDisc();
    const TrackInfo* t = trackAt(track);
    return t ? (t->audio ? 1 : 2) : 0;
}

DiscToc cAudioCDRipper::Toc() { return refreshDisc() ? m_toc : DiscToc{}; }

bool cAudioCDRipper::Eject() {
    const DriveEntry* d = selected();
    return d && ejectDrive(*d);
}

bool cAudioCDRipper::CloseTray() {
    const DriveEntry* d = selected();
    return d && closeDriveTray(*d);
}

void cAudioCDRipper::setTrackNumber(int32_t track) {
    m_track = track;
    m_ranged = false;
    m_rangeStart = 0;
    m_rangeLength = 0;
}

void cAudioCDRipper::setRangeStart(int32_t seconds) {
    m_rangeStart = seconds;
    m_ranged = true;
}

void cAudioCDRipper::setRangeLength(int32_t seconds) {
    m_rangeLength = seconds;
    m_ranged = true;
}

int32_t cAudioCDRipper::StartRip() {
    if (m_job.running()) return -1;
    if (!m_drivesLoaded) loadDrives();
    RipRequest request;
    // A drive index of -1 falls back to the selected drive.
    const int32_t index = m_driveIndex >= 0 ? m_driveIndex : m_selected;
    if (index >= 0 && index < int32_t(m_drives.size())) request.drive = m_drives[size_t(index)];
    else request.drive.kind = DriveEntry::ImageRecorder;  // no drive: reads as a drive without a disc
    request.track = m_track;
    request.dest = m_dest;
    request.settings = encoderSettings();
    request.tags = tags();
    request.ranged = m_ranged;
    request.rangeStart = m_rangeStart;
    request.rangeLength = m_rangeLength;
    // The request is captured by value, so setters called after StartRip do not reach the running
    // rip. Progress is posted from the worker rather than emitted there.
    const bool started = m_job.start(this, [this, request](const std::atomic<bool>& abort, const converter::ControlJob::Post& post) {
        const converter::ConversionResult result =
            runRip(request, abort, [this, &post](int percent) { post([this, percent] { emit Progress(percent); }); });
        return [this, result] { converter::raiseEnd(this, result); };
    });
    return started ? 0 : -1;
}

void cAudioCDRipper::AbortRip() { m_job.abort(); }

void cAudioCDRipper::DeInit() {
    m_job.stop();
    m_toc = DiscToc{};
    // The cache is resized to the drive list, not emptied, so refreshDisc can still index it by
    // m_selected after DeInit.
    m_discs.assign(m_drives.size(), KnownDisc{});
}
