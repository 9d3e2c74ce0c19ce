/*
 * Builds CD fixtures for the cdrom tests. makeDisc writes a BIN of raw 2352-byte sectors and a CUE
 * sheet for it, and records in the Disc each track's INDEX 01 sector, its unpadded content and the
 * lead-out sector. expectedTrack then rebuilds from those records the bytes a reader should return
 * for one track. cdInfo reads a CUE back through cd-info so the tests can compare its view of the
 * sheet with that layout.
 */
#include "tests/controls/cdrom/CdFixtures.h"

#include "tests/common/QvTest.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace cdtest {

namespace {

constexpr int kSectorBytes = 2352;

QByteArray soxTone(double seconds, int frequency) {
    // Raw 16-bit signed stereo PCM at 44100 Hz holding two sines at frequency and 3/2 of it; the
    // bytes are taken from sox's stdout.
    const auto r = qvtest::run(QStringLiteral("sox"),
                               {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                                QStringLiteral("signed"), QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-"),
                                QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                                QString::number(frequency), QStringLiteral("sine"), QString::number(frequency * 3 / 2)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out;
}

// 75 frames a second, 4500 a minute: sector 600 gives 00:08:00 and sector 750 gives 00:10:00.
QString msf(int lsn) {
    return QStringLiteral("%1:%2:%3")
        .arg(lsn / 4500, 2, 10, QLatin1Char('0'))
        .arg((lsn / 75) % 60, 2, 10, QLatin1Char('0'))
        .arg(lsn % 75, 2, 10, QLatin1Char('0'));
}

// Rounds up, so 2353 bytes take 2 sectors.
int sectorsOf(qsizetype bytes) { return int((bytes + kSectorBytes - 1) / kSectorBytes); }

}  // namespace

Disc makeDisc(const QString& folder, const QString& name, const std::vector<FixtureTrack>& tracks) {
    Disc disc;
    disc.cue = folder + QLatin1Char('/') + name + QStringLiteral(".cue");
    disc.bin = folder + QLatin1Char('/') + name + QStringLiteral(".bin");
    QByteArray bin;
    QString cue = QStringLiteral("FILE \"%1.bin\" BINARY\r\n").arg(name);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const FixtureTrack& t = tracks[i];
        cue += QStringLiteral("  TRACK %1 %2\r\n").arg(i + 1, 2, 10, QLatin1Char('0')).arg(t.data ? QStringLiteral("MODE1/2352") : QStringLiteral("AUDIO"));
        if (t.pregapSeconds > 0) {
            // The pregap starts where the bin ends now and is zero-filled, so its sectors sit
            // before INDEX 01 and count toward no track's pcm.
            cue += QStringLiteral("    INDEX 00 %1\r\n").arg(msf(int(bin.size() / kSectorBytes)));
            bin.append(QByteArray(int(t.pregapSeconds * 75) * kSectorBytes, '\0'));
        }
        const int start = int(bin.size() / kSectorBytes);
        cue += QStringLiteral("    INDEX 01 %1\r\n").arg(msf(start));
        disc.startLsn.push_back(start);
        QByteArray pcm;
        if (t.data) {
            pcm = QByteArray(int(t.seconds * 75) * kSectorBytes, '\0');
            for (qsizetype s = 0; s < pcm.size(); s += kSectorBytes) {
                // A raw mode 1 sector: sync pattern, then some data.
                pcm[s] = '\0';
                // Bytes 0 and 11 stay zero from the fill, which completes the 12-byte sync
                // pattern.
                for (int k = 1; k < 11; ++k) pcm[s + k] = char(0xff);
                pcm[s + 15] = 1;
                for (int k = 16; k < 2064; ++k) pcm[s + k] = char('A' + k % 26);
            }
        } else {
            // Each track index gives its own pitch, so track 1 is 220 Hz and track 2 is 330 Hz.
            pcm = soxTone(t.seconds, 220 + 110 * int(i));
        }
        disc.pcm.push_back(pcm);
        bin.append(pcm);
        // Pads to a whole sector so the next track's index falls on a sector boundary.
        bin.append(QByteArray(sectorsOf(pcm.size()) * kSectorBytes - pcm.size(), '\0'));
    }
    disc.leadoutLsn = int(bin.size() / kSectorBytes);
    EXPECT_TRUE(qvtest::writeFile(disc.bin, bin));
    EXPECT_TRUE(qvtest::writeFile(disc.cue, cue.toUtf8()));
    return disc;
}

Disc threeTrackDisc(const QString& folder) {
    return makeDisc(folder, QStringLiteral("three"), {{8.0, 0, false}, {5.3, 2.0, false}, {6.0, 0, false}});
}

QByteArray expectedTrack(const Disc& disc, int track) {
    const int index = track - 1;
    // The track ends where the next one's pregap is already counted, so the expected bytes run up
    // to the next INDEX 01, or to the lead-out for the last track.
    const int end = size_t(track) < disc.startLsn.size() ? disc.startLsn[size_t(track)] : disc.leadoutLsn;
    QByteArray out = disc.pcm[size_t(index)];
    const qsizetype length = qsizetype(end - disc.startLsn[size_t(index)]) * kSectorBytes;
    // Zero padding fills the rest. If the next track has a 2-second pregap, a 600-sector track
    // gets 150 sectors of zeros, 750 in all.
    out.append(QByteArray(length - out.size(), '\0'));
    return out;
}

std::vector<InfoTrack> cdInfo(const QString& cue) {
    std::vector<InfoTrack> out;
    const auto r = qvtest::run(QStringLiteral("cd-info"),
                               {QStringLiteral("--no-header"), QStringLiteral("--no-device-info"), QStringLiteral("--no-analyze"),
                                QStringLiteral("--cue-file"), cue});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Captures the track number, the number after the mm:ss:ff time, and the word after that;
    // lines that do not match are skipped.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+): \\d\\d:\\d\\d:\\d\\d\\s+(\\d+) (\\w+)"));
    for (const QString& l : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch()) out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
    }
    return out;
}

}  // namespace cdtest
