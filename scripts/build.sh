#!/usr/bin/env bash
# Configures and builds cuesift: build.sh [folder] [-Dcmake_option...] [target...]
# Without targets everything is built, tests included. Safe to run again: only changes rebuild.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
shift || true
options=()
targets=()
for word in "$@"; do
  case "$word" in
    -D*) options+=("$word") ;;
    *) targets+=("$word") ;;
  esac
done

bash "$root/scripts/setup.sh"
# A compiler cache, unless one was chosen: a build in another folder or checkout reuses its work.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${options[@]}")
fi
# Ninja for a new build folder: it starts a library's files before the libraries under it are
# archived, which keeps both cores busy; a folder made with another generator keeps it.
if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  options=(-G Ninja "${options[@]}")
fi
# Tests stay on explicitly: a cache left with them off would otherwise make test.sh run nothing.
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCUESIFT_BUILD_TESTS=ON "${options[@]}" >/dev/null
build=(cmake --build "$dir" -j "$(nproc)")
[ ${#targets[@]} -eq 0 ] || build+=(--target "${targets[@]}")
"${build[@]}" >/dev/null
