#!/usr/bin/env bash
# Builds Quorvane with its tests into build/ and runs the whole suite, then
# runs the core suite again built with AddressSanitizer and UBSan
# (build/sanitize).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
qv_ensure_packages
qv_configure_and_build build -DCMAKE_BUILD_TYPE=Release
(cd build && ctest --output-on-failure -j"$(nproc)")
qv_configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON \
  -DQV_BUILD_GUI=OFF -DQV_BUILD_BENCH=OFF
cd build/sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)"
