#!/usr/bin/env bash
# A private Firebird server for the shared-marks tests and benchmark, with
# everything of its own inside one folder: configuration, security database,
# users, the marks database, lock and temporary files. It listens on
# 127.0.0.1 on a free port and never touches the system's own server.
#   marks-server.sh start FOLDER   make it (once) and start it; FOLDER/server.env tells how to reach it
#   marks-server.sh stop FOLDER    stop it, if it runs
#   marks-server.sh restart FOLDER stop, then start on the same port
#   marks-server.sh run FOLDER     make it (once) and become the server, in the foreground
set -euo pipefail

command=${1:?start, stop, restart or run}
folder=$(mkdir -p "${2:?the folder of the server}" && cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
server=/usr/sbin/firebird
engine_conf=$(fb_config --confdir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/firebird/3.0)
security_sql=/usr/share/firebird/3.0/security.sql

log_dir=$(fb_config --logdir 2>/dev/null || echo /var/log/firebird)
# The engine's log directory is compiled in. Where a mount namespace can be
# made, the script and the server it starts see the folder's own log there,
# so nothing is written outside the folder.
if [ -z "${KELMORA_MARKS_SERVER_NAMESPACE:-}" ] && [ -d "$log_dir" ] \
    && unshare --mount --propagation private true 2>/dev/null; then
    mkdir -p "$folder/log"
    exec env KELMORA_MARKS_SERVER_NAMESPACE=1 unshare --mount --propagation private \
        sh -c 'mount --bind "$1" "$2" || true; shift 2; exec "$@"' sh "$folder/log" "$log_dir" "$0" "$@"
fi

conf="$folder/conf"
data="$folder/data"
env_file="$folder/server.env"
pid_file="$folder/server.pid"

random_password() {
    head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The embedded engine, configured as the private server, for its own files.
embedded() {
    FIREBIRD="$conf" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder/tmp" "$@"
}

listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

make_server() {
    [ -x "$server" ] || { echo "no Firebird server: install firebird3.0-server" >&2; exit 1; }
    rm -rf "$conf" "$data" "$folder/lock" "$folder/tmp" "$env_file"
    mkdir -p "$conf" "$data" "$folder/lock" "$folder/tmp" "$folder/log"
    chmod 700 "$folder"
    cp "$engine_conf/plugins.conf" "$engine_conf/firebird.msg" "$conf/"
    # With FIREBIRD set, the engine looks for its character sets below it.
    ln -s "$(fb_config --intldir 2>/dev/null || echo "$engine_conf/intl")" "$conf/intl"
    local port sysdba user_a user_b
    port=$(free_port)
    sysdba=$(random_password)
    user_a=$(random_password)
    user_b=$(random_password)
    cat >"$conf/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $data/security3.fdb
DatabaseAccess = Restrict $data
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
ServerMode = Super
TempDirectories = $folder/tmp
CONF
    printf 'kelmora_marks = %s/MARKS.FDB\n' "$data" >"$conf/databases.conf"
    echo "create database '$data/security3.fdb';" | embedded isql-fb -q
    embedded isql-fb -q -user SYSDBA -i "$security_sql" "$data/security3.fdb"
    embedded isql-fb -q -user SYSDBA "$data/security3.fdb" <<SQL
create or alter user SYSDBA password '$sysdba' using plugin Srp;
create user KELMORA_A password '$user_a' using plugin Srp;
create user KELMORA_B password '$user_b' using plugin Srp;
commit;
SQL
    echo "create database '$data/MARKS.FDB' default character set UNICODE_FSS;" | embedded isql-fb -q -user SYSDBA
    embedded isql-fb -q -user SYSDBA -i "$source_dir/db/marks-server.sql" "$data/MARKS.FDB"
    umask 077
    cat >"$env_file" <<ENV
PORT=$port
DATABASE=127.0.0.1/$port:kelmora_marks
SYSDBA_PASSWORD=$sysdba
USER_A=KELMORA_A
PASSWORD_A=$user_a
USER_B=KELMORA_B
PASSWORD_B=$user_b
ENV
}

start() {
    [ -f "$env_file" ] || make_server
    local port
    port=$(sed -n 's/^PORT=//p' "$env_file")
    if [ -f "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null; then
        return 0
    fi
    setsid env FIREBIRD="$conf" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder/tmp" "$server" \
        >"$folder/log/server.out" 2>&1 </dev/null &
    echo $! >"$pid_file"
    for _ in $(seq 1 100); do
        if listening "$port"; then
            return 0
        fi
        if ! kill -0 "$(cat "$pid_file")" 2>/dev/null; then
            cat "$folder/log/server.out" >&2
            echo "the private Firebird server did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo "the private Firebird server does not listen on port $port" >&2
    stop
    exit 1
}

stop() {
    [ -f "$pid_file" ] || return 0
    local pid
    pid=$(cat "$pid_file")
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$pid_file"
}

case "$command" in
start) start ;;
run)
    [ -f "$env_file" ] || make_server
    exec env FIREBIRD="$conf" FIREBIRD_LOCK="$folder/lock" FIREBIRD_TMP="$folder/tmp" "$server" ;;
stop) stop ;;
restart) stop; start ;;
*) echo "unknown command $command" >&2; exit 2 ;;
esac
