#!/usr/bin/env python3
"""The figures of a windowed run (bench/windowed_run.sh) from the swap shim's log.
usage: frame_report.py idle SWAPLOG T_EXEC RSS_SAMPLES HWM_MIB
       frame_report.py session SWAPLOG T_EXEC GAME_OUTPUT MARKS"""
import re, statistics, sys

EDGES = [0, 5, 10, 15, 20, 25, 33, 50, 100, 250, 1e9]


def swaps(path):
    return [float(l.split()[1]) for l in open(path) if l.startswith("S ")]


def histogram(iv):
    counts = [0] * (len(EDGES) - 1)
    for v in iv:
        for i in range(len(counts)):
            if EDGES[i] <= v < EDGES[i + 1]:
                counts[i] += 1
                break
    for i, c in enumerate(counts):
        hi = "inf" if EDGES[i + 1] > 1e8 else f"{EDGES[i + 1]:g}"
        print(f"  {EDGES[i]:>3g}-{hi:>3} ms {c:6d} {'#' * min(60, (60 * c) // max(1, len(iv)))}")


def frames(t, texec):
    iv = [(b - a) * 1000 for a, b in zip(t, t[1:])]
    print(f"start to first frame: {(t[0] - texec) * 1000:.0f} ms (goal <= 300 ms)")
    print(f"frame times after the first, {len(iv)} frames: median {statistics.median(iv):.1f} ms, worst {max(iv):.1f} ms, "
          f"over 20 ms: {sum(v > 20 for v in iv)} (goal 0)")
    histogram(iv)
    return iv


def idle(swap, texec, rss, hwm):
    frames(swaps(swap), float(texec))
    # Each sample: time, resident, anonymous and mapped-file memory in KiB.
    samples = [(float(p[0]), int(p[1]) / 1024, int(p[2]) / 1024, int(p[3]) / 1024)
               for p in (l.split() for l in open(rss)) if len(p) == 4 and p[1].isdigit()]
    late = [s for s in samples if s[0] - float(texec) > 5]
    if not late:
        return
    rss_late = [s[1] for s in late]
    print(f"resident memory: steady {statistics.median(rss_late):.0f} MiB (goal <= 105), peak {hwm} MiB (goal <= 120), "
          f"first/last after 5 s {rss_late[0]:.0f}/{rss_late[-1]:.0f} MiB; "
          f"{statistics.median(s[2] for s in late):.0f} MiB anonymous, {statistics.median(s[3] for s in late):.0f} MiB mapped files")
    fifth = max(1, len(late) // 5)
    first, last = statistics.median(rss_late[:fifth]), statistics.median(rss_late[-fifth:])
    span = late[-1][0] - late[0][0]
    print(f"memory drift over {span:.0f} s: {last - first:+.1f} MiB (median of the last fifth {last:.1f} against the first {first:.1f}), "
          f"range {min(rss_late):.0f}-{max(rss_late):.0f} MiB: {'flat' if abs(last - first) <= 2 else 'NOT flat'} (goal: within 2 MiB)")


def session(swap, texec, out, marks):
    t = swaps(swap)
    iv = frames(t, float(texec))
    # iv[i] ends with the swap of frame i + 2 (frames count from 1, the first swap is frame 1's).
    events = []
    for line in open(marks):
        frame, what = line.split(" ", 1)
        events.append((int(frame), "script: " + what.strip()))
    for line in open(out, errors="replace"):
        m = re.match(r"scene (\S+) from frame (\d+) \(switched in ([\d.]+) ms\)", line)
        if m:
            events.append((int(m.group(2)), f"scene {m.group(1)} starts (switched in {m.group(3)} ms)"))
    events.sort()

    def happened(frame):
        near = [f"{what} ({frame - at:+d})" for at, what in events if -2 <= frame - at <= 3]
        if near:
            return "; ".join(near)
        before = [(at, what) for at, what in events if at <= frame]
        return f"during {before[-1][1]} (+{frame - before[-1][0]})" if before else ""

    steady = statistics.median(iv)
    slow = sorted(((v, i + 2) for i, v in enumerate(iv) if v > max(20.0, 1.5 * steady)), reverse=True)
    print(f"steady frame (median) {steady:.1f} ms; {len(slow)} frames over 20 ms and over 1.5x the steady frame; "
          f"the slowest, with what happened then:")
    for v, frame in slow[:12]:
        print(f"  frame {frame:5d} {v:7.1f} ms  {happened(frame)}")
    loads = [at for at, what in events if what.startswith("scene ")]
    for at in loads:
        window = [iv[f - 2] for f in range(at - 110, at + 30) if 2 <= f < len(iv) + 2]
        if window:
            print(f"  around frame {at}: slowest {max(window):.1f} ms of the 140 frames from 110 before")
    result = [l.strip() for l in open(out, errors="replace") if l.startswith("rollkey: scene=")]
    if result:
        print("  " + result[-1])


if __name__ == "__main__":
    {"idle": idle, "session": session}[sys.argv[1]](*sys.argv[2:])
