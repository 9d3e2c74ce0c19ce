/*
 * Builds and queries the min/max pyramid, with every method holding one mutex. append folds runs
 * of interleaved samples into the open 256-frame block of level 0. closeBlock moves a full block
 * into its level's flat array and folds it into the open block of the next level, cascading every
 * sixteen blocks. finish flushes the short blocks left open, finer levels first, so each coarser
 * block includes them. peak and columns go through peakLocked, which reads the coarsest level that
 * fits and takes the incomplete tail from the finer levels.
 */
#include "controls/editor/PeakPyramid.h"

#include <algorithm>

namespace editor {

void PeakPyramid::reset(int channels, int64_t expectedFrames) {
    std::lock_guard lock(m_mutex);
    m_channels = channels;
    m_frames = 0;
    m_finished = false;
    for (int l = 0; l < kLevels; ++l) {
        m_levels[l].clear();
        // Reserves room for each level's blocks plus a short last one: 48000 stereo frames at
        // level 0 reserve (187 + 1) * 2 * 2 = 752 values.
        if (expectedFrames > 0) m_levels[l].reserve(qsizetype(expectedFrames / blockFrames(l) + 1) * 2 * channels);
        m_open[l] = QVector<MinMax>(channels);
        m_openFrames[l] = 0;
    }
}

void PeakPyramid::closeBlock(int level) {
    QVector<MinMax>& open = m_open[level];
    for (int c = 0; c < m_channels; ++c) {
        m_levels[level] << open[c].min << open[c].max;
        if (level + 1 < kLevels) m_open[level + 1][c].add(open[c].min, open[c].max);
        open[c] = MinMax{};
    }
    m_openFrames[level] = 0;
    if (level + 1 < kLevels) {
        m_openFrames[level + 1] += blockFrames(level);
        // Sixteen closed blocks below fill one block here: at level 0, 16 * 256 = 4096 frames
        // close a level-1 block, which may in turn close a level-2 block.
        if (m_openFrames[level + 1] == blockFrames(level + 1)) closeBlock(level + 1);
    }
}

void PeakPyramid::append(const int16_t* samples, int64_t frames) {
    std::lock_guard lock(m_mutex);
    const int ch = m_channels;
    QVector<MinMax>& open = m_open[0];
    while (frames > 0) {
        // Takes no more than what fills the open block: with 200 frames open, 100 appended frames
        // go in as 56, which close the block, then 44.
        const int64_t take = std::min(frames, kBaseBlock - m_openFrames[0]);
        for (int c = 0; c < ch; ++c) {
            // Continues the open block's range, or starts from the opposite extremes so that the
            // first sample replaces both.
            int16_t lo = open[c].valid ? open[c].min : INT16_MAX, hi = open[c].valid ? open[c].max : INT16_MIN;
            for (int64_t i = 0; i < take; ++i) {
                const int16_t v = samples[i * ch + c];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            open[c] = MinMax{lo, hi, true};
        }
        samples += take * ch;
        frames -= take;
        m_frames += take;
        m_openFrames[0] += take;
        if (m_openFrames[0] == kBaseBlock) closeBlock(0);
    }
}

void PeakPyramid::finish() {
    std::lock_guard lock(m_mutex);
    // A short last block at every level, each made of what the finer levels hold.
    for (int l = 0; l < kLevels; ++l) {
        // Level 0 counts its open frames, but a coarser level may hold only what finer levels
        // folded in during this loop, which does not raise its count, so its valid flag decides.
        if (m_openFrames[l] == 0 && !(l > 0 && m_open[l][0].valid)) continue;
        QVector<MinMax>& open = m_open[l];
        for (int c = 0; c < m_channels; ++c) {
            m_levels[l] << open[c].min << open[c].max;
            if (l + 1 < kLevels) m_open[l + 1][c].add(open[c].min, open[c].max);
            open[c] = MinMax{};
        }
        m_openFrames[l] = 0;
    }
    m_finished = true;
}

int PeakPyramid::channels() const {
    std::lock_guard lock(m_mutex);
    return m_channels;
}

int64_t PeakPyramid::framesDone() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

bool PeakPyramid::finished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

MinMax PeakPyramid::block(int level, int channel, int64_t index) const {
    std::lock_guard lock(m_mutex);
    if (level < 0 || level >= kLevels || channel < 0 || channel >= m_channels || index < 0) return {};
    // Stereo block 3, channel 1 starts at 3 * 4 + 2 = 14.
    const qsizetype at = qsizetype(index) * 2 * m_channels + 2 * channel;
    if (at + 1 >= m_levels[level].size()) return {};
    return MinMax{m_levels[level][at], m_levels[level][at + 1], true};
}

MinMax PeakPyramid::peakLocked(int channel, int64_t from, int64_t to, int maxLevel) const {
    MinMax out;
    if (to <= from) to = from + 1;
    int level = 0;
    while (level < maxLevel && blockFrames(level + 1) <= to - from) ++level;
    const int64_t size = blockFrames(level);
    const QVector<int16_t>& blocks = m_levels[level];
    const int64_t complete = blocks.size() / (2 * m_channels);
    // From 1000 to 10000 at level 1 this reads blocks 0 to 2, which cover frames 0 to 12288, and
    // never a block past the complete ones.
    const int64_t last = std::min((to + size - 1) / size, complete);
    for (int64_t b = from / size; b < last; ++b) {
        const qsizetype at = qsizetype(b) * 2 * m_channels + 2 * channel;
        out.add(blocks[at], blocks[at + 1]);
    }
    if (last * size >= to || m_finished) return out;
    // Past the complete blocks of that level: what the finer levels, and the block being
    // filled, already hold.
    MinMax rest;
    // Reads the rest, from the first frame past this level's complete blocks, at the next finer
    // level, down to the base block still being filled.
    if (level > 0) rest = peakLocked(channel, std::max(from, last * size), to, level - 1);
    else if (m_open[0][channel].valid && m_frames > from) rest = m_open[0][channel];
    if (rest.valid) out.add(rest.min, rest.max);
    return out;
}

MinMax PeakPyramid::peak(int channel, int64_t from, int64_t to) const {
    std::lock_guard lock(m_mutex);
    if (channel < 0 || channel >= m_channels) return {};
    return peakLocked(channel, from, to, kLevels - 1);
}

QVector<MinMax> PeakPyramid::columns(int64_t from, int64_t frames, int columns) const {
    std::lock_guard lock(m_mutex);
    QVector<MinMax> out(qsizetype(m_channels) * std::max(0, columns));
    for (int c = 0; c < m_channels; ++c)
        for (int x = 0; x < columns; ++x) {
            // With frames 1000 and 3 columns, the edges are 0, 333, 666 and 1000; each column
            // spans at least one frame.
            const int64_t a = from + x * frames / columns;
            const int64_t b = from + (x + 1) * frames / columns;
            out[qsizetype(c) * columns + x] = peakLocked(c, a, std::max(b, a + 1), kLevels - 1);
        }
    return out;
}

}  // namespace editor
