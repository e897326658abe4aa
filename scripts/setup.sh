#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing Vantrel, then builds.
#   scripts/setup.sh [--install-only] [preset...]     (default: win)
# --install-only stops after the packages (scripts/test.sh builds the presets as stages of its own).
set -euo pipefail
cd "$(dirname "$0")/.."

build=yes
if [ "${1:-}" = --install-only ]; then
    build=no
    shift
fi
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win)

# What every build needs; the formatting check takes its list of sources from git.
packages=(cmake ninja-build git clang-format)
for preset in "${presets[@]}"; do
    case "$preset" in
    win)
        packages+=(
            g++-mingw-w64-x86-64-posix mingw-w64-tools googletest
            wine wine64 xvfb xdotool x11-utils imagemagick locales
            # Tests drag files from the X side onto the program: a small GTK drag source.
            python3-gi gir1.2-gtk-3.0
            # Wine draws the resources' Korean texts, and everything under code page 949, only with a
            # Korean font.
            fonts-nanum
            # Wine's stand-ins for the Windows core fonts: the caption buttons' glyphs and the dialog font.
            fonts-wine
        )
        ;;
    host)
        # The static analysis of the test run reads the host build's compile commands.
        packages+=(g++ googletest libgtest-dev clang-tidy)
        ;;
    fuzz)
        packages+=(clang libclang-rt-dev)
        ;;
    bench)
        # Google Benchmark and the peers the benchmarks measure against; the program does not use them.
        # The Windows benchmarks take spdlog's headers from the host.
        packages+=(g++ libbenchmark-dev libspdlog-dev libpugixml-dev librapidxml-dev libtinyxml2-dev)
        ;;
    *)
        echo "setup.sh: unknown preset $preset" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ "$build" = yes ] || exit 0
# VANTREL_WERROR=ON (the test run, CI) makes every warning an error.
for preset in "${presets[@]}"; do
    cmake --preset "$preset" ${VANTREL_WERROR:+-DVANTREL_WERROR="$VANTREL_WERROR"} >/dev/null
    cmake --build --preset "$preset"
done
