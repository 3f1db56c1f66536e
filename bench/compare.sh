#!/usr/bin/env bash
# Times cuesift (index path and --no-index) against other ways of grepping subtitles out of
# Matroska files, on the corpus of bench/make_corpus.sh, in three page-cache states set before
# every single run:
#   warm    evicted, then read once sequentially
#   warm4k  evicted, then read in 4 KiB preads after POSIX_FADV_RANDOM (small pages in the cache)
#   cold    evicted (POSIX_FADV_DONTNEED)
# Runs are paired and alternating: each round runs every command once, in turn, in one hyperfine
# call; medians over the rounds, and the median of the per-round ratios to the index path.
# Peak resident memory comes from one extra warm run of each command under GNU time.
#   bench/compare.sh [corpus folder]          (default build-bench/corpus)
# Environment: CUESIFT (default build/cuesift), OLD_CUESIFT (the previous release, when present),
# ROUNDS (default 5), STATES (default "warm warm4k cold"), TARGETS (default "movie subtitles
# episodes sidecar mp4").
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(cd "${1:-$root/build-bench/corpus}" && pwd)
cuesift=$(realpath "${CUESIFT:-$root/build/cuesift}")
old=${OLD_CUESIFT:-/work/notes/bin/cuesift-1.0.5}
rounds=${ROUNDS:-5}
states=${STATES:-warm warm4k cold}
targets=${TARGETS:-movie subtitles episodes sidecar mp4}
word=quixotic
cache="python3 $root/bench/page_cache.py"

for tool in hyperfine ffmpeg mkvextract python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is required" >&2; exit 1; }
done
[ -x "$cuesift" ] || { echo "compare.sh: no cuesift at $cuesift (bash scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results="$work/runs.tsv"  # target state round command seconds
memory="$work/memory.tsv"  # target command kilobytes
: >"$results"
: >"$memory"

# The commands for one target, as "name<TAB>command" lines; the first is the reference.
commands_for() {
  local target=$1
  case "$target" in
    movie | subtitles)
      local file="$corpus/$target.mkv" srt=2  # mkvextract's id of the SRT track
      [ "$target" = subtitles ] && srt=0
      # Every file is read each time (--no-cache): a file walked whole is kept in the cache, and a
      # run after the first would time the replay of its subtitles (bench/cache_repeat.sh does).
      printf 'cuesift\t%s --no-cache %s %q\n' "$cuesift" "$word" "$file"
      printf 'cuesift --no-index\t%s --no-cache --no-index %s %q\n' "$cuesift" "$word" "$file"
      [ -x "$old" ] && printf 'cuesift 1.0.5\t%s %s %q\n' "$old" "$word" "$file"
      printf 'ffmpeg | grep\tffmpeg -v error -nostdin -i %q -map 0:s:0 -f srt - | grep %s\n' "$file" "$word"
      printf 'mkvextract | grep\tmkvextract -q %q tracks %s:/dev/stdout | grep %s\n' "$file" "$srt" "$word"
      printf 'cat\tcat %q >/dev/null\n' "$file"
      ;;
    episodes)
      local folder="$corpus/episodes"
      printf 'cuesift -r\t%s --no-cache -r %s %q\n' "$cuesift" "$word" "$folder"
      printf 'cuesift -r --no-index\t%s --no-cache -r --no-index %s %q\n' "$cuesift" "$word" "$folder"
      printf 'ffmpeg loop | grep\tfor f in %q/*.mkv; do ffmpeg -v error -nostdin -i "$f" -map 0:s:0 -f srt -; done | grep %s\n' "$folder" "$word"
      printf 'mkvextract loop | grep\tfor f in %q/*.mkv; do mkvextract -q "$f" tracks 2:/dev/stdout; done | grep %s\n' "$folder" "$word"
      printf 'cat\tcat %q/*.mkv >/dev/null\n' "$folder"
      ;;
    sidecar)
      # The same cues as a subtitle file and muxed alone into Matroska.
      local folder="$corpus/sidecar"
      # The twin is read each time, as the .srt is: with the cache, every run after the first would
      # replay the subtitles kept in it instead, and time the cache rather than the file.
      printf 'cuesift .srt\t%s %s %q\n' "$cuesift" "$word" "$folder/subtitles.srt"
      printf 'cuesift --no-cache .mkv\t%s --no-cache %s %q\n' "$cuesift" "$word" "$folder/subtitles.mkv"
      printf 'grep .srt\tgrep %s %q\n' "$word" "$folder/subtitles.srt"
      ;;
    mp4)
      # The movie remuxed to MP4, its SRT track as tx3g: only the samples of the text tracks are read.
      local file="$corpus/movie.mp4"
      printf 'cuesift .mp4\t%s %s %q\n' "$cuesift" "$word" "$file"
      printf 'ffmpeg | grep\tffmpeg -v error -nostdin -i %q -map 0:s:0 -f srt - | grep %s\n' "$file" "$word"
      printf 'cat\tcat %q >/dev/null\n' "$file"
      ;;
  esac
}

path_of() { # target
  case "$1" in
    episodes | sidecar) echo "$corpus/$1" ;;
    mp4) echo "$corpus/movie.mp4" ;;
    *) echo "$corpus/$1.mkv" ;;
  esac
}

for target in $targets; do
  path=$(path_of "$target")
  [ -e "$path" ] || { echo "compare.sh: $path missing (bench/make_corpus.sh)" >&2; exit 1; }
  mapfile -t lines < <(commands_for "$target")
  names=() commands=()
  for line in "${lines[@]}"; do
    names+=("${line%%$'\t'*}")
    commands+=("${line#*$'\t'}")
  done

  for i in "${!commands[@]}"; do
    $cache warm "$path"
    /usr/bin/time -o "$work/time.txt" -f '%M' sh -c "${commands[$i]}" >/dev/null 2>&1 || true
    kilobytes=$(tail -1 "$work/time.txt")
    printf '%s\t%s\t%s\n' "$target" "${names[$i]}" "$kilobytes" >>"$memory"
  done

  for state in $states; do
    for ((round = 1; round <= rounds; round++)); do
      # Alternate the order from round to round, so that no command always follows another.
      arguments=()
      order=("${!commands[@]}")
      if ((round % 2 == 0)); then
        mapfile -t order < <(printf '%s\n' "${order[@]}" | tac)
      fi
      for i in "${order[@]}"; do arguments+=(-n "${names[$i]}" "${commands[$i]}"); done
      echo "== $target, $state, round $round of $rounds" >&2
      hyperfine --runs 1 --style none --export-json "$work/round.json" \
        --prepare "$cache $state '$path'" "${arguments[@]}" >/dev/null
      python3 - "$work/round.json" "$target" "$state" "$round" >>"$results" <<'EOF'
import json, sys
path, target, state, round_ = sys.argv[1:]
for result in json.load(open(path))["results"]:
    print(f"{target}\t{state}\t{round_}\t{result['command']}\t{result['times'][0]:.6f}")
EOF
    done
  done
done

# The disk under the corpus: its read-ahead decides how much a page fault fetches around it.
device=$(basename "$(df --output=source "$corpus" | tail -1)")
parent=$(lsblk -no pkname "/dev/$device" 2>/dev/null || true)
read_ahead=$(cat "/sys/block/${parent:-$device}/queue/read_ahead_kb" 2>/dev/null || echo '?')
{
  echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
    "$(free -g | awk '/^Mem:/ { print $2 }') GB RAM, Linux $(uname -r), read-ahead $read_ahead KiB" \
    "on $device; load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
  echo "Tools: $(ffmpeg -version | head -1 | cut -d' ' -f1-3), $(mkvextract --version | cut -d' ' -f1-2)," \
    "hyperfine $(hyperfine --version | cut -d' ' -f2); $rounds rounds per state"
  echo
  python3 "$root/bench/summarize.py" "$results" "$memory"
} | tee "$corpus/results.md"
