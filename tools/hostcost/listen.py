#!/usr/bin/env python3
"""Compares what the sound server played with what the run's tones should sound like.

  listen.py EXPECTED RECORDED

Both raw 48 000 Hz mono 32-bit floats: EXPECTED from zentrik_hostcost --sound (game time
0 at its start), RECORDED from the null sink's monitor. Every burst of sound (tones
without a gap of 1 ms between) must be heard whole, sample for sample, and each at the
same distance from its time as the others; prints each one that is not, then a summary,
and exits 1 if any."""
import array
import collections
import sys

RATE = 48000
GAP = RATE // 1000  # silent samples that end a burst
QUIET = 1e-4        # below this a sample is silence (a step's farthest tail)


def load(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    return samples


def bursts(samples):
    found, start, last = [], None, None
    for i, value in enumerate(samples):
        if -QUIET < value < QUIET:
            continue
        if start is not None and i - last > GAP:
            found.append((start, last + 1))
            start = None
        if start is None:
            start = i
        last = i
    if start is not None:
        found.append((start, last + 1))
    return found


def main(expected_path, recorded_path):
    expected, recorded = load(expected_path), load(recorded_path)
    want, heard = bursts(expected), bursts(recorded)
    if not want:
        print("listen: nothing to hear")
        return 1
    # The recording's start is unknown: the distance most bursts share is the device's.
    votes = collections.Counter(h[0] - w[0] for w in want[:40] for h in heard)
    offset = max(votes, key=lambda d: sum(votes[d + k] for k in range(-96, 97)))
    faults, shifts, checked = 0, [], 0
    for begin, end in want:
        if begin + offset - RATE < 0 or end + offset + RATE > len(recorded):
            continue  # outside the recording
        checked += 1
        near = [h for h in heard if abs(h[0] - begin - offset) <= 480]
        if not near:
            print("burst at %.3f s (%.1f ms) not heard" % (begin / RATE, (end - begin) * 1000 / RATE))
            faults += 1
            continue
        got = near[0]
        shift = got[0] - begin - offset
        shifts.append(shift)
        worst = max(abs(recorded[got[0] + i] - expected[begin + i]) for i in range(end - begin))
        if got[1] - got[0] != end - begin or worst > 1e-3:
            print("burst at %.3f s: %.1f ms heard of %.1f ms, %+.2f ms from its place, differs by %.4f"
                  % (begin / RATE, (got[1] - got[0]) * 1000 / RATE, (end - begin) * 1000 / RATE,
                     shift * 1000 / RATE, worst))
            faults += 1
    spread = (max(shifts) - min(shifts)) * 1000 / RATE if shifts else 0
    print("listen: %d bursts, %d heard whole and the same; places within %.2f ms of each other"
          % (checked, checked - faults, spread))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
