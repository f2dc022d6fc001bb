#!/usr/bin/env bash
# Builds Quorvane (release) into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
qv_ensure_packages
qv_configure_and_build build -DCMAKE_BUILD_TYPE=Release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quorvane needs a graphical display, and none was found (DISPLAY is not set)." >&2
  exit 1
fi
exec ./build/quorvane "$@"
