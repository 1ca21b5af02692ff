#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# With --sanitize: builds into build-asan/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the core tests, the command-line tests
# and each fuzz target over its corpus (the Qt widget tests are left out).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
if [ "${1:-}" = --sanitize ]; then
  ./scripts/setup.sh --no-build
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DNIBBET3_SANITIZE=ON -DNIBBET3_BUILD_QT_TESTS=OFF -DNIBBET3_BUILD_BENCHMARKS=OFF >/dev/null
  ninja -C build-asan
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
  exit
fi
./scripts/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
