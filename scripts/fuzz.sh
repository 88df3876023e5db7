#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each for SECONDS (default 60) from its committed seed corpus.
# Usage: scripts/fuzz.sh [SECONDS] [target...]     (targets: names in fuzz/, e.g. text zip_archive)
# Extra libFuzzer flags go in FUZZ_FLAGS, e.g. FUZZ_FLAGS="-runs=10000000".
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
BUILD=build-fuzz
if ! command -v clang++ >/dev/null; then
  echo "clang is missing; install it with: apt-get install -y --no-install-recommends clang libclang-rt-14-dev" >&2
  exit 2
fi
JOBS="${JOBS:-$(nproc)}"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLA_FUZZ=ON -DVORLA_TESTS=OFF
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
status=0
for t in "${targets[@]}"; do
  # New inputs go to a working corpus; the committed seeds stay as they are.
  work="$BUILD/corpus/$t"
  mkdir -p "$work" "$BUILD/findings"
  echo "== $t: ${SECONDS_EACH}s"
  if ! "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -max_len=65536 \
      -artifact_prefix="$BUILD/findings/$t-" ${FUZZ_FLAGS:-} "$work" "fuzz/corpus/$t" 2>"$BUILD/$t.log"; then
    echo "   FINDING in $t (see $BUILD/$t.log and $BUILD/findings/)"
    tail -40 "$BUILD/$t.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD/$t.log" | sed 's/^/   /' || true
done
exit $status
