#!/usr/bin/env bash
# Times what a run pays before and around a small search, for each program given: its start
# (--version), one episode's SRT file, and an MP4 movie's text track. Compares a build that
# links Tesseract with one that loads it under --ocr only, or with one built without OCR.
#   bench/start_time.sh [corpus folder] [program...]     (default build-bench/corpus, build/cuesift)
# Environment: RUNS (default 200).
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(cd "${1:-$root/build-bench/corpus}" && pwd)
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$root/build/cuesift")
runs=${RUNS:-200}
word=quixotic

command -v hyperfine >/dev/null || { echo "start_time.sh: hyperfine is required" >&2; exit 1; }
echo "cores: $(nproc)"
for form in "--version" "-c $word $corpus/episode01.srt" "-c $word $corpus/movie.mp4"; do
  commands=()
  for program in "${programs[@]}"; do commands+=("$(realpath "$program") $form"); done
  hyperfine -N --warmup 20 --runs "$runs" --style basic "${commands[@]}"
done
