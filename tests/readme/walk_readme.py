#!/usr/bin/env python3
"""Follows the README as a new user would: in a fresh clone of the checkout,
with a HOME and a TMPDIR of its own that only this user may enter, pastes
every sh block of the README, in order, into one shell started at the
clone's root. Fails when a block fails, leaves the shell elsewhere than at
the root, or leaves anything in the clone outside build/."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Set for the runs inside the walk: the test preset that the Quick start
# runs holds this test too, which must not walk again.
INSIDE = "VECDOUBLE_README_WALK"

# Between the blocks: where the shell stands, and what the clone holds
# outside build/, each block named by its number.
CHECK = r'''
walk_check() {
  if [ "$PWD" != "$walk_root" ]; then
    echo "block $1 left the shell in $PWD" >&2
    exit 90
  fi
  stray=$(git -C "$walk_root" status --porcelain --ignored --untracked-files=all |
          cut -c4- | grep -v '^build/' || true)
  if [ -n "$stray" ]; then
    printf 'block %s left files outside build/:\n%s\n' "$1" "$stray" >&2
    exit 91
  fi
  echo "==> block $1 done"
}
'''


def blocks(readme):
    text = open(readme, encoding="utf-8").read()
    return re.findall(r"^```sh\n(.*?)^```$", text, re.M | re.S)


def script(found):
    lines = ["set -e", 'walk_root=$(pwd)', CHECK]
    for number, block in enumerate(found, 1):
        lines += [f"echo '==> block {number}'", block, f"walk_check {number}"]
    return "\n".join(lines) + "\n"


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
        os.mkdir(temporary, 0o700)
        subprocess.run(["git", "clone", "--quiet", args.source, clone], check=True)
        environment = dict(os.environ, HOME=home, TMPDIR=temporary, **{INSIDE: "1"})
        found = blocks(os.path.join(clone, "README.md"))
        # From a file, so that no command of a block reads the blocks after it.
        walk = os.path.join(scratch, "walk.sh")
        with open(walk, "w") as f:
            f.write(script(found))
        result = subprocess.run(["bash", walk], cwd=clone, env=environment,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True)
        print(result.stdout[-6000:])
        if result.returncode != 0:
            sys.exit(f"the walk through {len(found)} blocks failed with status "
                     f"{result.returncode}:\n{result.stderr[-4000:]}")
        if not any("man " in block for block in found) or "vecdouble-text" not in result.stdout:
            sys.exit("no block showed the manual page")
        print(f"walked through {len(found)} blocks")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
