/*
 * Validates a join request, then opens every source once, in list order, to take the first entry's
 * format and each entry's expected output frames before anything is written. It then opens one
 * encoder on SafeSave's temporary path and decodes each entry's range into it through encodeRange,
 * reporting progress per entry. Any failure returns a Failed result naming either the source or
 * the destination. The temporary file is committed to the destination only after finish succeeds
 * and a last abort check passes.
 */
#include "controls/joiner/JoinJob.h"

#include "controls/converter/AudioDecoder.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QDir>

using namespace converter;

namespace joiner {

namespace {

// Builds a Failed result that carries the given error code and message text.
ConversionResult failed(int32_t code, const QString& text) { return {ConversionResult::Failed, code, text}; }

// An entry's range in source frames: [start, start + count), count -1 for the rest of the file.
struct FrameRange {
    int64_t start = 0;
    int64_t count = -1;
};

// Converts the entry's seconds into frames at the source's own rate. Example: start 3 and length 2
// at 44100 Hz give start 132300 and count 88200. A length of 0 or less leaves count at -1, and a
// whole entry keeps start 0.
FrameRange framesOf(const JoinEntry& e, int rate) {
    FrameRange r;
    if (e.whole()) return r;
    r.start = int64_t(e.start) * rate;
    if (e.length > 0) r.count = int64_t(e.length) * rate;
    return r;
}

}  // namespace

ConversionResult runJoin(const JoinRequest& req, const std::atomic<bool>& abort,
                         const std::function<void(int32_t, int32_t)>& progress) {
    const QString dst = QDir::toNativeSeparators(req.dest);
    auto sourceError = [](const QString& path, const QString& cause) {
        return failed(ErrorSource, QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), cause));
    };
    auto destError = [&](int32_t code, const QString& cause) {
        return failed(code, QStringLiteral("Cannot write \"%1\": %2").arg(dst, cause));
    };
    if (req.entries.isEmpty()) return failed(ErrorSource, QStringLiteral("Cannot join: no source file was given."));
    if (req.dest.isEmpty()) return failed(ErrorDestination, QStringLiteral("Cannot join: no destination file was given."));
    // Each entry is compared with the destination before any file is opened, so a join onto one of
    // its own sources is refused outright. Only -1 with -1 counts as whole, so a start of -1 with
    // any other length fails the range check.
    for (const JoinEntry& e : req.entries) {
        if (platform::system::sameFile(e.path, req.dest))
            return failed(ErrorSameFile, QStringLiteral("Cannot join into \"%1\": it is the source \"%2\" itself.")
                                             .arg(dst, QDir::toNativeSeparators(e.path)));
        if (!e.whole() && e.start < 0)
            return failed(ErrorOptions, QStringLiteral("Cannot read \"%1\": the range %2 s + %3 s is out of range.")
                                            .arg(QDir::toNativeSeparators(e.path))
                                            .arg(e.start)
                                            .arg(e.length));
    }
    // An empty text means the settings are acceptable; any other text is reported as a destination
    // error.
    const QString optionProblem = checkSettings(req.settings);
    if (!optionProblem.isEmpty()) return destError(ErrorOptions, optionProblem);

    // Every source is looked at before anything is written, so that a bad one further down the
    // list fails the join at once. Only one file is open at a time.
    PcmFormat firstFormat;
    QVector<int64_t> expected;  // output frames of each entry, -1 when unknown
    int64_t expectedTotal = 0;
    for (int i = 0; i < req.entries.size(); ++i) {
        const JoinEntry& e = req.entries[i];
        AudioDecoder probe;
        if (!probe.open(e.path)) return sourceError(e.path, probe.errorText());
        const PcmFormat f = probe.sourceFormat();
        // Only the first entry's format is kept; the encoder's input format is chosen from it
        // further down.
        if (i == 0) firstFormat = f;
        const FrameRange r = framesOf(e, f.rate);
        const int64_t total = probe.totalFrames();
        // This check runs only when the length is known (total > 0), so with an unknown length a
        // start past the end is not caught here.
        if (total > 0 && r.start >= total)
            return sourceError(e.path, QStringLiteral("the range starts at %1 s, after the end of the audio (%2 s).")
                                           .arg(e.start)
                                           .arg(double(total) / f.rate, 0, 'f', 1));
        int64_t frames = r.count;
        // Example: total 1000 and start 200 give 800 for count -1, and min(1000, 800) = 800 for
        // count 1000. When the total is unknown, the entry's own count is kept, which may be -1.
        if (total > 0) frames = frames < 0 ? total - r.start : std::min(frames, total - r.start);
        expected << frames;
        // Once any entry's frames are unknown, expectedTotal stays -1 for the rest of the loop.
        // The frames are counted at each entry's own rate, so the sum is only an estimate for the
        // encoder.
        if (expectedTotal >= 0 && frames >= 0) expectedTotal += frames;  // in source frames; a guess
        else expectedTotal = -1;
    }

    platform::SafeSave out;
    ConversionResult failure;
    // On a null encoder, openOutput has put the result to return into failure.
    std::unique_ptr<AudioEncoder> encoder = openOutput(req.settings, req.dest, out, &failure);
    if (!encoder) return failure;
    const PcmFormat format = encoder->inputFormat(firstFormat);
    // The estimate is counted in source frames, so it is passed only when the encoder keeps the
    // first entry's rate.
    if (format.rate == firstFormat.rate) encoder->expectFrames(expectedTotal);
    if (!encoder->open(out.temporaryPath(), format, req.tags)) return destError(ErrorEncoding, encoder->errorText());

    for (int i = 0; i < req.entries.size(); ++i) {
        const JoinEntry& e = req.entries[i];
        const int32_t item = i + 1;
        // Percent 0 is sent before each entry is opened, so the callback also sees entries that
        // fail at once.
        if (progress) progress(item, 0);
        AudioDecoder decoder;
        if (!decoder.open(e.path)) return sourceError(e.path, decoder.errorText());
        // The range is worked out again from this decoder's rate, just as in the probe loop.
        const FrameRange r = framesOf(e, decoder.sourceFormat().rate);
        // expected[i] is passed on as this entry's frame estimate. A percent of 0 is not
        // forwarded, since 0 was already sent for this item.
        const Pass pass = encodeRange(decoder, *encoder, format, r.start, r.count, expected[i], abort, [&](int percent) {
            if (percent > 0 && progress) progress(item, percent);
        });
        // abort is checked even after a pass that succeeded, so an abort set at the end of an
        // entry stops the join before the next one starts.
        if (pass == Pass::Aborted || abort.load()) return {ConversionResult::Aborted, 0, {}};
        if (pass == Pass::EncodeFailed) return destError(ErrorEncoding, encoder->errorText());
        if (pass == Pass::DecodeFailed) return sourceError(e.path, decoder.errorText());
        if (progress) progress(item, 100);
    }
    if (!encoder->finish()) return destError(ErrorEncoding, encoder->errorText());
    encoder.reset();
    // This last check keeps an abort that arrives during finish from putting the file in place at
    // the destination.
    if (abort.load()) return {ConversionResult::Aborted, 0, {}};
    if (!out.commit())
        return destError(ErrorDestination, QStringLiteral("the finished file cannot be put in place (%1).").arg(out.errorString()));
    // A default-constructed result is the success value.
    return {};
}

}  // namespace joiner
