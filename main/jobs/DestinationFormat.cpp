/*
 * Maps destination-format texts to the controls' format numbers, builds each format's parameter
 * record from the target format settings, and gives the job log line of a format. Booleans in
 * records use -1 for true through flag.
 */
#include "main/jobs/DestinationFormat.h"

namespace DestinationFormat {

namespace {
// A Boolean in a parameter record: True is -1.
int16_t flag(bool on) { return on ? int16_t(-1) : int16_t(0); }
}  // namespace

// Only the first three letters count, upper-cased: "mp3 - ..." gives "MP3", found at index 2, so
// 3; a text shorter than three letters or with any other prefix gives None.
int32_t FormatNumber(const QString& formatText) {
    static const char* const keys[] = {"WAV", "ACM", "MP3", "WMA", "OGG", "APE"};
    const QString key = formatText.left(3).toUpper();
    for (int32_t i = 0; i < 6; ++i)
        if (key == QLatin1String(keys[i])) return i + 1;
    return None;
}

WavFormatParams WavParams(const tTargetAudioFormat& f) {
    WavFormatParams p;
    p.lSampleRate = f.g_lSamplesWAV;
    // The setting counts channels from 0, so a stored 1 gives 2 channels.
    p.iChannels = int16_t(f.g_lChannelsWAV + 1);
    p.iBits = int16_t(f.g_lBitrateWAV);
    return p;
}

Mp3FormatParams Mp3Params(const tTargetAudioFormat& f) {
    Mp3FormatParams p;
    p.lABRBitrate = f.g_lMP3ABRBitrate;
    p.lBitrate = f.g_lMP3Bitrate;
    p.bCopyright = flag(f.g_bMP3Copyright);
    p.bErrorProtection = flag(f.g_bMP3ErrorProtect);
    p.lMode = f.g_lMP3Mode;
    p.bOriginal = flag(f.g_bMP3Original);
    p.lSampleRate = f.g_lMP3Samplerate;
    p.lQuality = f.g_lMP3Quality;
    p.bStrictISO = flag(f.g_bMP3StrictISO);
    // Average bitrate wins over the VBR tag's method when both are set.
    p.lVBRMethod = 0;
    if (f.g_bMP3VBRTag) p.lVBRMethod = 4;
    if (f.g_bMP3ABR) p.lVBRMethod = 3;
    p.bVBRForceMinBitrate = flag(f.g_bMP3VBRForceMinBitrate);
    p.lVBRMinBitrate = f.g_lMP3MinBitrate;
    p.lVBRMaxBitrate = f.g_lMP3MaxBitrate;
    p.lVBRQuality = f.g_lMP3VBRQuality;
    p.bWriteVBRTag = flag(f.g_bMP3VBRTag);
    return p;
}

WmaFormatParams WmaParams(const tTargetAudioFormat& f) {
    WmaFormatParams p;
    p.lCodec = f.g_lWMACodec;
    p.lFormat = f.g_lWMAFormat;
    return p;
}

OggFormatParams OggParams(const tTargetAudioFormat& f) {
    OggFormatParams p;
    // Only one branch sets its fields; the quality branch leaves lMode and lBitrate at the
    // record's defaults.
    if (f.g_bOGGBitrate) {
        p.lMode = 2;
        p.lBitrate = f.g_lOGGBitNom;
    } else {
        p.lQuality = f.g_lOGGQuality;
    }
    return p;
}

QString LogLine(int32_t format) {
    static const char* const names[] = {"WAV", "ACM WAV", "MP3", "WMA", "OGG", "APE"};
    // The bounds check comes before indexing names: format 2 reads names[1], giving "Destination
    // format: ACM WAV".
    if (format < Wav || format > Ape) return QString();
    return QStringLiteral("Destination format: ") + QLatin1String(names[format - 1]);
}

}  // namespace DestinationFormat
