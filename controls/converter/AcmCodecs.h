// The compressed-WAV codecs offered as ACM format tags, each with its formats, named the
// way the platform's codec manager names them ("22.050 kHz, 4 Bit, Mono").
#pragma once

#include <QList>
#include <QString>

namespace converter {

struct AcmFormat {
    QString name;
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;  // 0 where the codec has no sample size (GSM)
};

struct AcmTag {
    QString name;
    int codecId = 0;  // the FFmpeg encoder's codec id; 0 for PCM, which our own writer does
    QList<AcmFormat> formats;
};

const QList<AcmTag>& acmTags();
const AcmTag* findAcmTag(const QString& name);
const AcmFormat* findAcmFormat(const QString& tagName, const QString& formatName);

// The "convertible only" test: can a PCM source of this layout be encoded with the tag?
bool acmTagAccepts(const AcmTag& tag, int sampleRate, int channels, int bitsPerSample);

}  // namespace converter
