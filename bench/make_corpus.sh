#!/usr/bin/env bash
# Generates the corpus that bench/compare.sh measures. Nothing of it is committed: it goes to a
# folder outside git's view (build-bench/corpus by default, ignored like every build folder).
#   bench/make_corpus.sh [--short] [folder]
#
# - movie.mkv: a ~2-hour movie, 720p24 testsrc2 in x264 (ultrafast) with AAC: one 10-minute part
#   encoded once and appended to itself with mkvmerge, 1.5-2 GB; an SRT and an ASS track of 1,500
#   cues each, the rare word in exactly 3 SRT cues.
# - movie.mp4: the same movie remuxed to MP4 by ffmpeg, its subtitles as tx3g (mov_text).
# - subtitles.mkv: subtitles only, 100,000 cues per track (SRT and ASS), the rare word in 3 cues.
# - sidecar/: the same 100,000 SRT cues as a subtitle file beside a video would hold them
#   (subtitles.srt), and muxed alone into a subtitle-only Matroska file (subtitles.mkv).
# - episodes/: 20 episode-sized files (two parts each, ~300 MB), each with subtitles of its own and
#   the rare word in one cue.
# --short makes the same shapes from a 1-minute part, for trying the scripts out.
# Files already there are kept, so an interrupted run picks up where it stopped.
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
short=0
if [ "${1:-}" = --short ]; then
  short=1
  shift
fi
out=${1:-"$root/build-bench/corpus"}
word=quixotic

if [ "$short" = 1 ]; then
  part_seconds=60 movie_parts=2 movie_cues=100 subtitle_only_cues=5000
  episodes=3 episode_parts=1 episode_cues=40
else
  part_seconds=600 movie_parts=12 movie_cues=1500 subtitle_only_cues=100000
  episodes=20 episode_parts=2 episode_cues=400
fi
video_rate=1800k  # with 128k of audio: ~145 MB per 10 minutes

for tool in ffmpeg mkvmerge python3; do
  command -v "$tool" >/dev/null || { echo "make_corpus.sh: $tool is required" >&2; exit 1; }
done

# Room for the part, the movie and the episodes, with a tenth to spare.
part_mb=$(( (1928 * part_seconds / 8 + 999) / 1000 ))
need_mb=$(( part_mb * (1 + movie_parts + episodes * episode_parts) * 11 / 10 + 100 ))
mkdir -p "$out/episodes"
free_mb=$(df -Pm "$out" | awk 'NR == 2 { print $4 }')
if [ "$free_mb" -lt "$need_mb" ]; then
  echo "make_corpus.sh: $out needs about $need_mb MB free, has $free_mb MB" >&2
  exit 1
fi

subtitles() { # srt|ass cues seconds word-cues seed output
  [ -s "$6" ] || python3 "$root/bench/make_subtitles.py" "$1" "$2" "$3" "$word" "$4" "$5" >"$6"
}

# One part, encoded once: the slow step. Two threads at most, the machine is shared.
part="$out/part.mkv"
if [ ! -s "$part" ]; then
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=24" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000" \
    -t "$part_seconds" -threads 2 \
    -c:v libx264 -preset ultrafast -b:v "$video_rate" -g 240 \
    -c:a aac -b:a 128k "$part.tmp.mkv"
  mv "$part.tmp.mkv" "$part"
fi

# The same part again and again, as one file ("+" appends in mkvmerge).
appended() { # parts
  local list=("$part")
  for ((i = 1; i < $1; i++)); do list+=("+$part"); done
  printf '%s\n' "${list[@]}"
}

mux() { # output parts srt ass: mkvmerge's defaults write Cues and statistics tags
  local output=$1 parts=$2 srt=$3 ass=$4
  [ -s "$output" ] && return
  mapfile -t inputs < <(appended "$parts")
  mkvmerge --quiet -o "$output.tmp.mkv" "${inputs[@]}" \
    --language 0:eng --track-name "0:English" "$srt" \
    --language 0:eng --track-name "0:Signs" "$ass"
  mv "$output.tmp.mkv" "$output"
}

movie_seconds=$((part_seconds * movie_parts))
subtitles srt "$movie_cues" "$movie_seconds" 3 1 "$out/movie.srt"
subtitles ass "$movie_cues" "$movie_seconds" 0 2 "$out/movie.ass"
mux "$out/movie.mkv" "$movie_parts" "$out/movie.srt" "$out/movie.ass"
if [ ! -s "$out/movie.mp4" ]; then
  ffmpeg -hide_banner -loglevel error -nostdin -y -i "$out/movie.mkv" -map 0 -c copy -c:s mov_text \
    "$out/movie.tmp.mp4"
  mv "$out/movie.tmp.mp4" "$out/movie.mp4"
fi

if [ ! -s "$out/subtitles.mkv" ]; then
  subtitles srt "$subtitle_only_cues" $((subtitle_only_cues * 3)) 3 3 "$out/subtitles.srt"
  subtitles ass "$subtitle_only_cues" $((subtitle_only_cues * 3)) 0 4 "$out/subtitles.ass"
  mkvmerge --quiet -o "$out/subtitles.tmp.mkv" \
    --language 0:eng "$out/subtitles.srt" --language 0:eng "$out/subtitles.ass"
  mv "$out/subtitles.tmp.mkv" "$out/subtitles.mkv"
fi
if [ ! -s "$out/sidecar/subtitles.mkv" ]; then
  mkdir -p "$out/sidecar"
  cp "$out/subtitles.srt" "$out/sidecar/subtitles.srt"
  mkvmerge --quiet -o "$out/sidecar/subtitles.tmp.mkv" --language 0:eng "$out/sidecar/subtitles.srt"
  mv "$out/sidecar/subtitles.tmp.mkv" "$out/sidecar/subtitles.mkv"
fi

episode_seconds=$((part_seconds * episode_parts))
for ((e = 1; e <= episodes; e++)); do
  name=$(printf 'episode%02d' "$e")
  subtitles srt "$episode_cues" "$episode_seconds" 1 $((100 + e)) "$out/$name.srt"
  subtitles ass "$episode_cues" "$episode_seconds" 0 $((200 + e)) "$out/$name.ass"
  mux "$out/episodes/$name.mkv" "$episode_parts" "$out/$name.srt" "$out/$name.ass"
done

ls -l "$out" "$out/episodes" "$out/sidecar"
du -sh "$out"
