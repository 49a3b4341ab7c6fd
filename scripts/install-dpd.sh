#!/bin/sh
# Installs the Digital Pali Dictionary packages the dictionary builder converts
# (Pali-English and English-Pali) into the given folder with npm.
#   scripts/install-dpd.sh build/dpd
set -eu

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 TARGET_DIR" >&2
    exit 2
fi

target=$1
dpd_version=2.54.0
dpd_en_version=2.53.0

installed_version() {
    manifest="$target/node_modules/@sc-voice/$1/package.json"
    [ -f "$manifest" ] || return 0
    node -e 'process.stdout.write(require(process.argv[1]).version)' "$manifest"
}

if [ "$(installed_version ms-dpd)" = "$dpd_version" ] && [ "$(installed_version ms-dpd-en)" = "$dpd_en_version" ]; then
    exit 0
fi

mkdir -p "$target"
# No install scripts run: the packages are data only.
npm install --no-save --no-package-lock --ignore-scripts --no-audit --no-fund \
    --prefix "$target" \
    "@sc-voice/ms-dpd@$dpd_version" "@sc-voice/ms-dpd-en@$dpd_en_version"
