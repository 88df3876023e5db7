#!/usr/bin/env bash
# The browser tests: builds the page (scripts/web.sh, with the question
# archives of the desktop build given), installs playwright-core from npm and
# Debian's chromium when missing, and runs tests/web/*.test.mjs.
# Usage: tests/web/run.sh DESKTOP_BUILD_DIR
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
NATIVE="$(realpath "${1:?usage: run.sh DESKTOP_BUILD_DIR}")"
WEB_BUILD="${VORLA_WEB_BUILD:-$ROOT/build-web}"

need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

start=$SECONDS
VORLA_NATIVE_BUILD="$NATIVE" "$ROOT/scripts/web.sh" --build-only --build-dir "$WEB_BUILD"
echo "web tests: page built in $((SECONDS - start)) s"

cd "$HERE"
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.vorla-lock; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.vorla-lock
fi
export VORLA_WEB_SITE="$WEB_BUILD/site"
# The players of the tests know the answers: the sources the archives were made from.
export VORLA_WEB_ANSWERS="$NATIVE/question-sources"
[ -d "$VORLA_WEB_ANSWERS" ] || VORLA_WEB_ANSWERS="$ROOT/tests/fixtures/banks"
export VORLA_WEB_SHOTS="${VORLA_WEB_SHOTS:-$WEB_BUILD/screenshots}"
node --test --test-concurrency=1 ./*.test.mjs
