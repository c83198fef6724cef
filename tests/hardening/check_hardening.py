#!/usr/bin/env python3
"""Checks that every compile of the programs' own sources in a build tree
carries the hardening the table of docs/processors.md promises, and that each
object holds the processor's control-flow marks: fortification and stack
clash protection everywhere, -fcf-protection with its IBT and SHSTK marks on
x86, -mbranch-protection=standard with its BTI and PAC marks on arm64."""

import argparse
import json
import os
import shlex
import subprocess
import sys

EVERYWHERE = ("-D_FORTIFY_SOURCE=", "-fstack-clash-protection")
# By processor as CMake names it: the flag, and the mark readelf shows for it.
BY_PROCESSOR = {
    "x86_64": ("-fcf-protection", "x86 feature: IBT, SHSTK"),
    "i686": ("-fcf-protection", "x86 feature: IBT, SHSTK"),
    "aarch64": ("-mbranch-protection=standard", "AArch64 feature: BTI, PAC"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--processor", required=True)
    parser.add_argument("--readelf", required=True)
    args = parser.parse_args()

    own = [os.path.join(args.source, folder) + os.sep for folder in ("stream", "text")]
    with open(os.path.join(args.build, "compile_commands.json")) as commands:
        compiles = [c for c in json.load(commands) if any(c["file"].startswith(f) for f in own)]
    if not compiles:
        sys.exit("no compile of the programs' sources in " + args.build)
    flag, mark = BY_PROCESSOR.get(args.processor, (None, None))
    problems = []
    for compile in compiles:
        words = compile.get("arguments") or shlex.split(compile["command"])
        name = os.path.relpath(compile["file"], args.source)
        for wanted in EVERYWHERE + ((flag,) if flag else ()):
            if not any(word.startswith(wanted) for word in words):
                problems.append(f"{name}: compiled without {wanted}")
        if mark:
            output = os.path.join(compile["directory"], words[words.index("-o") + 1])
            if not os.path.exists(output):
                problems.append(f"{name}: its object is not built")
                continue
            notes = subprocess.run([args.readelf, "-n", output],
                                   capture_output=True, text=True, check=True).stdout
            if mark not in notes:
                problems.append(f"{name}: its object has no '{mark}'")
    for problem in problems:
        print(problem)
    print(f"{len(compiles)} compiles of the programs' sources checked for {args.processor}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
