#!/usr/bin/env bash
# Builds cuesift if needed (the program only, not the tests), then runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build" cuesift
exec "$root/build/cuesift" "$@"
