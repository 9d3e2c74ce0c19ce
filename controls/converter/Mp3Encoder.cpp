/*
 * Encodes interleaved float PCM to an MP3 file with LAME. checkParams vets the record, and
 * inputFormat tells the caller what to feed. open configures LAME, creates the file and writes the
 * ID3v2 tag; write encodes in chunks through one growing byte buffer. finish flushes LAME, appends
 * ID3v1 and can seek back to overwrite the first frame with the LAME tag. open indexes tables by
 * record fields, so the record must have passed checkParams.
 */
#include "controls/converter/Mp3Encoder.h"

#include "controls/converter/Id3Writer.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <lame/lame.h>

namespace converter {

namespace {

// The sample rates checkParams accepts, and the constant bitrates each MPEG version allows.
constexpr int kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr int kMpeg1[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMpeg25[] = {8, 16, 24, 32, 40, 48, 56, 64};

template <size_t N>
bool contains(const int (&list)[N], int v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Picks the version by rate: 32000 Hz and up is MPEG-1, 16000 to 24000 is MPEG-2, lower is
// MPEG-2.5. For example, 144 kbps fits 22050 Hz but not 44100 Hz.
bool cbrBitrateFits(int kbps, int rate) {
    if (rate >= 32000) return contains(kMpeg1, kbps);
    if (rate >= 16000) return contains(kMpeg2, kbps);
    return contains(kMpeg25, kbps);
}

// Methods 1, 2 and 4 are variable bitrate; 0 is constant and 3 is average.
bool isVbr(int method) { return method == 1 || method == 2 || method == 4; }

}  // namespace

Mp3Encoder::Mp3Encoder(const Mp3FormatParams& params) : m_p(params) {}

// Frees whatever open left behind when finish was not reached.
Mp3Encoder::~Mp3Encoder() {
    if (m_lame) lame_close(m_lame);
    if (m_file) std::fclose(m_file);
}

// Returns the first problem found, or an empty string. The range check on the VBR list positions
// comes before the message that indexes kMp3Bitrates with them.
QString Mp3Encoder::checkParams(const Mp3FormatParams& p) {
    if (!contains(kRates, p.lSampleRate))
        return QStringLiteral("the MP3 sample rate %1 Hz is not one MP3 supports.").arg(p.lSampleRate);
    if (p.lMode < 0 || p.lMode > 5) return QStringLiteral("the MP3 mode %1 is out of range (0 to 5).").arg(p.lMode);
    if (p.lQuality < 0 || p.lQuality > 9)
        return QStringLiteral("the MP3 quality %1 is out of range (0 to 9).").arg(p.lQuality);
    if (p.lVBRMethod < 0 || p.lVBRMethod > 4)
        return QStringLiteral("the MP3 bitrate method %1 is out of range (0 to 4).").arg(p.lVBRMethod);
    if (p.lVBRMethod == 0 && !cbrBitrateFits(p.lBitrate, p.lSampleRate))
        return QStringLiteral("the MP3 bitrate %1 kbps cannot be used at %2 Hz.").arg(p.lBitrate).arg(p.lSampleRate);
    if (p.lVBRMethod == 3 && (p.lABRBitrate < 8 || p.lABRBitrate > 320))
        return QStringLiteral("the MP3 average bitrate %1 kbps is out of range (8 to 320).").arg(p.lABRBitrate);
    if (isVbr(p.lVBRMethod)) {
        if (p.lVBRQuality < 0 || p.lVBRQuality > 9)
            return QStringLiteral("the MP3 VBR quality %1 is out of range (0 to 9).").arg(p.lVBRQuality);
        if (p.lVBRMinBitrate < 0 || p.lVBRMinBitrate > 18 || p.lVBRMaxBitrate < 0 || p.lVBRMaxBitrate > 18)
            return QStringLiteral("the MP3 VBR bitrate limits %1 and %2 are out of range (list positions 0 to 18).")
                .arg(p.lVBRMinBitrate)
                .arg(p.lVBRMaxBitrate);
        if (p.lVBRMinBitrate > p.lVBRMaxBitrate)
            return QStringLiteral("the MP3 VBR minimum bitrate (%1 kbps) is above the maximum (%2 kbps).")
                .arg(kMp3Bitrates[p.lVBRMinBitrate])
                .arg(kMp3Bitrates[p.lVBRMaxBitrate]);
    }
    return {};
}

PcmFormat Mp3Encoder::inputFormat(const PcmFormat& source) const {
    int channels = 2;
    // Mode 3 gives mono, and mode 4 follows the source clamped to 1 or 2 channels. Every other
    // mode asks for stereo. Samples are always float at the record's rate.
    if (m_p.lMode == 3) channels = 1;
    else if (m_p.lMode == 4) channels = std::clamp(source.channels, 1, 2);
    return {m_p.lSampleRate, channels, SampleType::Float};
}

bool Mp3Encoder::open(const QString& path, const PcmFormat& format, const AudioTags& tags) {
    m_format = format;
    m_lame = lame_init();
    if (!m_lame) return fail(QStringLiteral("the MP3 encoder cannot be started."));
    lame_set_num_channels(m_lame, format.channels);
    lame_set_in_samplerate(m_lame, format.rate);
    // Set the output rate too: left alone, LAME lowers it at the low VBR qualities.
    lame_set_out_samplerate(m_lame, format.rate);
    // Indexed by lMode, so lMode must be 0 to 5. A single input channel gets MONO whatever lMode
    // says, and mode 5 also forces mid/side.
    static const MPEG_mode modes[] = {STEREO, JOINT_STEREO, DUAL_CHANNEL, MONO, NOT_SET, JOINT_STEREO};
    lame_set_mode(m_lame, format.channels == 1 ? MONO : modes[m_p.lMode]);
    if (m_p.lMode == 5) lame_set_force_ms(m_lame, 1);
    lame_set_quality(m_lame, m_p.lQuality);
    lame_set_copyright(m_lame, m_p.bCopyright ? 1 : 0);
    lame_set_original(m_lame, m_p.bOriginal ? 1 : 0);
    lame_set_error_protection(m_lame, m_p.bErrorProtection ? 1 : 0);
    lame_set_strict_ISO(m_lame, m_p.bStrictISO ? 1 : 0);
    lame_set_bWriteVbrTag(m_lame, m_p.bWriteVBRTag ? 1 : 0);
    // LAME writes no tags itself; this class writes ID3v2 here in open and ID3v1 in finish.
    lame_set_write_id3tag_automatic(m_lame, 0);
    if (m_p.lVBRMethod == 0) {
        lame_set_VBR(m_lame, vbr_off);
        lame_set_brate(m_lame, m_p.lBitrate);
    } else if (m_p.lVBRMethod == 3) {
        lame_set_VBR(m_lame, vbr_abr);
        lame_set_VBR_mean_bitrate_kbps(m_lame, m_p.lABRBitrate);
    } else {
        // Method 2 uses vbr_rh, while methods 1 and 4 both use vbr_mtrh. The limits are list
        // positions turned into kbps.
        lame_set_VBR(m_lame, m_p.lVBRMethod == 2 ? vbr_rh : vbr_mtrh);
        lame_set_VBR_q(m_lame, m_p.lVBRQuality);
        lame_set_VBR_min_bitrate_kbps(m_lame, kMp3Bitrates[m_p.lVBRMinBitrate]);
        lame_set_VBR_max_bitrate_kbps(m_lame, kMp3Bitrates[m_p.lVBRMaxBitrate]);
        lame_set_VBR_hard_min(m_lame, m_p.bVBRForceMinBitrate ? 1 : 0);
    }
    if (lame_init_params(m_lame) < 0) return fail(QStringLiteral("the MP3 encoder refuses these options."));

    // The file is created only after LAME accepts the options, so rejected settings leave no file
    // behind.
    m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!m_file) return fail(QStringLiteral("the file cannot be created (%1).").arg(systemErrorText()));
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    const QByteArray id3 = id3v2Tag(tags);
    if (!put(reinterpret_cast<const unsigned char*>(id3.constData()), int(id3.size()))) return false;
    // Recorded so finish can seek back to the first MP3 frame, right after the ID3v2 tag; it is 0
    // when there are no tags.
    m_audioStart = long(id3.size());
    m_id3v1 = id3v1Tag(tags);
    return true;
}

bool Mp3Encoder::put(const unsigned char* data, int size) {
    // A zero size writes nothing and succeeds, as happens with empty ID3 tags.
    if (size > 0 && std::fwrite(data, 1, size_t(size), m_file) != size_t(size))
        return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    return true;
}

bool Mp3Encoder::write(const void* frames, int64_t frameCount) {
    const auto* pcm = static_cast<const float*>(frames);
    while (frameCount > 0) {
        // At most 65536 frames per call keep the output buffer bounded.
        const int n = int(std::min<int64_t>(frameCount, 65536));
        // This is LAME's documented worst case of 1.25 bytes per frame plus 7200, so 65536 frames
        // need 89120 bytes. The buffer only ever grows.
        const size_t need = size_t(n) * 5 / 4 + 7200;
        if (m_buffer.size() < need) m_buffer.resize(need);
        // Mono goes as a single channel with no right buffer; stereo stays interleaved.
        const int bytes = m_format.channels == 1
            ? lame_encode_buffer_ieee_float(m_lame, pcm, nullptr, n, m_buffer.data(), int(m_buffer.size()))
            : lame_encode_buffer_interleaved_ieee_float(m_lame, pcm, n, m_buffer.data(), int(m_buffer.size()));
        if (bytes < 0) return fail(QStringLiteral("the MP3 encoder failed (code %1).").arg(bytes));
        if (!put(m_buffer.data(), bytes)) return false;
        pcm += size_t(n) * m_format.channels;
        frameCount -= n;
    }
    return true;
}

bool Mp3Encoder::finish() {
    // Gives the flush the 7200 bytes of room LAME asks for.
    if (m_buffer.size() < 7200) m_buffer.resize(7200);
    const int bytes = lame_encode_flush(m_lame, m_buffer.data(), int(m_buffer.size()));
    if (bytes < 0) return fail(QStringLiteral("the MP3 encoder failed (code %1).").arg(bytes));
    if (!put(m_buffer.data(), bytes)) return false;
    // ID3v1 is written after the last audio byte and before the seek back, so the file ends with
    // it.
    if (!put(reinterpret_cast<const unsigned char*>(m_id3v1.constData()), int(m_id3v1.size()))) return false;
    if (m_p.bWriteVBRTag) {
        // The first frame was kept free for the VBR tag, which only now knows the totals.
        unsigned char frame[2880];
        const size_t n = lame_get_lametag_frame(m_lame, frame, sizeof frame);
        // An empty tag frame, or one larger than the buffer, is skipped, and the reserved first
        // frame stays as LAME wrote it.
        if (n > 0 && n <= sizeof frame) {
            if (std::fseek(m_file, m_audioStart, SEEK_SET) != 0 || !put(frame, int(n))) return false;
        }
    }
    const bool closed = std::fclose(m_file) == 0;
    // Cleared so the destructor does not close the file again, whether or not fclose succeeded.
    m_file = nullptr;
    if (!closed) return fail(QStringLiteral("the file cannot be written (%1).").arg(systemErrorText()));
    return true;
}

}  // namespace converter
