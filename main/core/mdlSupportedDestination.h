// The destination formats: six output formats in a fixed order, filtered by the edition.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace mdlSupportedDestination {

// Writes the six destination-format flags of the edition profile applied last.
void InitDestinationFormats();

// The entries of a destination-format list: runs InitDestinationFormats, clears `list` and
// adds the offered entries in index order. The window fills its drop-down list from it.
void FillDestinationCombo(QStringList& list);

// The index 0 to 5 of an entry's text, by its first three letters (any case); 0 otherwise.
int32_t GetFormatIndex(const QString& text);

}  // namespace mdlSupportedDestination
