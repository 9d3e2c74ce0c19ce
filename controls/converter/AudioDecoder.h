// Decodes any file FFmpeg reads into interleaved PCM of a chosen layout, a block at a time,
// with sample-exact seeking. The converter, the player, the analyser, the joiner and the ripper
// all read audio through it.
//
//   AudioDecoder dec;
//   if (!dec.open(path)) report(dec.errorText());        // a sentence that can follow the file's name
//   dec.sourceFormat();                                   // rate, channels, nearest packed sample type
//   dec.totalFrames(); dec.durationMs(); dec.bitRate(); dec.bitsPerSample(); dec.tags();
//   dec.setOutputFormat({44100, 2, SampleType::S16});    // default: sourceFormat()
//   dec.seek(frame);                                      // source frames; seek(frame, count) stops after count
//   AudioDecoder::Block block;
//   while (dec.read(block) && block.frames > 0)           // false: a failure, errorText() says why
//       use(block.data, block.frames);                    // valid until the next read, seek or close
//   dec.close();                                          // or let it go out of scope
//
// Positions and counts are in source frames (one sample per channel at the source's rate); the
// blocks are in the output layout. Float samples come out finite and within full scale; mono
// made stereo keeps its level on both sides, stereo made mono is the mean of the two.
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

    // False when the file cannot be read as audio; errorText() says why. Reading starts at the
    // beginning, in the source's layout.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString errorText() const { return m_error; }

    // The source's own layout (the sample type is the nearest packed one).
    PcmFormat sourceFormat() const;
    // Bits per sample the source holds (a WAVE_FORMAT_EXTENSIBLE file's valid bits); 16 for
    // lossy formats.
    int bitsPerSample() const;
    int64_t durationMs() const;
    // Length in source frames; -1 when unknown.
    int64_t totalFrames() const;
    // Bits per second of the stored audio as the file states or implies it; 0 when unknown.
    int64_t bitRate() const;
    AudioTags tags() const;

    // The layout read() delivers from the next block on. False (errorText()) for a layout that
    // cannot be produced.
    bool setOutputFormat(const PcmFormat& out);
    PcmFormat outputFormat() const;

    // Reading restarts at source frame `startFrame` and stops after `frameCount` source frames
    // (< 0: at the end of the audio). Always lands exactly, decoding from an earlier point when
    // the file cannot seek there.
    bool seek(int64_t startFrame, int64_t frameCount = -1);

    struct Block {
        const uint8_t* data = nullptr;
        int64_t frames = 0;  // 0: the end of the audio, or of the range
    };
    // The next block of audio in the output layout. False on a read, decode or conversion failure.
    bool read(Block& block);
    // Source frames handed on since the last seek (or open).
    int64_t framesRead() const;
    // False (errorText() says why) when the file holds less audio than it announces: a wave
    // file whose data chunk runs past the file's end, or, once read() has given the end of the
    // audio, an end well before the length the file announces (it was cut, perhaps while it was
    // read). decode() makes the same checks; a reader that takes the samples another way asks here.
    bool checkComplete();


    // Receives converted frames; returning false stops decoding.
    using Sink = std::function<bool(const uint8_t* data, int64_t frames)>;
    // A whole range in one call, for conversions: decodes source frames [startFrame,
    // startFrame + frameCount) (frameCount < 0: to the end), converted to `out`. Returns false on
    // a failure (errorText()), when the sink stopped it, when the range holds no audio, or when
    // the file ends well before the length it announces. `progress` gets framesRead().
    bool decode(const PcmFormat& out, int64_t startFrame, int64_t frameCount, const Sink& sink,
                const std::function<void(int64_t)>& progress = {});

private:
    bool fail(const QString& text);

    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_error;
};

// Audio that no file holds (a track of an audio CD): 16-bit stereo PCM at 44.1 kHz, read by
// byte position. Sources are read on the decoder's thread only.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual int64_t size() const = 0;  // bytes
    // Up to `count` bytes from byte `position`: the number read, 0 at the end, -1 on a failure.
    virtual int64_t read(int64_t position, uint8_t* data, int64_t count) = 0;
};
// Gives the source of a path that names such audio ("D:/Track01.cda"), null for any other
// path. AudioDecoder::open asks it before it looks for a file.
using PcmSourceResolver = std::unique_ptr<PcmSource> (*)(const QString& path);
void setPcmSourceResolver(PcmSourceResolver resolver);

// Reads the tags of a file without keeping it open; empty tags when it cannot be read.
AudioTags readTags(const QString& path, bool* ok = nullptr);

// What a list shows of an audio file: its length and tags, as an opened AudioDecoder gives them.
struct AudioFacts {
    int64_t durationMs = 0;
    int64_t bytes = 0;  // the file's size
    AudioTags tags;
};
// Reads them from the file's headers, without a decoder and, for WAV and MP3 files whose first
// bytes say so, without trying every format: a list of thousands of files opens in the time of
// their headers. False (and `error`, when given, says why) for a file that open() refuses.
bool readAudioFacts(const QString& path, AudioFacts& facts, QString* error = nullptr);

}  // namespace converter
