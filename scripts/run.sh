#!/usr/bin/env bash
# Builds cuesift if needed, then runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build" -DCUESIFT_BUILD_TESTS=OFF
exec "$root/build/cuesift" "$@"
