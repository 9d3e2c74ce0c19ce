// The wave's overview: the smallest and largest sample of each channel per block of frames, at a
// few block sizes, each sixteen times the one before. A worker appends the samples as it reads
// the file, and the view reads what is there so far; the samples themselves are not kept.
#pragma once

#include <QVector>
#include <algorithm>
#include <cstdint>
#include <mutex>

namespace editor {

struct MinMax {
    int16_t min = 0;
    int16_t max = 0;
    bool valid = false;  // false: no frame of that stretch has been read yet
    void add(int16_t lo, int16_t hi) {
        if (!valid) {
            min = lo;
            max = hi;
            valid = true;
        } else {
            min = std::min(min, lo);
            max = std::max(max, hi);
        }
    }
};

class PeakPyramid {
public:
    static constexpr int kLevels = 3;
    static constexpr int64_t kBaseBlock = 256;
    static constexpr int kFactor = 16;
    static constexpr int64_t blockFrames(int level) {
        int64_t b = kBaseBlock;
        for (int i = 0; i < level; ++i) b *= kFactor;
        return b;
    }

    // Empties the pyramid for a wave of `channels` channels.
    void reset(int channels, int64_t expectedFrames = -1);
    // Appends `frames` frames of interleaved 16-bit samples; the worker's side.
    void append(const int16_t* samples, int64_t frames);
    // Ends the wave: a last, shorter block counts too.
    void finish();

    int channels() const;
    // Frames appended so far, and whether the whole wave is in.
    int64_t framesDone() const;
    bool finished() const;

    // The peak of one block of a level: blocks are numbered from 0; a block not yet complete is
    // not valid (the last one once finish() has run).
    MinMax block(int level, int channel, int64_t index) const;
    // The peak of frames [from, to) of a channel from the coarsest level whose blocks fit inside
    // the stretch, blocks that only overlap its edges included. Not valid while none of it is in.
    MinMax peak(int channel, int64_t from, int64_t to) const;
    // Of every channel at once, for `frames` frames from `from` cut into `columns` columns
    // (column x from frame x * frames / columns on): channel-major, columns entries per channel.
    // One lock for the whole view.
    QVector<MinMax> columns(int64_t from, int64_t frames, int columns) const;

private:
    MinMax peakLocked(int channel, int64_t from, int64_t to, int maxLevel) const;
    void closeBlock(int level);

    mutable std::mutex m_mutex;
    int m_channels = 0;
    int64_t m_frames = 0;
    bool m_finished = false;
    // Per level: complete blocks, each `channels` pairs of min and max.
    QVector<int16_t> m_levels[kLevels];
    // The block being filled at each level.
    QVector<MinMax> m_open[kLevels];
    int64_t m_openFrames[kLevels] = {};
};

}  // namespace editor
