// APEv2 tag: header, UTF-8 text items and footer.
#pragma once

#include <QByteArray>

#include "controls/converter/ape/ApeEncoder.h"

namespace ape {

// The whole tag as it goes at the end of a file; empty when every text is empty.
QByteArray buildTag(const Tags& tags);

}  // namespace ape
