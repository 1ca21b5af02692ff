#!/usr/bin/env bash
# The monkey player: plays every tower in the towers folder and the test
# fixtures for MINUTES of virtual time each (default 60) with random keys,
# clicks, menu commands and dialog answers from SEED (default 1), checking
# the game after every command. A failure prints its seed and the last 50
# commands as a runner script.
# Uses the sanitizer build (build-asan/, scripts/test.sh --sanitize) when it
# is there, else build/; NIBBET3_BUILD=DIR picks one.
# Usage: scripts/monkey.sh [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NIBBET3_BUILD:-}
if [ -z "$build" ]; then
  if [ -x build-asan/nibbet3-monkey ]; then build=build-asan; else build=build; fi
fi
ninja -C "$build" nibbet3-monkey >/dev/null
echo "monkey from $build/"
exec nice -n 19 "$build/nibbet3-monkey" "$build/game" "$PWD" "${1:-60}" "${2:-1}"
