#!/usr/bin/env python3
"""Fails when a tool that this build found, or that the end-to-end harness
starts, comes from a Debian package that the README's Quick start does not
bring: neither one of its packages, nor one they depend on, nor an
essential package."""

import argparse
import os
import re
import shutil
import subprocess
import sys

# What the harness and the test scripts start by name.
STARTED = ["strace", "setpriv", "flock", "prlimit", "addr2line", "sh", "cmp", "man"]
# The cache entries of the programs that configure found.
FOUND = re.compile(r"^(MANDOC|MAN|GZIP|GIT_EXECUTABLE|Python3_EXECUTABLE|CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM"
                   r"|CMAKE_COMMAND|CMAKE_CTEST_COMMAND):[A-Z]+=(.+)$")


def needs_line_packages(readme):
    """The packages of the first apt-get line, the Quick start's."""
    text = open(readme, encoding="utf-8").read()
    command = re.search(r"`apt-get install\s+([^`]+)`", text, re.S)
    return command.group(1).split()


def closure(packages):
    output = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
         "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True, check=True).stdout
    brought = {line.strip().strip("<>").split(":")[0] for line in output.splitlines()
               if not line.startswith(" ")}
    for line in output.splitlines():
        match = re.match(r"\s+\|?(?:Pre)?Depends: <?([^>\s:]+)", line)
        if match:
            brought.add(match.group(1))
    essential = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Essential}\n"],
                               capture_output=True, text=True, check=True).stdout
    brought |= {line.split()[0] for line in essential.splitlines() if line.endswith(" yes")}
    return brought


def owner(path):
    """The package that installed path, trying the names usrmerge gives it."""
    real = os.path.realpath(path)
    candidates = [path, real]
    for name in (path, real):
        if name.startswith("/usr/"):
            candidates.append(name[4:])
        else:
            candidates.append("/usr" + name)
    for candidate in candidates:
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            if result.returncode == 0 and not line.startswith("diversion "):
                return line.split(":")[0].split(",")[0].strip()
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--cache", required=True)
    args = parser.parse_args()

    tools = {}
    for line in open(args.cache, encoding="utf-8"):
        match = FOUND.match(line.strip())
        if match and os.path.isabs(match.group(2)):
            tools[match.group(1)] = match.group(2)
    for name in STARTED:
        path = shutil.which(name)
        if path:
            tools[name] = path

    listed = needs_line_packages(args.readme)
    brought = closure(listed)
    missing = []
    for name, path in sorted(tools.items()):
        package = owner(path)
        if package is None:
            print(f"{name}: {path} is not from a Debian package")
        elif package not in brought:
            missing.append(f"{name}: {path} comes from {package}")
        else:
            print(f"{name}: {path} from {package}")
    if missing:
        sys.exit("the Needs line (" + " ".join(listed) + ") does not bring:\n" + "\n".join(missing))


if __name__ == "__main__":
    main()
