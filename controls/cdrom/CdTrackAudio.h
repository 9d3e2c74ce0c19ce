// A track of the disc in a drive of the drive table, named as the items grid names it
// ("D:/Track01.cda"), read as audio: the decoder, and so the player and every reader of items,
// opens such a path through the drive's table of contents.
#pragma once

#include "controls/converter/AudioDecoder.h"

#include <QString>
#include <memory>

namespace cdrom {

// The track file of a drive letter and track number: "D:/Track01.cda" (three digits from 100 on).
QString trackFilePath(QChar letter, int track);
// The drive letter and track number of such a path; false for any other path.
bool parseTrackFilePath(const QString& path, QChar* letter, int* track);

// The audio of such a path; null when the path names no audio track of a disc in a drive.
std::unique_ptr<converter::PcmSource> openTrackAudio(const QString& path);
// Lets the decoder open track paths (once is enough; again does no harm).
void installTrackAudio();

}  // namespace cdrom
