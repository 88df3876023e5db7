#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files, and
# starts the installed program from there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d /tmp/vorla-prefix-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

for f in bin/vorla-trivia share/vorla-trivia/assets/config/build.json share/vorla-trivia/assets/ES.zip \
         share/applications/com.vorla.trivia.desktop share/metainfo/com.vorla.trivia.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.vorla.trivia.svg share/icons/hicolor/256x256/apps/com.vorla.trivia.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/com.vorla.trivia.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/com.vorla.trivia.metainfo.xml"

# The installed program starts from its prefix, with its own assets.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vorla-trivia" --headless --seconds 0.5 --data-dir "$prefix/data")"
grep -q "Vorla Trivia\|El sabio" <<< "$out" || { echo "unexpected screen: $out"; exit 1; }
[ -s "$prefix/data/vorla-trivia.log" ] || { echo "no log file in the data folder"; exit 1; }
echo "installed and started from $prefix"
