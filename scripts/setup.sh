#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing Vantrel, then builds.
#   scripts/setup.sh [preset...]     (default: win)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ clang clang-format libclang-rt-dev
    # The formatting check takes its list of sources from git.
    git
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64 xvfb xdotool x11-utils imagemagick locales
    # Tests drag files from the X side onto the program: a small GTK drag source.
    python3-gi gir1.2-gtk-3.0
    # Wine draws the resources' Korean texts, and everything under code page 949, only with a Korean font.
    fonts-nanum
    # Wine's stand-ins for the Windows core fonts: the caption buttons' glyphs and the dialog font.
    fonts-wine
    googletest libgtest-dev libbenchmark-dev
    # Peers for the benchmarks only; the program does not use them.
    libspdlog-dev libpugixml-dev librapidxml-dev libtinyxml2-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win)
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
