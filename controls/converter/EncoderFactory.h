// One place that turns a destination format number and its options into an encoder.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/FormatParams.h"

#include <memory>

namespace converter {

enum DestFormat : int32_t { FormatWav = 1, FormatAcm = 2, FormatMp3 = 3, FormatWma = 4, FormatOgg = 5, FormatApe = 6 };

// What SetDestination hands over: the format number and the options of every format.
struct EncoderSettings {
    int32_t destFormat = FormatWav;
    WavFormatParams wav{44100, 2, 16};
    QString acmTag = QStringLiteral("PCM");
    QString acmFormat = QStringLiteral("44.100 kHz, 16 Bit, Stereo");
    Mp3FormatParams mp3 = defaultMp3();
    WmaFormatParams wma;
    OggFormatParams ogg{0, 0, 50};
    int32_t apeLevel = 0;

    static Mp3FormatParams defaultMp3() {
        Mp3FormatParams p;
        p.lABRBitrate = 96;
        p.lBitrate = 128;
        p.lMode = 1;
        p.lSampleRate = 44100;
        p.lQuality = 5;
        p.lVBRMinBitrate = 9;
        p.lVBRMaxBitrate = 11;
        p.lVBRQuality = 5;
        return p;
    }
};

// Empty when the chosen format's options can be used; else what is wrong with them.
QString checkSettings(const EncoderSettings& settings);

// The encoder for the chosen format; null with *error set when there is none.
std::unique_ptr<AudioEncoder> createEncoder(const EncoderSettings& settings, QString* error);

}  // namespace converter
