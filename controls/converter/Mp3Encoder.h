// MP3 through libmp3lame, with every field of Mp3FormatParams applied.
#pragma once

#include "controls/converter/AudioEncoder.h"
#include "controls/converter/FormatParams.h"

#include <cstdio>
#include <vector>

struct lame_global_struct;

namespace converter {

class Mp3Encoder : public AudioEncoder {
public:
    explicit Mp3Encoder(const Mp3FormatParams& params);
    ~Mp3Encoder() override;

    static QString checkParams(const Mp3FormatParams& params);

    PcmFormat inputFormat(const PcmFormat& source) const override;
    bool open(const QString& path, const PcmFormat& format, const AudioTags& tags) override;
    bool write(const void* frames, int64_t frameCount) override;
    bool finish() override;

private:
    bool put(const unsigned char* data, int size);

    Mp3FormatParams m_p;
    lame_global_struct* m_lame = nullptr;
    FILE* m_file = nullptr;
    PcmFormat m_format;
    long m_audioStart = 0;  // where the first MP3 frame (the VBR tag) goes, after the ID3v2 tag
    QByteArray m_id3v1;
    std::vector<unsigned char> m_buffer;
};

}  // namespace converter
