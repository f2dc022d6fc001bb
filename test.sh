#!/usr/bin/env bash
# Builds Quorvane with its tests into build/ and runs the whole suite, then
# builds the whole suite again with AddressSanitizer and UBSan
# (build/sanitize, the window tests included) and runs it once more.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
qv_ensure_packages
qv_configure_and_build build -DCMAKE_BUILD_TYPE=Release
(cd build && ctest --output-on-failure -j"$(nproc)")
# -O1 with line tables only (-g1): a quicker sanitized build whose reports
# still name the source lines.
qv_configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DQV_SANITIZE=ON \
  -DQV_BUILD_GUI=ON -DQV_BUILD_BENCH=OFF
cd build/sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)"
