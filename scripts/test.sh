#!/usr/bin/env bash
# Builds cuesift and its tests, then runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$(nproc)"
