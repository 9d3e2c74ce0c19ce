/*
 * Core arithmetic of a lossless audio encoder. It has a CRC-32 that takes eight bytes per step and
 * a residual coder that turns integers into range-coder symbols. It also has a sign-adapting
 * filter and a two-stage mono or stereo predictor, each encode replacing a sample by its residual.
 * A reader must repeat the 32-bit wrapping, 16-bit clipping, shifts and update order exactly, so
 * changing any of them changes the stream.
 */
#include "controls/converter/ape/ApeCoding.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ape::detail {

namespace {

// Cumulative frequencies (out of 65536) of the overflow symbols 0..20; 21..63 each take 1.
constexpr uint32_t kOverflowCum[22] = {
    0,     19578, 36160, 48417, 56323, 60899, 63265, 64435, 64971, 65232, 65351,
    65416, 65447, 65466, 65476, 65482, 65485, 65488, 65490, 65491, 65492, 65493,
};
constexpr uint32_t kTableSymbols = 21;
constexpr uint32_t kEscapeSymbol = 63;
constexpr uint32_t kSingleBase = 65472;  // cumulative frequency of symbol s >= 21 is s + this

int16_t clip16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Dot product of the coefficients with the history, wrapping at 32 bits like the reader.
int32_t dot16(const int16_t* c, const int16_t* d, int order) {
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    // Steps by eight, so order must be a multiple of eight. madd sums pairs of products into four
    // 32-bit lanes, which the two shuffles then fold into one.
    for (int j = 0; j < order; j += 8) {
        const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(cv, dv));
    }
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
#else
    uint32_t sum = 0;
    for (int j = 0; j < order; ++j) sum += static_cast<uint32_t>(int32_t(c[j]) * int32_t(d[j]));
    return static_cast<int32_t>(sum);
#endif
}

// c += sign * a, each coefficient wrapping at 16 bits.
void adapt16(int16_t* c, const int16_t* a, int sign, int order) {
#if defined(__SSE2__)
    for (int j = 0; j < order; j += 8) {
        __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j));
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j));
        cv = sign > 0 ? _mm_add_epi16(cv, av) : _mm_sub_epi16(cv, av);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + j), cv);
    }
#else
    for (int j = 0; j < order; ++j) c[j] = static_cast<int16_t>(c[j] + sign * a[j]);
#endif
}

// Built at compile time. t[0] is the byte-wise table, and t[s] carries an entry through s more
// zero bytes, so eight lookups cover eight bytes.
struct CrcTables {
    uint32_t t[8][256];
    constexpr CrcTables() : t{} {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
constexpr CrcTables kCrc;

}  // namespace

// No initial or final inversion happens here; callers supply and finish the running value. Input
// shorter than eight bytes goes through the byte loop only.
uint32_t crc32Update(uint32_t crc, const uint8_t* p, size_t n) {
    while (n >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= crc;  // little-endian host
        crc = kCrc.t[7][lo & 0xFF] ^ kCrc.t[6][(lo >> 8) & 0xFF] ^ kCrc.t[5][(lo >> 16) & 0xFF] ^
              kCrc.t[4][lo >> 24] ^ kCrc.t[3][hi & 0xFF] ^ kCrc.t[2][(hi >> 8) & 0xFF] ^
              kCrc.t[1][(hi >> 16) & 0xFF] ^ kCrc.t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--) crc = (crc >> 8) ^ kCrc.t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

void ResidualCoder::encode(RangeEncoder& rc, int32_t value) {
    // Fold the sign in: 1, -1, 2, -2 ... become 1, 2, 3, 4 ...; 0 stays 0.
    const uint32_t x = value > 0 ? 2u * static_cast<uint32_t>(value) - 1u
                                 : 0u - 2u * static_cast<uint32_t>(value);
    // In steady state ksum nears 16 times (x + 1), so pivot is about half the typical folded value
    // and never below 1.
    const uint32_t pivot = std::max<uint32_t>(m_ksum >> 5, 1u);
    const uint32_t overflow = x / pivot;
    const uint32_t base = x % pivot;

    // For example, with ksum 320 the pivot is 10. The value -7 folds to 14, giving overflow 1 from
    // the table and base 4.
    if (overflow < kTableSymbols) {
        rc.encodeShift(kOverflowCum[overflow], kOverflowCum[overflow + 1] - kOverflowCum[overflow], 16);
    } else if (overflow < kEscapeSymbol) {
        rc.encodeShift(kSingleBase + overflow, 1, 16);
    } else {
        rc.encodeShift(kSingleBase + kEscapeSymbol, 1, 16);
        rc.encodeShift(overflow >> 16, 1, 16);
        rc.encodeShift(overflow & 0xFFFF, 1, 16);
    }

    if (pivot < 0x10000) {
        rc.encode(base, 1, pivot);
    } else {
        // A pivot too wide for one 16-bit step is split: the top 16 bits go as a symbol among hi +
        // 1, and the dropped low bits go raw. For example, pivot 0x30000 gives bits 2 and hi
        // 0xC000.
        int bits = 0;
        uint32_t hi = pivot;
        while (hi & ~0xFFFFu) {
            hi >>= 1;
            ++bits;
        }
        rc.encode(base >> bits, 1, hi + 1);
        rc.encode(base & ((1u << bits) - 1), 1, 1u << bits);
    }

    // Continuing the example, ksum becomes 320 + 7 - 10 = 317.
    m_ksum += (x + 1) / 2 - ((m_ksum + 16) >> 5);
}

// The delay and adapt lines hold a window plus order entries, so the history slides without a copy
// on every sample.
NNFilter::NNFilter(int order, int fracBits)
    : m_order(order),
      m_fracBits(fracBits),
      m_coeffs(order),
      m_delay(kWindow + order),
      m_adapt(kWindow + order) {}

// Only the first order entries need clearing, since later slots are written before they are read.
void NNFilter::reset() {
    m_pos = 0;
    m_avg = 0;
    std::fill(m_coeffs.begin(), m_coeffs.end(), 0);
    std::fill(m_delay.begin(), m_delay.begin() + m_order, 0);
    std::fill(m_adapt.begin(), m_adapt.begin() + m_order, 0);
}

void NNFilter::encode(int32_t* data, int count) {
    const int64_t round = int64_t(1) << (m_fracBits - 1);
    for (int i = 0; i < count; ++i) {
        const int32_t v = data[i];
        const int32_t dot = dot16(m_coeffs.data(), &m_delay[m_pos], m_order);
        // A rounded shift by fracBits, so fracBits must be at least 1.
        const int32_t pred = static_cast<int32_t>((int64_t(dot) + round) >> m_fracBits);
        const int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v) - static_cast<uint32_t>(pred));
        // Coefficients move by the stored adapt steps, in the direction invSign gives for the
        // residual; a zero residual leaves them alone.
        if (const int s = invSign(r)) adapt16(m_coeffs.data(), &m_adapt[m_pos], s, m_order);

        const int at = m_pos + m_order;
        m_delay[at] = clip16(v);
        const uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        int16_t step = 0;
        if (mag) {
            // The step grows with size against the running average. With m_avg 300, magnitude 350
            // gives 8, 500 gives 16 and 1000 gives 32.
            const int shift = (int64_t(mag) > int64_t(m_avg) * 3) +
                              (mag > static_cast<uint32_t>(m_avg) + static_cast<uint32_t>(m_avg / 3));
            step = static_cast<int16_t>(invSign(v) * (8 << shift));
        }
        m_adapt[at] = step;
        m_avg += static_cast<int32_t>(mag - static_cast<uint32_t>(m_avg)) / 16;
        // Older steps at lags 1, 2 and 8 are halved, so they fade as they age.
        m_adapt[at - 1] >>= 1;
        m_adapt[at - 2] >>= 1;
        m_adapt[at - 8] >>= 1;

        // At the window's end the last order entries move to the front and positions restart.
        if (++m_pos == kWindow) {
            std::memmove(m_delay.data(), &m_delay[kWindow], m_order * sizeof(int16_t));
            std::memmove(m_adapt.data(), &m_adapt[kWindow], m_order * sizeof(int16_t));
            m_pos = 0;
        }
        data[i] = r;
    }
}

// Every state value starts at zero except the four starting coefficients of stage A.
void Predictor::reset() {
    *this = Predictor();
    m_coeffsA[0] = 360;
    m_coeffsA[1] = 317;
    m_coeffsA[2] = -109;
    m_coeffsA[3] = 98;
}

namespace {
// The predictor works in 32-bit integers that wrap around, as readers do.
inline int32_t wrap(uint32_t x) { return static_cast<int32_t>(x); }
inline int32_t add(int32_t a, int32_t b) { return wrap(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return wrap(uint32_t(a) - uint32_t(b)); }
inline uint32_t mul(int32_t a, int32_t b) { return uint32_t(a) * uint32_t(b); }
// (x * 31) >> 5, the leak of the first-order stages.
inline int32_t decay(int32_t x) { return wrap(uint32_t(x) * 31u) >> 5; }
}  // namespace

int32_t Predictor::encodeStereo(int32_t value, int32_t otherFilterA) {
    // Stage A uses this channel's own filtered past. Stage B uses the other channel's current
    // input, less the decayed input before it.
    const int32_t a[4] = {m_lastA, sub(m_lastA, m_prevLastA), m_a1[0], m_a1[1]};
    const int32_t b0 = sub(otherFilterA, decay(m_filterB));
    const int32_t b[5] = {b0, sub(b0, m_b0), m_b1[0], m_b1[1], m_b1[2]};
    m_filterB = otherFilterA;

    uint32_t predA = 0, predB = 0;
    for (int k = 0; k < 4; ++k) predA += mul(a[k], m_coeffsA[k]);
    for (int k = 0; k < 5; ++k) predB += mul(b[k], m_coeffsB[k]);

    // The first-order stage takes 31/32 of the previous input off the value; a previous input of
    // 320 takes off 310.
    const int32_t lastA = sub(value, decay(m_filterA));
    // Stage B counts half: pred = (predA + predB / 2) >> 10.
    const int32_t pred = wrap(predA + uint32_t(wrap(predB) >> 1)) >> 10;
    const int32_t residual = sub(lastA, pred);

    m_filterA = value;
    m_a1[1] = m_a1[0];
    m_a1[0] = a[1];
    m_prevLastA = m_lastA;
    m_lastA = lastA;
    m_b1[2] = m_b1[1];
    m_b1[1] = m_b1[0];
    m_b1[0] = b[1];
    m_b0 = b0;

    // Sign-sign adaptation: each coefficient steps by invSign of its input times that of the
    // residual. It uses the inputs as they were before the history shifted.
    if (const int32_t s = invSign(residual)) {
        for (int k = 0; k < 4; ++k) m_coeffsA[k] = add(m_coeffsA[k], invSign(a[k]) * s);
        for (int k = 0; k < 5; ++k) m_coeffsB[k] = add(m_coeffsB[k], invSign(b[k]) * s);
    }
    return residual;
}

// Works like encodeStereo without stage B, so the prediction is predA >> 10 alone.
int32_t Predictor::encodeMono(int32_t value) {
    const int32_t a[4] = {m_lastA, sub(m_lastA, m_prevLastA), m_a1[0], m_a1[1]};
    uint32_t predA = 0;
    for (int k = 0; k < 4; ++k) predA += mul(a[k], m_coeffsA[k]);

    const int32_t lastA = sub(value, decay(m_filterA));
    const int32_t residual = sub(lastA, wrap(predA) >> 10);

    m_filterA = value;
    m_a1[1] = m_a1[0];
    m_a1[0] = a[1];
    m_prevLastA = m_lastA;
    m_lastA = lastA;

    if (const int32_t s = invSign(residual))
        for (int k = 0; k < 4; ++k) m_coeffsA[k] = add(m_coeffsA[k], invSign(a[k]) * s);
    return residual;
}

}  // namespace ape::detail
