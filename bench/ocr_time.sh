#!/usr/bin/env bash
# Times --ocr on a two-hour movie's PGS track of 1,500 subtitles (bench/make_ocr_movie.py writes
# it into the corpus folder when it is not there yet): the time to read every subtitle's text,
# on every core, and the peak resident memory; then the repeat search of the track through the
# cache, which reads no picture and starts no engine.
#   bench/ocr_time.sh [corpus folder]          (default build-bench/corpus)
# Environment: CUESIFT (default build/cuesift), RUNS (default 3; ten times as many for the
# repeat search).
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$root/build-bench/corpus}
cuesift=$(realpath "${CUESIFT:-$root/build/cuesift}")
runs=${RUNS:-3}
movie="$corpus/ocr_movie.mkv"

for tool in hyperfine mkvmerge /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "ocr_time.sh: $tool is required" >&2; exit 1; }
done
[ -f "$movie" ] || /usr/bin/python3 "$root/bench/make_ocr_movie.py" "$corpus"

echo "cores: $(nproc)"
# Every picture read each time: without --no-cache the runs after the first would be cache hits.
hyperfine --runs "$runs" --style basic "$(printf '%q --ocr --no-cache -c the %q' "$cuesift" "$movie")"
/usr/bin/time -f 'peak resident memory: %M KiB' "$cuesift" --ocr --no-cache -c the "$movie" >/dev/null

# The repeat search: one run fills a cache of its own, the timed runs replay it.
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
first=$("$cuesift" --ocr --cache-dir "$cache" -c the "$movie")
repeat=$("$cuesift" --ocr --cache-dir "$cache" -c the "$movie")
if [ "$first" != "$repeat" ]; then
  echo "ocr_time.sh: the cache changed the output" >&2
  exit 1
fi
hyperfine -N --warmup 1 --runs $((runs * 10)) --style basic \
  "$(printf '%q --ocr --cache-dir %q -c the %q' "$cuesift" "$cache" "$movie")"
