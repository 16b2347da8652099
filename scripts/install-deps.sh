#!/usr/bin/env bash
# Installs the Debian packages that building and testing KESENOT needs, only when some are missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev libxkbcommon-dev libgl-dev
    qt6-charts-dev libqt6opengl6-dev
    libcurl4-openssl-dev
    libsodium-dev
    libofx-dev
    fontconfig fonts-dejavu-core fonts-liberation2
    poppler-utils
    python3 python3-pyftpdlib
    libbenchmark-dev
    clang-14 libclang-rt-14-dev
    libqt6svg6 desktop-file-utils appstream xvfb xauth xdotool x11-utils openbox
    dpkg-dev lintian man-db qt6-qpa-plugins
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
