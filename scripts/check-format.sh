#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as .clang-format writes it; names each such file.
# Fix with: clang-format -i <file>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

format="${CLANG_FORMAT:-clang-format}"
files=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && files+=("$file") # not if deleted in the work tree
done < <(git ls-files -z --cached --others --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')

# Many files to one clang-format, on every core: one file per call spends most of its time starting up.
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 "$format" --dry-run -Werror >/dev/null 2>"$report" || status=1
sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/not formatted: \1/p' "$report" | sort -u
if [ $status -ne 0 ] && ! grep -q "code should be clang-formatted" "$report"; then
    cat "$report" >&2 # clang-format itself failed
fi
exit $status
