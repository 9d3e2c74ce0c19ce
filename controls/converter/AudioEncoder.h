// The encoder side of a conversion: a destination format that takes interleaved PCM frames.
// The conversion, ripping and joining controls all write through this interface.
#pragma once

#include "platform/audio/PcmFormat.h"

#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace converter {

using platform::audio::PcmFormat;
using platform::audio::SampleType;

struct AudioTags {
    QString title, artist, album, year, comment, genre, track;
    bool isEmpty() const {
        return title.isEmpty() && artist.isEmpty() && album.isEmpty() && year.isEmpty() && comment.isEmpty() &&
               genre.isEmpty() && track.isEmpty();
    }
};

// The text of the last system call's failure (errno), for error texts.
inline QString systemErrorText(int error = errno) { return QString::fromLocal8Bit(std::strerror(error)); }

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;

    // The PCM layout the encoder wants to be fed, given the source's layout.
    virtual PcmFormat inputFormat(const PcmFormat& source) const = 0;

    // Before open(): how many frames will follow, as far as the source tells (-1: unknown). Only
    // a guess; formats that index their frames up front size the index from it.
    virtual void expectFrames(int64_t frames) { (void)frames; }

    // Each call returns false on failure; errorText() then says why, in a sentence that
    // can follow the file's name.
    virtual bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) = 0;
    virtual bool write(const void* frames, int64_t frameCount) = 0;
    // Flushes the encoder and closes the file. A failed or abandoned encoder is simply
    // destroyed; the caller removes its file.
    virtual bool finish() = 0;

    QString errorText() const { return m_error; }

protected:
    bool fail(const QString& text) {
        m_error = text;
        return false;
    }

private:
    QString m_error;
};

}  // namespace converter
