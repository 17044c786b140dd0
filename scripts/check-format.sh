#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as .clang-format writes it; names each such file.
# Fix with: clang-format -i <file>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

format="${CLANG_FORMAT:-clang-format}"
status=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted in the work tree
    if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file"
        status=1
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')
exit $status
