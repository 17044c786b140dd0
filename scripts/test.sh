#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins and the tests, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
source "$root/scripts/ccache-env.sh"

jobs="${VELOXEN_JOBS:-$(nproc)}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target veloxen_tests veloxen_reliability_tests veloxen_routines_tests veloxen_noise_tests VeloxenDspLinkCheck -j "$jobs"

cd "$root/build"
# Editor tests need a display; a virtual one is enough. Test processes share it and there is no window
# manager, so two at once take keyboard focus and windows from each other: one at a time.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j 1 --timeout 600
