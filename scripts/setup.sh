#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Usage: [VORLA_NEEDS=play|test] [BUILD_TYPE=Release|Debug] scripts/setup.sh [build-dir] [cmake options...]
# Without root or a password-less sudo it prints the apt-get line that is
# missing and goes on with what is there.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and playing.
PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsqlite3-dev nettle-dev libzip-dev nlohmann-json3-dev libpng-dev libjpeg62-turbo-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core
  libcurl4-openssl-dev libespeak-ng-dev
  xdg-utils  # opens links and mail from the game
)
# What the tests add: their libraries, a virtual display with GL for the
# window tests, the tools that check installed files and ciphers.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libcpp-httplib-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  openbox  # a window manager: the window tests maximise, minimise, go full screen
  openssl desktop-file-utils appstream
  clang libclang-rt-14-dev  # the libFuzzer targets of fuzz/ (scripts/fuzz.sh)
)

packages=("${PLAY_PACKAGES[@]}")
[ "${VORLA_NEEDS:-test}" = "test" ] && packages+=("${TEST_PACKAGES[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  can_install=1
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then SUDO="sudo"; else can_install=0; fi
  fi
  if [ $can_install -eq 1 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages; install them as root with:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "Going on with what is installed." >&2
  fi
fi

BUILD_DIR="${1:-build}"
shift || true
# Options given to an existing build folder reconfigure it (remembered in
# .setup-options, so the same options again cost nothing).
wanted="-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} $*"
tests_missing=0
[ "${VORLA_NEEDS:-test}" = "test" ] && [[ " $* " != *" -DVORLA_TESTS=OFF "* ]] &&
  [ ! -f "$BUILD_DIR/tests/CTestTestfile.cmake" ] && tests_missing=1
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $tests_missing -eq 1 ] ||
   [ "$(cat "$BUILD_DIR/.setup-options" 2>/dev/null)" != "$wanted" ]; then
  if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$BUILD_DIR/CMakeCache.txt"; then
    echo "$BUILD_DIR was configured with another generator; remove it or pick another folder" >&2
    exit 2
  fi
  if ! cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@"; then
    echo "Configuring failed: the first library CMake names above is missing." >&2
    [ ${#missing[@]} -gt 0 ] && echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "$wanted" > "$BUILD_DIR/.setup-options"
fi
JOBS="${JOBS:-$(nproc)}"
cmake --build "$BUILD_DIR" -j "$JOBS"
