#!/usr/bin/env python3
"""Fails when the report for a missing input.txt that the README and
vecdouble-text(1) show is not the one the built program writes, and when the
README's routine and line, or the page's addr2line line, are not what
addr2line makes of the report's first address. The examples are the release
build's for amd64 by Debian 12's GCC, which --exact says the program is; any
other build places its code elsewhere, and its report is held to the
examples' lines with the addresses left out."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

ADDRESS = re.compile(r"0x[0-9A-F]{8}")


def readme_example(readme):
    text = open(readme, encoding="utf-8").read()
    block = re.search(r"```\n(Runtime error .*?)```", text, re.S)
    place = re.search(r"such as `([^`]+)` and `([^`]+)`", text)
    if not block or not place:
        sys.exit("the README shows no report with its routine and line")
    return block.group(1), place.group(1), place.group(2)


def page_example(page):
    text = open(page, encoding="utf-8").read()
    lines = re.search(r"\n(Runtime error .*?\n\n)\$ echo", text, re.S)
    lookup = re.search(r"\$ addr2line -f -C -e vecdouble-text (0x[0-9A-F]+) \| head -n 1\n(.*)\n",
                       text)
    if not lines or not lookup:
        sys.exit("vecdouble-text(1) shows no report with its addr2line line")
    return lines.group(1), lookup.group(1), lookup.group(2)


def run_report(program, runner):
    with tempfile.TemporaryDirectory() as scratch:
        done = subprocess.run(runner + [program], cwd=scratch, capture_output=True, check=False)
    console = done.stdout.decode("ascii").replace("\r\n", "\n")
    if done.returncode != 2 or "Runtime error 2 at " not in console:
        sys.exit(f"the run without input.txt exited {done.returncode}:\n{console}")
    return console[console.index("Runtime error "):]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--text", required=True)
    parser.add_argument("--addr2line", required=True)
    parser.add_argument("--runner", action="append", default=[],
                        help="a word of the emulator's command, each with a --runner of its own")
    parser.add_argument("--exact", action="store_true",
                        help="the program is built as the examples' program was")
    args = parser.parse_args()

    report = run_report(args.text, args.runner)
    shown, routine, line = readme_example(args.readme)
    page_shown, page_address, page_routine = page_example(args.page)
    exact = args.exact
    problems = []
    for name, example in (("the README", shown), ("vecdouble-text(1)", page_shown)):
        seen, wanted = (report, example) if exact else (ADDRESS.sub("0x…", report),
                                                         ADDRESS.sub("0x…", example))
        if seen != wanted:
            problems.append(f"{name} shows\n{example}the build writes\n{report}")
    if exact:
        first = ADDRESS.search(report).group(0)
        found = subprocess.run([args.addr2line, "-f", "-C", "-e", args.text, first],
                               capture_output=True, text=True, check=True).stdout.split("\n")
        if found[0] != routine or os.path.relpath(found[1]) != os.path.relpath(line):
            problems.append(f"the README names {routine} at {line}; addr2line: {found[:2]}")
        if page_address != first or page_routine != found[0]:
            problems.append(f"vecdouble-text(1) looks up {page_address} as {page_routine}")
    for problem in problems:
        print(problem)
    print("the examples agree with the run" + ("" if exact else ", the addresses left out"))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
