// Fixtures and probes shared by the conversion control's tests.
#pragma once

#include "controls/converter/cAudioConverter.h"
#include "tests/common/QvTest.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace cvtest {

// A folder of generated fixtures that lives for the whole test program.
QString fixtureDir();

// A stereo or mono sine tone made by ffmpeg; extra arguments go before the output name.
QString tone(const QString& name, double seconds, int rate = 44100, int channels = 2,
             const QStringList& extra = {});

struct Probe {
    bool ok = false;
    QString codec;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;    // seconds, of the audio stream (or the container)
    int64_t durationTs = -1;  // stream duration in its time base, when known
    int64_t bitRate = 0;
    QJsonObject tags;       // container and stream tags, keys lower-cased
    double decoded = -1;    // seconds that ffmpeg decodes, when asked for
};
Probe probe(const QString& path, bool decode = false);

// Decodes a file to raw 16-bit interleaved PCM at its own rate with ffmpeg.
QByteArray decodePcm(const QString& path);
// The frames that sox reads in a file.
int64_t soxFrames(const QString& path);

struct Outcome {
    QStringList events;  // "Progress 12", "Done", "Aborted", "Error 3"
    int32_t code = 0;
    QString text;
    bool ended() const { return !events.isEmpty() && !events.last().startsWith(QLatin1String("Progress")); }
    QString last() const { return events.isEmpty() ? QString() : events.last(); }
};

// Records the control's events into `outcome` while `context` (default: the control) lives.
void record(cAudioConverter& c, Outcome& outcome, QObject* context = nullptr);
// Starts the conversion and waits for its end event.
Outcome convert(cAudioConverter& c, const QString& source, const QString& dest, int timeoutMs = 60000);

// Files in a folder other than the given names (left-overs such as temporary files).
QStringList filesIn(const QString& dir);

}  // namespace cvtest
