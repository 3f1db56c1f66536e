#!/usr/bin/env python3
"""Writes an SRT or ASS file of made-up dialogue for the benchmark corpus.

  make_subtitles.py srt|ass CUES SECONDS WORD WORD_CUES SEED > file

CUES subtitles spread evenly over SECONDS; WORD (a word the dialogue never uses) appears in exactly
WORD_CUES of them, spread over the whole length. The same arguments give the same file.
"""
import random
import sys

WORDS = ("the a keeper lamp boat harbour night storm bell gulls coast door light key tide "
         "morning letter island rope wind rain sea ship window shore old young quiet loud "
         "we you they she he it is was will never always again here there now then and but "
         "because before after over under into away back home late early cold warm dark").split()

ASS_HEADER = """[Script Info]
ScriptType: v4.00+
PlayResX: 1280
PlayResY: 720

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,20,20,20,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
"""


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(4, 12))]
    return " ".join(words).capitalize() + rng.choice(".?!")


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def ass_time(ms):
    return "%d:%02d:%02d.%02d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000 // 10)


def main():
    if len(sys.argv) != 7 or sys.argv[1] not in ("srt", "ass"):
        sys.exit(__doc__)
    form, cues, seconds, word, word_cues, seed = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), \
        sys.argv[4], int(sys.argv[5]), int(sys.argv[6])
    rng = random.Random(seed)
    step = seconds * 1000 / cues
    with_word = {int((i + 0.5) * cues / word_cues) for i in range(word_cues)} if word_cues else set()
    out = sys.stdout
    if form == "ass":
        out.write(ASS_HEADER)
    for i in range(cues):
        start = int(i * step)
        end = start + max(1, int(step * 0.8))
        text = sentence(rng)
        if i in with_word:
            text = text[:-1] + ", " + word + text[-1]
        if form == "srt":
            lines = text if rng.random() < 0.7 else text + "\n- " + sentence(rng)
            out.write("%d\n%s --> %s\n%s\n\n" % (i + 1, srt_time(start), srt_time(end), lines))
        else:
            out.write("Dialogue: 0,%s,%s,Default,,0,0,0,,%s\n" % (ass_time(start), ass_time(end), text))


if __name__ == "__main__":
    main()
