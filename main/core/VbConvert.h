// Conversions of stored texts to numbers, as the program's settings code makes them.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vbconvert {

// A whole text as a number: blanks around it are allowed, a fraction is rounded to the nearest
// whole number (halves to the even one). Nothing for an empty text or one that is no number.
inline std::optional<double> number(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return std::nearbyint(d);
}

// A 16-bit integer (an Integer); nothing when the text is no number or the number does not fit.
inline std::optional<int16_t> toInteger(const QString& text) {
    const auto d = number(text);
    if (!d || *d < -32768.0 || *d > 32767.0) return std::nullopt;
    return int16_t(*d);
}

// A number as a 32-bit integer (a Long), rounded to the nearest whole number (halves to the even
// one); nothing when it is no number or does not fit.
inline std::optional<int32_t> toLong(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    d = std::nearbyint(d);
    if (d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return int32_t(d);
}

// A 32-bit integer (a Long); nothing when the text is no number or the number does not fit.
inline std::optional<int32_t> toLong(const QString& text) {
    const auto d = number(text);
    if (!d) return std::nullopt;
    return toLong(*d);
}

// The number that a text starts with, blanks inside it skipped ("8 " gives 8, "12ab" 12,
// "abc" 0), cut to a 32-bit integer.
inline int32_t leadingNumber(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (digits.isEmpty() && (c == u'-' || c == u'+')) {
            digits += c;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 127) break;
        digits += c;
    }
    bool ok = false;
    const double d = digits.toDouble(&ok);
    if (!ok) return 0;
    if (d > 2147483647.0) return INT32_MAX;
    if (d < -2147483648.0) return INT32_MIN;
    return int32_t(d);
}

}  // namespace vbconvert
