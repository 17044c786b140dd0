#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Veloxen and installs the plug-ins into ~/.vst3 and ~/.vst.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
source "$root/scripts/ccache-env.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target Veloxen_VST3 Veloxen_VST

"$root/scripts/install-plugins.sh" "$root/build/Veloxen_artefacts/Release"
