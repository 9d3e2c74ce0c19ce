// Plain PCM WAV (8-bit unsigned or 16-bit signed), tags in a LIST INFO chunk.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/FormatParams.h"

#include <cstdio>

namespace converter {

class WavEncoder : public AudioEncoder {
public:
    explicit WavEncoder(const WavFormatParams& params);
    ~WavEncoder() override;

    // Empty when the record can be written; else what is wrong with it.
    static QString checkParams(const WavFormatParams& params);

    PcmFormat inputFormat(const PcmFormat& source) const override;
    bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) override;
    bool write(const void* frames, int64_t frameCount) override;
    bool finish() override;

private:
    QByteArray header(uint64_t dataBytes) const;

    WavFormatParams m_params;
    FILE* m_file = nullptr;
    PcmFormat m_format;
    QByteArray m_chunks;  // the tags' chunk, between the format and the data
    uint64_t m_dataBytes = 0;
};

// The LIST INFO chunk for the tags (empty when there are none), as WAV writers share it.
QByteArray riffInfoChunk(const AudioTags& tags);

}  // namespace converter
