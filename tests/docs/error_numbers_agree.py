#!/usr/bin/env python3
"""Fails when the README's table of run-time error numbers, the EXIT STATUS
list of vecdouble-text(1) and the error list of the Windows zip's README.txt
name other numbers, or in another order."""

import re
import sys


def readme_numbers(path):
    text = open(path, encoding="utf-8").read()
    table = text[text.index("| Number | Exit status seen | Cause |"):]
    rows = []
    for line in table.splitlines()[2:]:
        if not line.startswith("|"):
            break
        rows.append(re.findall(r"\d+", line.split("|")[1]))
    return rows


def page_numbers(path):
    text = open(path, encoding="utf-8").read()
    section = text[text.index(".Sh EXIT STATUS"):text.index(".Sh EXAMPLES")]
    return [re.findall(r"\d+", line) for line in section.splitlines() if line.startswith(".It ")]


def windows_numbers(path):
    text = open(path, encoding="utf-8").read()
    section = text[text.index("Error numbers of vecdouble-text.exe"):text.index("From a report to a routine")]
    return [re.findall(r"\d+", found) for found in re.findall(r"^ +(\d+(?:, \d+)*)  ", section, re.M)]


def main():
    readme, page = readme_numbers(sys.argv[1]), page_numbers(sys.argv[2])
    windows = windows_numbers(sys.argv[3])
    if readme != page:
        sys.exit(f"README.md lists {readme}\nthe manual page lists {page}")
    if readme != windows:
        sys.exit(f"README.md lists {readme}\nREADME.txt of the Windows zip lists {windows}")


if __name__ == "__main__":
    main()
