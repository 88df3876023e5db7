#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
VORLA_NEEDS=play scripts/setup.sh build >&2
exec build/vorla-trivia "$@"
