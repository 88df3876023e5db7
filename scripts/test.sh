#!/usr/bin/env bash
# Sets up, builds and runs every test.
# Usage: scripts/test.sh [build-dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
scripts/setup.sh "$@"
if [ ! -f "$BUILD_DIR/tests/CTestTestfile.cmake" ]; then
  echo "The tests were not configured (GoogleTest missing?): see the apt-get line above" >&2
  exit 1
fi
JOBS="${JOBS:-$(nproc)}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
