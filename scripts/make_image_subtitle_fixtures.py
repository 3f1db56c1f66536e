#!/usr/bin/python3
"""Writes the picture subtitle fixtures under tests/data/image/.

Dialogue is rendered as discs draw it (white DejaVu Sans, black outline, anti-aliased) with
Pillow, written by the small PGS and VobSub writers below, and muxed into Matroska by mkvmerge.
Beside each set a .json says what was drawn: times, text, where each object sits, the box they
cover, and counts of the pixels drawn, so tests compare a decoder against the drawing rather than
against its own output. Needs python3-pil, fonts-dejavu-core and mkvtoolnix; the tests read only
the committed outputs.

Usage: scripts/make_image_subtitle_fixtures.py
"""

import json
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "data", "image")
MKVMERGE = ["mkvmerge", "--quiet", "--deterministic", "20240601", "--no-date",
            "--disable-track-statistics-tags"]

# --- Drawing -------------------------------------------------------------------------------------

# Anti-aliased pixels are quantised to this many steps of brightness and of opacity, as a disc's
# palette holds a few dozen entries rather than every shade.
STEPS = 8


def level(value):
    """The quantised step of a 0..255 value, 0..STEPS-1."""
    return (value * (STEPS - 1) + 127) // 255


def step_value(step):
    return (step * 255 + (STEPS - 1) // 2) // (STEPS - 1)


class picture:
    """A drawn subtitle object: its palette indices row by row."""

    def __init__(self, width, height, indices):
        self.width = width
        self.height = height
        self.indices = indices


def render_lines(lines, size, stroke):
    """Renders lines centred, white with a black outline, cropped to what was drawn."""
    font = ImageFont.truetype(FONT, size)
    text = "\n".join(lines)
    scratch = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    left, top, right, bottom = scratch.multiline_textbbox(
        (0, 0), text, font=font, align="center", stroke_width=stroke, spacing=size // 4)
    left, top, right, bottom = (int(v) for v in (left, top, right, bottom))
    image = Image.new("RGBA", (right - left + 8, bottom - top + 8), (0, 0, 0, 0))
    ImageDraw.Draw(image).multiline_text(
        (4 - left, 4 - top), text, font=font, fill=(255, 255, 255, 255), align="center",
        stroke_width=stroke, stroke_fill=(0, 0, 0, 255), spacing=size // 4)
    image = image.crop(image.getbbox())
    return image


def pgs_picture(image):
    """The image in the PGS palette below: one entry per (luma step, alpha step)."""
    luma = image.getchannel("R").tobytes()
    alpha = image.getchannel("A").tobytes()
    indices = bytes(pgs_index(level(l), level(a)) for l, a in zip(luma, alpha))
    return picture(image.width, image.height, indices)


def pgs_index(luma_step, alpha_step):
    return 0 if alpha_step == 0 else 1 + luma_step * (STEPS - 1) + alpha_step - 1


def pgs_palette(fade=False, tint=False):
    """Index -> (luma, alpha, Cr, Cb). fade halves the opacity; tint colours the text (the luma
    stays what it was, the chroma moves)."""
    palette = {0: (0, 0, 128, 128)}
    for l in range(STEPS):
        for a in range(1, STEPS):
            alpha = step_value(a) // 2 if fade else step_value(a)
            cr, cb = (150, 60) if tint else (128, 128)
            palette[pgs_index(l, a)] = (step_value(l), alpha, cr, cb)
    return palette


def vobsub_picture(image):
    """The image in the four colours of a DVD subtitle: 0 clear, 1 text, 2 outline, 3 the
    anti-aliased rim between them."""
    luma = image.getchannel("R").tobytes()
    alpha = image.getchannel("A").tobytes()

    def colour(l, a):
        if a < 96:
            return 0
        if l >= 176:
            return 1
        return 2 if l < 80 else 3

    return picture(image.width, image.height, bytes(colour(l, a) for l, a in zip(luma, alpha)))


# --- What was drawn, composed as a player shows it ----------------------------------------------

def compose(placements, palette):
    """placements: (picture, x, y, crop (x, y, w, h) or None, window (x, y, w, h)); palette:
    index -> (luma, alpha, ...). Returns what a decoder composing them should give: the box the
    visible parts cover and counts of its pixels."""
    pixels = {}
    for pic, x, y, crop, window in placements:
        cx, cy, cw, ch = crop if crop else (0, 0, pic.width, pic.height)
        wx, wy, ww, wh = window
        for row in range(cy, cy + ch):
            py = y + row - cy
            if not wy <= py < wy + wh:
                continue
            for column in range(cx, cx + cw):
                px = x + column - cx
                if wx <= px < wx + ww:
                    pixels[(px, py)] = palette[pic.indices[row * pic.width + column]]
    if not pixels:
        return None
    xs = [p[0] for p in pixels]
    ys = [p[1] for p in pixels]
    inked = [v for v in pixels.values() if v[1] > 0]
    return {
        "box": [min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1],
        "ink": len(inked),
        "light": sum(1 for v in inked if v[0] >= 128),
        "max_alpha": max((v[1] for v in inked), default=0),
    }


# --- PGS ----------------------------------------------------------------------------------------

PDS, ODS, PCS, WDS, END = 0x14, 0x15, 0x16, 0x17, 0x80
EPOCH_START, NORMAL = 0x80, 0x00


def u16(value):
    return value.to_bytes(2, "big")


def segment(kind, payload):
    return bytes([kind]) + u16(len(payload)) + payload


def runs(line, longest):
    """(colour, length) of the runs of one line, none longer than longest."""
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and line[i + run] == line[i] and run < longest:
            run += 1
        yield line[i], run
        i += run


def pgs_rle(pic):
    """Run-length codes of a PGS object, one line after another, each ended by 00 00."""
    out = bytearray()
    for row in range(pic.height):
        for colour, run in runs(pic.indices[row * pic.width:(row + 1) * pic.width], 16383):
            if colour != 0 and run < 3:
                out += bytes([colour]) * run
            elif colour == 0:
                out += bytes([0, run]) if run < 64 else bytes([0, 0x40 | run >> 8, run & 0xFF])
            elif run < 64:
                out += bytes([0, 0x80 | run, colour])
            else:
                out += bytes([0, 0xC0 | run >> 8, run & 0xFF, colour])
        out += b"\0\0"
    return bytes(out)


class pgs_writer:
    """Display sets of one PGS stream, kept as (time in ms, segments) and written as a .sup."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.sets = []
        self.number = 0

    def composition(self, state, objects, palette_update=False):
        """objects: (object id, window id, x, y, crop or None)."""
        body = u16(self.width) + u16(self.height) + bytes([0x10]) + u16(self.number)
        body += bytes([state, 0x80 if palette_update else 0, 0, len(objects)])
        for object_id, window_id, x, y, crop in objects:
            body += u16(object_id) + bytes([window_id, 0x80 if crop else 0]) + u16(x) + u16(y)
            if crop:
                body += b"".join(u16(v) for v in crop)
        self.number += 1
        return segment(PCS, body)

    @staticmethod
    def windows(windows):
        body = bytes([len(windows)])
        for window_id, (x, y, w, h) in windows:
            body += bytes([window_id]) + u16(x) + u16(y) + u16(w) + u16(h)
        return segment(WDS, body)

    @staticmethod
    def palette(version, palette):
        body = bytes([0, version])
        for index, (luma, alpha, cr, cb) in sorted(palette.items()):
            y = 16 + (luma * 219 + 127) // 255
            body += bytes([index, y, cr, cb, alpha])
        return segment(PDS, body)

    @staticmethod
    def objects(object_id, version, pic, fragment=0xFFFF - 11):
        """The object's ODS segments; its data is split when longer than fragment bytes."""
        rle = pgs_rle(pic)
        data = (len(rle) + 4).to_bytes(3, "big") + u16(pic.width) + u16(pic.height) + rle
        pieces = [data[i:i + fragment] for i in range(0, len(data), fragment)]
        out = []
        for n, piece in enumerate(pieces):
            flags = (0x80 if n == 0 else 0) | (0x40 if n == len(pieces) - 1 else 0)
            out.append(segment(ODS, u16(object_id) + bytes([version, flags]) + piece))
        return out

    def add(self, time_ms, segments):
        self.sets.append((time_ms, segments + [segment(END, b"")]))

    def clear(self, time_ms, window_ids):
        """The empty composition that ends what is shown."""
        wds = self.windows([(i, self.window_rects[i]) for i in window_ids])
        self.add(time_ms, [self.composition(NORMAL, []), wds])

    def sup(self):
        out = bytearray()
        for time_ms, segments in self.sets:
            for seg in segments:
                out += b"PG" + (time_ms * 90).to_bytes(4, "big") + bytes(4) + seg
        return bytes(out)


def place_bottom(pic, width, height, margin):
    return (width - pic.width) // 2, height - margin - pic.height


def pgs_show(writer, time_ms, end_ms, placements, palette, state=EPOCH_START, version=0,
             fragment=0xFFFF - 11, send_palette=True):
    """One subtitle: placements are (object id, picture, x, y, crop); each object gets the
    window around it. Returns the expected record."""
    objects, windows, segments, drawn = [], [], [], []
    writer.window_rects = {}
    for object_id, pic, x, y, crop in placements:
        window = (x, y, pic.width, pic.height)
        writer.window_rects[object_id] = window
        objects.append((object_id, object_id, x, y, crop))
        windows.append((object_id, window))
        drawn.append((pic, x, y, crop, window))
    segments.append(writer.composition(state, objects))
    segments.append(writer.windows(windows))
    if send_palette:
        segments.append(writer.palette(0, palette))
    for object_id, pic, _, _, _ in placements:
        segments += writer.objects(object_id, version, pic, fragment)
    writer.add(time_ms, segments)
    if end_ms is not None:
        writer.clear(end_ms, [p[0] for p in placements])
    return dict(start_ms=time_ms, end_ms=end_ms, **compose(drawn, palette),
                objects=[[x, y, pic.width, pic.height] for _, pic, x, y, _ in placements])


# --- VobSub --------------------------------------------------------------------------------------

# The DVD's 16 colours: greys at known brightness, and two tints that a test never reads as grey.
VOBSUB_PALETTE = ["000000", "ffffff", "101010", "808080", "c0c0c0", "404040", "e0e0e0", "202020",
                  "ff0000", "00ff00", "0000ff", "909090", "303030", "d0d0d0", "a0a0a0", "606060"]
DELAY_UNIT_MS = 1024 / 90  # control sequence delays count 1024 ticks of 90 kHz


def vobsub_rle_field(pic, first_row):
    """The 2-bit run-length codes of every other row, nibble by nibble, each row byte-aligned."""
    out = bytearray()
    for row in range(first_row, pic.height, 2):
        nibbles = []
        for colour, run in runs(pic.indices[row * pic.width:(row + 1) * pic.width], 255):
            code = run << 2 | colour
            width = 1 if run < 4 else 2 if run < 16 else 3 if run < 64 else 4
            nibbles += [(code >> (4 * k)) & 0xF for k in reversed(range(width))]
        if len(nibbles) % 2:
            nibbles.append(0)
        out += bytes(nibbles[k] << 4 | nibbles[k + 1] for k in range(0, len(nibbles), 2))
    return bytes(out)


def spu(pic, x, y, colours, contrast, start_delay, stop_delay):
    """One SPU packet: size, control offset, both fields' pixels, then the control sequences.
    colours and contrast are given for (clear, text, outline, rim)."""
    top = vobsub_rle_field(pic, 0)
    bottom = vobsub_rle_field(pic, 1)
    first = 4 + len(top) + len(bottom)
    commands = bytearray()
    commands += bytes([0x03, colours[3] << 4 | colours[2], colours[1] << 4 | colours[0]])
    commands += bytes([0x04, contrast[3] << 4 | contrast[2], contrast[1] << 4 | contrast[0]])
    x2, y2 = x + pic.width - 1, y + pic.height - 1
    commands += bytes([0x05, x >> 4, (x & 15) << 4 | x2 >> 8, x2 & 0xFF,
                       y >> 4, (y & 15) << 4 | y2 >> 8, y2 & 0xFF])
    commands += bytes([0x06]) + u16(4) + u16(4 + len(top))
    commands += bytes([0x01, 0xFF])
    second = first + 4 + len(commands)
    if stop_delay is None:
        control = u16(start_delay) + u16(first) + commands
    else:
        control = u16(start_delay) + u16(second) + commands + u16(stop_delay) + u16(second) + b"\x02\xff"
    body = top + bottom + control
    return u16(4 + len(body)) + u16(first) + body


def pts_bytes(marker, ticks):
    return bytes([marker << 4 | (ticks >> 29 & 0x0E) | 1, ticks >> 22 & 0xFF,
                  (ticks >> 14 & 0xFE) | 1, ticks >> 7 & 0xFF, (ticks << 1 & 0xFE) | 1])


def packs(packet, time_ms):
    """The SPU as MPEG program stream packs of 2048 bytes: pack header, private stream 1 PES
    (substream 0x20), padding."""
    ticks = time_ms * 90
    out = bytearray()
    offset = 0
    while offset < len(packet):
        scr = bytes([0x44 | (ticks >> 27 & 0x38) | (ticks >> 28 & 0x03), ticks >> 20 & 0xFF,
                     (ticks >> 12 & 0xF8) | 0x04 | (ticks >> 13 & 0x03), ticks >> 5 & 0xFF,
                     (ticks << 3 & 0xF8) | 0x04, 0x01])
        pack = bytearray(b"\0\0\1\xba" + scr + b"\x01\x89\xc3\xf8")
        header = bytes([0x81, 0x80, 5]) + pts_bytes(2, ticks) if offset == 0 else bytes([0x81, 0, 0])
        room = 2048 - len(pack) - 6 - len(header) - 1
        piece = packet[offset:offset + room]
        offset += len(piece)
        gap = room - len(piece)
        if 0 < gap < 6:  # too small for a padding packet: stuffing bytes in the PES header
            header = header[:2] + bytes([header[2] + gap]) + header[3:] + b"\xff" * gap
            gap = 0
        pes = header + b"\x20" + piece
        pack += b"\0\0\1\xbd" + u16(len(pes)) + pes
        if gap:
            pack += b"\0\0\1\xbe" + u16(gap - 6) + b"\xff" * (gap - 6)
        out += pack
    return bytes(out)


class vobsub_writer:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.sub = bytearray()
        self.stamps = []
        self.packets = []

    def add(self, time_ms, packet):
        self.stamps.append((time_ms, len(self.sub)))
        self.sub += packs(packet, time_ms)
        self.packets.append(packet)

    def idx(self):
        lines = ["# VobSub index file, v7 (do not modify this line!)",
                 f"size: {self.width}x{self.height}", "org: 0, 0", "scale: 100%, 100%",
                 "alpha: 100%", "smooth: OFF", "fadein/out: 50, 50", "align: OFF at LEFT TOP",
                 "time offset: 0", "forced subs: OFF", "palette: " + ", ".join(VOBSUB_PALETTE),
                 "custom colors: OFF, tridx: 0000, colors: 000000, 000000, 000000, 000000",
                 "langidx: 0", "", "id: en, index: 0"]
        for time_ms, filepos in self.stamps:
            h, rest = divmod(time_ms, 3600000)
            m, rest = divmod(rest, 60000)
            s, ms = divmod(rest, 1000)
            lines.append(f"timestamp: {h:02}:{m:02}:{s:02}:{ms:03}, filepos: {filepos:09x}")
        return "\n".join(lines) + "\n"


def vobsub_colours(colours, contrast):
    """Pattern index -> (luma, alpha) as drawn, from the 16 colours and the four contrasts."""
    out = {}
    for i in range(4):
        rgb = VOBSUB_PALETTE[colours[i]]
        out[i] = (int(rgb[0:2], 16), contrast[i] * 17)
    return out


def vobsub_show(writer, time_ms, lines, size, colours=(0, 1, 2, 3), contrast=(0, 15, 15, 15),
                start_delay=0, duration_ms=None, y=None, stroke=2):
    pic = vobsub_picture(render_lines(lines, size, stroke))
    x = (writer.width - pic.width) // 2
    if y is None:
        y = writer.height - 30 - pic.height
    stop = None if duration_ms is None else round(duration_ms / DELAY_UNIT_MS)
    writer.add(time_ms, spu(pic, x, y, colours, contrast, start_delay, stop))
    drawn = compose([(pic, x, y, None, (0, 0, writer.width, writer.height))],
                    vobsub_colours(colours, contrast))
    return dict(start_ms=round(time_ms + start_delay * DELAY_UNIT_MS, 3),
                end_ms=None if stop is None else round(time_ms + stop * DELAY_UNIT_MS, 3),
                lines=lines, text=" ".join(lines), **drawn, objects=[[x, y, pic.width, pic.height]])


# --- The sets -------------------------------------------------------------------------------------

def pgs_features():
    """A PGS stream showing each thing a decoder must handle, one after another."""
    w = pgs_writer(1920, 1080)
    white = pgs_palette()
    expected = []

    def pic(lines, size=52):
        return pgs_picture(render_lines(lines, size, 3))

    def record(entry, name, lines):
        entry.update(case=name, lines=lines, text=" ".join(lines))
        expected.append(entry)

    one = ["Where were you on the night of May 3rd?"]
    p = pic(one)
    record(pgs_show(w, 1000, 2500, [(0, p, *place_bottom(p, 1920, 1080, 60), None)], white),
           "one line", one)

    top, bottom = ["[Radio] Flight 815, you are cleared."], ["- Roger that, tower."]
    pt, pb = pic(top), pic(bottom)
    record(pgs_show(w, 3000, 5000, [(0, pt, (1920 - pt.width) // 2, 80, None),
                                    (1, pb, *place_bottom(pb, 1920, 1080, 60), None)], white),
           "two objects apart", top + bottom)

    two = ["I told you, Mr. Ishikawa,", "it's 42 kilometres, not 24!"]
    p = pic(two)
    x, y = place_bottom(p, 1920, 1080, 60)
    shown = pgs_show(w, 6000, None, [(0, p, x, y, None)], white)
    shown["end_ms"] = 7000
    record(shown, "before a palette update", two)
    faded = pgs_palette(fade=True, tint=True)
    w.add(7000, [w.composition(NORMAL, [(0, 0, x, y, None)], palette_update=True),
                 w.windows([(0, (x, y, p.width, p.height))]), w.palette(1, faded)])
    w.clear(8000, [0])
    after = compose([(p, x, y, None, (x, y, p.width, p.height))], faded)
    record(dict(start_ms=7000, end_ms=8000, **after, objects=[[x, y, p.width, p.height]]),
           "after a palette update", two)

    epoch = ["A new epoch: Zoë's café, 9:45 p.m."]
    p = pic(epoch, 60)
    record(pgs_show(w, 9000, 10500, [(0, p, *place_bottom(p, 1920, 1080, 100), None)], white),
           "new epoch", epoch)

    big = ["This object's data is split", "over several segments... OK?"]
    p = pic(big, 72)
    record(pgs_show(w, 11000, 13000, [(0, p, *place_bottom(p, 1920, 1080, 60), None)], white,
                    fragment=3000), "fragmented object", big)

    cropped = ["Only this first line shows,", "this second one is cropped away."]
    p = pic(cropped)
    x, y = place_bottom(p, 1920, 1080, 60)
    crop = (0, 0, p.width, p.height // 2)
    shown = pgs_show(w, 14000, 15500, [(0, p, x, y, crop)], white)
    shown["objects"] = [[x, y, crop[2], crop[3]]]
    record(shown, "cropped object", cropped[:1])

    first, second = ["Wait..."], ["...who's there?"]
    p1, p2 = pic(first), pic(second)
    x1, y1 = place_bottom(p1, 1920, 1080, 60)
    record(pgs_show(w, 16000, None, [(0, p1, x1, y1, None)], white), "replaced", first)
    expected[-1]["end_ms"] = 17000
    # The same object id with new data, in the same epoch, at a new place and without a palette.
    x2, y2 = place_bottom(p2, 1920, 1080, 60)
    record(pgs_show(w, 17000, 18000, [(0, p2, x2, y2, None)], white, state=NORMAL, version=1,
                    send_palette=False), "replacing", second)
    return w, expected


def vobsub_features():
    w = vobsub_writer(720, 480)
    expected = []

    def record(entry, name):
        entry["case"] = name
        expected.append(entry)

    record(vobsub_show(w, 1000, ["Where were you on the night of May 3rd?"], 26,
                       duration_ms=1500), "one line")
    record(vobsub_show(w, 3000, ["I told you, Mr. Ishikawa,", "it's 42 kilometres, not 24!"], 26,
                       colours=(0, 6, 7, 3), contrast=(0, 15, 13, 8), start_delay=20,
                       duration_ms=2000), "two lines, other colours and a start delay")
    record(vobsub_show(w, 6000, ["[Radio] Flight 815, you are cleared."], 24, y=40,
                       duration_ms=1200), "top of the screen")
    record(vobsub_show(w, 8000, ["No stop command here."], 26), "no stop")
    return w, expected


DIALOGUE = [
    "Where were you last night?", "I was at home, I swear.", "Nobody saw you there.",
    "Ask Lily, she'll tell you.", "Lily left for Boston on Monday.",
    "Then ask her brother, Ilya.", "- Detective Okafor? - Yes?", "We found the car. It's empty.",
    "Where?", "Near exit 17, on the I-95.", "Any sign of Mr. Halvorsen?",
    "Just his phone... and a ticket.", "A ticket to where?", "Lisbon. Flight TP 208, 6:40 a.m.",
    "He planned this.", "For months, probably.", "I need coffee.", "You need sleep, Dana.",
    "I'll sleep when he's in a cell.", "That's what you said in 2019.", "And I was right, wasn't I?",
    "Call the airport. Now!", "It's 3 a.m., they won't...", "Just do it, Marcus.",
    "Fine. Fine!", "Hello? This is Officer Brennan.", "I'm calling about a passenger.",
    "His name is Henrik Halvorsen.", "H-A-L-V-O-R-S-E-N.", "Yes, I'll hold.",
    "They're checking.", "How long?", "She said ten minutes, maybe 15.", "We don't have 15.",
    "Then what do you suggest?", "We drive.", "It's 212 miles!", "Then we'd better hurry.",
    "Did you lock the door?", "Which door?", "The one with the broken lock.",
    "That's... not how locks work.", "Don't start with me, Bill.", "I'm just saying!",
    "Turn left here.", "The GPS says right.", "The GPS is wrong.", "It's never wrong.",
    "It put us in a lake last year.", "That was one time.", "Is that him?",
    "Blue coat, grey bag.", "Henrik! Stop!", "Police! Nobody move!", "He's running!",
    "Cut him off at gate 4!", "Got him.", "You have the right to remain silent.",
    "I want my lawyer.", "You'll get one.", "Who's paying for all this?",
    "The city, I'm afraid.", "Good work, both of you.", "Thank you, Captain Reyes.",
    "Take tomorrow off.", "Really?", "No. Report at 8:00 sharp.", "Of course.",
    "What's the first thing you'll do?", "Sleep for 12 hours.", "Only 12?",
    "All right, 14.", "Happy birthday, Dana!", "You remembered?", "Everyone remembered.",
    "Even Marcus?", "Especially Marcus.", "I bought a cake. Chocolate.", "With 31 candles?",
    "I ran out at 30.", "Close enough.", "Make a wish.", "I wish Halvorsen had confessed.",
    "He did, an hour ago.", "What?!", "Every word. On tape.", "Then I wish for more cake.",
    "Is it over?", "For now.", "Nothing is ever really over.", "You sound like my father.",
    "He was a wise man.", "He was a plumber.", "Plumbers are wise.", "Goodnight, everyone.",
    "See you Monday.", "Drive safe, it's icy.", "Will do.", "Hey, Dana?", "Yes?",
    "Thank you. For everything.", "Morning, Sergeant Kowalczyk.", "Is the coffee fresh?",
    "Define \"fresh\".", "Made after 7:30.", "Then no.", "Who took my stapler?",
    "Check with Ingrid in room 114.", "She's on leave until June 9th.", "Of course she is.",
    "Any calls for me?", "Two. Both from your mother.", "Did she leave a message?",
    "\"Call your mother.\"", "Twice?", "Word for word.", "There's a new case, Dana.",
    "Already? It's Monday!", "A jewel theft on 5th Avenue.", "How much?", "About $1.2 million.",
    "In diamonds?", "In rubies, actually.", "Let's go, then.", "I'll drive this time.",
]


def dialogue():
    """About a hundred subtitles, one and two lines, each followed by a gap."""
    subtitles = []
    i = 0
    n = 0
    while i < len(DIALOGUE):
        take = 2 if n % 4 == 1 and i + 1 < len(DIALOGUE) else 1
        subtitles.append(DIALOGUE[i:i + take])
        i += take
        n += 1
    return [(1000 + k * 2600, 1500 + (k * 37) % 900, lines) for k, lines in enumerate(subtitles)]


def pgs_dialogue():
    w = pgs_writer(1920, 1080)
    white = pgs_palette()
    expected = []
    for k, (start, duration, lines) in enumerate(dialogue()):
        if k % 7 == 3 and len(lines) == 2:  # some discs give each line its own object
            p1, p2 = (pgs_picture(render_lines([line], 52, 3)) for line in lines)
            x2, y2 = place_bottom(p2, 1920, 1080, 60)
            x1, y1 = (1920 - p1.width) // 2, y2 - 16 - p1.height
            placements = [(0, p1, x1, y1, None), (1, p2, x2, y2, None)]
        else:
            p = pgs_picture(render_lines(lines, 52, 3))
            placements = [(0, p, *place_bottom(p, 1920, 1080, 60), None)]
        entry = pgs_show(w, start, start + duration, placements, white)
        entry.update(lines=lines, text=" ".join(lines))
        expected.append(entry)
    return w, expected


def vobsub_dialogue():
    w = vobsub_writer(720, 480)
    expected = [vobsub_show(w, start, lines, 26, duration_ms=duration)
                for start, duration, lines in dialogue()]
    return w, expected


# --- Writing -------------------------------------------------------------------------------------

def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def write_expected(name, kind, writer, subtitles):
    document = {"kind": kind, "width": writer.width, "height": writer.height,
                "subtitles": subtitles}
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(document, f, indent=1, ensure_ascii=False)
        f.write("\n")


def mux(output, source):
    subprocess.run(MKVMERGE + ["-o", output, "--language", "0:eng", source], check=True)


def write_pgs(name, writer, expected, keep_sup):
    with tempfile.TemporaryDirectory() as work:
        sup = os.path.join(OUT if keep_sup else work, name + ".sup")
        with open(sup, "wb") as f:
            f.write(writer.sup())
        mux(os.path.join(OUT, name + ".mkv"), sup)
    write_expected(name + ".json", "pgs", writer, expected)


def write_vobsub(name, writer, expected):
    with tempfile.TemporaryDirectory() as work:
        idx = os.path.join(work, name + ".idx")
        with open(idx, "w") as f:
            f.write(writer.idx())
        with open(os.path.join(work, name + ".sub"), "wb") as f:
            f.write(writer.sub)
        mux(os.path.join(OUT, name + ".mkv"), idx)
    write_expected(name + ".json", "vobsub", writer, expected)


def write_fuzz_seeds(pgs, vobsub):
    """Seeds of the decoders' fuzz targets: the first display sets of the PGS features as a bare
    file, and the VobSub features as the length of the .idx header, the header, then the packets."""
    def seed(target, name, data):
        folder = os.path.join(ROOT, "fuzz", "seeds", target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    first = pgs_writer(pgs.width, pgs.height)
    first.sets = pgs.sets[:4]
    seed("pgs", "one_and_two_objects.sup", first.sup())
    header = "".join(line + "\n" for line in vobsub.idx().splitlines()
                     if not line.startswith("timestamp:")).encode()
    seed("vobsub", "features.bin", u16(len(header)) + header + b"".join(vobsub.packets))


def main():
    if subprocess.run(["which", "mkvmerge"], capture_output=True).returncode != 0:
        sys.exit("make_image_subtitle_fixtures.py: mkvmerge is required")
    os.makedirs(OUT, exist_ok=True)
    pgs, pgs_expected = pgs_features()
    write_pgs("pgs_features", pgs, pgs_expected, keep_sup=True)
    vobsub, vobsub_expected = vobsub_features()
    write_vobsub("vobsub_features", vobsub, vobsub_expected)
    write_fuzz_seeds(pgs, vobsub)
    write_pgs("pgs_dialogue", *pgs_dialogue(), keep_sup=False)
    write_vobsub("vobsub_dialogue", *vobsub_dialogue())


if __name__ == "__main__":
    main()
