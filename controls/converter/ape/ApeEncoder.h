// Streaming encoder for lossless APE files (file version 3.99), with an APEv2 tag at the end.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ape {

// Compression levels as the file format numbers them.
enum Compression : int {
    kFast = 1000,
    kNormal = 2000,
    kHigh = 3000,
    kExtraHigh = 4000,
    kInsane = 5000,
};

// The level the user picks is a list position: 0 "Fast", 1 "Normal", 2 "High", 3 "Extra high",
// 4 "Slow". Positions outside the list are clamped; a level this encoder does not build falls
// back to the nearest lower one that it does.
int compressionForLevel(int32_t level);
bool isCompressionBuilt(int compression);

// Mono or stereo; U8, S16 or S24 samples.
using platform::audio::PcmFormat;
using platform::audio::SampleType;

// The seven tag texts; empty ones are left out of the file.
struct Tags {
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    QString track;
    QString genre;
};

// Sample count per channel that one frame holds at a compression level.
uint32_t blocksPerFrame(int compression);

class Encoder {
public:
    Encoder();
    ~Encoder();  // an unfinished file is removed
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Starts the file that finish() puts in the place of `path`, written beside it until then.
    // `expectedSamples` (per channel, -1 when unknown) sizes the seek table up front; a wrong
    // guess costs one extra pass over the file at the end.
    bool open(const QString& path, const PcmFormat& format, int compression, int64_t expectedSamples = -1);
    // Interleaved PCM laid out as in a WAV data chunk; any byte count.
    bool write(const char* data, int64_t size);
    // Encodes what is left, writes the header and the tag, and puts the file in place.
    bool finish(const Tags& tags = Tags());
    // Drops the unfinished file; `path` stays as it was.
    void abort();

    QString errorString() const;
    int compression() const;
    int64_t samplesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace ape
