/*
 * Lets a path such as "D:/Track01.cda" be decoded as the raw audio of a CD track. openTrackAudio
 * parses the letter and track, finds the drive in the drive table, reads the table of contents,
 * and opens the disc. TrackAudio then serves byte reads from a buffer of whole sectors.
 * installTrackAudio registers openTrackAudio as the decoder's resolver for such paths.
 */
#include "controls/cdrom/CdTrackAudio.h"

#include "controls/cdrom/CdAccess.h"
#include "controls/cdrom/CdDisc.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace cdrom {

namespace {

// Reads whole sectors of one track, a few at a time, and hands out bytes from them.
class TrackAudio : public converter::PcmSource {
public:
    TrackAudio(CdIoPtr disc, const TrackInfo& track) : m_disc(std::move(disc)), m_track(track) {}

    // Example: a track of 1000 sectors is 2,352,000 bytes.
    int64_t size() const override { return int64_t(m_track.sectors) * kSectorBytes; }

    int64_t read(int64_t position, uint8_t* data, int64_t count) override {
        // Reads are clamped to the track's end, so a position at or past the end returns 0.
        const int64_t end = std::min(size(), position + count);
        int64_t done = 0;
        while (position + done < end) {
            const int64_t at = position + done;
            const int32_t sector = int32_t(at / kSectorBytes);
            // Libcdio is only asked when the sector is not buffered, so sequential reads cost one
            // call per 16 sectors.
            if (sector < m_first || sector >= m_first + m_count) {
                // A failure after some bytes were copied returns that partial count; -1 only when
                // nothing was copied.
                if (!fill(sector)) return done > 0 ? done : -1;
            }
            const int64_t offset = at - int64_t(m_first) * kSectorBytes;
            // Example: the buffer holds sectors 16..31 and the position is 17*2352+100. The offset
            // is then 2452, and n is limited to what remains of the buffer after it.
            const int64_t n = std::min<int64_t>(end - at, int64_t(m_count) * kSectorBytes - offset);
            std::memcpy(data + done, m_buffer.data() + offset, size_t(n));
            done += n;
        }
        return done;
    }

private:
    static constexpr int32_t kSectorsAtOnce = 16;

    bool fill(int32_t sector) {
        // Near the end fewer are read: for a 100-sector track, filling at sector 96 reads 4.
        const int32_t count = std::min(kSectorsAtOnce, m_track.sectors - sector);
        m_buffer.resize(size_t(count) * kSectorBytes);
        // Cleared before the read so a failed fill leaves no sectors counted as buffered.
        m_count = 0;
        if (count <= 0 ||
            cdio_read_audio_sectors(m_disc.get(), m_buffer.data(), lsn_t(m_track.startLsn + sector), uint32_t(count)) !=
                DRIVER_OP_SUCCESS)
            return false;
        m_first = sector;
        m_count = count;
        return true;
    }

    CdIoPtr m_disc;
    TrackInfo m_track;
    std::vector<uint8_t> m_buffer;
    int32_t m_first = 0;  // track-relative sector of the buffer's first
    int32_t m_count = 0;
};

}  // namespace

QString trackFilePath(QChar letter, int track) {
    // Example: 'D' and 5 give "D:/Track05.cda"; 112 gives "D:/Track112.cda".
    return QString(letter) + QStringLiteral(":/Track") + QStringLiteral("%1").arg(track, 2, 10, QLatin1Char('0')) +
           QStringLiteral(".cda");
}

bool parseTrackFilePath(const QString& path, QChar* letter, int* track) {
    // Either slash and any case are accepted, with 2 or 3 digits, so "d:\Track07.cda" matches but
    // "D:/Track7.cda" does not.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]):[/\\\\]Track(\\d{2,3})\\.cda$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(path);
    if (!m.hasMatch()) return false;
    if (letter) *letter = m.captured(1).at(0).toUpper();
    if (track) *track = m.captured(2).toInt();
    return true;
}

std::unique_ptr<converter::PcmSource> openTrackAudio(const QString& path) {
    QChar letter;
    int number = 0;
    if (!parseTrackFilePath(path, &letter, &number)) return nullptr;
    DriveEntry drive;
    // Image recorders have no disc to read.
    if (!entryForLetter(QString(letter), &drive) || drive.kind == DriveEntry::ImageRecorder) return nullptr;
    DiscToc toc;
    QString error;
    if (!readToc(drive, &toc, &error) || number < 1 || number > int(toc.tracks.size())) return nullptr;
    const TrackInfo& track = toc.tracks[size_t(number - 1)];
    // Data tracks and zero-length tracks yield no audio source.
    if (!track.audio || track.sectors <= 0) return nullptr;
    CdIoPtr disc = openDisc(drive);
    if (!disc) return nullptr;
    return std::make_unique<TrackAudio>(std::move(disc), track);
}

void installTrackAudio() { converter::setPcmSourceResolver(&openTrackAudio); }

}  // namespace cdrom
