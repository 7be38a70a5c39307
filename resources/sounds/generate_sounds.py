#!/usr/bin/env python3
"""Synthesises the interface sounds (one short clip per GameSoundE member) as 16-bit mono
WAV files next to this script. Needs only the Python standard library."""
import math
import os
import struct
import wave

RATE = 16000
HERE = os.path.dirname(os.path.abspath(__file__))


def tone(notes, decay=30.0, volume=0.5):
    """notes: list of (frequency Hz, seconds); each note is a sine with a soft attack and an
    exponential decay, plus a little second harmonic for body."""
    out = []
    for freq, seconds in notes:
        n = int(RATE * seconds)
        for i in range(n):
            t = i / RATE
            env = min(1.0, t / 0.004) * math.exp(-decay * t)
            s = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
            out.append(volume * env * s / 1.25)
    return out


def write(name, samples):
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


SOUNDS = {
    "M_CloseOrReturnClick": tone([(660, 0.05), (440, 0.07)]),
    "M_DefaultClick": tone([(880, 0.06)], decay=45),
    "M_OpenSettingsClick": tone([(740, 0.07)], decay=40),
    "M_OpenShopClick": tone([(988, 0.05), (1319, 0.07)]),
    "M_LaunchStoryClick": tone([(523, 0.06), (659, 0.06), (784, 0.1)], decay=18),
    "M_OpenPreBookWindowClick": tone([(698, 0.08)], decay=35),
    "M_ShopItemClickLow": tone([(392, 0.08)], decay=35),
    "M_ShopItemClickHeavy": tone([(262, 0.1)], decay=25, volume=0.6),
    "B_PhraseClick": tone([(1175, 0.04)], decay=70, volume=0.35),
    "B_DialogChoiceClickRegular": tone([(784, 0.07)], decay=35),
    "B_DialogChoiceClickPremium": tone([(784, 0.05), (1175, 0.1)], decay=20),
    "B_DialogChoiceClickRegularTimer": tone([(932, 0.05), (932, 0.05)], decay=50),
    "M_CoinAddedToAccount": tone([(1568, 0.05), (2093, 0.12)], decay=22),
    "M_CalendarGetReward": tone([(523, 0.06), (659, 0.06), (784, 0.06), (1047, 0.12)], decay=15),
}

if __name__ == "__main__":
    for name, samples in SOUNDS.items():
        write(name, samples)
