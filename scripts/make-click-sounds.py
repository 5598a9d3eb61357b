#!/usr/bin/env python3
"""Writes the keyboard's two clicks into Resources/: short synthesised ticks, PCM WAV data under
the names the keyboard's resources list ("click-tap.caf", "click-alt.caf").

    python3 scripts/make-click-sounds.py
"""
import math
import struct
import wave
from pathlib import Path

RATE = 44100


def click(path: Path, frequency: float, milliseconds: float, volume: float) -> None:
    frames = int(RATE * milliseconds / 1000)
    samples = []
    for i in range(frames):
        t = i / RATE
        envelope = math.exp(-t * 900)  # a fast decay: a tick, not a tone
        samples.append(int(32767 * volume * envelope * math.sin(2 * math.pi * frequency * t)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main() -> None:
    resources = Path(__file__).resolve().parent.parent / "Resources"
    click(resources / "click-tap.caf", 2200, 18, 0.5)
    click(resources / "click-alt.caf", 1400, 24, 0.45)


if __name__ == "__main__":
    main()
