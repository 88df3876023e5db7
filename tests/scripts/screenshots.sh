#!/usr/bin/env bash
# Writes a picture of every screen, OUT_DIR/<screen>.png, without a display
# (SDL's offscreen driver), on a fresh data folder and a fixed seed.
# Usage: tests/scripts/screenshots.sh [out-dir] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT="${1:-screenshots}"
BUILD_DIR="${2:-build}"
PROGRAM="$BUILD_DIR/vorla-trivia"
[ -x "$PROGRAM" ] || { echo "No $PROGRAM: build it first (scripts/setup.sh)" >&2; exit 2; }
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
mkdir -p "$OUT"
# The main screen first: its first run sets the language and the coins.
for screen in MainScene $("$PROGRAM" --list-screens | grep -vx MainScene); do
  "$PROGRAM" --headless --data-dir "$DATA" --seed 1 --screen "$screen" --seconds 1 \
    --screenshot "$OUT/$screen.png" >/dev/null
  echo "$OUT/$screen.png"
done
