#!/usr/bin/env bash
# Fuzzes one reader: scripts/fuzz.sh TARGET [SECONDS] (default 600).
# TARGET is a file name under fuzz/ without .cpp (tower_file, saved_game ...).
# Needs the sanitizer build (scripts/test.sh --sanitize). The corpus grows in
# build-asan/fuzz-work/TARGET, seeded from fuzz/corpus/TARGET; a crash or a
# hang is written to build-asan/fuzz-findings/TARGET/ (add it to
# fuzz/corpus/TARGET once fixed). Runs at the lowest priority.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
ninja -C build-asan "fuzz_$target" >/dev/null
work=build-asan/fuzz-work/$target
findings=build-asan/fuzz-findings/$target
mkdir -p "$work" "$findings"
# New memory is not filled with a pattern: it is the larger part of a run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0}
# Tower files and saved games are 11 to 55 KB and more: without a length of
# its own, libFuzzer never grows an input past the largest seed.
longer=()
case $target in
  tower_file | tower_export | saved_game) longer=(-max_len=70000) ;;
esac
# An input that takes a minute counts as a hang: at the lowest priority on a
# busy machine a plain one can wait many seconds for the processor.
exec nice -n 19 "build-asan/fuzz_$target" "$work" "fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${longer[@]}"
