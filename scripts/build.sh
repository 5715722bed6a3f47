#!/usr/bin/env bash
# Builds Brisvane in build/ (or the directory given as $1, with further
# arguments passed to CMake), installing the Debian packages it needs when
# they are missing and the script runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux man-db
          lintian libcairo2-dev libfontconfig-dev libfreetype-dev libpaper-dev fonts-dejavu-core
          poppler-utils)
# A build with clang++ (CXX=clang++) and the fuzz targets need Debian's clang,
# the fuzz targets also its run-time libraries.
case "${CXX:-}" in *clang*) packages+=(clang) ;; esac
case " $* " in *" -DBRISVANE_FUZZ=ON "*) packages+=(clang libclang-rt-14-dev) ;; esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq </dev/null
    apt-get install -y -qq "${missing[@]}" </dev/null
  else
    echo "Missing Debian packages: ${missing[*]} (run this as root to install them)" >&2
    exit 1
  fi
fi

cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
ninja -C "$build_dir"
