/*
 * Encodes interleaved PCM into an APE file as the bytes arrive. write() cuts the input into whole
 * sample frames, and takeSamples() turns them into per-channel integers while it updates the frame
 * CRC. Each full frame then goes through encodeFrame(), which checks for silence or equal channels
 * and runs the predictor, the filter cascade and the residual coder. The frame bytes are
 * word-swapped into `pending`, hashed with MD5 and written after the room kept for the descriptor,
 * header and seek table. finish() pads the stream, moves the frames up if the seek table outgrew
 * its room, writes the tag and then the header at offset 0, and commits; open() must come first,
 * and a failure in open() or finish() drops the file.
 */
#include "controls/converter/ape/ApeEncoder.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <vector>

#include "controls/converter/ape/ApeCoding.h"
#include "controls/converter/ape/ApeTag.h"
#include "platform/audio/RiffWave.h"
#include "platform/files/SafeSave.h"

namespace ape {

using detail::NNFilter;
using detail::Predictor;
using detail::RangeEncoder;
using detail::ResidualCoder;
using platform::audio::appendLe16;
using platform::audio::appendLe32;

namespace {

// Version written into the descriptor, the 3.99 layout that the coding stages and the two fixed
// block sizes below follow.
constexpr quint16 kFileVersion = 3990;
constexpr quint32 kDescriptorBytes = 52;
constexpr quint32 kHeaderBytes = 24;
constexpr quint16 kCreateWavHeader = 32;  // readers make the WAV header; none is stored

// Frame flags: a nonzero flag word is stored right after the CRC word, and bit 31 of the CRC word
// tells readers that it is there.
constexpr quint32 kMonoSilence = 1;
constexpr quint32 kStereoSilence = 3;
constexpr quint32 kPseudoStereo = 4;

// Which compression levels this encoder builds, Fast first.
constexpr bool kBuilt[5] = {true, true, true, true, true};

// Both values are passed unchanged to the NNFilter constructor of each channel.
struct FilterStage {
    int order;
    int fracBits;
};
// Filters of each level, in the order a reader applies them.
const std::vector<FilterStage>& filterStages(int compression) {
    // Indexed by compression / 1000 - 1, so the argument must be one of the five levels: e.g.
    // kHigh (3000) picks index 2, a single 64-tap stage, and Fast uses no filter.
    static const std::vector<FilterStage> stages[5] = {
        {},
        {{16, 11}},
        {{64, 11}},
        {{32, 10}, {256, 13}},
        {{16, 11}, {256, 13}, {1280, 15}},
    };
    return stages[compression / 1000 - 1];
}

// Most significant byte first, in the same order as the range coder's output in frameBytes.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

}  // namespace

// Example: level 7 clamps to 4 and gives 5000, level -3 gives 1000; the downward walk stops at
// index 0, so Fast is the floor.
int compressionForLevel(int32_t level) {
    int index = std::clamp<int32_t>(level, 0, 4);
    while (index > 0 && !kBuilt[index]) --index;
    return (index + 1) * 1000;
}

bool isCompressionBuilt(int compression) {
    // Only exact multiples of 1000 from Fast to Insane pass, so 2500 or 6000 are rejected before
    // kBuilt is indexed.
    if (compression % 1000 != 0 || compression < kFast || compression > kInsane) return false;
    return kBuilt[compression / 1000 - 1];
}

// Example: Insane holds 73728 * 16 = 1179648 samples per channel in one frame, Extra high 294912,
// every other level 73728.
uint32_t blocksPerFrame(int compression) {
    if (compression >= kInsane) return 73728 * 16;
    if (compression >= kExtraHigh) return 73728 * 4;
    return 73728;
}

// open() replaces the whole Impl, so nothing of an earlier file, its error included, carries over.
struct Encoder::Impl {
    platform::SafeSave save;  // the file is written beside the target and put in its place by finish()
    QFile& file = save.file();
    QString error;
    bool isOpen = false;

    PcmFormat format;
    int compression = kFast;
    int bytesPerSample = 2;
    int blockAlign = 4;
    uint32_t frameBlocks = 73728;

    // The frame being filled, one array per channel, and the CRC of its PCM bytes.
    std::vector<int32_t> samples[2];
    // Samples per channel already in the current frame; the frame is coded when this reaches
    // frameBlocks.
    uint32_t fill = 0;
    // Running CRC state, started at all ones; encodeFrame() stores it and sets it back.
    uint32_t crc = 0xFFFFFFFFu;
    QByteArray partial;  // bytes of an incomplete sample frame carried to the next write
    // Counts per-channel samples taken so far, including those of a frame not yet coded.
    int64_t totalSamples = 0;

    // Coding state, reset at the start of every frame.
    Predictor predictor[2];
    // One NNFilter per stage and channel, built by open() in the order filterStages lists them.
    std::vector<NNFilter> filters[2];
    ResidualCoder residual[2];
    // Per-channel buffers that first hold the predictor output, then the filtered residuals that
    // get coded.
    std::vector<int32_t> work[2];
    std::vector<uint8_t> frameBytes;

    // Output: frames form one stream of 32-bit words stored little-endian.
    int64_t dataStart = 0;
    // Seek table entries with room kept in front of the frame data.
    uint32_t reservedFrames = 0;
    std::vector<uint32_t> frameOffsets;  // from the first frame
    uint64_t streamBytes = 0;
    uint32_t lastFrameBlocks = 0;
    // Up to three stream bytes waiting to complete a 32-bit word; a frame can end in the middle of
    // a word.
    uint8_t word[4] = {};
    int wordFill = 0;
    QByteArray pending;  // file bytes not yet written
    QCryptographicHash md5{QCryptographicHash::Md5};

    // Keeps only the first message, so a later failure during cleanup does not hide the cause, and
    // always returns false for direct returns.
    bool fail(const QString& message) {
        if (error.isEmpty()) error = message;
        return false;
    }
    // `what` must hold a %1, which receives QFile's error text.
    bool fileFail(const QString& what) { return fail(what.arg(file.errorString())); }

    // Only frame bytes pass through here, so the MD5 sees them in file order; `pending` is cleared
    // even when the write fails.
    bool flushPending() {
        if (pending.isEmpty()) return true;
        md5.addData(pending);
        const bool ok = file.write(pending) == pending.size();
        pending.clear();
        return ok || fileFail(QStringLiteral("the file cannot be written (%1)."));
    }

    // Appends stream bytes, each 32-bit word stored with its bytes reversed.
    void emitStream(const uint8_t* p, size_t n) {
        // Completes a word left over from an earlier call first; e.g. with wordFill 3 and n = 6,
        // one byte finishes that word, four are swapped in bulk and one waits in `word`.
        while (wordFill != 0 && n > 0) {
            word[wordFill++] = *p++;
            --n;
            if (wordFill == 4) {
                const char swapped[4] = {char(word[3]), char(word[2]), char(word[1]), char(word[0])};
                pending.append(swapped, 4);
                wordFill = 0;
            }
        }
        const size_t whole = n & ~size_t(3);
        const qsizetype at = pending.size();
        pending.resize(at + qsizetype(whole));
        char* out = pending.data() + at;
        for (size_t i = 0; i < whole; i += 4) {
            out[i] = char(p[i + 3]);
            out[i + 1] = char(p[i + 2]);
            out[i + 2] = char(p[i + 1]);
            out[i + 3] = char(p[i]);
        }
        for (size_t i = whole; i < n; ++i) word[wordFill++] = p[i];
    }

    void takeSamples(const uint8_t* p, uint32_t count) {
        // The CRC covers the raw PCM bytes in file layout, before any conversion.
        crc = detail::crc32Update(crc, p, size_t(count) * blockAlign);
        for (uint32_t i = 0; i < count; ++i) {
            for (int c = 0; c < format.channels; ++c) {
                int32_t v;
                switch (bytesPerSample) {
                // Unsigned 8-bit samples are centred: 0 becomes -128 and 128 becomes 0.
                case 1: v = int32_t(p[0]) - 128; break;
                case 2: v = int16_t(uint16_t(p[0] | (p[1] << 8))); break;
                // The three little-endian bytes fill the top of the word and the arithmetic shift
                // brings the sign down, so FF FF FF gives -1.
                default: v = int32_t(uint32_t(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8; break;
                }
                samples[c][fill + i] = v;
                p += bytesPerSample;
            }
        }
        fill += count;
        totalSamples += count;
    }

    void encodeFrame();
    // Writes out once about 1 MiB is pending; the result is false only when that write fails.
    bool endFrame() {
        encodeFrame();
        return pending.size() < (1 << 20) || flushPending();
    }
    bool relocateFrames(uint32_t frames);
};

// All coding state is reset at the start, so each frame decodes without the frames before it.
void Encoder::Impl::encodeFrame() {
    const uint32_t count = fill;
    const bool stereo = format.channels == 2;
    const int32_t* left = samples[0].data();
    const int32_t* right = samples[1].data();

    // Silence is checked first, so a silent stereo frame gets the silence flag and not
    // pseudo-stereo; silent frames code no residuals at all.
    uint32_t flags = 0;
    if (std::all_of(left, left + count, [](int32_t v) { return v == 0; }) &&
        (!stereo || std::all_of(right, right + count, [](int32_t v) { return v == 0; }))) {
        flags = stereo ? kStereoSilence : kMonoSilence;
    } else if (stereo && std::equal(left, left + count, right)) {
        flags = kPseudoStereo;
    }

    frameBytes.clear();
    // ~crc is the usual CRC-32; the shift clears bit 31 so that it can carry the flag marker.
    const uint32_t storedCrc = ~crc >> 1;
    putBe32(frameBytes, flags ? storedCrc | 0x80000000u : storedCrc);
    if (flags) putBe32(frameBytes, flags);

    RangeEncoder rc(frameBytes);
    const auto& stages = filterStages(compression);
    for (int c = 0; c < 2; ++c) {
        predictor[c].reset();
        residual[c].reset();
        for (auto& f : filters[c]) f.reset();
    }

    if (flags == kMonoSilence || flags == kStereoSilence) {
        // Nothing to code: readers output silence.
    } else if (!stereo || flags == kPseudoStereo) {
        int32_t* w = work[0].data();
        for (uint32_t i = 0; i < count; ++i) w[i] = predictor[0].encodeMono(left[i]);
        // The stages run from last to first, the reverse of the reader's order, so that the
        // reader's cascade undoes them: at Insane the 1280-tap filter runs first and the 16-tap
        // one last.
        for (size_t k = stages.size(); k-- > 0;) filters[0][k].encode(w, int(count));
        for (uint32_t i = 0; i < count; ++i) residual[0].encode(rc, w[i]);
    } else {
        int32_t* w0 = work[0].data();
        int32_t* w1 = work[1].data();
        for (uint32_t i = 0; i < count; ++i) {
            // Side and mid, the way readers undo them.
            const int32_t side = right[i] - left[i];
            const int32_t mid = left[i] + side / 2;
            // Which value of the partner's filterA each call sees depends on this call order, so
            // swapping the two lines changes the coded stream.
            w0[i] = predictor[0].encodeStereo(side, predictor[1].filterA());
            w1[i] = predictor[1].encodeStereo(mid, predictor[0].filterA());
        }
        for (size_t k = stages.size(); k-- > 0;) {
            filters[0][k].encode(w0, int(count));
            filters[1][k].encode(w1, int(count));
        }
        // Residuals are interleaved per sample, channel 0 first, in one range-coder stream.
        for (uint32_t i = 0; i < count; ++i) {
            residual[0].encode(rc, w0[i]);
            residual[1].encode(rc, w1[i]);
        }
    }
    rc.finish();

    // The offset is taken before the frame is appended and counts from the first frame; finish()
    // adds dataStart to make it a file position.
    frameOffsets.push_back(static_cast<uint32_t>(streamBytes));
    emitStream(frameBytes.data(), frameBytes.size());
    streamBytes += frameBytes.size();
    // Only the value left by the final frame is used, for the header.
    lastFrameBlocks = count;
    fill = 0;
    crc = 0xFFFFFFFFu;
}

// Makes room for a longer seek table than was reserved by moving the frames up.
bool Encoder::Impl::relocateFrames(uint32_t frames) {
    // Each extra seek entry needs 4 bytes: 1 reserved and 3 frames move the data up by 8 bytes.
    // Chunks are copied from the end backwards so that the higher destination never overwrites
    // bytes still to be read.
    const int64_t shift = int64_t(frames - reservedFrames) * 4;
    const int64_t end = file.size();
    constexpr int64_t kChunk = 1 << 20;
    for (int64_t stop = end; stop > dataStart;) {
        const int64_t start = std::max(dataStart, stop - kChunk);
        if (!file.seek(start)) return fileFail(QStringLiteral("the file cannot be written (%1)."));
        const QByteArray chunk = file.read(stop - start);
        if (chunk.size() != stop - start) return fileFail(QStringLiteral("the file cannot be read back (%1)."));
        if (!file.seek(start + shift) || file.write(chunk) != chunk.size())
            return fileFail(QStringLiteral("the file cannot be written (%1)."));
        stop = start;
    }
    dataStart += shift;
    reservedFrames = frames;
    return true;
}

Encoder::Encoder() : d(std::make_unique<Impl>()) {}

// An encoder destroyed while a file is open drops that file.
Encoder::~Encoder() {
    if (d->isOpen) abort();
}

bool Encoder::open(const QString& path, const PcmFormat& format, int compression, int64_t expectedSamples) {
    if (d->isOpen) abort();
    d = std::make_unique<Impl>();
    // All checks come before the file is created, so a rejected format leaves nothing on disk.
    if (format.channels != 1 && format.channels != 2)
        return d->fail(QStringLiteral("an APE file holds mono or stereo audio only."));
    if (format.type != SampleType::U8 && format.type != SampleType::S16 && format.type != SampleType::S24)
        return d->fail(QStringLiteral("an APE file holds 8, 16 or 24 bits per sample."));
    if (format.rate <= 0) return d->fail(QStringLiteral("the sample rate %1 Hz is out of range.").arg(format.rate));
    if (!isCompressionBuilt(compression)) return d->fail(QStringLiteral("the APE compression level %1 is unknown.").arg(compression));

    // With 24-bit samples, the filters of the higher levels reach sums where readers in use
    // round differently (32 or 64 bits), and so decode different audio: such files are
    // written at Fast, which every reader decodes alike.
    if (format.type == SampleType::S24) compression = kFast;

    d->format = format;
    d->compression = compression;
    d->bytesPerSample = format.bytesPerSample();
    d->blockAlign = d->bytesPerSample * format.channels;
    d->frameBlocks = blocksPerFrame(compression);
    for (int c = 0; c < 2; ++c) {
        // Both channels get full-size arrays even for mono, so index 1 is always valid.
        d->samples[c].assign(d->frameBlocks, 0);
        d->work[c].assign(d->frameBlocks, 0);
        for (const auto& stage : filterStages(compression)) d->filters[c].emplace_back(stage.order, stage.fracBits);
    }

    // The guess often comes from a file's own claim of its length: reserve no more than about a
    // day of audio needs; a longer file makes its room at the end.
    constexpr int64_t kMaxReservedFrames = 1 << 16;
    // Rounds up: 147457 samples at Fast gives 147456 / 73728 + 1 = 3 entries; with no estimate,
    // one entry is kept.
    d->reservedFrames = expectedSamples > 0
        ? uint32_t(std::min((expectedSamples - 1) / d->frameBlocks + 1, kMaxReservedFrames))
        : 1;
    // Example: 52 + 24 + 4 * 3 = 88 bytes before the first frame.
    d->dataStart = kDescriptorBytes + kHeaderBytes + 4 * int64_t(d->reservedFrames);

    if (!d->save.open(path)) return d->fail(QStringLiteral("the file cannot be created (%1).").arg(d->save.errorString()));
    d->isOpen = true;
    // The header is written last, in front of the audio.
    if (!d->file.seek(d->dataStart)) {
        d->fileFail(QStringLiteral("the file cannot be written (%1)."));
        abort();
        return false;
    }
    return true;
}

bool Encoder::write(const char* data, int64_t size) {
    if (!d->isOpen) return d->fail(QStringLiteral("the file is not open."));
    auto* p = reinterpret_cast<const uint8_t*>(data);
    const int64_t align = d->blockAlign;

    // First completes a sample frame left partial by the last call; e.g. with 4-byte sample
    // frames, 1 carried byte and 10 new ones, 3 complete it, one more sample frame is taken and 3
    // bytes are carried again.
    if (!d->partial.isEmpty()) {
        const int64_t need = std::min<int64_t>(align - d->partial.size(), size);
        d->partial.append(data, int(need));
        p += need;
        size -= need;
        if (d->partial.size() < align) return true;
        d->takeSamples(reinterpret_cast<const uint8_t*>(d->partial.constData()), 1);
        d->partial.clear();
        if (d->fill == d->frameBlocks && !d->endFrame()) return false;
    }
    while (size >= align) {
        // Bounded by the room left in the frame, so takeSamples() never writes past frameBlocks.
        const uint32_t n = uint32_t(std::min<int64_t>(size / align, d->frameBlocks - d->fill));
        d->takeSamples(p, n);
        p += int64_t(n) * align;
        size -= int64_t(n) * align;
        if (d->fill == d->frameBlocks && !d->endFrame()) return false;
    }
    if (size > 0) d->partial.append(reinterpret_cast<const char*>(p), int(size));
    return true;
}

bool Encoder::finish(const Tags& tags) {
    if (!d->isOpen) return d->fail(QStringLiteral("the file is not open."));
    Impl& s = *d;
    if (s.fill > 0) s.encodeFrame();
    // Pads the last word with zero bytes; frameDataBytes rounds the same way, e.g. 10 stream bytes
    // count as 12.
    if (s.wordFill > 0) {
        const uint8_t zeros[3] = {};
        s.emitStream(zeros, size_t(4 - s.wordFill));
    }
    const uint64_t frameDataBytes = (s.streamBytes + 3) & ~uint64_t(3);
    // Flushed before any relocation so that every frame is in the file when it is moved.
    if (!s.flushPending()) {
        abort();
        return false;
    }

    const uint32_t frames = uint32_t(s.frameOffsets.size());
    if (frames > s.reservedFrames && !s.relocateFrames(frames)) {
        abort();
        return false;
    }

    QByteArray header;
    appendLe16(header, quint16(s.compression));
    appendLe16(header, kCreateWavHeader);
    appendLe32(header, s.frameBlocks);
    // The sample count of the final frame, or 0 when no frame was written.
    appendLe32(header, frames ? s.lastFrameBlocks : 0);
    appendLe32(header, frames);
    appendLe16(header, quint16(s.format.bits()));
    appendLe16(header, quint16(s.format.channels));
    appendLe32(header, quint32(s.format.rate));

    QByteArray seekTable;
    // Entries hold absolute file offsets; entries beyond the written frames stay 0.
    for (uint32_t i = 0; i < s.reservedFrames; ++i)
        appendLe32(seekTable, i < frames ? quint32(s.dataStart + s.frameOffsets[i]) : 0);

    // The checksum covers the frames (already added as written), then the header and seek table.
    s.md5.addData(header);
    s.md5.addData(seekTable);
    const QByteArray digest = s.md5.result();

    // Four magic bytes, two 16-bit fields, seven 32-bit fields and the 16-byte digest make the 52
    // bytes of kDescriptorBytes.
    QByteArray descriptor("MAC ");
    appendLe16(descriptor, kFileVersion);
    appendLe16(descriptor, 0);
    appendLe32(descriptor, kDescriptorBytes);
    appendLe32(descriptor, kHeaderBytes);
    appendLe32(descriptor, quint32(seekTable.size()));
    appendLe32(descriptor, 0);  // no stored WAV header
    appendLe32(descriptor, quint32(frameDataBytes));
    // The frame data length is stored as a low word and a high word.
    appendLe32(descriptor, quint32(frameDataBytes >> 32));
    appendLe32(descriptor, 0);  // no WAV trailer
    descriptor.append(digest);

    const QByteArray tag = buildTag(tags);
    // The tag goes right after the padded frames and the resize makes the file end there; then the
    // header area reserved at the start is written.
    bool ok = s.file.seek(s.dataStart + int64_t(frameDataBytes)) && s.file.write(tag) == tag.size() &&
              s.file.resize(s.dataStart + int64_t(frameDataBytes) + tag.size()) && s.file.seek(0) &&
              s.file.write(descriptor + header + seekTable) == descriptor.size() + header.size() + seekTable.size() &&
              s.file.flush();
    if (!ok) {
        s.fileFail(QStringLiteral("the file cannot be written (%1)."));
        abort();
        return false;
    }
    // Cleared before commit, so a failed commit leaves abort() and the destructor with nothing
    // left to do.
    s.isOpen = false;
    if (!s.save.commit()) return s.fail(QStringLiteral("the file cannot be written (%1).").arg(s.save.errorString()));
    return true;
}

void Encoder::abort() {
    // Does nothing once the file is finished or dropped; otherwise the file written beside the
    // target is discarded.
    if (!d->isOpen) return;
    d->save.abort();
    d->isOpen = false;
}

QString Encoder::errorString() const { return d->error; }
int Encoder::compression() const { return d->compression; }
int64_t Encoder::samplesWritten() const { return d->totalSamples; }

}  // namespace ape
