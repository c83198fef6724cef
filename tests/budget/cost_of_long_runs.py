#!/usr/bin/env python3
"""Fails when a long run costs the programs more instructions a byte than
docs/performance.md says, by more than a margin: 16 MiB of
spaces before the numbers for both programs, and 16 MiB of digits for
vecdouble-stream, counted by callgrind beyond a standard run. A bulk path
switched off, or a scan that takes a byte at a time, costs many times the
figure."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

STANDARD_INPUT = b"1\n2\n3\n4\n5\n"
LENGTH = 16 << 20
# Counts repeat exactly for the same binary and input; the margin leaves room
# for a small change of the code, not for another path.
MARGIN = 1.10

# What to run, and where docs/performance.md gives its figure: a row of the table of
# blank kinds, or the 16 MiB column of a row of the growth table.
CASES = [
    ("stream", "spaces", b" " * LENGTH + STANDARD_INPUT,
     r"\| stream, 16 MiB of space alone first \| ([\d.]+) a byte"),
    ("stream", "digits", b"7" * LENGTH + b" 2 3 4 5\n",
     r"\| stream, a digit run \|[^|]*\|[^|]*\| ([\d.]+) a byte"),
    ("text", "spaces", b" " * LENGTH + STANDARD_INPUT,
     r"\| text, 16 MiB of space alone first \| ([\d.]+) a byte"),
]
# The same runs where the programs take the word path, in the table of that
# path's processors: its rows name the processor.
WORD_PATH_CASES = [
    ("stream", "spaces", b" " * LENGTH + STANDARD_INPUT,
     r"\| stream on {processor}, 16 MiB of space alone first \| ([\d.]+) a byte"),
    ("stream", "digits", b"7" * LENGTH + b" 2 3 4 5\n",
     r"\| stream on {processor}, 16 MiB of the digit 7 first \| ([\d.]+) a byte"),
    ("text", "spaces", b" " * LENGTH + STANDARD_INPUT,
     r"\| text on {processor}, 16 MiB of space alone first \| ([\d.]+) a byte"),
]


def instructions(program, directory):
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
        cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    match = re.search(r"Collected : (\d+)", result.stderr)
    if not match:
        sys.exit(f"callgrind measured nothing for {program}:\n{result.stderr}")
    return int(match.group(1))


def run_on(program, directory, content):
    with open(os.path.join(directory, "input.txt"), "wb") as f:
        f.write(content)
    return instructions(program, directory)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stream", required=True)
    parser.add_argument("--text", required=True)
    parser.add_argument("--figures", required=True)
    parser.add_argument("--word-path", metavar="PROCESSOR",
                        help="hold the programs to the word path's rows for this processor")
    args = parser.parse_args()
    cases = CASES if args.word_path is None else [
        (name, shape, content, pattern.format(processor=re.escape(args.word_path)))
        for name, shape, content, pattern in WORD_PATH_CASES]
    programs = {"stream": args.stream, "text": args.text}
    readme = open(args.figures, encoding="utf-8").read()

    failed = False
    with tempfile.TemporaryDirectory() as directory:
        standard = {name: run_on(path, directory, STANDARD_INPUT)
                    for name, path in programs.items()}
        for name, shape, content, figure_pattern in cases:
            figure = re.search(figure_pattern, readme)
            if not figure:
                sys.exit(f"docs/performance.md gives no figure for {name}, {shape}")
            budget = float(figure.group(1)) * MARGIN
            cost = (run_on(programs[name], directory, content) - standard[name]) / LENGTH
            verdict = "within" if cost <= budget else "OVER"
            print(f"{name}, 16 MiB of {shape}: {cost:.3f} instructions a byte, "
                  f"{verdict} the budget of {budget:.3f} (the figure's {figure.group(1)})")
            failed |= cost > budget
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
