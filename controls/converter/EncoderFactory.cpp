/*
 * Turns an EncoderSettings record into an encoder. checkSettings validates only the options of the
 * chosen format; createEncoder runs it first and then builds the matching encoder, so each lookup
 * in its switch finds what the check already found.
 */
#include "controls/converter/EncoderFactory.h"

#include "controls/converter/AcmCodecs.h"
#include "controls/converter/ApeAdapter.h"
#include "controls/converter/FfmpegEncoder.h"
#include "controls/converter/Mp3Encoder.h"
#include "controls/converter/OggEncoder.h"
#include "controls/converter/WavEncoder.h"

namespace converter {

namespace {

// The tag is looked up before the format under it, so the text names the piece that is missing.
QString checkAcm(const QString& tagName, const QString& formatName) {
    if (!findAcmTag(tagName)) return QStringLiteral("the ACM codec \"%1\" is not available.").arg(tagName);
    if (!findAcmFormat(tagName, formatName))
        return QStringLiteral("the ACM codec \"%1\" has no format \"%2\".").arg(tagName, formatName);
    return {};
}

}  // namespace

QString checkSettings(const EncoderSettings& s) {
    switch (s.destFormat) {
    case FormatWav: return WavEncoder::checkParams(s.wav);
    case FormatAcm: return checkAcm(s.acmTag, s.acmFormat);
    case FormatMp3: return Mp3Encoder::checkParams(s.mp3);
    case FormatWma: return checkWmaParams(s.wma);
    case FormatOgg: return OggEncoder::checkParams(s.ogg);
    case FormatApe:
        if (s.apeLevel < 0 || s.apeLevel > 4)
            return QStringLiteral("the APE level %1 is out of range (0 to 4).").arg(s.apeLevel);
        return {};
    default: return QStringLiteral("the destination format %1 is out of range (1 to 6).").arg(s.destFormat);
    }
}

std::unique_ptr<AudioEncoder> createEncoder(const EncoderSettings& s, QString* error) {
    const QString problem = checkSettings(s);
    if (!problem.isEmpty()) {
        *error = problem;
        return nullptr;
    }
    switch (s.destFormat) {
    case FormatWav: return std::make_unique<WavEncoder>(s.wav);
    case FormatAcm: {
        // Both are non-null here because checkSettings, through checkAcm, found the same tag and
        // format.
        const AcmTag* tag = findAcmTag(s.acmTag);
        const AcmFormat* f = findAcmFormat(s.acmTag, s.acmFormat);
        // A tag with codec id 0 takes no codec: the plain WAV encoder writes it at the ACM
        // format's rate, channels and bits.
        if (tag->codecId == 0)
            return std::make_unique<WavEncoder>(WavFormatParams{f->sampleRate, int16_t(f->channels), int16_t(f->bits)});
        FfmpegTarget target{tag->codecId, "wav", f->sampleRate, f->channels};
        // Codec-compressed entries go through FFmpeg into a WAV container, with the last block's
        // padding left out of the counted samples.
        target.countFedSamples = true;
        return std::make_unique<FfmpegEncoder>(target);
    }
    case FormatMp3: return std::make_unique<Mp3Encoder>(s.mp3);
    case FormatWma: return std::make_unique<FfmpegEncoder>(wmaTarget(s.wma));
    case FormatOgg: return std::make_unique<OggEncoder>(s.ogg);
    case FormatApe: return std::make_unique<ApeAdapter>(s.apeLevel);
    }
    *error = QStringLiteral("the destination format %1 is out of range (1 to 6).").arg(s.destFormat);
    return nullptr;
}

}  // namespace converter
