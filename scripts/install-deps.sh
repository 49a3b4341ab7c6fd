#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Quick when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin libgl-dev
    qt6-pdf-dev libqpdf-dev poppler-utils
    firebird-dev firebird3.0-server-core libfbclient2
    firebird3.0-server firebird3.0-utils libsecret-1-dev
    libqt6svg6 breeze-icon-theme
    fonts-noto-core fonts-dejavu-core
    xvfb xauth libx11-dev libxext-dev libxtst-dev
    desktop-file-utils appstream
    clang libclang-rt-14-dev llvm
)

missing=()
# npm installs the Pali-English dictionary data; use the one on PATH when there is one.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
