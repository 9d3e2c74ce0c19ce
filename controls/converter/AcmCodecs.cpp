/*
 * Builds a table of codec tags once, on first use, and answers name lookups and a compatibility
 * test against it. Each tag's formats are every combination of its rates, sample sizes and channel
 * counts, named like "22.050 kHz, 4 Bit, Mono". The find functions return pointers into that
 * static table, so they stay valid for the life of the program.
 */
#include "controls/converter/AcmCodecs.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace converter {

namespace {

// Example: (22050, 4, 1) gives "22.050 kHz, 4 Bit, Mono", and (8000, 0, 1) leaves out the size:
// "8.000 kHz, Mono".
QString formatName(int rate, int bits, int channels) {
    const QString kHz = QString::number(rate / 1000.0, 'f', 3);
    const QString layout = channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
    if (bits == 0) return QStringLiteral("%1 kHz, %2").arg(kHz, layout);
    return QStringLiteral("%1 kHz, %2 Bit, %3").arg(kHz).arg(bits).arg(layout);
}

// The loops nest rate, then bits, then channels, so PCM gets 9 × 2 × 2 = 36 formats, each ADPCM or
// law tag 8, and GSM 4.
AcmTag makeTag(const char* name, int codecId, std::initializer_list<int> rates, std::initializer_list<int> bitsList,
               std::initializer_list<int> channelsList) {
    AcmTag tag{QString::fromLatin1(name), codecId, {}};
    for (int rate : rates)
        for (int bits : bitsList)
            for (int channels : channelsList) tag.formats.append({formatName(rate, bits, channels), rate, channels, bits});
    return tag;
}

}  // namespace

const QList<AcmTag>& acmTags() {
    // The function-local static is built once, even across threads.
    static const QList<AcmTag> tags = [] {
        const auto common = {8000, 11025, 22050, 44100};
        QList<AcmTag> t;
        t.append(makeTag("PCM", 0, {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}, {8, 16}, {1, 2}));
        t.append(makeTag("IMA ADPCM", AV_CODEC_ID_ADPCM_IMA_WAV, common, {4}, {1, 2}));
        t.append(makeTag("Microsoft ADPCM", AV_CODEC_ID_ADPCM_MS, common, {4}, {1, 2}));
        t.append(makeTag("CCITT A-Law", AV_CODEC_ID_PCM_ALAW, common, {8}, {1, 2}));
        t.append(makeTag("CCITT u-Law", AV_CODEC_ID_PCM_MULAW, common, {8}, {1, 2}));
        t.append(makeTag("GSM 6.10", AV_CODEC_ID_GSM_MS, common, {0}, {1}));
        return t;
    }();
    return tags;
}

// Exact, case-sensitive match; the first tag of that name wins, and nullptr means none.
const AcmTag* findAcmTag(const QString& name) {
    for (const AcmTag& tag : acmTags())
        if (tag.name == name) return &tag;
    return nullptr;
}

const AcmFormat* findAcmFormat(const QString& tagName, const QString& formatName) {
    const AcmTag* tag = findAcmTag(tagName);
    if (!tag) return nullptr;
    for (const AcmFormat& f : tag->formats)
        if (f.name == formatName) return &f;
    return nullptr;
}

bool acmTagAccepts(const AcmTag& tag, int sampleRate, int channels, int bitsPerSample) {
    // Example: a 44100 Hz, stereo, 24-bit source passes IMA ADPCM, while 48000 Hz fails because
    // the common rates stop at 44100.
    if (sampleRate <= 0 || channels <= 0 || bitsPerSample < 8 || bitsPerSample > 32) return false;
    // The PCM converter changes rate, size and channels; the others take PCM of their own rate and
    // channels with at least 16 bits (deeper sources are brought down to 16).
    if (tag.codecId == 0) return true;
    if (bitsPerSample < 16) return false;
    for (const AcmFormat& f : tag.formats)
        if (f.sampleRate == sampleRate && f.channels == channels) return true;
    return false;
}

}  // namespace converter
