#include "controls/cdrom/RipJob.h"

#include "controls/cdrom/CdAccess.h"
#include "controls/cdrom/CdDisc.h"
#include "platform/audio/PcmConverter.h"
#include "platform/files/SafeSave.h"

#include <QDir>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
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

// The output's failures keep their codes.
static_assert(int32_t(RipErrorDestination) == int32_t(converter::ErrorDestination) &&
              int32_t(RipErrorUnavailable) == int32_t(converter::ErrorUnavailable));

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
    lsn_t start = first, end = last;
    if (req.ranged) {
        start = first + lsn_t(req.rangeStart) * kSectorsPerSecond;
        if (req.rangeLength > 0) end = std::min<lsn_t>(last, start + lsn_t(req.rangeLength) * kSectorsPerSecond - 1);
        if (start > last)
            return sourceError(RipErrorOptions, QStringLiteral("the range starts at %1 s, after the end of the track (%2 s).")
                                                    .arg(req.rangeStart)
                                                    .arg((last - first + 1) / kSectorsPerSecond));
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
    const int64_t sectors = int64_t(end) - start + 1;
    if (format.rate == cd.rate) encoder->expectFrames(sectors * kFramesPerSector);
    if (!encoder->open(out.temporaryPath(), format, req.tags)) return destError(RipErrorEncoding, encoder->errorText());

    std::unique_ptr<cdrom_paranoia_t, ParanoiaFree> paranoia(cdio_paranoia_init(drive.get()));
    if (!paranoia) return sourceError(RipErrorSource, QStringLiteral("the reader cannot be started."));
    // Every overlap checked, and a failed read is retried rather than skipped.
    cdio_paranoia_modeset(paranoia.get(), PARANOIA_MODE_FULL);
    cdio_paranoia_seek(paranoia.get(), start, SEEK_SET);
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
        const int16_t* sector = cdio_paranoia_read_limited(paranoia.get(), nullptr, 20);
        if (!sector)
            return sourceError(RipErrorSource,
                               QStringLiteral("sector %1 cannot be read.").arg(start + done));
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
