#!/usr/bin/env bash
# Installs the built plug-ins where Linux hosts look for them: Veloxen.vst3 into ~/.vst3, Veloxen.so
# into ~/.vst. Takes the build's artefacts folder (default: build/Veloxen_artefacts/Release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
artefacts="${1:-$root/build/Veloxen_artefacts/Release}"

for built in "$artefacts/VST3/Veloxen.vst3" "$artefacts/VST/Veloxen.so"; do
    if [ ! -e "$built" ]; then
        echo "No $built: build the plug-ins first (scripts/build.sh)" >&2
        exit 1
    fi
done

mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Veloxen.vst3"
cp -r "$artefacts/VST3/Veloxen.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Veloxen.so" "$HOME/.vst/"
echo "Installed Veloxen.vst3 into $HOME/.vst3 and Veloxen.so into $HOME/.vst"
