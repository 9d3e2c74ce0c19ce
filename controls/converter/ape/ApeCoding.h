// The stages that turn one frame of samples into its compressed bytes: stereo decorrelation,
// the adaptive predictor, the cascade of sign-LMS filters and the range coder. Each stage is
// the exact inverse of what a reader of version 3.99 files does, so every step mirrors the
// reader's integer arithmetic, wrap-arounds included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ape::detail {

// -1 for positive, +1 for negative, 0 for zero: the format adapts with inverted signs.
inline int32_t invSign(int64_t x) { return (x < 0) - (x > 0); }

// Range coder with carry propagation. Bytes come out most significant first; the first byte
// is a lead byte that readers skip.
class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<uint8_t>& out) : m_out(out) {}

    // Codes the interval [cum, cum + freq) out of tot (tot <= 65536).
    void encode(uint32_t cum, uint32_t freq, uint32_t tot) {
        normalize();
        const uint32_t r = m_range / tot;
        m_low += r * cum;
        m_range = r * freq;
    }
    // Same with tot = 1 << shift.
    void encodeShift(uint32_t cum, uint32_t freq, int shift) {
        normalize();
        const uint32_t r = m_range >> shift;
        m_low += r * cum;
        m_range = r * freq;
    }
    // Ends the stream where a reader that normalizes once more after the last value stops
    // reading: the next frame follows directly. The low end goes out whole, so the reader's
    // window lands inside the last interval.
    void finish() {
        normalize();
        for (int i = 0; i < 5; ++i) shiftByte();
    }

private:
    static constexpr uint32_t kTop = 1u << 31;
    static constexpr uint32_t kBottom = kTop >> 8;

    void normalize() {
        while (m_range <= kBottom) {
            shiftByte();
            m_range <<= 8;
        }
    }
    void shiftByte() {
        if (m_low < (0xFFu << 23) || (m_low & kTop)) {
            const uint8_t carry = static_cast<uint8_t>(m_low >> 31);
            m_out.push_back(static_cast<uint8_t>(m_cache + carry));
            for (; m_pending; --m_pending) m_out.push_back(static_cast<uint8_t>(0xFF + carry));
            m_cache = static_cast<uint8_t>(m_low >> 23);
        } else {
            ++m_pending;
        }
        m_low = (m_low << 8) & (kTop - 1);
    }

    std::vector<uint8_t>& m_out;
    uint32_t m_low = 0;
    uint32_t m_range = kTop;
    uint8_t m_cache = 0;
    uint32_t m_pending = 0;
};

// Adaptive Golomb-like coding of residuals on top of the range coder: a fixed-probability
// "overflow" symbol, then the remainder below an adaptive pivot.
class ResidualCoder {
public:
    void reset() { m_ksum = 16u << 10; }
    void encode(RangeEncoder& rc, int32_t value);

private:
    uint32_t m_ksum = 16u << 10;
};

// The sign-LMS filter of one order and precision, for one channel.
class NNFilter {
public:
    NNFilter(int order, int fracBits);
    void reset();
    // Replaces each value by its prediction error, in place.
    void encode(int32_t* data, int count);

private:
    static constexpr int kWindow = 2048;  // outputs kept before the history is moved back
    int m_order;
    int m_fracBits;
    int m_pos = 0;
    int32_t m_avg = 0;
    std::vector<int16_t> m_coeffs;
    std::vector<int16_t> m_delay;  // last outputs, clipped to 16 bits; window at [m_pos, m_pos + order)
    std::vector<int16_t> m_adapt;  // adaption steps in the same layout
};

// The two-stage predictor for one channel of a stereo pair, or for a mono channel.
class Predictor {
public:
    void reset();
    // Stereo stage: `otherFilterA` is the partner channel's most recent output.
    int32_t encodeStereo(int32_t value, int32_t otherFilterA);
    int32_t encodeMono(int32_t value);
    int32_t filterA() const { return m_filterA; }

private:
    int32_t m_lastA = 0;
    int32_t m_prevLastA = 0;
    int32_t m_filterA = 0;
    int32_t m_filterB = 0;
    int32_t m_a1[2] = {};  // earlier first differences of lastA, newest first
    int32_t m_b0 = 0;
    int32_t m_b1[3] = {};  // earlier first differences of the partner term, newest first
    int32_t m_coeffsA[4] = {};
    int32_t m_coeffsB[5] = {};
};

// Stored CRC of a frame: the usual CRC-32 of the samples' bytes, shifted right by one.
uint32_t crc32Update(uint32_t state, const uint8_t* data, size_t size);

}  // namespace ape::detail
