#!/usr/bin/env bash
# Builds the game as a web page into build-web/site and serves it on
# http://127.0.0.1:8000 (the folder is static: any web host can serve it).
# Usage: scripts/web.sh [--port N] [--build-only] [--build-dir DIR]
#   Installs what is missing (emscripten, the desktop build's tools), builds the
#   C libraries from Debian's source packages once (scripts/web-deps.sh, kept in
#   ~/.cache/vorla-trivia/web-deps) and the page.
#   VORLA_NATIVE_BUILD: a desktop build folder whose question archives to use
#   (default: build-web/native, built here).
set -euo pipefail
cd "$(dirname "$0")/.."
PORT=8000
SERVE=1
BUILD_DIR=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --port) PORT="${2:?--port needs a number}"; shift 2 ;;
    --port=*) PORT="${1#--port=}"; shift ;;
    --build-only) SERVE=0; shift ;;
    --build-dir) BUILD_DIR="${2:?--build-dir needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
[[ "$PORT" =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }

WEB_PACKAGES=(emscripten dpkg-dev tcl fonts-dejavu-core nlohmann-json3-dev python3 ninja-build cmake)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then SUDO="sudo"; else
      echo "Missing Debian packages; install them as root with:" >&2
      echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS="${JOBS:-$(nproc)}"
export JOBS
# emcc's optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$BUILD_DIR"
start=$SECONDS

# The question archives come from the desktop build's generator.
NATIVE="${VORLA_NATIVE_BUILD:-$BUILD_DIR/native}"
if [ -z "${VORLA_NATIVE_BUILD:-}" ]; then
  VORLA_NEEDS=play scripts/setup.sh "$NATIVE" -DVORLA_TESTS=OFF >/dev/null 2>"$BUILD_DIR/native.log" ||
    { cat "$BUILD_DIR/native.log" >&2; echo "web.sh: the desktop build (for the archives) failed" >&2; exit 1; }
fi
ls "$NATIVE"/assets/EN.zip >/dev/null 2>&1 ||
  { echo "web.sh: no question archives in $NATIVE/assets" >&2; exit 1; }
# The manifest's icons, rasterised by the desktop build's icon tool.
if [ ! -f "$NATIVE/web-icons/maskable-512x512.png" ]; then
  cmake --build "$NATIVE" --target web_icons >/dev/null ||
    { echo "web.sh: the page's icons (target web_icons of $NATIVE) failed" >&2; exit 1; }
fi

scripts/web-deps.sh "$BUILD_DIR"

ARCHIVES="$(realpath "$NATIVE/assets")"
ICONS="$(realpath "$NATIVE/web-icons")"
if [ ! -f "$BUILD_DIR/page/build.ninja" ] ||
   [ "$(cat "$BUILD_DIR/page/.web-options" 2>/dev/null)" != "$ARCHIVES $ICONS" ]; then
  emcmake cmake -S . -B "$BUILD_DIR/page" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLA_TESTS=OFF \
    -DVORLA_WEB_PREFIX="$(realpath "$BUILD_DIR/deps/prefix")" -DVORLA_WEB_ARCHIVES="$ARCHIVES" \
    -DVORLA_WEB_ICONS="$ICONS" >/dev/null
  echo "$ARCHIVES $ICONS" > "$BUILD_DIR/page/.web-options"
fi
cmake --build "$BUILD_DIR/page" -j "$JOBS"
rm -rf "$BUILD_DIR/site"
cp -r "$BUILD_DIR/page/site" "$BUILD_DIR/site"
echo "web.sh: the page is in $BUILD_DIR/site ($((SECONDS - start)) s)"

if [ $SERVE -eq 1 ]; then
  echo "Serving Vorla Trivia on http://127.0.0.1:$PORT/ (Ctrl-C stops)"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD_DIR/site"
fi
