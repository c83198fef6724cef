#!/usr/bin/env python3
"""Follows the README as a new user would: in a fresh clone of the checkout,
with a HOME and a TMPDIR of its own that only this user may enter, runs each
of the README's sh blocks in order, each in a shell of its own from the
clone's root. Fails when a block fails, or leaves anything in the clone
outside build/. The Windows, other-processor and benchmark blocks have
suites of their own and are left out."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

OWN_SUITES = ("--preset windows", "--preset cross-", "--preset bench")
# Set for the runs inside the walk: the test preset that the Quick start
# runs holds this test too, which must not walk again.
INSIDE = "VECDOUBLE_README_WALK"


def blocks(readme):
    text = open(readme, encoding="utf-8").read()
    found = re.findall(r"^```sh\n(.*?)^```$", text, re.M | re.S)
    return [block for block in found if not any(suite in block for suite in OWN_SUITES)]


def left_outside_build(clone):
    status = subprocess.run(["git", "status", "--porcelain", "--ignored", "--untracked-files=all"],
                            cwd=clone, capture_output=True, text=True, check=True).stdout
    return [line for line in status.splitlines() if not line[3:].startswith("build/")]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    if os.environ.get(INSIDE):
        print("inside a walk of the README: nothing to do")
        return

    scratch = tempfile.mkdtemp(prefix="vecdouble-readme-")
    try:
        os.chmod(scratch, 0o700)
        home, temporary, clone = (os.path.join(scratch, name) for name in ("home", "tmp", "clone"))
        os.mkdir(home, 0o700)
        os.mkdir(temporary, 0o755)
        subprocess.run(["git", "clone", "--quiet", args.source, clone], check=True)
        environment = dict(os.environ, HOME=home, TMPDIR=temporary, **{INSIDE: "1"})
        for number, block in enumerate(blocks(os.path.join(clone, "README.md")), 1):
            started = time.monotonic()
            result = subprocess.run(["bash", "-e", "-c", block], cwd=clone, env=environment,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True)
            took = time.monotonic() - started
            print(f"block {number} ({took:.0f} s):\n{block}")
            print(result.stdout[-1500:])
            if result.returncode != 0:
                sys.exit(f"block {number} failed with status {result.returncode}:\n"
                         f"{result.stdout[-4000:]}\n{result.stderr[-4000:]}")
            stray = left_outside_build(clone)
            if stray:
                sys.exit(f"block {number} left files outside build/:\n" + "\n".join(stray))
            if "man " in block and "vecdouble-text" not in result.stdout:
                sys.exit(f"block {number} showed no manual page:\n{result.stdout[-2000:]}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
