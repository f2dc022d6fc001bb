#!/usr/bin/env bash
# Builds Quorvane with its tests into build/ and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
qv_ensure_packages
qv_configure_and_build
cd build
ctest --output-on-failure -j"$(nproc)"
