// ID3 tags for MP3 files: a version 2.3 tag for the start, a version 1.1 tag for the end.
#pragma once

#include "controls/converter/AudioEncoder.h"

#include <QByteArray>

namespace converter {

QByteArray id3v2Tag(const AudioTags& tags);  // empty when there are no tags
QByteArray id3v1Tag(const AudioTags& tags);  // empty when there are no tags

}  // namespace converter
