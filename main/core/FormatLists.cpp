/*
 * Builds the source-audio filter for an open dialog and the destination-format list that a combo
 * shows. The filter is a run of description/pattern pairs, each part ended by a NUL. The
 * destination list takes only the formats that the applied edition enables. FillDestinationCombo
 * refreshes the edition flags before it filters, and GetFormatIndex maps a combo text back to a
 * position in the full six-entry table.
 */
#include "main/core/EditionProfile.h"
#include "main/core/mdlSupportedDestination.h"
#include "main/core/mdlSupportedFormats.h"

#include <array>

namespace mdlSupportedFormats {

QString GetAudioFilter() {
    const QChar nul(0);
    const std::array<const char*, 8> parts{
        "All supported audio files (*.mp3;*.wav;*.wma;)", "*.mp3;*.wav;*.wma;",
        "MPEG-1 Audio Layer 3 (MP3) (*.mp3)",             "*.mp3",
        "Waveform audio format (*.wav)",                  "*.wav",
        "Windows Media Audio files (*.wma)",              "*.wma",
    };
    QString filter;
    // Every part, the last pattern included, gets its own NUL, so a pair reads
    // "description\0pattern\0" and the whole string ends in a NUL.
    for (const char* p : parts) filter += QLatin1String(p) + nul;
    return filter;
}

}  // namespace mdlSupportedFormats

namespace mdlSupportedDestination {

namespace {
// The order is shared: the flags array in FillDestinationCombo and the index GetFormatIndex
// returns both rely on these positions.
const std::array<const char*, 6> kEntries{
    "WAV - Waveform Audio Format (*.wav)",     "ACM - Waveform ACM Codecs (*.wav)", "MP3 - MPEG-1 Audio Layer 3 (*.mp3)",
    "WMA - Windows Media Audio files (*.wma)", "OGG - Ogg Media Format (*.ogg)",    "APE - Monkey 's Audio (*.ape)",
};
}

void InitDestinationFormats() {
    const mdlModes::EditionProfile& p = mdlModes::AppliedEdition();
    lDestWAV = p.destWAV;
    lDestACM = p.destACM;
    lDestMP3 = p.destMP3;
    lDestWMA = p.destWMA;
    lDestOGG = p.destOGG;
    lDestAPE = p.destAPE;
}

void FillDestinationCombo(QStringList& list) {
    InitDestinationFormats();
    list.clear();
    // Same order as kEntries; only a flag of exactly 1 lists its entry, so any other value hides
    // it.
    const std::array<int32_t, 6> flags{lDestWAV, lDestACM, lDestMP3, lDestWMA, lDestOGG, lDestAPE};
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (flags[i] == 1) list << QLatin1String(kEntries[i]);
}

// The index is into the full table, not the filtered list: "mp3 - ..." gives code "MP3" and index
// 2, even when WAV and ACM are hidden.
int32_t GetFormatIndex(const QString& text) {
    const QString code = text.left(3).toUpper();
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (code == QLatin1String(kEntries[i]).left(3)) return int32_t(i);
    // An unknown code, or a text shorter than three characters, falls back to 0, the same as WAV.
    return 0;
}

}  // namespace mdlSupportedDestination
