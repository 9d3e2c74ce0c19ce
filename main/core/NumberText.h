// Numbers as the program formats them: a fixed count of decimals, halves rounded away from
// zero, with the user's decimal separator.
#pragma once

#include <QLocale>
#include <QString>
#include <cmath>

namespace numbertext {

inline QString fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps values such as 0.125 that binary cannot hold exactly on the side
    // that their decimal text shows.
    const double rounded = std::round(value * scale * (1 + 1e-12)) / scale;
    return QLocale().toString(rounded, 'f', decimals);
}

}  // namespace numbertext
