#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
    g++ cmake ninja-build make pkg-config ccache git
    juce-modules-source fst-dev nlohmann-json3-dev libsoxr-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev libgl-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libflac-dev libvorbis-dev libogg-dev
    xvfb xauth libgl1-mesa-dri python3 clang-format
    fonts-inter fonts-jetbrains-mono fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    if [ "$(id -u)" != "0" ]; then sudo_cmd="sudo"; fi
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
