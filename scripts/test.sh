#!/usr/bin/env bash
# Sets up everything the tests need on a Debian 12 machine and runs them:
# packages, build, a private PostgreSQL, MariaDB and Firebird server, then ctest. The servers are
# stopped by pid whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ostravelt_install_packages

BUILD_DIR=${OSTRAVELT_BUILD_DIR:-build}
JOBS=${OSTRAVELT_JOBS:-$(nproc)}
# A test spends most of its time waiting (for its own child processes, the servers, the
# disk), so three tests per processor keep the processors busy: on two processors six at a
# time finished a third sooner than two at a time. Sixteen at most: beyond that the servers,
# not the processors, are what the tests wait for.
TEST_JOBS=${OSTRAVELT_TEST_JOBS:-$((3 * $(nproc) > 16 ? 16 : 3 * $(nproc)))}
# Debug (checks on, no optimisation) without debug information, which only a debugger reads
# and which costs a quarter of the compile time: OSTRAVELT_DEBUG_INFO=ON keeps it.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTRAVELT_DEBUG_INFO="${OSTRAVELT_DEBUG_INFO:-OFF}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

T=$(mktemp -d /tmp/ostravelt-test.XXXXXX)
cleanup() {
  scripts/test-servers.sh stop "$T" || true
  rm -rf "$T"
}
trap cleanup EXIT
scripts/test-servers.sh start "$T" > "$T/servers.env"
source "$T/servers.env"
export OSTRAVELT_TEST_REQUIRE_SERVERS=1
export OSTRAVELT_FIREBIRD_ROOT="$T/firebird"
export TMPDIR="$T"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$TEST_JOBS" "$@"
