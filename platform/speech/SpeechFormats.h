// The engine's speech audio format types: 4 + 4 × rate number + kind number, with the
// rates 8, 11, 12, 16, 22, 24, 32, 44 and 48 kHz numbered 0 to 8 and the kinds 8-bit mono,
// 8-bit stereo, 16-bit mono and 16-bit stereo numbered 0 to 3.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QString>
#include <array>
#include <optional>

namespace platform::speech {

constexpr int kFirstFormatType = 4;
constexpr int kLastFormatType = 39;
constexpr int kDefaultFormatType = 22;  // 22 kHz 16-bit mono, the engine's own

inline std::optional<audio::PcmFormat> formatForType(int type) {
    static constexpr std::array<int, 9> rates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    if (type < kFirstFormatType || type > kLastFormatType) return std::nullopt;
    const int i = type - kFirstFormatType;
    const int kind = i % 4;
    return audio::PcmFormat::integer(rates[static_cast<size_t>(i / 4)], kind % 2 + 1, kind < 2 ? 8 : 16);
}

// "SAFT22kHz16BitMono" and so on.
inline QString formatTypeName(int type) {
    const auto f = formatForType(type);
    if (!f) return QString();
    return QStringLiteral("SAFT%1kHz%2Bit%3")
        .arg(f->rate / 1000)
        .arg(f->bits())
        .arg(f->channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
}

}  // namespace platform::speech
