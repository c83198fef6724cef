#!/usr/bin/env python3
"""Measures vecdouble-stream and vecdouble-text: a standard run against plain
rewrites of their jobs, and how the cost grows with the input, shape by
shape, against a bare read loop of each program's own buffer size (the
floor: reading the file, and nothing else).

Instruction counts come from callgrind, which gives the same count on every
run; system calls from strace; times are ratios of CPU time (user and
system) against the floor's, taken back to back with each run, the median of
several such pairs and the middle half of them; a cell whose middle half
spans more than NOISY says so instead of giving a median. The tables go to standard output and into a document between their
markers; the figure of the growth, from the same measurements, to an SVG
file. With --runner (Wine) only the times are measured: callgrind cannot
follow a program through Wine's loader.
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import tempfile

STANDARD_INPUT = b"1\n2\n3\n4\n5\n"
# Every run finds the output.txt that a standard run leaves.
STANDARD_OUTPUT = b"2\r\n4\r\n6\r\n8\r\n10\r\n"
SPARSE_SIZE = 64 << 30
# Spaces, line ends of both kinds and tabs, as a hand-edited file mixes them.
MIXED_BLANKS = b"  \t \n\r\n    \t\t\n \r\n\x0b\x0c   "
# The blanks a sign may be followed by, and the separators of vecdouble-text.
SIGN_BLANKS = b" \t \n  \t\n   "
SEPARATORS = b"  \t \n\r\n    \t\t\n \r\n   "


def repeated(pattern, length):
    return (pattern * (length // len(pattern) + 1))[:length]


# What comes before the numbers, of a given length, and the numbers after it.
SHAPES = {
    "spaces": (lambda length: b" " * length, STANDARD_INPUT),
    "mixed blanks": (lambda length: repeated(MIXED_BLANKS, length), STANDARD_INPUT),
    "a sign, then blanks": (lambda length: b"-" + repeated(SIGN_BLANKS, length - 1),
                            b"7 2 3 4 5\n"),
    "a digit run": (lambda length: b"7" * length, b" 2 3 4 5\n"),
    "the separator mix": (lambda length: repeated(SEPARATORS, length), STANDARD_INPUT),
}
# vecdouble-text reads no further than a token it cannot take: a vertical
# tab, a lone sign or a token of over 255 digits ends its run at once.
PROGRAM_SHAPES = {
    "stream": tuple(SHAPES),
    "text": ("spaces", "the separator mix"),
}
SIZES = {1 << 10: "1 KiB", 1 << 20: "1 MiB", 16 << 20: "16 MiB", 256 << 20: "256 MiB"}
WINDOWS_SIZES = {64 << 20: "64 MiB"}
TIMED_RUNS = 21

# Each kind of blank alone costs the same a byte, within this factor of the cheapest.
KIND_PREFIX = 16 << 20
BLANK_KINDS = {"stream": b" \t\n\x0b\x0c\r", "text": b"\t\n\r "}
KIND_SPREAD = 1.25
KIND_NAMES = {b" ": "space", b"\t": "tab", b"\n": "LF", b"\x0b": "VT", b"\x0c": "FF", b"\r": "CR"}
IO_CALLS = ("openat", "read", "write", "close")
# The C start-up's cost grows with the environment it scans: every run gets
# this one, whoever runs the benchmark, so that the counts do not depend on
# the caller's.
ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}


def prepare(directory, content, length=None, after=b""):
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    with open(os.path.join(directory, "input.txt"), "wb") as f:
        f.write(content)
        if length is not None:
            f.truncate(length)
        f.write(after)
    with open(os.path.join(directory, "output.txt"), "wb") as f:
        f.write(STANDARD_OUTPUT)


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
        with open(log.name) as lines:
            names = [m.group(1) for line in lines if (m := re.match(r"(?:\d+\s+)?(\w+)\(", line))]
    names = names[1:]  # execve
    counts = {name: names.count(name) for name in IO_CALLS}
    return len(names), counts


def input_read_sizes(program, directory):
    """The sizes that the reads of input.txt ask for, in their order."""
    with tempfile.NamedTemporaryFile() as log:
        subprocess.run(["strace", "-qq", "-e", "trace=openat,read", "-o", log.name, program],
                       cwd=directory, env=ENVIRONMENT, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        with open(log.name) as lines:
            calls = lines.read().splitlines()
    opened = [m.group(1) for line in calls
              if (m := re.match(r'openat\(.*"input\.txt".* = (\d+)$', line))]
    if not opened:
        raise SystemExit(f"{program} opened no input.txt")
    return [int(m.group(1)) for line in calls
            if (m := re.match(rf"read\({opened[0]}, .*, (\d+)\) = ", line))]


def check_floors(programs, scratch):
    """Each floor reads input.txt as its program does, a buffer of the same
    size a call: else it is no floor of that program."""
    directory = os.path.join(scratch, "floors")
    prepare(directory, b" " * (1 << 20) + STANDARD_INPUT)
    for name in ("stream", "text"):
        floor = f"floor-{name}"
        own = input_read_sizes(programs[name], directory)
        floors = input_read_sizes(programs[floor], directory)
        if set(own) != set(floors):
            raise SystemExit(f"{floor} reads {sorted(set(floors))} bytes a call, "
                             f"vecdouble-{name} {sorted(set(own))}")
    shutil.rmtree(directory, ignore_errors=True)


# A cell's first and third quartiles further apart than this are noise, not a figure.
NOISY = 0.2


def cpu_time(command, directory):
    """The user and system time of the command and of what it waited for:
    what another process on the machine takes is not in it, as it is in the
    time on the clock."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, cwd=directory, env=ENVIRONMENT, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def paired_ratios(command, floor, directory):
    """Command's CPU time over the floor's, each pair taken back to back: the
    median, and the first and third quartiles."""
    cpu_time(command, directory)  # the file in the page cache, Wine's prefix made
    cpu_time(floor, directory)
    ratios = []
    for _ in range(TIMED_RUNS):
        taken = cpu_time(command, directory)
        ratios.append(taken / max(cpu_time(floor, directory), 1e-6))
    first, median, third = statistics.quantiles(ratios, n=4, method="inclusive")
    return median, first, third


def standard_rows(programs, scratch):
    standard = os.path.join(scratch, "standard")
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
        "floor-stream": ("empty",),
        "floor-text": ("empty",),
    }
    for name, path in programs.items():
        total, io = system_calls(path, standard)
        ratios = ", ".join(f"{counted[name] / counted[other]:.3f} x {other}"
                           for other in against.get(name, ()))
        calls = ", ".join(str(io[call]) for call in IO_CALLS)
        rows.append(f"| {name}, standard run | {counted[name]:,} | {ratios} | {total} ({calls}) |")

    sparse = os.path.join(scratch, "sparse")
    prepare(sparse, b"1 2 3 4 5 ", SPARSE_SIZE)
    for name in ("stream", "text"):
        count = instructions(programs[name], sparse)
        rows.append(f"| {name}, 64 GiB sparse input.txt | {count:,} | "
                    f"{count / counted[name]:.4f} x {name}, standard run | |")
    return rows, counted


def growth(programs, runner, sizes, scratch, counted):
    """For each program, shape and size: the instructions a byte beyond the
    standard run and the times against the floor; and for each size the
    floor's instructions, taken on the first shape alone, since a bare read
    loop costs the same on any bytes."""
    measured = []
    directory = os.path.join(scratch, "growth")
    for name, shapes in PROGRAM_SHAPES.items():
        floor = f"floor-{name}"
        for shape in shapes:
            make, numbers = SHAPES[shape]
            for size in sizes:
                prepare(directory, make(size), after=numbers)
                cell = {"program": name, "shape": shape, "size": size}
                if counted:
                    cell["per_byte"] = (instructions(programs[name], directory)
                                        - counted[name]) / size
                    if shape == shapes[0]:
                        cell["floor_per_byte"] = (instructions(programs[floor], directory)
                                                  - counted[floor]) / size
                cell["ratio"] = paired_ratios(runner + [programs[name]],
                                              runner + [programs[floor]], directory)
                measured.append(cell)
    shutil.rmtree(directory, ignore_errors=True)
    return measured


def growth_rows(measured, sizes):
    rows = ["| Program, before the numbers | " + " | ".join(sizes.values()) + " |",
            "|---|" + "---|" * len(sizes)]
    keys = dict.fromkeys((cell["program"], cell["shape"]) for cell in measured)
    for program, shape in keys:
        cells = []
        for cell in measured:
            if (cell["program"], cell["shape"]) != (program, shape):
                continue
            median, first, third = cell["ratio"]
            text = (f"noisy ({first:.2f} to {third:.2f})" if third - first > NOISY
                    else f"{median:.2f} x ({first:.2f} to {third:.2f})")
            if "per_byte" in cell:
                text = f"{cell['per_byte']:.3f} a byte, " + text
            cells.append(text)
        rows.append(f"| {program}, {shape} | " + " | ".join(cells) + " |")
    return rows


def kind_rows(programs, scratch):
    """Instructions a byte of each kind of blank alone; a scan that stops early
    on one kind stays right through its byte loop, and only its cost shows it."""
    rows, uneven = [], []
    directory = os.path.join(scratch, "kind")
    for name, kinds in BLANK_KINDS.items():
        prepare(directory, STANDARD_INPUT)
        base = instructions(programs[name], directory)
        per_byte = {}
        for kind in kinds:
            prepare(directory, bytes([kind]) * KIND_PREFIX + STANDARD_INPUT)
            per_byte[kind] = (instructions(programs[name], directory) - base) / KIND_PREFIX
        cheapest = min(per_byte.values())
        for kind, cost in per_byte.items():
            label = KIND_NAMES[bytes([kind])]
            rows.append(f"| {name}, 16 MiB of {label} alone first | {cost:.3f} a byte "
                        f"| {cost / cheapest:.2f} x the cheapest kind | |")
            if cost > KIND_SPREAD * cheapest:
                uneven.append(f"{name}: {label} costs {cost / cheapest:.2f} x the cheapest kind")
    return rows, uneven


def draw(measured, sizes, path):
    import matplotlib
    matplotlib.use("svg")
    import matplotlib.pyplot as plt

    # The same measurements give the same file: no date, fixed element ids.
    matplotlib.rcParams["svg.hashsalt"] = "vecdouble"
    figure, axes = plt.subplots(2, 2, figsize=(11, 8), sharex=True)
    for row, program in enumerate(PROGRAM_SHAPES):
        counts, times = axes[row]
        for shape in PROGRAM_SHAPES[program]:
            cells = [c for c in measured if c["program"] == program and c["shape"] == shape]
            x = [c["size"] for c in cells]
            counts.plot(x, [c["per_byte"] for c in cells], marker="o", label=shape)
            medians = [c["ratio"][0] for c in cells]
            spread = [[m - c["ratio"][1] for m, c in zip(medians, cells)],
                      [c["ratio"][2] - m for m, c in zip(medians, cells)]]
            times.errorbar(x, medians, yerr=spread, marker="o", capsize=3, label=shape)
        floor = [c for c in measured if c["program"] == program and "floor_per_byte" in c]
        counts.plot([c["size"] for c in floor], [c["floor_per_byte"] for c in floor],
                    color="black", linestyle=":", label="the floor (spaces)")
        times.axhline(1, color="black", linestyle=":", label="the floor")
        counts.set_title(f"vecdouble-{program}: instructions a byte beyond a standard run")
        times.set_title(f"vecdouble-{program}: time against the floor (median, middle half)")
        counts.set_ylim(bottom=0)
        times.set_ylim(bottom=0.9)
        for axis in (counts, times):
            axis.set_xscale("log", base=2)
            axis.set_xticks(list(sizes), list(sizes.values()))
            axis.grid(True, which="major", alpha=0.3)
            axis.legend(fontsize="small")
    for axis in axes[1]:
        axis.set_xlabel("input before the numbers")
    figure.tight_layout()
    figure.savefig(path, format="svg", metadata={"Date": None})


def replace_between_markers(path, marker, text, new):
    """Puts the table between its markers in path; a new document holds the
    tables alone."""
    begin, end = f"<!-- {marker}: begin -->", f"<!-- {marker}: end -->"
    content = ""
    if os.path.exists(path):
        with open(path) as f:
            content = f.read()
    if new and begin not in content:
        content += f"{begin}\n{end}\n\n"
    if begin not in content or end not in content:
        raise SystemExit(f"{path} has no {begin} ... {end} to hold the table")
    head, rest = content.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w") as f:
        f.write(f"{head}{begin}\n{text}\n{end}{tail}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--program", action="append", default=[], metavar="NAME=PATH")
    parser.add_argument("--runner", help="runs each program (Wine): times only")
    parser.add_argument("--document", required=True,
                        help="writes the tables there between their markers")
    parser.add_argument("--new-document", action="store_true",
                        help="writes the document anew, holding the tables alone")
    parser.add_argument("--figure", help="draws the growth there, as SVG")
    args = parser.parse_args()
    programs = dict(item.split("=", 1) for item in args.program)

    if args.runner:
        # A Wine prefix and server of the benchmark's own, stopped at the end.
        wine = os.path.join(args.scratch, "wine")
        ENVIRONMENT["VECDOUBLE_WINE_DIR"] = wine
        try:
            measured = growth(programs, [args.runner], WINDOWS_SIZES, args.scratch, None)
        finally:
            own = os.path.join(wine, str(os.getuid()))
            subprocess.run(["wineserver", "-k"], check=False, env=dict(
                ENVIRONMENT, TMPDIR=os.path.join(own, "tmp"), WINEPREFIX=os.path.join(own, "prefix")))
        tables = {"windows benchmark": growth_rows(measured, WINDOWS_SIZES)}
        uneven = []
    else:
        check_floors(programs, args.scratch)
        rows, counted = standard_rows(programs, args.scratch)
        measured = growth(programs, [], SIZES, args.scratch, counted)
        kinds, uneven = kind_rows(programs, args.scratch)
        tables = {"benchmark": rows + kinds, "growth": growth_rows(measured, SIZES)}
        if args.figure:
            draw(measured, SIZES, args.figure)
    shutil.rmtree(args.scratch, ignore_errors=True)
    if args.new_document and os.path.exists(args.document):
        os.remove(args.document)
    for marker, rows in tables.items():
        print("\n".join(rows) + "\n")
        replace_between_markers(args.document, marker, "\n".join(rows), args.new_document)
    print(f"The tables are in {args.document}" +
          (f", the figure in {args.figure}" if args.figure else ""))
    if uneven:
        raise SystemExit("blank kinds cost unevenly, beyond "
                         f"{KIND_SPREAD} x the cheapest: " + "; ".join(uneven))


if __name__ == "__main__":
    main()
