/*
 * Encodes interleaved float PCM to an Ogg Vorbis file. All libvorbis and libogg state lives in
 * Impl, which open creates. Impl's destructor releases only what its flags mark as set up, so a
 * failure partway through open frees just that much. open sets up the encoder, tags and stream and
 * writes the three header packets. write and finish feed samples, analyse drains encoded packets
 * into the stream, and flushPages writes finished pages to the file.
 */
#include "controls/converter/OggEncoder.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisenc.h>

namespace converter {

struct OggEncoder::Impl {
    FILE* file = nullptr;
    int channels = 0;
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state os{};
    // Each flag is set right after its init call, so the destructor's clears match what exists.
    bool infoInit = false, dspInit = false, streamInit = false;

    ~Impl() {
        if (streamInit) ogg_stream_clear(&os);
        if (dspInit) {
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        if (infoInit) vorbis_info_clear(&vi);
        if (file) std::fclose(file);
    }
};

OggEncoder::OggEncoder(const OggFormatParams& params) : m_p(params) {}
OggEncoder::~OggEncoder() = default;

QString OggEncoder::checkParams(const OggFormatParams& p) {
    // Bitrate mode checks only the bitrate; the quality field is then ignored.
    if (p.lMode == 2) {
        if (p.lBitrate < 8 || p.lBitrate > 500)
            return QStringLiteral("the OGG nominal bitrate %1 kbps is out of range (8 to 500).").arg(p.lBitrate);
        return {};
    }
    if (p.lMode != 0) return QStringLiteral("the OGG mode %1 is out of range (0 quality, 2 bitrate).").arg(p.lMode);
    if (p.lQuality < 0 || p.lQuality > 100)
        return QStringLiteral("the OGG quality %1 is out of range (0 to 100).").arg(p.lQuality);
    return {};
}

PcmFormat OggEncoder::inputFormat(const PcmFormat& source) const {
    return {source.rate, std::clamp(source.channels, 1, 2), SampleType::Float};
}

bool OggEncoder::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    d = std::make_unique<Impl>();
    d->channels = format.channels;
    vorbis_info_init(&d->vi);
    d->infoInit = true;
    // Bitrate mode passes only a nominal rate in bits per second, with no minimum or maximum: 128
    // kbps gives 128000. Quality mode maps 0 to 100 onto 0.0 to 1.0, so 50 gives 0.5.
    const int r = m_p.lMode == 2
        ? vorbis_encode_init(&d->vi, format.channels, format.rate, -1, long(m_p.lBitrate) * 1000, -1)
        : vorbis_encode_init_vbr(&d->vi, format.channels, format.rate, float(m_p.lQuality) / 100.0f);
    if (r != 0) {
        if (m_p.lMode == 2)
            return fail(QStringLiteral("the OGG encoder cannot make %1 kbps at %2 Hz with %3 channel(s).")
                            .arg(m_p.lBitrate)
                            .arg(format.rate)
                            .arg(format.channels));
        return fail(QStringLiteral("the OGG encoder cannot encode %1 Hz with %2 channel(s).")
                        .arg(format.rate)
                        .arg(format.channels));
    }
    vorbis_comment_init(&d->vc);
    const std::pair<const char*, const QString*> items[] = {
        {"TITLE", &tags.title},     {"ARTIST", &tags.artist}, {"ALBUM", &tags.album},        {"DATE", &tags.year},
        {"COMMENT", &tags.comment}, {"GENRE", &tags.genre},   {"TRACKNUMBER", &tags.track},
    };
    // Only non-empty tags are added, as UTF-8.
    for (const auto& [key, value] : items)
        if (!value->isEmpty()) vorbis_comment_add_tag(&d->vc, key, value->toUtf8().constData());
    vorbis_analysis_init(&d->vd, &d->vi);
    vorbis_block_init(&d->vd, &d->vb);
    d->dspInit = true;
    // A random serial number, masked to stay non-negative as an int.
    ogg_stream_init(&d->os, int(QRandomGenerator::global()->generate() & 0x7FFFFFFF));
    d->streamInit = true;

    // The file is created only after the encoder accepts the rate and channel count.
    d->file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!d->file) return fail(QStringLiteral("the file cannot be created (%1).").arg(systemErrorText()));
    std::setvbuf(d->file, nullptr, _IOFBF, 1 << 20);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&d->vd, &d->vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&d->os, &header);
    ogg_stream_packetin(&d->os, &comments);
    ogg_stream_packetin(&d->os, &codebooks);
    // A forced flush puts the headers on pages of their own, before any audio page.
    return flushPages(true);
}

bool OggEncoder::flushPages(bool force) {
    ogg_page page;
    // When forced, ogg_stream_flush also emits a partly filled page; otherwise only full pages
    // come out.
    while (force ? ogg_stream_flush(&d->os, &page) : ogg_stream_pageout(&d->os, &page)) {
        if (std::fwrite(page.header, 1, size_t(page.header_len), d->file) != size_t(page.header_len) ||
            std::fwrite(page.body, 1, size_t(page.body_len), d->file) != size_t(page.body_len))
            return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    }
    return true;
}

bool OggEncoder::analyse() {
    // Each ready block is analysed and handed to bitrate management, which may release any number
    // of packets.
    while (vorbis_analysis_blockout(&d->vd, &d->vb) == 1) {
        vorbis_analysis(&d->vb, nullptr);
        vorbis_bitrate_addblock(&d->vb);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&d->vd, &packet)) {
            ogg_stream_packetin(&d->os, &packet);
            if (!flushPages(false)) return false;
        }
    }
    return true;
}

bool OggEncoder::write(const void* frames, int64_t frameCount) {
    const auto* in = static_cast<const float*>(frames);
    while (frameCount > 0) {
        const int n = int(std::min<int64_t>(frameCount, 4096));
        float** buffer = vorbis_analysis_buffer(&d->vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < d->channels; ++c) buffer[c][i] = *in++;
        vorbis_analysis_wrote(&d->vd, n);
        if (!analyse()) return false;
        frameCount -= n;
    }
    return true;
}

bool OggEncoder::finish() {
    // Writing zero frames marks the end of the stream. The final blocks then come out of analyse,
    // and the last partial page is forced out.
    vorbis_analysis_wrote(&d->vd, 0);
    if (!analyse() || !flushPages(true)) return false;
    const bool closed = std::fclose(d->file) == 0;
    // Cleared so the Impl destructor does not close the file again.
    d->file = nullptr;
    if (!closed) return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    return true;
}

}  // namespace converter
