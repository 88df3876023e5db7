#!/usr/bin/env bash
# A full disk: the game reads the profile it has (with or without a WAL
# beside it), removes no installed bank, tells the player that progress is
# not being saved, and plays on. Runs on a small tmpfs in a private mount
# namespace (as root, as CI runs); exits 77 (skipped) where none can be made.
# Usage: full_disk_test.sh PROGRAM SOURCE_DIR
set -euo pipefail
program="$1"
src="$2"
if [ "${1:-}" != "--inside" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped: making a small file system needs root and a mount namespace"
    exit 77
  fi
  exec unshare -m "$BASH" "$0" --inside "$@"
fi
shift
program="$1"
src="$2"
mnt="$(mktemp -d /tmp/vorla-full-XXXXXX)"
trap 'umount "$mnt" 2>/dev/null || true; rm -rf "$mnt"' EXIT
mount -t tmpfs -o size=8m tmpfs "$mnt" 2>/dev/null || { echo "skipped: no tmpfs could be mounted here"; exit 77; }
data="$mnt/data"
db="$data/preferences.sqlite"
told="$(awk -F'\t' '$1 == "progress_not_saved" {print $2}' "$src/assets/resources/string.txt")"
[ -n "$told" ] || { echo "no progress_not_saved text"; exit 1; }

stored() {  # key -> stored value (read-only, as another program would)
  python3 - "$db" "$1" <<'PY'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = con.execute("SELECT value FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "")
PY
}
fill() { dd if=/dev/zero of="$mnt/fill" bs=4k 2>/dev/null || true; sync; }
free() { rm -f "$mnt/fill"; }
cat > "$mnt/question.txt" <<'SCRIPT'
expect-screen MainScene
click Canvas/ButtonMode2
expect-screen SelectTemaScene
click Canvas/ButtonTema1
expect-screen GameSceneDiez
wait 0.5
print Canvas/Question/TextQuestion
SCRIPT

# A profile that has played a game: its bank installed, its coins stored.
"$program" --headless --data-dir "$data" --seed 5 --script "$src/tests/scripts/ten_question_game.txt" > /dev/null 2>&1
coins="$(stored game_coins)"
bank="$(md5sum < "$data/ES.rar")"
[ "$coins" -ge 260 ] || { echo "the first run stored $coins coins"; exit 1; }

failures=0
check() {  # what -> runs the game on the full disk and checks what it did
  fill
  out="$("$program" --headless --data-dir "$data" --seconds 2 2>"$mnt/err")" || { echo "$1: the run failed: $(cat "$mnt/err")"; failures=$((failures + 1)); free; return; }
  grep -qx "$coins" <<< "$out" || { echo "$1: the coin counter does not show the stored $coins: $out"; failures=$((failures + 1)); }
  grep -qF "$told" <<< "$out" || { echo "$1: the player is not told that progress is not saved: $out"; failures=$((failures + 1)); }
  q="$("$program" --headless --data-dir "$data" --script "$mnt/question.txt" 2>"$mnt/err")" && [ -n "$q" ] ||
    { echo "$1: no question could be played: $(tail -3 "$mnt/err")"; failures=$((failures + 1)); }
  [ -f "$data/ES.rar" ] && [ "$(md5sum < "$data/ES.rar")" = "$bank" ] || { echo "$1: the installed bank was removed or changed"; failures=$((failures + 1)); }
  free
  [ "$(stored game_coins)" = "$coins" ] || { echo "$1: the stored coins changed to $(stored game_coins)"; failures=$((failures + 1)); }
}

check "with its WAL"
# As another program leaves it: everything in the file, no WAL beside it.
python3 -c "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute('PRAGMA wal_checkpoint(TRUNCATE)'); c.close()" "$db"
[ ! -e "$db-wal" ] || { echo "the WAL is still there"; exit 1; }
check "without a WAL"
[ "$failures" -eq 0 ] || exit 1
echo "a full disk keeps the profile and the bank, and the player is told"
