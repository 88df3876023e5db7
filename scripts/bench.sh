#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs the suite: every
# figure beside its bare baseline, with ratios against the budgets.
# Usage: scripts/bench.sh [--runs N] [--only start,offscreen,first,getquestion,syncs,rain,frames,memory,content,web]
#                        [--cores A,B] [--no-pinned]
#   (the web rows need the page: scripts/web.sh --build-only)
set -euo pipefail
cd "$(dirname "$0")/.."
VORLA_NEEDS=test BUILD_TYPE=Release scripts/setup.sh build-bench -DVORLA_BENCH=ON -DVORLA_TESTS=OFF >&2
command -v strace >/dev/null || echo "(install strace to count the durable syncs)" >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/suite.py build-bench "$@"
fi
exec python3 bench/suite.py build-bench "$@"
