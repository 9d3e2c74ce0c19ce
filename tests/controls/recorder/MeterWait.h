// Waiting on the wave control's meter, for tests that feed SDL's disk capture a known input.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <cstdint>

namespace recordertest {

// Waits until the meter has gone back to 0 after the input: the whole input has been captured.
inline bool waitForSilenceAfterSound(const QSignalSpy& levels, int timeoutMs = 5000) {
    return QTest::qWaitFor(
        [&] {
            bool sound = false;
            for (const auto& args : levels) {
                const int level = args.at(0).value<int16_t>();
                if (level > 0) sound = true;
                if (level == 0 && sound) return true;
            }
            return false;
        },
        timeoutMs);
}

}  // namespace recordertest
