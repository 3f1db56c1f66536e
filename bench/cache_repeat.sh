#!/usr/bin/env bash
# Times the repeat search of a file read whole (no index to follow, as every file ffmpeg muxes)
# with the cache of its subtitles against without it, with the file's pages evicted (cold) and
# read once before each run (warm):
#   bench/cache_repeat.sh [corpus folder]      (default build-bench/corpus)
# The file is movie_ffmpeg.mkv, the corpus's movie.mkv (bench/make_corpus.sh) remuxed by ffmpeg,
# made here when missing. Environment: CUESIFT (default build/cuesift), RUNS (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(cd "${1:-$root/build-bench/corpus}" && pwd)
cuesift=$(realpath "${CUESIFT:-$root/build/cuesift}")
runs=${RUNS:-5}
file="$corpus/movie_ffmpeg.mkv"
word=quixotic

for tool in hyperfine ffmpeg python3; do
  command -v "$tool" >/dev/null || { echo "cache_repeat.sh: $tool is required" >&2; exit 1; }
done
if [ ! -f "$file" ]; then
  ffmpeg -v error -nostdin -i "$corpus/movie.mkv" -map 0 -c copy -f matroska "$file.part"
  mv "$file.part" "$file"
fi

cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
# The first search reads the whole file and keeps its subtitles; the output must not change.
without=$("$cuesift" --no-cache -c "$word" "$file")
first=$("$cuesift" --cache-dir "$cache" -c "$word" "$file")
repeat=$("$cuesift" --cache-dir "$cache" -c "$word" "$file")
if [ "$without" != "$first" ] || [ "$without" != "$repeat" ]; then
  echo "cache_repeat.sh: the cache changed the output" >&2
  exit 1
fi
echo "kept: $(du -h "$cache/subtitles.sqlite" | cut -f1) for $(du -h "$file" | cut -f1) of movie"

for state in warm cold; do
  hyperfine -N --runs "$runs" --prepare "python3 $root/bench/page_cache.py $state $file" \
    -n "$state, without the cache" "$cuesift --no-cache $word $file" \
    -n "$state, with the cache" "$cuesift --cache-dir $cache $word $file"
done
