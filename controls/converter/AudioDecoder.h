// Decodes any file FFmpeg reads into interleaved PCM of a chosen layout, streaming, with
// sample-exact range cuts.
#pragma once

#include "controls/converter/AudioEncoder.h"

#include <QString>
#include <functional>
#include <memory>

namespace converter {

class AudioDecoder {
public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // False when the file cannot be read as audio; errorText() says why.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString errorText() const { return m_error; }

    // The source's own layout (the sample type is the nearest packed one).
    PcmFormat sourceFormat() const;
    int bitsPerSample() const;
    int64_t durationMs() const;
    // Length in source frames; -1 when unknown.
    int64_t totalFrames() const;
    AudioTags tags() const;

    // Receives converted frames; returning false stops decoding.
    using Sink = std::function<bool(const uint8_t* data, int64_t frames)>;
    // Decodes source frames [startFrame, startFrame + frameCount) (frameCount < 0: to the
    // end), converted to `out`. Returns false on a read or decode failure (errorText()) or
    // when the sink stopped it. `progress` gets the source frames done so far.
    bool decode(const PcmFormat& out, int64_t startFrame, int64_t frameCount, const Sink& sink,
                const std::function<void(int64_t)>& progress = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_error;
};

// Reads the tags of a file without keeping it open; empty tags when it cannot be read.
AudioTags readTags(const QString& path, bool* ok = nullptr);

}  // namespace converter
