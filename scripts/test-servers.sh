#!/usr/bin/env bash
# Starts or stops a private PostgreSQL, MariaDB and Firebird server on free loopback ports.
#   scripts/test-servers.sh start DIR   -> prints "export ..." lines with their coordinates
#   scripts/test-servers.sh stop DIR    -> stops them by pid
# As root the servers run as the packages' users (PostgreSQL and MariaDB refuse to run as
# root; Firebird's files are then the firebird account's, as on a real installation).
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
PASSWORD=ostravelt
FBLIB=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -1)

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 30000 ))
    port_in_use "$p" || { echo "$p"; return 0; }
  done
  echo "no free port" >&2; return 1
}
as_user() {  # as_user USER CMD...
  local u=$1; shift
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$u" -- "$@"; else "$@"; fi
}

start() {
  mkdir -p "$dir/pg" "$dir/my"
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir/pg"; chown mysql:mysql "$dir/my"; fi
  local pgport myport fbport
  pgport=$(free_port); myport=$(free_port); fbport=$(free_port)
  while [ "$myport" = "$pgport" ]; do myport=$(free_port); done
  while [ "$fbport" = "$pgport" ] || [ "$fbport" = "$myport" ]; do fbport=$(free_port); done

  # PostgreSQL with password authentication on TCP, so that wrong passwords are refused.
  echo "$PASSWORD" > "$dir/pg/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/pg/pwfile"
  as_user postgres "$PGBIN/initdb" -D "$dir/pg/data" -U postgres --pwfile="$dir/pg/pwfile" \
    --auth-host=scram-sha-256 --auth-local=trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/pg/initdb.log" 2>&1
  as_user postgres "$PGBIN/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w \
    -o "-p $pgport -k $dir/pg -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start >/dev/null

  as_user mysql mariadb-install-db --no-defaults --datadir="$dir/my/data" \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/my/install.log" 2>&1
  as_user mysql mariadbd --no-defaults --datadir="$dir/my/data" --socket="$dir/my/mysqld.sock" \
    --port="$myport" --bind-address=127.0.0.1 --pid-file="$dir/my/mysqld.pid" --log-error="$dir/my/error.log" \
    --skip-log-bin --innodb-flush-log-at-trx-commit=0 --max-connections=300 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$dir/my/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --no-defaults --socket="$dir/my/mysqld.sock" -uroot -e "
    CREATE USER 'ostravelt'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
    GRANT ALL ON *.* TO 'ostravelt'@'127.0.0.1' WITH GRANT OPTION;
    CREATE USER 'ostravelt'@'localhost' IDENTIFIED BY '$PASSWORD';
    GRANT ALL ON *.* TO 'ostravelt'@'localhost' WITH GRANT OPTION;
    CREATE DATABASE ostravelt CHARACTER SET utf8mb4;"

  start_firebird "$fbport"

  cat <<ENV
export OSTRAVELT_TEST_PG_HOST=127.0.0.1
export OSTRAVELT_TEST_PG_PORT=$pgport
export OSTRAVELT_TEST_PG_USER=postgres
export OSTRAVELT_TEST_PG_PASSWORD=$PASSWORD
export OSTRAVELT_TEST_MY_HOST=127.0.0.1
export OSTRAVELT_TEST_MY_PORT=$myport
export OSTRAVELT_TEST_MY_USER=ostravelt
export OSTRAVELT_TEST_MY_PASSWORD=$PASSWORD
export OSTRAVELT_TEST_MY_SOCKET=$dir/my/mysqld.sock
export OSTRAVELT_TEST_FB_HOST=127.0.0.1
export OSTRAVELT_TEST_FB_PORT=$fbport
export OSTRAVELT_TEST_FB_USER=SYSDBA
export OSTRAVELT_TEST_FB_PASSWORD=$PASSWORD
export OSTRAVELT_TEST_FB_DATA=$dir/fb/data
export OSTRAVELT_TEST_FB_WORK=$dir/fb/work
export OSTRAVELT_TEST_FB_GROUP=$FBGROUP
ENV
}

# Firebird 3 in Super mode from a root of its own (its configuration, messages, character
# sets, lock folder and security database), never the system's: nothing of a Firebird the
# package may have started on port 3050 is read or touched. Databases are made under
# fb/data (the server's group may write it); the server reads external files only under
# fb/work, where a bulk insert's work folder goes with the server's group and the setgid
# bit, as the README tells an administrator.
start_firebird() {
  local port=$1 root="$dir/fb/root" fbuser
  if [ "$(id -u)" -eq 0 ]; then fbuser=firebird; FBGROUP=firebird; else fbuser=$(id -un); FBGROUP=$(id -gn); fi
  mkdir -p "$root/intl" "$root/lock" "$dir/fb/data" "$dir/fb/work"
  cp "$FBLIB/firebird.msg" "$root/"
  cp "$FBLIB/intl/libfbintl.so" "$FBLIB/intl/fbintl.conf" "$root/intl/"
  cat > "$root/firebird.conf" <<CONF
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ExternalFileAccess = Restrict $dir/fb/work
UdfAccess = None
CONF
  # The security database with SYSDBA's password, made by the engine embedded in isql.
  (cd "$root" && echo "CREATE DATABASE '$root/security3.fdb' USER 'SYSDBA';
CREATE USER SYSDBA PASSWORD '$PASSWORD';" |
    FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q >"$dir/fb/isql.log" 2>&1)
  chmod 755 "$dir/fb" "$dir/fb/work"
  chmod 2770 "$dir/fb/data"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R firebird:firebird "$root"
    chgrp firebird "$dir/fb/data"
  fi
  as_user "$fbuser" env FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" \
    sh -c 'echo $$ > "$1" && exec /usr/sbin/firebird' sh "$dir/fb/root/firebird.pid" >"$dir/fb/server.log" 2>&1 &
  for _ in $(seq 1 300); do
    port_in_use "$port" && return 0
    sleep 0.1
  done
  echo "Firebird server did not start; see $dir/fb/server.log" >&2
  return 1
}

stop() {
  local pids=()
  [ -f "$dir/pg/data/postmaster.pid" ] && pids+=("$(head -1 "$dir/pg/data/postmaster.pid")")
  [ -f "$dir/my/mysqld.pid" ] && pids+=("$(cat "$dir/my/mysqld.pid")")
  [ -f "$dir/fb/root/firebird.pid" ] && pids+=("$(cat "$dir/fb/root/firebird.pid")")
  local p
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for _ in $(seq 1 100); do
    local alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && return 0
    sleep 0.1
  done
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
