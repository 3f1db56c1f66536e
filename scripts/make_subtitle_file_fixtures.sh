#!/usr/bin/env bash
# Writes the subtitle files under tests/data/subtitle_files/, by hand and through ffmpeg, and each
# one's twin: the same file muxed alone into Matroska by mkvmerge. The tests check that a file
# gives exactly what its twin gives. Needs mkvtoolnix and ffmpeg; the tests read only the
# committed outputs.
# Usage: scripts/make_subtitle_file_fixtures.sh
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/subtitle_files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in mkvmerge ffmpeg iconv; do
  command -v "$tool" >/dev/null || { echo "make_subtitle_file_fixtures.sh: $tool is required" >&2; exit 1; }
done
mkdir -p "$out"
mkv_options=(--quiet --deterministic 20240601 --no-date --disable-track-statistics-tags)
# mkvmerge exits with 1 after warnings (the hand-made files hold what it warns about), 2 on errors.
mkv() { mkvmerge "${mkv_options[@]}" "$@" || [ $? -eq 1 ]; }
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y -fflags +bitexact -i)

# --- By hand: numbered blocks with CR LF, tags, a blank line inside a cue, coordinates, a '.' for
# the comma, short fractions, out of order, text outside ASCII.
printf '%s\r\n' \
  1 '00:00:01,000 --> 00:00:02,500' 'Hello <i>there</i>,' '  second line  ' '' \
  2 '0:00:03.000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:6' '<font color="#ff0000">Red</font> alert' '' \
  3 '00:00:09,000 --> 00:00:10,000' 'Out of order: after the next one' '' \
  4 '00:00:05,5 --> 00:00:06,25' 'A blank line inside' '' 'and its rest' '' \
  5 '00:00:07,000 --> 00:00:08,000' '- Who'"'"'s there?' '- A friend from the café, déjà vu.' '' \
  6 '01:02:03,004 --> 01:02:04,000' 'Well, hello again, an hour later.' >"$out/hand.srt"

cat >"$out/hand.ass" <<'EOF'
[Script Info]
; Written by hand
Title: hand
ScriptType: v4.00+

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Third {\i1}in{\i0} file, later time
Dialogue: 0,0:00:01.00,0:00:02.50,Default,Bob,0,0,0,,Hello\Nthere, with commas
Comment: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,A comment is no subtitle
Dialogue: 1,0:00:01.00,0:00:03.00,Sign,,10,20,30,fx,{\an7\pos(10,10)\p1}m 0 0 l 100 0 100 100{\p0}Exit
Dialogue: 0,0:00:07.00,0:00:07.00,Default,,0,0,0,,Zero length
Dialogue: 0,0:00:08.5,0:00:09.123,Default,,0,0,0,,Odd digits, café  
Dialogue: 0,1:02:03.00,1:02:04.00,Default,,0,0,0,,Well, hello again, an hour later.
EOF

cat >"$out/hand.ssa" <<'EOF'
[Script Info]
ScriptType: v4.00

[V4 Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding
Style: Default,Arial,20,16777215,65535,65535,-2147483640,-1,0,1,3,0,2,30,30,30,0,0

[Events]
Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,SSA text, here
Dialogue: Marked=0,0:00:00.50,0:00:01.00,Default,,0000,0000,0000,,Before it\Nin time
EOF

cat >"$out/hand.vtt" <<'EOF'
WEBVTT - hand
Kind: captions

NOTE a note
over two lines

STYLE
::cue { color: yellow }

REGION
id:r1

1
00:01.000 --> 00:02.500 align:start line:0
<v Bob>Hello &nbsp;there</v>
  second line  

id-two
00:00:03.000 --> 00:00:04.000 region:r1
<c.yellow>Tom&nbsp;&amp;&nbsp;Jerry</c>

00:00:05.000 --> 00:00:05.000
Zero length

00:00:06.000 --> 00:00:07.000
<00:00:06.500>Timed <i>words</i>, café

01:02:03.004 --> 01:02:04.000
Well, hello again, an hour later.
EOF

# --- Through ffmpeg: one source converted to each kind, as downloaders and converters write them.
cat >"$work/source.srt" <<'EOF'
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
EOF
"${ff[@]}" "$work/source.srt" "$out/ffmpeg.srt"
"${ff[@]}" "$work/source.srt" "$out/ffmpeg.ass"
"${ff[@]}" "$work/source.srt" "$out/ffmpeg.vtt"

# --- Legacy encodings, with their twins told the encoding.
iconv -f UTF-8 -t CP1252 "$out/hand.srt" >"$out/cp1252.srt"
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\nこんにちは、世界。今日はいい天気ですね。\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n明日も晴れるでしょうか。\r\n' |
  iconv -f UTF-8 -t SHIFT_JIS >"$out/shift_jis.srt"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$out/hand.srt"; } >"$out/utf16le.srt"
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$out/hand.ass"; } >"$out/utf16be.ass"

for file in hand.srt hand.ass hand.ssa hand.vtt ffmpeg.srt ffmpeg.ass ffmpeg.vtt utf16le.srt utf16be.ass; do
  mkv -o "$out/$file.mkv" "$out/$file"
done
mkv -o "$out/cp1252.srt.mkv" --sub-charset 0:CP1252 "$out/cp1252.srt"
mkv -o "$out/shift_jis.srt.mkv" --sub-charset 0:SHIFT_JIS "$out/shift_jis.srt"
ls -l "$out"
