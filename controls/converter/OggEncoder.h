// Ogg Vorbis through libvorbis: by nominal bitrate (mode 2) or by quality 0 to 100.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/FormatParams.h"

#include <memory>

namespace converter {

class OggEncoder : public AudioEncoder {
public:
    explicit OggEncoder(const OggFormatParams& params);
    ~OggEncoder() override;

    static QString checkParams(const OggFormatParams& params);

    PcmFormat inputFormat(const PcmFormat& source) const override;
    bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) override;
    bool write(const void* frames, int64_t frameCount) override;
    bool finish() override;

private:
    // Holds all libvorbis and libogg state. open creates it afresh, so write and finish need an
    // open that succeeded.
    struct Impl;
    // force also writes a partly filled last page.
    bool flushPages(bool force);
    // Moves every finished block through the encoder into the stream.
    bool analyse();

    OggFormatParams m_p;
    std::unique_ptr<Impl> d;
};

}  // namespace converter
