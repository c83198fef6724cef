#!/usr/bin/env python3
"""Fails when the README's table of run-time error numbers, the EXIT STATUS
list of vecdouble-text(1) and the error list of the Windows zip's README.txt
name other numbers, or in another order, and when the README and README.txt
give a number other causes: each cause of either must hold the words below
for its number, whatever the platform adds of its own."""

import re
import sys


# The words that name each number's causes on every platform.
CAUSES = {
    "2": ["input.txt does not exist"],
    "3": ["path"],
    "4": ["too many open files"],
    "5": ["access denied", "held by another"],
    "6": ["not valid"],
    "8": ["memory"],
    "80": ["exists"],
    "87": ["refuses"],
    "101": ["a write failed or was short", "full disk"],
    "106": ["fewer than five numbers", "not a number in range"],
    "112": ["when output.txt is created"],
    "150": ["write-protected"],
    "152": ["device"],
    "162": ["general failure"],
    "200": ["division by zero"],
    "201": ["range check"],
    "202": ["stack overflow"],
    "205": ["floating-point overflow"],
    "206": ["file name too long", "floating-point underflow"],
    "207": ["floating-point invalid operation"],
    "215": ["arithmetic overflow"],
    "216": ["access violation"],
    "217": ["illegal or privileged instruction", "breakpoint"],
    "223, 232": ["a file too large", "a pipe being closed", "101"],
    "1117": ["input/output error of the device"],
    "1921": ["too many levels of symbolic links"],
}


def readme_rows(path):
    text = open(path, encoding="utf-8").read()
    table = text[text.index("| Number | Cause |"):]
    rows = []
    for line in table.splitlines()[2:]:
        if not line.startswith("|"):
            break
        cells = line.split("|")
        rows.append((", ".join(re.findall(r"\d+", cells[1])), cells[2].replace("`", "")))
    return rows


def readme_numbers(path):
    return [number.split(", ") for number, _ in readme_rows(path)]


def windows_rows(path):
    text = open(path, encoding="utf-8").read()
    section = text[text.index("Error numbers of vecdouble-text.exe"):text.index("From a report to a routine")]
    rows = []
    for found in re.finditer(r"^ +(\d+(?:, \d+)*)  +(.*(?:\n {8,}\S.*)*)", section, re.M):
        rows.append((found.group(1), " ".join(found.group(2).split())))
    return rows


def causes_disagree(name, rows):
    problems = []
    for number, cause in rows:
        for words in CAUSES.get(number, [f"a cause known for {number}"]):
            if words not in cause:
                problems.append(f"{name} gives {number} as \"{cause}\", without \"{words}\"")
    return problems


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
    problems = (causes_disagree("README.md", readme_rows(sys.argv[1])) +
                causes_disagree("README.txt of the Windows zip", windows_rows(sys.argv[3])))
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
