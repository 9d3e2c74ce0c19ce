// CUE/BIN discs written by the tests from sox PCM, and what cd-info reads from them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace cdtest {

struct FixtureTrack {
    double seconds = 0;
    double pregapSeconds = 0;  // INDEX 00 before the track, inside the BIN
    bool data = false;         // a MODE1/2352 track
};

struct Disc {
    QString cue;
    QString bin;
    std::vector<QByteArray> pcm;  // each track's sox PCM (16-bit stereo, 44.1 kHz), no padding
    std::vector<int> startLsn;    // INDEX 01 of each track
    int leadoutLsn = 0;
};

// Writes "<name>.cue" and "<name>.bin" into `folder`.
Disc makeDisc(const QString& folder, const QString& name, const std::vector<FixtureTrack>& tracks);
// 8 s, 5.3 s and 6 s, with a 2 s pregap before track 2.
Disc threeTrackDisc(const QString& folder);

// What the track ripped whole gives: the PCM, zeros to the end of its last sector, and the
// next track's pregap.
QByteArray expectedTrack(const Disc& disc, int track);

struct InfoTrack {
    int number = 0;
    int lsn = 0;
    QString type;  // "audio", "data"
};
// The track list of `cd-info --cue-file`, the lead-out last (number 170).
std::vector<InfoTrack> cdInfo(const QString& cue);

}  // namespace cdtest
