#!/usr/bin/env bash
# A windowed run of the game at 1280x720 under Xvfb (Mesa's software renderer), as the game ships,
# every presented frame timed by the side-by-side tool's swap shim. Two kinds:
#  - idle (the default): Level0 idles with its music playing for SECONDS while resident memory is
#    sampled from /proc every half second; prints start to first frame, a histogram of the frame
#    times after the first frame and resident memory (steady = median after the first 5 s, peak =
#    the kernel's high-water mark), split into anonymous memory and mapped files, and its drift:
#    the median of the last fifth of the run against that of the first fifth after 5 s (a run of
#    600 s shows whether memory stays flat over ten minutes; `make bench` runs 30 s);
#  - session: a scripted 2-minute session (bench/session.py writes its input: Level0's winning
#    run, the win screen, five levels loaded through their load screen, a fall into a kill volume
#    and the return to the start, a reload, each load starting a music piece); prints start to
#    first frame, the histogram, the frames slower than the steady ones with what happened then
#    (the game logs a line per scene it starts) and the steady frame time.
# usage: bench/windowed_run.sh BINARY [SECONDS=30 | session]
set -euo pipefail
bin=${1:?usage: windowed_run.sh BINARY [SECONDS | session]}; mode=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../shared/tools/fps-side-by-side" 2>/dev/null && pwd || true)
[ -n "$tools" ] && [ -f "$tools/swaplog.c" ] || { echo "windowed run: skipped (no ../shared/tools/fps-side-by-side/swaplog.c)"; exit 0; }
command -v Xvfb >/dev/null || { echo "windowed run: skipped (no Xvfb)"; exit 0; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/swaplog.so" "$tools/swaplog.c" -ldl
exec 3>"$work/disp"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/disp" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/disp") SDL_AUDIODRIVER=dummy
assets=$(cd "$here/../assets" && pwd)
if [ "$mode" = session ]; then
  python3 "$here/session.py" "$assets" "$work/session.jsonl" >"$work/marks"
  texec=$(date +%s.%N)
  SWAPLOG=$work/swap LD_PRELOAD=$work/swaplog.so "$bin" --scene Level0 --input "$work/session.jsonl" --assets "$assets" \
    --data-dir "$work/data" >"$work/out" 2>&1 || true
  kill $xpid; wait $xpid 2>/dev/null || true
  python3 "$here/frame_report.py" session "$work/swap" "$texec" "$work/out" "$work/marks"
  exit 0
fi
secs=$mode
texec=$(date +%s.%N)
SWAPLOG=$work/swap LD_PRELOAD=$work/swaplog.so "$bin" --scene Level0 --frames 100000000 --assets "$assets" --data-dir "$work/data" >"$work/out" 2>&1 & pid=$!
: >"$work/rss"
end=$(( $(date +%s) + secs ))
while [ "$(date +%s)" -lt "$end" ] && kill -0 $pid 2>/dev/null; do
  echo "$(date +%s.%N) $(awk '/^VmRSS/{r=$2} /^RssAnon/{a=$2} /^RssFile/{f=$2} END{print r, a, f}' /proc/$pid/status)" >>"$work/rss"
  sleep 0.5
done
hwm=$(awk '/^VmHWM/{print int($2/1024)}' /proc/$pid/status)
kill $pid; wait $pid 2>/dev/null || true; kill $xpid; wait $xpid 2>/dev/null || true
python3 "$here/frame_report.py" idle "$work/swap" "$texec" "$work/rss" "$hwm"
