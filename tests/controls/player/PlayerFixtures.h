// Short generated audio files for the player's tests, and reading what SDL's disk driver
// wrote while they played.
#pragma once

#include "tests/common/QvTest.h"

#include "platform/audio/RiffWave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QtEndian>

#include <cmath>
#include <cstdint>

namespace playertest {

inline QString scratch(const QString& name) { return QDir(qvtest::scratchDir()).filePath(name); }

// Where SDL's disk driver writes the next device opened; a new device starts the file afresh.
inline QString captureDevice(const QString& name = QStringLiteral("played.raw")) {
    const QString path = scratch(name);
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path));
    return path;
}

// `samples` samples of noise in which no sample is silence, so that any stretch of it is
// found in one place only: 8, 16 or 24 bits, little-endian (8 bits unsigned).
inline QByteArray noise(int64_t samples, int bits, uint32_t seed) {
    QByteArray out;
    out.reserve(int(samples * bits / 8));
    uint32_t x = seed * 2654435761u + 1;
    for (int64_t i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        const int sign = (x >> 31) ? -1 : 1;
        const uint32_t r = x >> 8;
        if (bits == 8) {
            out.append(char(uint8_t(128 + sign * int(1 + r % 100))));
        } else if (bits == 16) {
            char le[2];
            qToLittleEndian(int16_t(sign * int(256 + r % 20000)), le);
            out.append(le, 2);
        } else {
            const int32_t v = sign * int32_t(65536 + r % 5000000);
            out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF));
        }
    }
    return out;
}

// 16-bit samples of a sine of `hz` at `amplitude` of full scale, the same in every channel.
inline QByteArray sine16(double seconds, int rate, int channels, double hz, double amplitude) {
    QByteArray out;
    const int frames = int(std::lround(seconds * rate));
    for (int i = 0; i < frames; ++i) {
        char le[2];
        qToLittleEndian(int16_t(std::lround(32767 * amplitude * std::sin(2 * M_PI * hz * i / rate))), le);
        for (int c = 0; c < channels; ++c) out.append(le, 2);
    }
    return out;
}

inline QString writeWave(const QString& name, const QByteArray& data, int channels, int rate, int bits) {
    const QString path = scratch(name);
    EXPECT_TRUE(qvtest::writeFile(path, platform::audio::pcmWaveHeader(channels, rate, bits, uint64_t(data.size())) + data));
    return path;
}

// The first sample of `bytes` that is not silence (all bytes `silence`), as a byte offset; -1
// when there is none.
inline int soundStart(const QByteArray& bytes, int sampleBytes, char silence = 0) {
    for (int i = 0; i + sampleBytes <= bytes.size(); i += sampleBytes)
        for (int b = 0; b < sampleBytes; ++b)
            if (bytes[i + b] != silence) return i;
    return -1;
}

// The first byte at which `a` and `b` differ, or -1 when they are the same; short, where the
// whole arrays would flood a failure's message.
inline int firstDifference(const QByteArray& a, const QByteArray& b) {
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : n;
}

inline bool allSilence(const QByteArray& bytes, char silence = 0) {
    return std::all_of(bytes.begin(), bytes.end(), [silence](char c) { return c == silence; });
}

// Drops every silent sample.
inline QByteArray withoutSilence(const QByteArray& bytes, int sampleBytes) {
    QByteArray out;
    for (int i = 0; i + sampleBytes <= bytes.size(); i += sampleBytes)
        if (!allSilence(bytes.mid(i, sampleBytes))) out.append(bytes.constData() + i, sampleBytes);
    return out;
}

}  // namespace playertest
