#include "controls/cdrom/RipJob.h"

#include "controls/cdrom/CdAccess.h"
#include "controls/cdrom/CdDisc.h"
#include "platform/audio/PcmConverter.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QDir>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cerrno>
#include <memory>

namespace cdrom {

namespace {

constexpr int kFramesPerSector = kSectorBytes / 4;

struct DriveClose {
    // The CdIo handle has an owner of its own.
    void operator()(cdrom_drive_t* d) const { cdio_cddap_close_no_free_cdio(d); }
};
struct ParanoiaFree {
    void operator()(cdrom_paranoia_t* p) const { cdio_paranoia_free(p); }
};

using converter::ConversionResult;

ConversionResult failed(int32_t code, const QString& text) { return {ConversionResult::Failed, code, text}; }

// The output's failures keep their codes, and so does a destination that is the source.
static_assert(int32_t(RipErrorDestination) == int32_t(converter::ErrorDestination) &&
              int32_t(RipErrorUnavailable) == int32_t(converter::ErrorUnavailable) &&
              int32_t(RipErrorSameFile) == int32_t(converter::ErrorSameFile));

// Paranoia counts the disc in 16-bit samples.
constexpr long kWordsPerSector = kSectorBytes / 2;
// How often paranoia reads a stretch again before it gives up on it.
constexpr int kReadRetries = 20;

// What one rip's reads report, and its abort brought to them. Neither paranoia's callback nor
// the drive's read function takes a pointer of the caller's: the watch of the rip running on
// this thread is found through `t_watch`.
class ReadWatch;
thread_local ReadWatch* t_watch = nullptr;

class ReadWatch {
public:
    ReadWatch(cdrom_drive_t* drive, const std::atomic<bool>& abort) : m_abort(abort), m_read(drive->read_audio) {
        drive->read_audio = &read;
        t_watch = this;
    }
    ~ReadWatch() { t_watch = nullptr; }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // Whether paranoia gave up on a part of the sector and filled it in with what it could not read.
    bool gaveUpOn(int64_t sector) const { return m_skippedWord >= 0 && m_skippedWord < (sector + 1) * kWordsPerSector; }

    static void report(long word, paranoia_cb_mode_t what) {
        if (what == PARANOIA_CB_SKIP && t_watch && (t_watch->m_skippedWord < 0 || word < t_watch->m_skippedWord))
            t_watch->m_skippedWord = word;
    }

private:
    // Paranoia gives up at once only when the disc is gone: an aborted rip reads as that, so
    // that Abort does not wait for the retries of a stretch that cannot be read.
    static long read(cdrom_drive_t* drive, void* buffer, lsn_t begin, long sectors) {
        if (t_watch->m_abort.load(std::memory_order_relaxed)) {
            errno = ENOMEDIUM;
            return -1;
        }
        return t_watch->m_read(drive, buffer, begin, sectors);
    }

    const std::atomic<bool>& m_abort;
    long (*const m_read)(cdrom_drive_t*, void*, lsn_t, long);
    long m_skippedWord = -1;
};

// "m:ss" of a sector count.
QString trackTime(int64_t sectors) {
    const int64_t seconds = sectors / kSectorsPerSecond;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ConversionResult runRip(const RipRequest& req, const std::atomic<bool>& abort, const std::function<void(int)>& progress) {
    using converter::PcmFormat;
    const QString track = QStringLiteral("track %1").arg(req.track);
    auto sourceError = [&](int32_t code, const QString& cause) {
        return failed(code, QStringLiteral("Cannot rip %1: %2").arg(track, cause));
    };
    const QString dst = QDir::toNativeSeparators(req.dest);
    auto destError = [&](int32_t code, const QString& cause) {
        return failed(code, QStringLiteral("Cannot rip %1 to \"%2\": %3").arg(track, dst, cause));
    };

    if (!discPresent(req.drive)) return failed(RipErrorNoDisc, QStringLiteral("There is no CD in the drive."));
    if (req.dest.isEmpty()) return sourceError(RipErrorDestination, QStringLiteral("no destination file was given."));
    const QString optionProblem = converter::checkSettings(req.settings);
    if (!optionProblem.isEmpty()) return destError(RipErrorOptions, optionProblem);
    if (req.ranged && (req.rangeStart < 0 || req.rangeLength < 0))
        return sourceError(RipErrorOptions,
                           QStringLiteral("the range %1 s + %2 s is out of range.").arg(req.rangeStart).arg(req.rangeLength));
    // Through a link, too: the rip would write over the disc it reads.
    if (platform::system::sameFile(req.dest, req.drive.path) ||
        (req.drive.kind == DriveEntry::CdImage && platform::system::sameFile(req.dest, binOfCue(req.drive.path))))
        return destError(RipErrorSameFile, QStringLiteral("the destination is a file of the disc itself."));
    // A table of contents the drive list refuses is refused here too.
    DiscToc toc;
    QString tocProblem;
    if (!readToc(req.drive, &toc, &tocProblem)) return sourceError(RipErrorSource, tocProblem);

    const CdIoPtr cdio = openDisc(req.drive);
    if (!cdio) return sourceError(RipErrorSource, QStringLiteral("the disc in %1 cannot be opened.").arg(req.drive.drive()));
    std::unique_ptr<cdrom_drive_t, DriveClose> drive(cdio_cddap_identify_cdio(cdio.get(), CDDA_MESSAGE_FORGETIT, nullptr));
    if (!drive || cdio_cddap_open(drive.get()) != 0)
        return sourceError(RipErrorSource, QStringLiteral("the disc in %1 cannot be read as an audio CD.").arg(req.drive.drive()));
    const int tracks = cdio_cddap_tracks(drive.get());
    if (req.track < 1 || req.track > tracks)
        return sourceError(RipErrorSource, QStringLiteral("the disc has %1 tracks.").arg(tracks));
    const track_t number = track_t(cdio_get_first_track_num(cdio.get()) + req.track - 1);
    if (!cdio_cddap_track_audiop(drive.get(), number))
        return sourceError(RipErrorSource, QStringLiteral("it is a data track, not an audio track."));
    const lsn_t first = cdio_cddap_track_firstsector(drive.get(), number);
    const lsn_t last = cdio_cddap_track_lastsector(drive.get(), number);
    if (first < 0 || last < first) return sourceError(RipErrorSource, QStringLiteral("its place on the disc cannot be read."));
    // Seconds from the row go far past what 32 bits hold as sectors.
    int64_t start = first, end = last;
    if (req.ranged) {
        start = first + int64_t(req.rangeStart) * kSectorsPerSecond;
        if (start > last)
            return sourceError(RipErrorOptions, QStringLiteral("the range starts at %1 s, after the end of the track (%2 s).")
                                                    .arg(req.rangeStart)
                                                    .arg((last - first + 1) / kSectorsPerSecond));
        if (req.rangeLength > 0) end = std::min<int64_t>(last, start + int64_t(req.rangeLength) * kSectorsPerSecond - 1);
    }

    platform::SafeSave out;
    ConversionResult failure;
    QString cause;
    std::unique_ptr<converter::AudioEncoder> encoder = converter::openOutput(req.settings, req.dest, out, &failure, &cause);
    if (!encoder) return destError(failure.code, cause);  // RipErrorUnavailable or RipErrorDestination

    const PcmFormat cd{44100, 2, converter::SampleType::S16};
    const PcmFormat format = encoder->inputFormat(cd);
    platform::audio::PcmConverter pcm(cd, format);
    if (!pcm.isValid()) return destError(RipErrorOptions, QStringLiteral("the audio cannot be converted to the format's layout."));
    const int64_t sectors = end - start + 1;
    if (format.rate == cd.rate) encoder->expectFrames(sectors * kFramesPerSector);
    if (!encoder->open(out.temporaryPath(), format, req.tags)) return destError(RipErrorEncoding, encoder->errorText());

    const ReadWatch watch(drive.get(), abort);
    std::unique_ptr<cdrom_paranoia_t, ParanoiaFree> paranoia(cdio_paranoia_init(drive.get()));
    if (!paranoia) return sourceError(RipErrorSource, QStringLiteral("the reader cannot be started."));
    // Every overlap checked; a stretch still unreadable after the retries is filled in by
    // paranoia, which says so, and the rip ends there rather than keep a guess.
    cdio_paranoia_modeset(paranoia.get(), PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(paranoia.get(), int32_t(start), SEEK_SET);
    auto feed = [&](const std::vector<uint8_t>& bytes) {
        return bytes.empty() || encoder->write(bytes.data(), int64_t(bytes.size()) / format.frameBytes());
    };
    // Sectors go to the encoder in batches: one small write per sector would cost more than the read.
    constexpr int kBatchSectors = 32;
    constexpr int kBatchesPerWriteBack = 64;  // about 4.8 MB
    int64_t batches = 0;
    std::vector<int16_t> batch;
    batch.reserve(size_t(kBatchSectors) * kSectorBytes / sizeof(int16_t));
    int lastPercent = 0;
    for (int64_t done = 0; done < sectors; ++done) {
        if (abort.load(std::memory_order_relaxed)) return {ConversionResult::Aborted, 0, {}};
        const int16_t* sector = cdio_paranoia_read_limited(paranoia.get(), &ReadWatch::report, kReadRetries);
        if (abort.load(std::memory_order_relaxed)) return {ConversionResult::Aborted, 0, {}};
        const int64_t at = start + done;
        if (!sector || watch.gaveUpOn(at))
            return sourceError(RipErrorSource, QStringLiteral("the disc cannot be read at %1.").arg(trackTime(at - first)));
        batch.insert(batch.end(), sector, sector + kSectorBytes / sizeof(int16_t));
        if (batch.size() == batch.capacity() || done + 1 == sectors) {
            const int frames = int(batch.size() * sizeof(int16_t) / 4);
            // An encoder that takes the disc's own layout gets the sectors as they were read.
            const bool written = format == cd ? encoder->write(batch.data(), frames) : feed(pcm.convert(batch.data(), frames));
            if (!written) return destError(RipErrorEncoding, encoder->errorText());
            batch.clear();
            // The disk writes while the disc is read, rather than all at the commit.
            if (++batches % kBatchesPerWriteBack == 0) out.writeBack();
        }
        const int percent = int(std::max<int64_t>(1, (done + 1) * 100 / sectors));
        if (percent != lastPercent && percent < 100 && progress) progress(percent);
        lastPercent = percent;
    }
    if (!feed(pcm.flush()) || !encoder->finish()) return destError(RipErrorEncoding, encoder->errorText());
    encoder.reset();
    if (abort.load()) return {ConversionResult::Aborted, 0, {}};
    if (!out.commit())
        return destError(RipErrorDestination,
                         QStringLiteral("the finished file cannot be put in place (%1).").arg(out.errorString()));
    if (progress) progress(100);
    return {};
}

}  // namespace cdrom
