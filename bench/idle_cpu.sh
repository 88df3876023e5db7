#!/usr/bin/env bash
# How much CPU the game costs while the main screen sits idle in its window:
# the program runs in a real window (under Xvfb when there is no display),
# and its CPU time over a quiet stretch is compared with the time that passed.
# Usage: bench/idle_cpu.sh [build-dir] [seconds to measure]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
MEASURE="${2:-10}"
PROGRAM="$BUILD_DIR/vorla-trivia"
[ -x "$PROGRAM" ] || { echo "No $PROGRAM: build it first (scripts/setup.sh)" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "No display and no xvfb-run (scripts/setup.sh installs it)" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
SETTLE=2
"$PROGRAM" --data-dir "$DATA" --seconds $((SETTLE + MEASURE + 2)) >/dev/null 2>&1 &
PID=$!

# utime + stime of the process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

sleep "$SETTLE"  # start-up, first pictures, the screen settles
T0=$(ticks "$PID"); W0=$(now)
sleep "$MEASURE"
T1=$(ticks "$PID"); W1=$(now)
wait "$PID" || true

HZ=$(getconf CLK_TCK)
awk -v t0="$T0" -v t1="$T1" -v w0="$W0" -v w1="$W1" -v hz="$HZ" 'BEGIN {
  cpu = (t1 - t0) / hz; wall = w1 - w0; pct = 100 * cpu / wall;
  printf "idle main screen: %.2f s of CPU in %.1f s = %.2f %% of one core (target: under 5 %%)\n", cpu, wall, pct;
}'
