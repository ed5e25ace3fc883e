#!/usr/bin/env bash
# Renders the desktop program's windows offscreen into docs/screenshots/*.png from a small
# fixture knowledge base, to be looked at before a desktop change is finished.
# Usage: scripts/screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ostravelt_install_packages

BUILD_DIR=${OSTRAVELT_BUILD_DIR:-build}
JOBS=${OSTRAVELT_JOBS:-$(nproc)}
OUT=${1:-docs/screenshots}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target ostravelt_screenshots

T=$(mktemp -d /tmp/ostravelt-screenshots.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$OUT" "$T/runtime"
chmod 700 "$T/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$T/runtime" OSTRAVELT_FIREBIRD_ROOT="$T/firebird" TMPDIR="$T" \
  "$BUILD_DIR/bin/ostravelt_screenshots" "$OUT"
