#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its asset generator and its tests need (lld, the
# linker every program is linked with; clang and its sanitizers' runtime, which Debian only
# recommends, for the checked build of tools/test.sh and the fuzzers; g++ for the game's
# own build and the syntax pass of tools/test.sh; python3 and libxfixes3 for the desktop
# tests that read the X server's pointer picture; strace for the player test that kills the
# game at each step of a mend on a folder without second names); does nothing when they are
# all present.
set -euo pipefail
packages=(g++ clang libclang-rt-dev lld cmake ninja-build pkg-config libgtest-dev
          libsdl2-dev libsdl2-image-dev libjpeg-dev libopenal-dev libogg-dev libvorbis-dev libtheora-dev libtinyxml-dev
          libfreetype-dev zlib1g-dev fonts-dejavu-core
          xvfb xauth xdotool x11-apps x11-utils imagemagick openbox libx11-dev libxext-dev libxfixes3 python3
          strace)
# One query for them all: one per package took seconds on a loaded machine, at every start
# of tools/play.sh.
installed=" $(dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null |
    sed -n 's/:install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for p in "${packages[@]}"; do
    [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
