#!/usr/bin/env bash
# Kills a saving child process a thousand times (or as many as asked) and
# checks each time that the file on disk is the old or the new one, whole.
# Usage: scripts/kill-save.sh [KILLS] (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
NIBBET3_KILL_SAVE_ITERATIONS=${1:-1000} exec build/nibbet3_tests --gtest_filter='KilledSave.*'
