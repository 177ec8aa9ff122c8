#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests, the window, the sanitizer builds (their
# runtimes come with g++), the web build (emscripten, nodejs) and the package (icons, man page,
# validators, shlibdeps, the check that the installed program never reads the source tree) need.
# Safe to run again: apt skips what is already there.
set -euo pipefail
pkgs=(
  cmake g++ pkg-config ninja-build clang-format lld
  libsqlite3-dev libspdlog-dev libfmt-dev libcli11-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libglx-dev libx11-dev libopenal-dev libimgui-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-material-design-icons-iconfont librsvg2-bin xvfb xauth xdotool libgl1-mesa-dri
  emscripten nodejs
  libplplot-dev
  librsvg2-bin help2man desktop-file-utils appstream dpkg-dev strace
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
