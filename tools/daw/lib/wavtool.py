#!/usr/bin/env python3
"""WAV helper for the DAW checks: makes the test input and compares renders.

Standard library only (no numpy on the build machines).

  wavtool.py pluck OUT.wav --channels N [--seconds S] [--rate R]
      A plucked-string phrase (Karplus-Strong, fixed seed), 24-bit PCM.
  wavtool.py info FILE.wav
      channels, rate, frames, peak and RMS per channel.
  wavtool.py compare REF.wav A.wav [A2.wav ...] [--skip N] [--tol T] [--max-lag L] [--min-diff D]
      Compares A (the channels of its files in order; a mono REF is compared
      with each) with REF sample by sample from frame N on. Prints one line
      and exits 0 when the largest difference is within T, 1 when not, 2 when
      A is silent after frame N or the files cannot be compared. When they
      differ, a lag search over +-L frames reports the best alignment, to tell
      an offset from a different sound. With --min-diff the files must differ
      by at least D instead (0 when they do, 1 when not).
  wavtool.py pad IN.wav OUT.wav --before N   prepends N frames of silence
  wavtool.py trim IN.wav OUT.wav --skip N    drops the first N frames
"""

import array
import math
import struct
import sys
import wave


def read_wav(path):
    """Returns (rate, channels) with channels a list of array('d')."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] not in (b"RIFF", b"RF64") or data[8:12] != b"WAVE":
        raise ValueError("%s: not a WAV file" % path)
    pos = 12
    fmt = None
    payload = None
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = body
        elif cid == b"data":
            payload = body
        pos += 8 + size + (size & 1)
    if fmt is None or payload is None:
        raise ValueError("%s: no fmt or data chunk" % path)
    tag, nch, rate, _, align, bits = struct.unpack("<HHIIHH", fmt[:16])
    if tag == 0xFFFE and len(fmt) >= 26:
        tag = struct.unpack("<H", fmt[24:26])[0]
    width = bits // 8
    frames = len(payload) // align
    if tag == 3 and width == 4:
        flat = array.array("f")
        flat.frombytes(payload[:frames * align])
        flat = array.array("d", flat)
    elif tag == 3 and width == 8:
        flat = array.array("d")
        flat.frombytes(payload[:frames * align])
    elif tag == 1 and width == 2:
        ints = array.array("h")
        ints.frombytes(payload[:frames * align])
        flat = array.array("d", (v / 32768.0 for v in ints))
    elif tag == 1 and width == 3:
        raw = payload[:frames * align]
        flat = array.array("d", (int.from_bytes(raw[i:i + 3], "little", signed=True) / 8388608.0
                                 for i in range(0, len(raw), 3)))
    elif tag == 1 and width == 4:
        ints = array.array("i")
        ints.frombytes(payload[:frames * align])
        flat = array.array("d", (v / 2147483648.0 for v in ints))
    else:
        raise ValueError("%s: unsupported WAV format tag %d, %d bits" % (path, tag, bits))
    channels = [flat[c::nch] for c in range(nch)]
    return rate, channels


def write_wav24(path, rate, channels):
    frames = len(channels[0])
    out = bytearray()
    for i in range(frames):
        for ch in channels:
            v = int(round(max(-1.0, min(1.0, ch[i])) * 8388607.0))
            out += v.to_bytes(3, "little", signed=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(3)
        w.setframerate(rate)
        w.writeframes(bytes(out))


def write_float(path, rate, channels):
    nch = len(channels)
    frames = len(channels[0])
    flat = array.array("f", (channels[c][i] for i in range(frames) for c in range(nch)))
    payload = flat.tobytes()
    fmt = struct.pack("<HHIIHH", 3, nch, rate, rate * 4 * nch, 4 * nch, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(payload)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(payload)) + payload)


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def pluck_phrase(rate, seconds, notes, seed, level):
    """Karplus-Strong notes, each (start s, frequency Hz, duration s)."""
    total = int(rate * seconds)
    out = [0.0] * total
    rng = Lcg(seed)
    for start, freq, dur in notes:
        period = max(2, int(round(rate / freq)))
        line = [rng.next() for _ in range(period)]
        # a softer pick: smooth the burst once
        line = [0.5 * (line[i] + line[i - 1]) for i in range(period)]
        begin = int(start * rate)
        length = min(int(dur * rate), total - begin)
        idx = 0
        for n in range(length):
            prev = line[idx - 1]
            cur = line[idx]
            v = cur
            line[idx] = 0.996 * 0.5 * (cur + prev)
            idx = (idx + 1) % period
            # short release at the note's end
            tail = length - n
            gain = 1.0 if tail > 480 else tail / 480.0
            out[begin + n] += level * v * gain
    return out


def cmd_pluck(args):
    path = args[0]
    opts = parse_opts(args[1:], {"--channels": 1, "--seconds": 3.0, "--rate": 48000})
    rate = int(opts["--rate"])
    seconds = float(opts["--seconds"])
    nch = int(opts["--channels"])
    # E2 A2 D3 G3 B3 E4 open strings, then a low riff; the right channel plays another phrase
    phrases = [
        [(0.05, 82.41, 0.7), (0.55, 110.0, 0.6), (1.0, 146.83, 0.5), (1.4, 196.0, 0.5),
         (1.8, 246.94, 0.4), (2.1, 329.63, 0.85)],
        [(0.1, 98.0, 0.6), (0.6, 123.47, 0.6), (1.1, 164.81, 0.6), (1.6, 220.0, 0.6),
         (2.2, 293.66, 0.75)],
    ]
    channels = []
    for c in range(nch):
        channels.append(pluck_phrase(rate, seconds, phrases[c % 2], 12345 + 777 * c, 0.45))
    write_wav24(path, rate, channels)
    return 0


def stats(ch):
    peak = max((abs(v) for v in ch), default=0.0)
    rms = math.sqrt(sum(v * v for v in ch) / len(ch)) if ch else 0.0
    return peak, rms


def cmd_info(args):
    rate, chans = read_wav(args[0])
    parts = ["rate=%d" % rate, "channels=%d" % len(chans), "frames=%d" % len(chans[0])]
    for i, ch in enumerate(chans):
        peak, rms = stats(ch)
        parts.append("ch%d_peak=%.6g ch%d_rms=%.6g" % (i, peak, i, rms))
    print(" ".join(parts))
    return 0


def max_diff(a, b, skip, lag, limit=None):
    """Largest |a[i] - b[i + lag]| over i >= skip where both exist."""
    worst = 0.0
    start = max(skip, -lag)
    end = min(len(a), len(b) - lag)
    if limit is not None:
        end = min(end, start + limit)
    if end <= start:
        return None
    for i in range(start, end):
        d = abs(a[i] - b[i + lag])
        if d > worst:
            worst = d
    return worst


def read_channels(paths):
    """Reads one or more WAV files as one list of channels (mono files in order)."""
    rate = None
    channels = []
    for path in paths:
        r, chans = read_wav(path)
        if rate is not None and r != rate:
            raise ValueError("%s: rate %d differs from %d" % (path, r, rate))
        rate = r
        channels += chans
    return rate, channels


def cmd_compare(args):
    """compare REF.wav A.wav [A2.wav ...] [options]: A (its files' channels in
    order) against REF. A mono REF is compared with every channel of A."""
    paths = []
    while args and not args[0].startswith("--"):
        paths.append(args.pop(0))
    opts = parse_opts(args, {"--skip": 8192, "--tol": 1e-6, "--max-lag": 1024, "--min-diff": None})
    if len(paths) < 2:
        raise SystemExit("compare needs REF.wav and at least one file to compare")
    skip = int(opts["--skip"])
    tol = float(opts["--tol"])
    max_lag = int(opts["--max-lag"])
    rb, cb = read_channels(paths[:1])
    ra, ca = read_channels(paths[1:])
    if ra != rb:
        print("rates differ: %d against %d" % (ra, rb))
        return 2
    if len(cb) == 1:
        cb = cb * len(ca)
    if len(ca) != len(cb):
        print("channel counts differ: %d against %d" % (len(ca), len(cb)))
        return 2
    frames = min(len(ca[0]), len(cb[0]))
    peak_a = max(stats(ch[skip:])[0] for ch in ca)
    peak_b = max(stats(ch[skip:])[0] for ch in cb)
    if peak_a < 1e-4:
        print("silent: peak %.3g after frame %d (reference peak %.3g)" % (peak_a, skip, peak_b))
        return 2
    worst = 0.0
    worst_ch = 0
    for c in range(len(ca)):
        d = max_diff(ca[c], cb[c], skip, 0)
        if d is None:
            print("too short: %d frames" % frames)
            return 2
        if d > worst:
            worst, worst_ch = d, c
    line = "max_diff=%.3g (channel %d) from frame %d, %d channel(s), %d frames, peak %.3g, reference peak %.3g" % (
        worst, worst_ch, skip, len(ca), frames, peak_a, peak_b)
    if len(ca[0]) != len(cb[0]):
        line += ", lengths %d/%d" % (len(ca[0]), len(cb[0]))
    if opts["--min-diff"] is not None:
        # The files must differ: used to show that a change was heard.
        print(line)
        return 0 if worst >= float(opts["--min-diff"]) else 1
    if worst <= tol:
        print(line)
        return 0
    first = min((i for c in range(len(ca)) for i in range(skip, frames) if abs(ca[c][i] - cb[c][i]) > tol), default=None)
    if first is not None:
        line += "; first difference above %g at frame %d" % (tol, first)
    # Search the alignment on a short window to tell an offset from another sound.
    best_lag, best = 0, worst
    window = 1024
    for lag in range(-max_lag, max_lag + 1, 1):
        d = max_diff(ca[worst_ch], cb[worst_ch], skip, lag, window)
        if d is not None and d < best:
            best_lag, best = lag, d
    if best_lag != 0:
        line += "; best alignment at lag %d (max_diff %.3g over %d frames)" % (best_lag, best, window)
    print(line)
    return 1


def cmd_pad(args):
    opts = parse_opts(args[2:], {"--before": 0})
    rate, chans = read_wav(args[0])
    n = int(opts["--before"])
    write_float(args[1], rate, [array.array("d", [0.0] * n) + ch for ch in chans])
    return 0


def cmd_trim(args):
    opts = parse_opts(args[2:], {"--skip": 0})
    rate, chans = read_wav(args[0])
    n = int(opts["--skip"])
    write_float(args[1], rate, [ch[n:] for ch in chans])
    return 0


def parse_opts(args, defaults):
    opts = dict(defaults)
    i = 0
    while i < len(args):
        if args[i] not in opts or i + 1 >= len(args):
            raise SystemExit("unknown or incomplete option %s" % args[i])
        opts[args[i]] = args[i + 1]
        i += 2
    return opts


def main(argv):
    commands = {"pluck": cmd_pluck, "info": cmd_info, "compare": cmd_compare, "pad": cmd_pad, "trim": cmd_trim}
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__)
        return 2
    try:
        return commands[argv[1]](argv[2:])
    except (OSError, ValueError) as e:
        print("error: %s" % e)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
