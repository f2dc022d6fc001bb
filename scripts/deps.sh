# Sourced by run.sh and test.sh: installs the Debian packages the build
# needs when any is missing, and stays quiet when all are there.
qv_packages="cmake g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libsleef-dev libeigen3-dev libspectra-dev"

qv_ensure_packages() {
  local missing=""
  for p in $qv_packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}

# qv_configure_and_build DIR [cmake options...]
qv_configure_and_build() {
  local dir="$1"; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" -- --no-print-directory >/dev/null || {
    # Show the errors when the quiet build failed.
    cmake --build "$dir" -j1 -- --no-print-directory
    return 1
  }
}
