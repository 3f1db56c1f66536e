#!/usr/bin/env bash
# Regenerates the real Matroska/WebM files under tests/data/ and samples/ from text written here.
# Needs mkvtoolnix (mkvmerge, mkvpropedit, mkvinfo), perl and ffmpeg with libvpx, libopus and
# libmp3lame; the tests only read the committed outputs, so nothing else ever needs these tools.
# Usage: scripts/make_fixtures.sh
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/data"
samples="$root/samples"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in mkvmerge mkvpropedit mkvinfo ffmpeg perl; do
  command -v "$tool" >/dev/null || { echo "make_fixtures.sh: $tool is required" >&2; exit 1; }
done
mkdir -p "$data" "$samples"

# Same inputs give the same bytes: no dates, seeded or fixed UIDs, no ffmpeg version strings.
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
ff_out=(-fflags +bitexact -flags +bitexact -map_metadata -1 -map_chapters -1)
# Cue text copied as written (re-encoding would turn it into ASS markup); Opus starts 7 ms before
# zero and is kept there, so the subtitle times stay as written and one audio block has a
# negative timecode.
webm_out=(-avoid_negative_ts disabled)
mkv=(mkvmerge --quiet --deterministic 20240601 --no-date --disable-track-statistics-tags)

# --- Tiny audio/video sources from lavfi: a flat 64x48 picture at 1 fps and near-silence ---------

video_ivf() { # seconds output.ivf
  "${ff[@]}" -f lavfi -i "color=c=0x336699:s=64x48:r=1:d=$1" \
    -c:v libvpx -threads 1 -b:v 16k -g 2 "${ff_out[@]}" -f ivf "$2"
}
opus_ogg() { # seconds output.ogg
  "${ff[@]}" -f lavfi -i "anullsrc=r=48000:cl=mono" -t "$1" \
    -c:a libopus -b:a 6k -frame_duration 60 "${ff_out[@]}" "$2"
}
mp3_raw() { # seconds output.mp3: a Xing frame, then constant-size frames (Xiph- and fixed-laced)
  "${ff[@]}" -f lavfi -i "anullsrc=r=8000:cl=mono" -t "$1" \
    -c:a libmp3lame -b:a 8k "${ff_out[@]}" -f mp3 "$2"
}

video_ivf 5 "$work/v5.ivf"
video_ivf 10 "$work/v10.ivf"
mp3_raw 2 "$work/a2.mp3"
opus_ogg 3 "$work/a3.ogg"
opus_ogg 10 "$work/a10.ogg"

# --- tests/data/mkvmerge_all_text.mkv ---------------------------------------------------------

cat >"$work/all_text.srt" <<'EOF'
1
00:00:00,500 --> 00:00:01,400
Hello there!

2
00:00:01,500 --> 00:00:02,400
<i>Is anybody home?</i>

3
00:00:02,500 --> 00:00:03,400
- Who's asking?
- A friend from the café, déjà vu.

4
00:00:03,500 --> 00:00:03,900
HELLO?

5
00:00:04,000 --> 00:00:04,900
Call 555-0199 before midnight.

6
01:02:03,004 --> 01:02:04,000
Well, hello again, an hour later.
EOF

cat >"$work/all_text.ass" <<'EOF'
[Script Info]
Title: cuesift fixture
ScriptType: v4.00+
PlayResX: 64
PlayResY: 48

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,12,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,2,2,2,1
Style: Sign,Arial,8,&H0000FFFF,&H000000FF,&H00000000,&H00000000,1,0,0,0,100,100,0,0,1,1,0,7,2,2,2,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.70,0:00:01.80,Default,Alice,0,0,0,,{\i1}Hello{\i0}, hello, hello!
Dialogue: 0,0:00:01.90,0:00:02.90,Default,Bob,0,0,0,,First line\NSecond line, after the break
Dialogue: 0,0:00:03.00,0:00:03.90,Sign,,0,0,0,,{\an7\pos(4,4)\p1}m 0 0 l 40 0 40 20 0 20{\p0}EXIT
Dialogue: 0,0:00:04.00,0:00:04.90,Default,Alice,0,0,0,,Room 42, floor 7.
EOF

# The WebVTT track is searched; its name and cue keep their first words so that the file keeps
# its bytes.
cat >"$work/all_text.vtt" <<'EOF'
WEBVTT

00:00:01.000 --> 00:00:02.000
<v Ghost>Hello from the track nobody searches.
EOF

"${mkv[@]}" -o "$data/mkvmerge_all_text.mkv" \
  "$work/v5.ivf" \
  "$work/a2.mp3" \
  --language 0:eng --track-name "0:English SRT" "$work/all_text.srt" \
  --language 0:eng --track-name "0:Signs ASS" "$work/all_text.ass" \
  --language 0:eng --track-name "0:WebVTT (not searched)" "$work/all_text.vtt"

# --- tests/data/ffmpeg_webvtt.webm -------------------------------------------------------------

# ffmpeg stores a cue as "identifier LF settings LF text": the second cue shows both filled in.
cat >"$work/webvtt.vtt" <<'EOF'
WEBVTT

00:00:00.500 --> 00:00:01.400
<v Bob>Hello&nbsp;Alice.

greeting
00:00:01.500 --> 00:00:02.400 align:start line:0
<v Alice>Oh, hello, Bob.
<i>Long time no see.</i>

00:00:02.500 --> 00:00:03.400
HELLO? Can you hear me?

00:00:03.500 --> 00:00:04.400
Meet me at 10:45 on platform 9.

01:02:03.004 --> 01:02:04.000
<c.yellow>hello</c> from an hour later
EOF

"${ff[@]}" -i "$work/v5.ivf" -i "$work/a3.ogg" -i "$work/webvtt.vtt" \
  -map 0:v -map 1:a -map 2:s -c copy "${webm_out[@]}" \
  -metadata:s:s:0 language=eng "${ff_out[@]}" -f webm "$data/ffmpeg_webvtt.webm"

# --- tests/data/ffmpeg_srt.mkv -----------------------------------------------------------------

cat >"$work/ffmpeg.srt" <<'EOF'
1
00:00:00,500 --> 00:00:01,400
Hello, is this the ferry?

2
00:00:01,500 --> 00:00:02,400
<b>No</b>, it's the <font color="#ffff00">night bus</font>.

3
00:00:02,500 --> 00:00:03,400
Two lines:
hello and goodbye

4
01:02:03,004 --> 01:02:04,000
Order #4521 is ready.
EOF

cat >"$work/ffmpeg.ass" <<'EOF'
[Script Info]
ScriptType: v4.00+
PlayResX: 64
PlayResY: 48

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,12,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,2,2,2,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.60,0:00:01.50,Default,Ann,0,0,0,,{\b1}Hello{\b0}, ferry!
Dialogue: 0,0:00:01.60,0:00:02.50,Default,,0,0,0,,{\p1}m 0 0 l 10 0 10 10{\p0}HELLO
Dialogue: 1,0:00:02.60,0:00:03.50,Default,Ben,0,0,0,,Top line \N bottom line
EOF

"${ff[@]}" -i "$work/v5.ivf" -i "$work/ffmpeg.srt" -i "$work/ffmpeg.ass" \
  -map 0:v -map 1:s -map 2:s -c:v copy -c:s copy \
  -metadata:s:s:0 language=eng -metadata:s:s:1 language=eng "${ff_out[@]}" -f matroska \
  "$data/ffmpeg_srt.mkv"

# --- tests/data/long_times.mkv: subtitles only, cues far apart ----------------------------------

cat >"$work/long_times.srt" <<'EOF'
1
00:00:01,000 --> 00:00:02,000
First words: hello.

2
01:02:03,004 --> 01:02:04,000
One hour, two minutes, three seconds, four milliseconds.

3
25:00:00,250 --> 25:00:01,000
A day and an hour later, hello again.

4
100:00:00,000 --> 100:00:01,500
Hour one hundred.
EOF

"${mkv[@]}" -o "$data/long_times.mkv" --language 0:eng "$work/long_times.srt"

# --- tests/data/mkvmerge_webvtt.mkv: Matroska's own WebVTT codec --------------------------------

# mkvmerge keeps each cue's identifier and settings in a BlockAddition: the block is the cue text.
cat >"$work/mkvmerge.vtt" <<'EOF'
WEBVTT

platform-1
00:00:00.500 --> 00:00:01.400 align:start position:10%
<v Nadia>Tickets, please.

00:00:01.500 --> 00:00:02.400 line:0
<i>The last train</i>&nbsp;leaves
at midnight.

02:03:04.005 --> 02:03:05.000
Hello from the night shift.
EOF

"${mkv[@]}" -o "$data/mkvmerge_webvtt.mkv" --language 0:eng "$work/mkvmerge.vtt"

# --- tests/data/ffmpeg_webvtt_settings.webm: cue identifiers and settings, and captions ----------

# ffmpeg writes each cue as "identifier LF settings LF text"; the track with the captions
# disposition gets D_WEBVTT/CAPTIONS.
cat >"$work/settings.vtt" <<'EOF'
WEBVTT

intro-1
00:00:00.500 --> 00:00:01.400 align:start position:10%
<v Nadia>Tickets, please.

00:00:01.500 --> 00:00:02.400 line:0 size:50%
No settings are shown, only words.

outro-2
00:00:02.500 --> 00:00:03.400
Goodbye, platform nine.
EOF

cat >"$work/captions.vtt" <<'EOF'
WEBVTT

caption-1
00:00:00.600 --> 00:00:01.400 position:90% align:end
[door creaks]

00:00:02.600 --> 00:00:03.400
[train whistle]
EOF

"${ff[@]}" -i "$work/settings.vtt" -i "$work/captions.vtt" -map 0:s -map 1:s -c:s copy \
  -metadata:s:s:0 language=eng -metadata:s:s:1 language=eng -disposition:s:1 captions \
  "${ff_out[@]}" -f webm "$data/ffmpeg_webvtt_settings.webm"

# --- tests/data/mkvmerge_zlib_text.mkv and its uncompressed twin --------------------------------

# The same SRT and ASS tracks, once with every frame zlib-compressed (as older mkvmerge versions
# and other muxers store text subtitles by default) and once as plain text. The long cue
# compresses to a tenth of its size.
cat >"$work/zlib.srt" <<'EOF'
1
00:00:00,500 --> 00:00:01,400
Hello from a compressed track.

2
00:00:01,500 --> 00:00:02,400
<i>Squeezed</i>, then <b>inflated</b> again: café, naïve, déjà vu.

3
00:00:02,500 --> 00:00:03,400
A long line: hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, the end.

4
00:00:03,500 --> 00:00:03,900
Short.

5
01:02:03,004 --> 01:02:04,000
HELLO, an hour later.
EOF

cat >"$work/zlib.ass" <<'EOF'
[Script Info]
Title: cuesift zlib fixture
ScriptType: v4.00+
PlayResX: 64
PlayResY: 48

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,12,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,2,2,2,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.60,0:00:01.40,Default,Zed,0,0,0,,{\b1}Hello{\b0}, inflated world!
Dialogue: 0,0:00:02.00,0:00:02.90,Default,,0,0,0,,Upper line\Nlower line, hello
Dialogue: 0,0:00:04.00,0:00:04.90,Default,Zed,0,0,0,,{\an8}Room 42, floor 7.
EOF

text_pair() { # compression output.mkv
  "${mkv[@]}" -o "$2" \
    --compression "0:$1" --language 0:eng --track-name "0:SRT" "$work/zlib.srt" \
    --compression "0:$1" --language 0:eng --track-name "0:ASS" "$work/zlib.ass"
}
text_pair zlib "$data/mkvmerge_zlib_text.mkv"
text_pair none "$data/mkvmerge_plain_text.mkv"

# --- tests/data/mkvmerge_indexed.mkv: Cues and statistics tags, as mkvmerge writes by default -----

# mkvmerge writes a cue point for every subtitle frame without being asked (no --cues needed), and
# for every track a Tag with NUMBER_OF_FRAMES and _STATISTICS_WRITING_APP: the file the index path
# is for. Two-second Clusters spread the cues over several of them.
mkv_tagged=(mkvmerge --quiet --deterministic 20240601 --no-date)

cat >"$work/indexed_en.srt" <<'EOF'
1
00:00:00,200 --> 00:00:00,900
Hello, is the lamp lit?

2
00:00:01,100 --> 00:00:01,800
Not yet.

3
00:00:02,000 --> 00:00:02,700
The gulls are early tonight.

4
00:00:02,900 --> 00:00:03,600
HELLO down there!

5
00:00:03,800 --> 00:00:04,500
Who keeps the key?

6
00:00:04,700 --> 00:00:05,400
Marguerite does.

7
00:00:05,600 --> 00:00:06,300
Ring the bell twice.

8
00:00:06,500 --> 00:00:07,200
<i>hello, hello, hello</i>

9
00:00:07,400 --> 00:00:08,100
The boat is late.

10
00:00:08,300 --> 00:00:09,000
Light it now.

11
00:00:09,200 --> 00:00:09,900
Goodbye, keeper.

12
00:00:11,000 --> 00:00:11,800
One more hello before the end.
EOF

cat >"$work/indexed_fr.srt" <<'EOF'
1
00:00:00,300 --> 00:00:01,000
Allô, la lampe est allumée ?

2
00:00:03,000 --> 00:00:03,700
HELLO, là-bas !

3
00:00:07,500 --> 00:00:08,200
Le bateau est en retard.
EOF

cat >"$work/indexed.ass" <<'EOF'
[Script Info]
ScriptType: v4.00+
PlayResX: 64
PlayResY: 48

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Sign,Arial,8,&H0000FFFF,&H000000FF,&H00000000,&H00000000,1,0,0,0,100,100,0,0,1,1,0,7,2,2,2,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.00,0:00:03.00,Sign,,0,0,0,,{\an7}LIGHTHOUSE - hello to all ships
Dialogue: 0,0:00:06.00,0:00:08.00,Sign,,0,0,0,,{\an7}Keeper's log, day 3650
EOF

video_ivf 12 "$work/v12.ivf"
opus_ogg 12 "$work/a12.ogg"
"${mkv_tagged[@]}" -o "$data/mkvmerge_indexed.mkv" --cluster-length 2000ms \
  "$work/v12.ivf" "$work/a12.ogg" \
  --language 0:eng --track-name "0:English" "$work/indexed_en.srt" \
  --language 0:fre --track-name "0:Français" "$work/indexed_fr.srt" \
  --language 0:eng --track-name "0:Signs" "$work/indexed.ass"

# --- tests/data/mkvpropedit_statistics.mkv: statistics added to a file afterwards -----------------

# mkvpropedit --add-track-statistics-tags counts every frame and names itself in
# _STATISTICS_WRITING_APP, while the Info keeps mkvmerge as WritingApp. The tags also carry the
# time they were written: set to a fixed one of the same length, so that the bytes stay.
cp "$data/mkvmerge_all_text.mkv" "$data/mkvpropedit_statistics.mkv"
mkvpropedit --quiet "$data/mkvpropedit_statistics.mkv" --add-track-statistics-tags
perl -0777 -pi -e 's/\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/2024-06-01 00:00:00/g' \
  "$data/mkvpropedit_statistics.mkv"

# --- samples/: small files for a first try of the tool ------------------------------------------

cat >"$samples/README.md" <<'EOF'
Tiny Matroska/WebM files with an original bit of dialogue in SRT, ASS and WebVTT subtitle tracks, to try cuesift on (e.g. `cuesift -i hello samples/*`).
They are made by scripts/make_fixtures.sh; change that script rather than these files.
EOF

cat >"$work/episode01.srt" <<'EOF'
1
00:00:01,000 --> 00:00:02,500
Hello? Is anyone up here?

2
00:00:03,000 --> 00:00:04,500
<i>Only the keeper, and the gulls.</i>

3
00:00:05,000 --> 00:00:06,800
- The lamp went dark last night.
- I know. I was the one who saw it.

4
00:00:07,000 --> 00:00:08,500
Say hello to Marguerite for me.

5
00:00:09,000 --> 00:00:09,900
Tell her the bell rang twice.
EOF

"${mkv[@]}" -o "$samples/episode01.mkv" --title "The Keeper, episode 1" \
  "$work/v10.ivf" "$work/a10.ogg" \
  --language 0:eng --track-name "0:English" "$work/episode01.srt"

cat >"$work/episode02.ass" <<'EOF'
[Script Info]
Title: The Keeper, episode 2
ScriptType: v4.00+
PlayResX: 64
PlayResY: 48

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,12,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,2,2,2,1
Style: Note,Arial,8,&H0000FFFF,&H000000FF,&H00000000,&H00000000,0,1,0,0,100,100,0,0,1,1,0,8,2,2,2,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.00,0:00:02.50,Default,Marguerite,0,0,0,,He said hello? After ten years, just {\i1}hello{\i0}?
Dialogue: 0,0:00:03.00,0:00:04.50,Default,Keeper,0,0,0,,The bell rang twice.\NThat means the boat is coming back.
Dialogue: 0,0:00:05.00,0:00:06.50,Note,,0,0,0,,{\an8}Storm warning, 21:00
Dialogue: 0,0:00:07.00,0:00:08.50,Default,Marguerite,0,0,0,,Then light the lamp, and leave the door open.
EOF

"${mkv[@]}" -o "$samples/episode02.mkv" --title "The Keeper, episode 2" \
  "$work/v10.ivf" "$work/a10.ogg" \
  --language 0:eng --track-name "0:English" "$work/episode02.ass"

cat >"$work/trailer.vtt" <<'EOF'
WEBVTT

00:00:01.000 --> 00:00:02.500
<v Keeper>Every night for ten years, the same lamp.

00:00:03.000 --> 00:00:04.500
<v Marguerite>Hello,&nbsp;old friend.

00:00:05.000 --> 00:00:07.000
<i>The Keeper</i>
This winter, on the coast.

00:00:07.500 --> 00:00:09.000
<v Keeper>HELLO? Who's there?
EOF

"${ff[@]}" -i "$work/v10.ivf" -i "$work/a10.ogg" -i "$work/trailer.vtt" \
  -map 0:v -map 1:a -map 2:s -c copy "${webm_out[@]}" \
  -metadata:s:s:0 language=eng "${ff_out[@]}" -f webm "$samples/trailer.webm"

# --- Recordings of what mkvinfo sees, for the reader's tests --------------------------------------

# <file>.mkvinfo.txt is mkvinfo's full element tree: every element with its byte position ("at N")
# and size, including SeekHead entries and one line per block (track number, timestamp) followed by
# one line per frame (position and size, laced frames separately).
for f in "$data"/*.mkv "$data"/*.webm; do
  mkvinfo --ui-language en_US --all -v -v -z "$f" >"$f.mkvinfo.txt"
done

# Other tool versions may store tracks differently; stop rather than commit files the tests misread.
expect_codecs() { # file codec-id...
  local file=$1 got
  shift
  got=$(sed -n 's/^|  + Codec ID: \([^ ]*\) at .*/\1/p' "$file.mkvinfo.txt" | tr '\n' ' ')
  [ "$got" = "$* " ] || { echo "make_fixtures.sh: $file has codecs '$got', expected '$* '" >&2; exit 1; }
}
expect_codecs "$data/mkvmerge_all_text.mkv" V_VP8 A_MPEG/L3 S_TEXT/UTF8 S_TEXT/ASS S_TEXT/WEBVTT
expect_codecs "$data/ffmpeg_webvtt.webm" V_VP8 A_OPUS D_WEBVTT/SUBTITLES
expect_codecs "$data/ffmpeg_srt.mkv" V_VP8 S_TEXT/UTF8 S_TEXT/ASS
expect_codecs "$data/long_times.mkv" S_TEXT/UTF8
expect_codecs "$data/mkvmerge_webvtt.mkv" S_TEXT/WEBVTT
expect_codecs "$data/ffmpeg_webvtt_settings.webm" D_WEBVTT/SUBTITLES D_WEBVTT/CAPTIONS
expect_codecs "$data/mkvmerge_zlib_text.mkv" S_TEXT/UTF8 S_TEXT/ASS
expect_codecs "$data/mkvmerge_plain_text.mkv" S_TEXT/UTF8 S_TEXT/ASS
expect_codecs "$data/mkvmerge_indexed.mkv" V_VP8 A_OPUS S_TEXT/UTF8 S_TEXT/UTF8 S_TEXT/ASS
expect_codecs "$data/mkvpropedit_statistics.mkv" V_VP8 A_MPEG/L3 S_TEXT/UTF8 S_TEXT/ASS S_TEXT/WEBVTT

# The compressed twin holds one all-defaults ContentEncoding per track (zlib, every frame), the
# plain one none.
expect_compressions() { # file count
  local got
  got=$(grep -c '^|    + Content compression at .* data size 0$' "$1.mkvinfo.txt" || true)
  [ "$got" = "$2" ] || { echo "make_fixtures.sh: $1 has $got compressions, expected $2" >&2; exit 1; }
}
expect_compressions "$data/mkvmerge_zlib_text.mkv" 2
expect_compressions "$data/mkvmerge_plain_text.mkv" 0

ls -l "$data" "$samples"
