#!/usr/bin/env bash
# Writes the README's screenshot: the built VST3's editor at its default size on a fresh instance, read back
# from a virtual display in a host, in the same run that holds the editor to its reference pictures. Run
# after scripts/build.sh or scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/ccache-env.sh"

cmake --build "$root/build" --target veloxen_tests -j "${VELOXEN_JOBS:-$(nproc)}"
mkdir -p "$root/docs"
VELOXEN_SCREENSHOT="$root/docs/veloxen-editor.png" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$root/build/tests/veloxen_tests" --gtest_filter='PluginEditorHostOnLargeScreen.TheScreensMatchTheirReferencePictures'
echo "Wrote $root/docs/veloxen-editor.png"
