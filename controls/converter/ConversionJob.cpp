/*
 * Runs one conversion start to end on the calling thread. runConversion checks the request, opens
 * the source, turns the optional range in seconds into source frames, gets the encoder and
 * temporary output from openOutput, streams frames through encodeRange, then finishes the encoder
 * and commits the output. Each failure returns a ConversionResult whose text names the source or
 * destination path. The abort flag is read again after each long stage, so a late stop still ends
 * as Aborted before the commit.
 */
#include "controls/converter/ConversionJob.h"

#include "controls/converter/AudioDecoder.h"
#include "platform/files/SafeSave.h"
#include "platform/system/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace converter {

namespace {

ConversionResult failed(int32_t code, const QString& text) { return {ConversionResult::Failed, code, text}; }

}  // namespace

// Makes the encoder first, so a format that cannot be had is reported before the disk is looked
// at; the folder and name are checked next, and the file is opened last.
std::unique_ptr<AudioEncoder> openOutput(const EncoderSettings& settings, const QString& dest, platform::SafeSave& file,
                                         ConversionResult* failure) {
    auto fail = [&](int32_t code, const QString& cause) -> std::unique_ptr<AudioEncoder> {
        *failure = failed(code, QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(dest), cause));
        return nullptr;
    };
    QString why;
    std::unique_ptr<AudioEncoder> encoder = createEncoder(settings, &why);
    if (!encoder) return fail(ErrorUnavailable, why);
    // The encoders write a temporary file beside the destination, by its name.
    const QFileInfo destInfo(dest);
    if (!QFileInfo(destInfo.absolutePath()).isDir())
        return fail(ErrorDestination,
                    QStringLiteral("the folder %1 does not exist.").arg(QDir::toNativeSeparators(destInfo.absolutePath())));
    if (destInfo.isDir()) return fail(ErrorDestination, QStringLiteral("a folder of that name is in the way."));
    if (!file.open(dest))
        return fail(ErrorDestination, QStringLiteral("the file cannot be created (%1).").arg(file.errorString()));
    return encoder;
}

Pass encodeRange(AudioDecoder& decoder, AudioEncoder& encoder, const PcmFormat& format, int64_t start, int64_t count,
                 int64_t expected, const std::atomic<bool>& abort, const std::function<void(int)>& percent) {
    int lastPercent = -1;
    bool encodeFailed = false;
    const bool decoded = decoder.decode(
        format, start, count,
        [&](const uint8_t* data, int64_t frames) {
            if (abort.load(std::memory_order_relaxed)) return false;
            if (!encoder.write(data, frames)) {
                encodeFailed = true;
                return false;
            }
            return true;
        },
        [&](int64_t done) {
            if (expected <= 0 || !percent) return;
            // Capped at 99 so that 100 is left for runConversion to send after the commit: 500 of
            // 1000 expected frames gives 50, and a decode that runs past the expected count still
            // shows 99.
            const int p = int(std::min<int64_t>(99, done * 100 / expected));
            if (p != lastPercent) {
                lastPercent = p;
                percent(p);
            }
        });
    // Checked in this order so that an abort wins over an encoder failure, and an encoder failure,
    // which also stops the sink, wins over what decode returned.
    if (abort.load()) return Pass::Aborted;
    if (encodeFailed) return Pass::EncodeFailed;
    return decoded ? Pass::Done : Pass::DecodeFailed;
}

ConversionResult runConversion(const ConversionRequest& req, const std::atomic<bool>& abort,
                               const std::function<void(int)>& progress) {
    const QString src = QDir::toNativeSeparators(req.source);
    const QString dst = QDir::toNativeSeparators(req.dest);
    auto sourceError = [&](const QString& cause) {
        return failed(ErrorSource, QStringLiteral("Cannot read \"%1\": %2").arg(src, cause));
    };
    auto destError = [&](int32_t code, const QString& cause) {
        return failed(code, QStringLiteral("Cannot write \"%1\": %2").arg(dst, cause));
    };
    if (req.source.isEmpty()) return failed(ErrorSource, QStringLiteral("Cannot convert: no source file was given."));
    if (req.dest.isEmpty()) return failed(ErrorDestination, QStringLiteral("Cannot convert \"%1\": no destination file was given.").arg(src));
    if (platform::system::sameFile(req.source, req.dest))
        return failed(ErrorSameFile,
                      QStringLiteral("Cannot convert \"%1\": the source and the destination are the same file.").arg(src));
    const QString optionProblem = checkSettings(req.settings);
    if (!optionProblem.isEmpty()) return destError(ErrorOptions, optionProblem);
    // Negative values are refused; a length of 0 keeps the range open to the end of the audio.
    if (req.ranged && (req.rangeStart < 0 || req.rangeLength < 0))
        return destError(ErrorOptions, QStringLiteral("the range %1 s + %2 s is out of range.")
                                           .arg(req.rangeStart)
                                           .arg(req.rangeLength));

    AudioDecoder decoder;
    if (!decoder.open(req.source)) return sourceError(decoder.errorText());
    const PcmFormat source = decoder.sourceFormat();
    int64_t startFrame = 0, frameCount = -1;
    if (req.ranged) {
        // Seconds become source frames at the source rate: a start of 10 s at 44100 Hz is frame
        // 441000, and a length of 5 s is 220500 frames.
        startFrame = int64_t(req.rangeStart) * source.rate;
        if (req.rangeLength > 0) frameCount = int64_t(req.rangeLength) * source.rate;
        const int64_t total = decoder.totalFrames();
        // When the decoder cannot tell the total (0 or less), the start is not checked here.
        if (total > 0 && startFrame >= total)
            return sourceError(QStringLiteral("the range starts at %1 s, after the end of the audio (%2 s).")
                                   .arg(req.rangeStart)
                                   .arg(double(total) / source.rate, 0, 'f', 1));
    }

    platform::SafeSave out;
    ConversionResult failure;
    std::unique_ptr<AudioEncoder> encoder = openOutput(req.settings, req.dest, out, &failure);
    if (!encoder) return failure;
    // The range's length when given, else what follows the start: 1000000 total frames from 441000
    // gives 559000; -1 when the total is unknown, which turns progress off.
    int64_t expected = frameCount;
    if (expected < 0) {
        const int64_t total = decoder.totalFrames();
        expected = total > startFrame ? total - startFrame : -1;
    }
    // The encoder picks the PCM format it takes, and encodeRange asks the decoder for that format.
    const PcmFormat format = encoder->inputFormat(source);
    // The count is in source frames: it holds for the output only at the source's rate.
    if (format.rate == source.rate) encoder->expectFrames(expected);
    if (!encoder->open(out.temporaryPath(), format, req.tags)) return destError(ErrorEncoding, encoder->errorText());
    const Pass pass = encodeRange(decoder, *encoder, format, startFrame, frameCount, expected, abort, progress);
    if (pass == Pass::Aborted || abort.load()) return {ConversionResult::Aborted, 0, {}};
    if (pass == Pass::EncodeFailed) return destError(ErrorEncoding, encoder->errorText());
    if (pass == Pass::DecodeFailed) return sourceError(decoder.errorText());
    if (!encoder->finish()) return destError(ErrorEncoding, encoder->errorText());
    // The encoder is destroyed before the commit, and the abort flag is read one last time, so an
    // abort at this point returns before the temporary file replaces the destination.
    encoder.reset();
    if (abort.load()) return {ConversionResult::Aborted, 0, {}};
    if (!out.commit())
        return destError(ErrorDestination, QStringLiteral("the finished file cannot be put in place (%1).").arg(out.errorString()));
    // The only 100 sent, once the output is in place.
    if (progress) progress(100);
    return {};
}

}  // namespace converter
