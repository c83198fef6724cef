#!/usr/bin/env python3
"""Fails when the README's table of run-time error numbers and the EXIT
STATUS list of vecdouble-text(1) name other numbers, or in another order."""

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


def main():
    readme, page = readme_numbers(sys.argv[1]), page_numbers(sys.argv[2])
    if readme != page:
        sys.exit(f"README.md lists {readme}\nthe manual page lists {page}")


if __name__ == "__main__":
    main()
