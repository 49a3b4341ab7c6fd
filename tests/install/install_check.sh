#!/usr/bin/env bash
# Makes the Debian package, unpacks it into a read-only temporary root, checks
# its desktop entry and AppStream file, and starts the installed program for an
# ordinary user with a fresh home: the marks must appear in that user's data
# folder and nothing may be written beside the program.
#   install_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/kelmora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libfbclient2 firebird3.0-server-core libqt6webenginecore6-bin libqt6webenginewidgets6 libqt6pdf6 libqt6svg6 fonts-noto-core; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/org.brekkan.Kelmora.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.brekkan.Kelmora.metainfo.xml >/dev/null
[ -f "$root"/usr/share/icons/hicolor/scalable/apps/org.brekkan.Kelmora.svg ] || fail "no icon"
[ -f "$root"/usr/share/man/man1/kelmora.1.gz ] || fail "no manual page"
[ -x "$root"/usr/bin/kelmora ] || fail "no bin/kelmora"
chmod -R a-w "$root"
chmod 755 "$work"
before=$(cd "$root" && find . | sort | md5sum)

# As root the program folder would count as writable: run as an ordinary user.
home="$work/home"; run="$work/run"
mkdir -p "$home" "$run"; chmod 700 "$run"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$home" "$run"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
marks="$home/.local/share/Brekkan/Kelmora/VAZADOROREVA.FDB"

# Starts the installed program, waits for its marks database, lets the window
# come up on its databases and ends it with SIGTERM, which must end it cleanly.
run_once() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$run" QT_QPA_PLATFORM=offscreen \
        QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "${as_user[@]}" "$root"/usr/bin/kelmora >"$work/out.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 120); do
        [ -s "$marks" ] && break
        kill -0 "$pid" 2>/dev/null || { cat "$work/out.log"; fail "the installed program ended early"; }
        sleep 0.5
    done
    [ -s "$marks" ] || { cat "$work/out.log"; fail "no marks database in the user's data folder"; }
    sleep 3
    kill -0 "$pid" 2>/dev/null || { cat "$work/out.log"; fail "the installed program ended after making the marks"; }
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || { cat "$work/out.log"; fail "exit status $status after SIGTERM"; }
}

run_once
first=$(stat -c %i "$marks")
run_once
[ "$(stat -c %i "$marks")" = "$first" ] || fail "the marks database was replaced at the second start"
after=$(cd "$root" && find . | sort | md5sum)
[ "$before" = "$after" ] || fail "files appeared beside the installed program"
echo "installed package runs; marks in $marks"
