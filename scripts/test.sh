#!/usr/bin/env bash
# Builds cuesift and its tests, then runs every test: once in an optimised build, once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, so a read outside a mapping fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$jobs"

bash "$root/scripts/build.sh" "$root/build-sanitize" -DCUESIFT_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure --no-tests=error -j "$jobs"
