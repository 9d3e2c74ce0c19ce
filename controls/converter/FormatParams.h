// Option records handed to the conversion, ripping and joining controls. Their layout is
// fixed (natural alignment, 16-bit flags holding -1 for on), so callers may fill them field
// by field or as plain memory.
#pragma once

#include <cstdint>

struct WavFormatParams {
    int32_t lSampleRate = 0;
    int16_t iChannels = 0;
    int16_t iBits = 0;
};
static_assert(sizeof(WavFormatParams) == 8);

struct Mp3FormatParams {
    int32_t lABRBitrate = 0;       // kbps
    int32_t lBitrate = 0;          // kbps, constant bitrate
    int16_t bCopyright = 0;
    int16_t bErrorProtection = 0;
    int32_t lMode = 0;             // 0 stereo, 1 joint, 2 dual channel, 3 mono, 4 not set, 5 forced joint
    int16_t bOriginal = 0;
    int32_t lSampleRate = 0;       // Hz
    int32_t lQuality = 0;          // 0 (best) .. 9
    int16_t bStrictISO = 0;
    int32_t lVBRMethod = 0;        // 0 constant, 3 average, 4 (and 1, 2) variable
    int16_t bVBRForceMinBitrate = 0;
    int32_t lVBRMinBitrate = 0;    // position in the 19-entry bitrate list
    int32_t lVBRMaxBitrate = 0;    // position in the same list
    int32_t lVBRQuality = 0;       // 0 .. 9
    int16_t bWriteVBRTag = 0;
};
static_assert(sizeof(Mp3FormatParams) == 56);

struct WmaFormatParams {
    int32_t lCodec = 0;
    int32_t lFormat = 0;
};
static_assert(sizeof(WmaFormatParams) == 8);

struct OggFormatParams {
    int32_t lMode = 0;      // 2 nominal bitrate, 0 quality
    int32_t lBitrate = 0;   // kbps, nominal bitrate mode
    int32_t lQuality = 0;   // 0 .. 100, quality mode
};
static_assert(sizeof(OggFormatParams) == 12);

#include <cstddef>
static_assert(offsetof(Mp3FormatParams, bOriginal) == 16 && offsetof(Mp3FormatParams, lSampleRate) == 20 &&
              offsetof(Mp3FormatParams, bStrictISO) == 28 && offsetof(Mp3FormatParams, lVBRMethod) == 32 &&
              offsetof(Mp3FormatParams, lVBRMinBitrate) == 40 && offsetof(Mp3FormatParams, bWriteVBRTag) == 52);

namespace converter {
// The MP3 bitrates (kbps) of the Audio Format dialog; VBR limits are positions in this list.
inline constexpr int kMp3Bitrates[19] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 320};
}  // namespace converter
