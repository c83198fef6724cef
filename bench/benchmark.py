#!/usr/bin/env python3
"""Measures vecdouble-stream and vecdouble-text against plain rewrites of
their jobs and prints one Markdown table.

Instruction counts come from callgrind, which gives the same count on every
run; system calls from strace; times are ratios against a reference command
timed back to back with each run, the median of several such pairs.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

STANDARD_INPUT = b"1\n2\n3\n4\n5\n"
SPARSE_SIZE = 64 << 30
BLANK_PREFIX = 256 << 20
# Spaces, line ends of both kinds and tabs, as a hand-edited file mixes them.
MIXED_BLANKS = b"  \t \n\r\n    \t\t\n \r\n\x0b\x0c   "
# The blanks a sign may be followed by, and the separators of vecdouble-text.
SIGN_BLANKS = b" \t \n  \t\n   "
SEPARATORS = b"  \t \n\r\n    \t\t\n \r\n   "
DIGIT_TOKEN = 100 << 20
# Each kind of blank alone costs the same a byte, within this factor of the cheapest.
KIND_PREFIX = 16 << 20
BLANK_KINDS = {"stream": b" \t\n\x0b\x0c\r", "text": b"\t\n\r "}
KIND_SPREAD = 1.25
KIND_NAMES = {b" ": "space", b"\t": "tab", b"\n": "LF", b"\x0b": "VT", b"\x0c": "FF", b"\r": "CR"}
TIMED_RUNS = 11
IO_CALLS = ("openat", "read", "write", "close")
# The C start-up's cost grows with the environment it scans: every run gets
# the caller's, so that all rows of one table pay the same.
ENVIRONMENT = dict(os.environ)


def prepare(directory, content, length=None):
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    path = os.path.join(directory, "input.txt")
    with open(path, "wb") as f:
        f.write(content)
        if length is not None:
            f.truncate(length)
    return path


def instructions(program, directory):
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
        cwd=directory, env=ENVIRONMENT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        text=True, check=False)
    match = re.search(r"Collected : (\d+)", result.stderr)
    if not match:
        raise SystemExit(f"callgrind measured nothing for {program}:\n{result.stderr}")
    return int(match.group(1))


def system_calls(program, directory):
    """All calls after execve, and those of them that do file I/O, by name."""
    with tempfile.NamedTemporaryFile() as log:
        subprocess.run(["strace", "-f", "-qq", "-o", log.name, program], cwd=directory,
                       env=ENVIRONMENT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        names = [m.group(1) for line in open(log.name)
                 if (m := re.match(r"(?:\d+\s+)?(\w+)\(", line))]
    names = names[1:]  # execve
    counts = {name: names.count(name) for name in IO_CALLS}
    return len(names), counts


def elapsed(command, directory):
    started = time.perf_counter()
    subprocess.run(command, cwd=directory, env=ENVIRONMENT, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - started


def paired_ratio(command, reference, directory):
    """The median of command's time over reference's, each pair timed back to back."""
    return statistics.median(elapsed(command, directory) / elapsed(reference, directory)
                             for _ in range(TIMED_RUNS))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--program", action="append", default=[], metavar="NAME=PATH")
    args = parser.parse_args()
    programs = dict(item.split("=", 1) for item in args.program)
    standard = os.path.join(args.scratch, "standard")
    prepare(standard, STANDARD_INPUT)

    counted = {name: instructions(path, standard) for name, path in programs.items()}
    rows = ["| Run | Instructions | Against | System calls (file I/O: open, read, write, close) |",
            "|---|---:|---|---|"]
    against = {
        "stream": ("plain-stream", "plain-stream-dynamic"),
        "stream-dynamic": ("plain-stream-dynamic",),
        "text": ("plain-text",),
        "text-dynamic": ("plain-text-dynamic",),
        "plain-text": ("empty",),
    }
    for name, path in programs.items():
        total, io = system_calls(path, standard)
        ratios = ", ".join(f"{counted[name] / counted[other]:.3f} x {other}"
                           for other in against.get(name, ()))
        calls = ", ".join(str(io[call]) for call in IO_CALLS)
        rows.append(f"| {name}, standard run | {counted[name]:,} | {ratios} | {total} ({calls}) |")

    sparse = os.path.join(args.scratch, "sparse")
    prepare(sparse, b"1 2 3 4 5 ", SPARSE_SIZE)
    for name in ("stream", "text"):
        count = instructions(programs[name], sparse)
        rows.append(f"| {name}, 64 GiB sparse input.txt | {count:,} | "
                    f"{count / counted[name]:.4f} x {name}, standard run | |")

    blanks = os.path.join(args.scratch, "blanks")
    input_path = prepare(blanks, b" " * BLANK_PREFIX + STANDARD_INPUT)
    cat = ["cat", input_path]
    dd = ["dd", f"if={input_path}", "of=/dev/null", "bs=256"]
    for name, reference, label in (("stream", cat, "cat"), ("plain-stream", cat, "cat"),
                                   ("text", dd, "dd bs=256")):
        ratio = paired_ratio([programs[name]], reference, blanks)
        rows.append(f"| {name}, 256 MiB of blanks first | | {ratio:.2f} x {label} | |")

    mixed = os.path.join(args.scratch, "mixed")
    input_path = prepare(mixed, MIXED_BLANKS * (BLANK_PREFIX // len(MIXED_BLANKS)) + STANDARD_INPUT)
    for name in ("stream", "plain-stream"):
        ratio = paired_ratio([programs[name]], ["cat", input_path], mixed)
        rows.append(f"| {name}, 256 MiB of mixed blanks first | | {ratio:.2f} x cat | |")

    signed = os.path.join(args.scratch, "signed")
    input_path = prepare(signed, b"-" + SIGN_BLANKS * (BLANK_PREFIX // len(SIGN_BLANKS))
                         + b"7 2 3 4 5\n")
    ratio = paired_ratio([programs["stream"]], ["cat", input_path], signed)
    rows.append(f"| stream, \"-\", 256 MiB of blanks, then 7 2 3 4 5 | | {ratio:.2f} x cat | |")

    digits = os.path.join(args.scratch, "digits")
    input_path = prepare(digits, b"7" * DIGIT_TOKEN + b" 2 3 4 5\n")
    ratio = paired_ratio([programs["stream"]], ["cat", input_path], digits)
    rows.append(f"| stream, one 100 MiB digit token, then 2 3 4 5 | | {ratio:.2f} x cat | |")

    separators = os.path.join(args.scratch, "separators")
    content = SEPARATORS * (BLANK_PREFIX // len(SEPARATORS)) + STANDARD_INPUT
    input_path = prepare(separators, content)
    count = instructions(programs["text"], separators)
    ratio = paired_ratio([programs["text"]], ["dd", f"if={input_path}", "of=/dev/null", "bs=256"],
                         separators)
    rows.append(f"| text, 256 MiB of tabs, LF, CR LF and spaces first | {count:,} "
                f"({count / len(content):.2f} a byte) | {ratio:.2f} x dd bs=256 | |")

    # A scan that stops early on one kind stays right through its byte loop,
    # and only its cost shows it.
    uneven = []
    for name, kinds in BLANK_KINDS.items():
        kind_dir = os.path.join(args.scratch, "kind")
        prepare(kind_dir, STANDARD_INPUT)
        base = instructions(programs[name], kind_dir)
        per_byte = {}
        for kind in kinds:
            prepare(kind_dir, bytes([kind]) * KIND_PREFIX + STANDARD_INPUT)
            per_byte[kind] = (instructions(programs[name], kind_dir) - base) / KIND_PREFIX
        cheapest = min(per_byte.values())
        for kind, cost in per_byte.items():
            label = KIND_NAMES[bytes([kind])]
            rows.append(f"| {name}, 16 MiB of {label} alone first | {cost:.3f} a byte "
                        f"| {cost / cheapest:.2f} x the cheapest kind | |")
            if cost > KIND_SPREAD * cheapest:
                uneven.append(f"{name}: {label} costs {cost / cheapest:.2f} x the cheapest kind")
    shutil.rmtree(args.scratch, ignore_errors=True)
    print("\n".join(rows))
    if uneven:
        raise SystemExit("blank kinds cost unevenly, beyond "
                         f"{KIND_SPREAD} x the cheapest: " + "; ".join(uneven))


if __name__ == "__main__":
    main()
