#!/usr/bin/python3
"""Writes a two-hour movie's PGS subtitle track for the --ocr benchmark: 1,500 subtitles of the
fixture generator's dialogue, drawn as its dialogue set draws them (1920x1080, one and two lines),
one every 4.8 s, muxed alone by mkvmerge into CORPUS/ocr_movie.mkv.
    bench/make_ocr_movie.py [corpus folder]          (default build-bench/corpus)"""
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import make_image_subtitle_fixtures as fixtures  # noqa: E402

COUNT = 1500
SPACING_MS = 4800


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench", "corpus")
    os.makedirs(corpus, exist_ok=True)
    dialogue = fixtures.dialogue()
    writer = fixtures.pgs_writer(1920, 1080)
    white = fixtures.pgs_palette()
    # Each distinct subtitle is drawn once; the track shows them over and over.
    drawn = {}
    for k in range(COUNT):
        _, duration, lines = dialogue[k % len(dialogue)]
        key = tuple(lines)
        if key not in drawn:
            drawn[key] = fixtures.pgs_picture(fixtures.render_lines(lines, 52, 3))
        picture = drawn[key]
        start = 1000 + k * SPACING_MS
        placement = (0, picture, *fixtures.place_bottom(picture, 1920, 1080, 60), None)
        fixtures.pgs_show(writer, start, start + duration, [placement], white)
    with tempfile.TemporaryDirectory() as work:
        sup = os.path.join(work, "ocr_movie.sup")
        with open(sup, "wb") as f:
            f.write(writer.sup())
        fixtures.mux(os.path.join(corpus, "ocr_movie.mkv"), sup)


if __name__ == "__main__":
    main()
