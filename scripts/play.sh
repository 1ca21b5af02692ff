#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (any arguments are
# passed on: a tower file to play).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec build/game/nibbet3 "$@"
