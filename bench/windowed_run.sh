#!/usr/bin/env bash
# A windowed run of Level0 at 1280x720 under Xvfb (Mesa's software renderer), as the game ships:
# every presented frame timed by the side-by-side tool's swap shim, resident memory sampled from
# /proc every half second while the level idles with its music playing. Prints start to first frame,
# a histogram of frame times after the first frame
# and resident memory (steady = median after the first 5 s, peak = the kernel's high-water mark),
# split into anonymous memory and mapped files, and its drift: the median of the last fifth of
# the run against that of the first fifth after 5 s. A run of 600 s shows whether memory stays
# flat over ten minutes (several soundtrack pieces start and end in it); `make bench` runs 30 s.
# usage: bench/windowed_run.sh BINARY [SECONDS=30]
set -euo pipefail
bin=${1:?usage: windowed_run.sh BINARY [SECONDS]}; secs=${2:-30}
tools=$(cd "$(dirname "$0")/../../shared/tools/fps-side-by-side" 2>/dev/null && pwd || true)
[ -n "$tools" ] && [ -f "$tools/swaplog.c" ] || { echo "windowed run: skipped (no ../shared/tools/fps-side-by-side/swaplog.c)"; exit 0; }
command -v Xvfb >/dev/null || { echo "windowed run: skipped (no Xvfb)"; exit 0; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/swaplog.so" "$tools/swaplog.c" -ldl
exec 3>"$work/disp"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/disp" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/disp") SDL_AUDIODRIVER=dummy
texec=$(date +%s.%N)
SWAPLOG=$work/swap LD_PRELOAD=$work/swaplog.so "$bin" --scene Level0 --frames 100000000 --data-dir "$work/data" >"$work/out" 2>&1 & pid=$!
: >"$work/rss"
end=$(( $(date +%s) + secs ))
while [ "$(date +%s)" -lt "$end" ] && kill -0 $pid 2>/dev/null; do
  echo "$(date +%s.%N) $(awk '/^VmRSS/{r=$2} /^RssAnon/{a=$2} /^RssFile/{f=$2} END{print r, a, f}' /proc/$pid/status)" >>"$work/rss"
  sleep 0.5
done
hwm=$(awk '/^VmHWM/{print int($2/1024)}' /proc/$pid/status)
kill $pid; wait $pid 2>/dev/null || true; kill $xpid; wait $xpid 2>/dev/null || true
python3 - "$work/swap" "$work/rss" "$texec" "$hwm" <<'PY'
import sys, statistics
swap, rss, texec, hwm = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
t = [float(l.split()[1]) for l in open(swap) if l.startswith('S ')]
iv = [(b - a) * 1000 for a, b in zip(t, t[1:])]
print(f"start to first frame: {(t[0] - texec) * 1000:.0f} ms (goal <= 300 ms)")
edges = [0, 5, 10, 15, 20, 25, 33, 50, 100, 1e9]
counts = [0] * (len(edges) - 1)
for v in iv:
    for i in range(len(counts)):
        if edges[i] <= v < edges[i + 1]: counts[i] += 1; break
print(f"frame times after the first, {len(iv)} frames: median {statistics.median(iv):.1f} ms, worst {max(iv):.1f} ms, "
      f"over 20 ms: {sum(v > 20 for v in iv)} (goal 0)")
for i, c in enumerate(counts):
    hi = 'inf' if edges[i + 1] > 1e8 else f"{edges[i + 1]:g}"
    print(f"  {edges[i]:>3g}-{hi:>3} ms {c:6d} {'#' * min(60, (60 * c) // max(1, len(iv)))}")
samples = [(float(p[0]), int(p[1]) / 1024, int(p[2]) / 1024, int(p[3]) / 1024) for p in (l.split() for l in open(rss)) if len(p) == 4 and p[1].isdigit()]
late = [s for s in samples if s[0] - texec > 5]
if late:
    rss_late = [s[1] for s in late]
    print(f"resident memory: steady {statistics.median(rss_late):.0f} MiB (goal <= 105), peak {hwm} MiB (goal <= 120), "
          f"first/last after 5 s {rss_late[0]:.0f}/{rss_late[-1]:.0f} MiB; "
          f"{statistics.median(s[2] for s in late):.0f} MiB anonymous, {statistics.median(s[3] for s in late):.0f} MiB mapped files")
    fifth = max(1, len(late) // 5)
    first, last = statistics.median(rss_late[:fifth]), statistics.median(rss_late[-fifth:])
    span = late[-1][0] - late[0][0]
    print(f"memory drift over {span:.0f} s: {last - first:+.1f} MiB (median of the last fifth {last:.1f} against the first {first:.1f}), "
          f"range {min(rss_late):.0f}-{max(rss_late):.0f} MiB: {'flat' if abs(last - first) <= 2 else 'NOT flat'} (goal: within 2 MiB)")
PY