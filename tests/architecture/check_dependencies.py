#!/usr/bin/env python3
"""Checks the includes under a source tree against a table of which folder may include which.

    check_dependencies.py <rules-file> <src-folder>

Prints every include that crosses floors against the table and exits 1 if there is one; a folder
missing from the table is an error too, so a new folder has to be placed on a floor.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_rules(path):
    allowed, exceptions = {}, set()
    with open(path, encoding="utf-8") as rules:
        for number, raw in enumerate(rules, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("exception "):
                source, _, target = line[len("exception "):].partition("->")
                if not target.strip():
                    sys.exit(f"{path}:{number}: an exception needs 'file -> include'")
                exceptions.add((source.strip(), target.strip()))
                continue
            folder, colon, rest = line.partition(":")
            if not colon:
                sys.exit(f"{path}:{number}: expected 'folder: allowed folders'")
            allowed[folder.strip()] = set(rest.split())
    return allowed, exceptions


def folder_of(path):
    return os.path.dirname(path)


def check(rules_path, src):
    allowed, exceptions = read_rules(rules_path)
    problems = []
    used_exceptions = set()
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            relative = os.path.relpath(os.path.join(directory, name), src)
            source_folder = folder_of(relative)
            if source_folder not in allowed:
                problems.append(f"{relative}: folder '{source_folder}' has no floor in the table")
                continue
            with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    include = match.group(1)
                    # A bare name is a neighbour in the same folder.
                    target_folder = folder_of(include) if "/" in include else source_folder
                    if target_folder == source_folder or target_folder in allowed[source_folder]:
                        continue
                    if (relative, include) in exceptions:
                        used_exceptions.add((relative, include))
                        continue
                    problems.append(f"{relative}:{number}: '{source_folder}' may not include '{include}'")
    for stale in sorted(exceptions - used_exceptions):
        problems.append(f"exception no longer needed: {stale[0]} -> {stale[1]}")
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    problems = check(sys.argv[1], sys.argv[2])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the dependency rules in {sys.argv[1]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
