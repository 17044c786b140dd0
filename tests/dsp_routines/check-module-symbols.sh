#!/usr/bin/env bash
# Checks that each plug-in module defines every global symbol of the routine library's objects.
# Nothing in the plug-in calls the library, so a link that dropped it would otherwise go unnoticed.
# Usage: check-module-symbols.sh <nm> <object files joined by '|'> <module>...
set -euo pipefail

nm_tool="$1"
IFS='|' read -ra object_files <<< "$2"
shift 2

expected="$(for object in "${object_files[@]}"; do "$nm_tool" --defined-only --extern-only "$object"; done \
    | awk '$2 ~ /^[TDRB]$/ { print $3 }' | sort -u)"
if [ -z "$expected" ]; then
    echo "no global symbols found in the routine library's objects"
    exit 1
fi
count="$(wc -l <<< "$expected")"

status=0
for module in "$@"; do
    if [ ! -f "$module" ]; then
        echo "missing module $module: build Veloxen_VST3 and Veloxen_VST first"
        status=1
        continue
    fi

    # The full symbol table, not the dynamic one: the modules export only their entry points.
    missing="$(comm -23 <(echo "$expected") <("$nm_tool" --defined-only "$module" | awk '{ print $3 }' | sort -u))"
    if [ -n "$missing" ]; then
        echo "$module lacks $(wc -l <<< "$missing") of the $count routine library symbols, among them:"
        head -n 10 <<< "$missing"
        status=1
    else
        echo "$module carries all $count routine library symbols"
    fi
done
exit $status
