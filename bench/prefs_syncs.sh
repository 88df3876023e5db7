#!/usr/bin/env bash
# Counts the durable syncs (fsync, fdatasync) of one scripted ten-question
# game, on a fresh data folder (first start included) and on a profile that
# has played before. Needs strace.
# Usage: bench/prefs_syncs.sh [program] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM="${1:-build/vorla-trivia}"
RUNS="${2:-3}"
SCRIPT=tests/scripts/ten_question_game.txt
command -v strace >/dev/null || { echo "strace is missing: apt-get install -y strace" >&2; exit 2; }
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM (build it first)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

syncs() {  # data-dir seed -> number of syncs of one game
  strace -f -c -o "$tmp/trace" -e trace=fsync,fdatasync \
    "$PROGRAM" --headless --data-dir "$1" --seed "$2" --script "$SCRIPT" >/dev/null 2>&1
  awk '$NF=="fsync"||$NF=="fdatasync"{n+=$4} END{print n+0}' "$tmp/trace"
}

fresh=(); again=()
for i in $(seq 1 "$RUNS"); do
  rm -rf "$tmp/data"
  fresh+=("$(syncs "$tmp/data" "$i")")
  again+=("$(syncs "$tmp/data" "$((i + 100))")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
echo "durable syncs in one ten-question game: first start $(median "${fresh[@]}"), profile that played before $(median "${again[@]}") (budget 20; runs: ${fresh[*]} / ${again[*]})"
