#!/usr/bin/env python3
"""Writes the default end-of-job sound: a short two-note chime, 16-bit mono PCM at 22050 Hz."""
import math
import struct
import sys
import wave

RATE = 22050
NOTES = [(880.0, 0.16), (1318.5, 0.30)]  # A5, then E6 held longer


def samples():
    for freq, seconds in NOTES:
        count = int(RATE * seconds)
        for i in range(count):
            t = i / RATE
            attack = min(1.0, i / (0.005 * RATE))
            decay = math.exp(-5.0 * t / seconds)
            tone = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
            yield int(12000 * attack * decay * tone / 1.3)


def main(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/sound/notify.wav")
