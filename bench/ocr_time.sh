#!/usr/bin/env bash
# Times --ocr on a two-hour movie's PGS track of 1,500 subtitles (bench/make_ocr_movie.py writes
# it into the corpus folder when it is not there yet): the time to read every subtitle's text,
# on every core, and the peak resident memory.
#   bench/ocr_time.sh [corpus folder]          (default build-bench/corpus)
# Environment: CUESIFT (default build/cuesift), RUNS (default 3).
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
hyperfine --runs "$runs" --style basic "$(printf '%q --ocr -c the %q' "$cuesift" "$movie")"
/usr/bin/time -f 'peak resident memory: %M KiB' "$cuesift" --ocr -c the "$movie" >/dev/null
