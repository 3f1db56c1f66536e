#!/usr/bin/env python3
"""Turns the runs of bench/compare.sh into Markdown tables and checks the speed targets.

  summarize.py RUNS.tsv MEMORY.tsv

RUNS.tsv: target, state, round, command, seconds. MEMORY.tsv: target, command, peak kilobytes.
The first command of each target is its reference: a ratio is the median over the rounds of
(command's time / reference's time) in the same round.
"""
import collections
import statistics
import sys

STATES = ("warm", "warm4k", "cold")

# (target, state, slower command, faster command, least ratio wanted)
GOALS = (
    ("movie", "warm", "ffmpeg | grep", "cuesift", 50),
    ("movie", "cold", "ffmpeg | grep", "cuesift", 10),
    ("episodes", "cold", "ffmpeg loop | grep", "cuesift -r", 20),
    ("movie", "warm", "ffmpeg | grep", "cuesift --no-index", 5),
    ("subtitles", "warm", "cuesift 1.0.5", "cuesift", 1),
    ("subtitles", "warm4k", "cuesift 1.0.5", "cuesift", 1),
    ("subtitles", "cold", "cuesift 1.0.5", "cuesift", 1),
    ("sidecar", "warm", "cuesift --no-cache .mkv", "cuesift .srt", 1),
    ("sidecar", "warm4k", "cuesift --no-cache .mkv", "cuesift .srt", 1),
    ("sidecar", "cold", "cuesift --no-cache .mkv", "cuesift .srt", 1),
    ("mp4", "warm", "ffmpeg | grep", "cuesift .mp4", 20),
    ("mp4", "cold", "ffmpeg | grep", "cuesift .mp4", 10),
)


def code(command):
    return "`" + command.replace("|", "\\|") + "`"


def seconds(value):
    return f"{value * 1000:.1f} ms" if value < 1 else f"{value:.2f} s"


def main():
    runs = collections.defaultdict(dict)  # (target, state, round) -> command -> seconds
    order = collections.defaultdict(list)  # target -> commands in first-seen order
    for line in open(sys.argv[1]):
        target, state, round_, command, time = line.rstrip("\n").split("\t")
        runs[(target, state, round_)][command] = float(time)
        if command not in order[target]:
            order[target].append(command)
    memory = {}
    for line in open(sys.argv[2]):
        target, command, kilobytes = line.rstrip("\n").split("\t")
        memory[(target, command)] = int(kilobytes) if kilobytes.isdigit() else None

    def times(target, state, command):
        return [r[command] for (t, s, _), r in runs.items() if t == target and s == state and command in r]

    def ratio(target, state, slower, faster):
        values = [r[slower] / r[faster] for (t, s, _), r in runs.items()
                  if t == target and s == state and slower in r and faster in r and r[faster] > 0]
        return statistics.median(values) if values else None

    for target, commands in order.items():
        states = [s for s in STATES if times(target, s, commands[0])]
        reference = commands[0]
        print(f"### {target}\n")
        header = "| command | " + " | ".join(f"{s} median | x {reference}" for s in states) + " | peak RSS |"
        print(header)
        print("|" + "---|" * (2 + 2 * len(states)))
        for command in commands:
            cells = []
            for state in states:
                values = times(target, state, command)
                share = ratio(target, state, command, reference)
                cells.append(seconds(statistics.median(values)) if values else "-")
                cells.append(f"{share:.1f}" if share is not None else "-")
            kilobytes = memory.get((target, command))
            rss = f"{kilobytes / 1024:.1f} MB" if kilobytes else "-"
            print(f"| {code(command)} | " + " | ".join(cells) + f" | {rss} |")
        print()

    print("Peak RSS counts the pages of the searched file that a process maps, which are the system's")
    print("page cache and not memory of its own: the walk maps whole cached folios around what it reads;")
    print("the index path copies its blocks with read calls and maps only the file's head and index.\n")
    print("### Targets\n")
    print("| target | state | ratio | wanted | met |")
    print("|---|---|---|---|---|")
    for target, state, slower, faster, wanted in GOALS:
        value = ratio(target, state, slower, faster)
        if value is None:
            continue
        print(f"| {target}: {code(faster)} vs {code(slower)} | {state} | {value:.1f}x | >= {wanted}x | "
              f"{'yes' if value >= wanted else 'NO'} |")


if __name__ == "__main__":
    main()
