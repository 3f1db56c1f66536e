#!/usr/bin/env bash
# Writes the MP4, M4V and QuickTime files under tests/data/mp4/ with ffmpeg, and each one's twin:
# the same cues muxed into Matroska by mkvmerge. The tests check that a file gives exactly what
# its twin gives. Needs ffmpeg (with libx264) and mkvtoolnix; the tests read only the committed
# outputs.
# Usage: scripts/make_mp4_fixtures.sh
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/mp4"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in mkvmerge ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make_mp4_fixtures.sh: $tool is required" >&2; exit 1; }
done
mkdir -p "$out"
mkv_options=(--quiet --deterministic 20240601 --no-date --disable-track-statistics-tags)
mkv() { mkvmerge "${mkv_options[@]}" "$@"; }
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y -fflags +bitexact -flags +bitexact)

# Cues with a gap before the first and between the others, tags, two lines, text outside ASCII.
cat >"$work/cues.srt" <<'CUES'
1
00:00:00,500 --> 00:00:01,400
Hello there!

2
00:00:01,500 --> 00:00:02,400
<i>Is anybody home?</i>

3
00:00:02,500 --> 00:00:03,400
- Who's asking?
- A friend from the café.

4
00:00:03,500 --> 00:00:03,900
HELLO?
CUES
# A second language for the file with two subtitle tracks.
cat >"$work/cues.de.srt" <<'CUES'
1
00:00:00,700 --> 00:00:01,300
Hallo, ist da wer?

2
00:00:02,000 --> 00:00:03,000
Grüße aus dem Café.
CUES
# ffmpeg's fragments lose the gap before the first cue: these start at once.
cat >"$work/cues.from_zero.srt" <<'CUES'
1
00:00:00,000 --> 00:00:00,900
Hello there!

2
00:00:01,000 --> 00:00:01,900
<i>Is anybody home?</i>

3
00:00:02,000 --> 00:00:03,500
- Who's asking?
- A friend from the café.
CUES

text=(-c:s mov_text -metadata:s:s:0 language=fre)
"${ff[@]}" -i "$work/cues.srt" "${text[@]}" "$out/plain.mp4"
"${ff[@]}" -i "$work/cues.srt" "${text[@]}" "$out/plain.m4v"
# QuickTime's language codes have no "fre": English is stored as the Macintosh code 0.
"${ff[@]}" -i "$work/cues.srt" -c:s mov_text -metadata:s:s:0 language=eng "$out/plain.mov"
mkv -o "$out/plain.mkv" --language 0:fre "$work/cues.srt"
mkv -o "$out/plain.mov.mkv" --language 0:eng "$work/cues.srt"

"${ff[@]}" -i "$work/cues.from_zero.srt" "${text[@]}" -movflags frag_keyframe+empty_moov \
  "$out/fragmented.mp4"
mkv -o "$out/fragmented.mkv" --language 0:fre "$work/cues.from_zero.srt"

# An edit list: the cues stored 3 s late (ffmpeg fills the time before them with an empty sample),
# then the edit's media time set to 1 s (1000000 ticks of the track's 1 MHz), as a cut of the
# first second writes it. Players show the cues 2 s late. (ffmpeg's own cut, -ss 1 with -c copy,
# also lengthens the last sample by the second cut.)
"${ff[@]}" -i "$work/cues.srt" -output_ts_offset 3 "${text[@]}" "$out/edit_list.mp4"
elst=$(grep -obUaP 'elst' "$out/edit_list.mp4" | head -1 | cut -d: -f1)
# After the type: version and flags, the entry count, the segment duration, then the media time.
printf '\x00\x0f\x42\x40' | dd of="$out/edit_list.mp4" bs=1 seek=$((elst + 16)) conv=notrunc status=none
mkv -o "$out/edit_list.mkv" --language 0:fre --sync 0:2000 "$work/cues.srt"

# A video track beside two subtitle tracks in two languages.
"${ff[@]}" -f lavfi -i color=black:s=16x16:r=2:d=4 -i "$work/cues.srt" -i "$work/cues.de.srt" \
  -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -c:s mov_text \
  -metadata:s:s:0 language=eng -metadata:s:s:1 language=ger "$out/two_languages.mp4"
mkv -o "$out/two_languages.mkv" --language 0:eng "$work/cues.srt" --language 0:ger "$work/cues.de.srt"
# For listings, every kind of track: video, audio, named text and closed captions (c608, which
# ffmpeg stores in QuickTime files only) in a MOV; TTML (stpp) beside named text in an MP4.
cat >"$work/captions.scc" <<'CAPTIONS'
Scenarist_SCC V1.0

00:00:00:22	9420 9420 94ae 94ae 9452 9452 97a1 97a1 c8e5 ecec ef80 942c 942c 942f 942f

00:00:02:00	942c 942c
CAPTIONS
"${ff[@]}" -f lavfi -i color=black:s=16x16:r=2:d=2 -f lavfi -i anullsrc=r=8000:cl=mono -i "$work/cues.srt" \
  -i "$work/captions.scc" -map 0 -map 1 -map 2 -map 3 -t 2 -c:v libx264 -preset ultrafast -c:a aac \
  -c:s:0 mov_text -c:s:1 copy -metadata:s:s:0 language=eng -metadata:s:s:0 title="English SDH" \
  -metadata:s:s:1 language=eng "$out/every_kind.mov"
"${ff[@]}" -i "$work/cues.srt" -i "$work/cues.de.srt" -map 0 -map 1 -c:s:0 mov_text -c:s:1 ttml \
  -metadata:s:s:0 language=fre -metadata:s:s:0 title=Français -metadata:s:s:1 language=ger \
  "$out/timed_text_markup.mp4"
ls -l "$out"
