# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# A Firebird server of its own, for a test or a benchmark: Debian's server
# binary (3.0 or 4.0, as firebird-env.sh picks, or a release tree's
# bin/firebird under QUELVAR_FIREBIRD_ROOT) from a private root, on a
# free port of 127.0.0.1, with its own security database and a SYSDBA
# password made for the run. Source firebird-env.sh and this file, then:
#
#   firebird_server_files UNPACK_DIR
#       Sets server and security_sql (a release tree: security_db, its empty
#       security database); where firebirdX.Y-server is not installed,
#       unpacks its package (never installed: that would start a
#       system-wide service) into UNPACK_DIR.
#   firebird_server_prepare WORK UDF_DIR [UDR_DIR]
#       Makes the root WORK/firebird and WORK/security.fdb; sets port and
#       password and exports ISC_USER and ISC_PASSWORD for clients.
#   firebird_server_start WORK    sets server_pid once the port answers
#   firebird_server_launch LOG COMMAND...
#                                 the same for any server command (the
#                                 install tests' servers); needs port set
#   firebird_server_stop          also where the server will not stop; then
#                                 waits for the port to be free
#   firebird_free_port            prints a free port of 127.0.0.1
#   firebird_server_address PATH  prints the server's connection string

# Into the current directory. A failed download may be stale package lists
# or a network that failed for a moment: refresh and try again.
firebird_server_download() { # PACKAGE=VERSION
  local attempt
  for attempt in 1 2 3; do
    apt-get download -q -o Acquire::Retries=3 -o APT::Sandbox::User=root "$1" && return 0
    apt-get update -q -o Acquire::Retries=3 || sleep $((attempt * 5))
  done
  return 1
}

firebird_server_unpacked() { # UNPACKED VERSION
  local candidate
  security_sql=$1/usr/share/firebird/$2/security.sql
  for candidate in "$1/usr/lib/firebird/$2/bin/firebird" "$1/usr/sbin/firebird"; do
    [ -x "$candidate" ] && [ -f "$security_sql" ] && { server=$candidate; return 0; }
  done
  return 1
}

security_db=""
firebird_server_files() { # UNPACK_DIR
  local fb unpacked version deb
  fb=$(firebird_version) || return 1
  if firebird_tree >/dev/null 2>&1; then
    server=$(firebird_server) security_sql="" security_db=$(firebird_security_db)
    [ -x "$server" ] && [ -f "$security_db" ] && return 0
    echo "firebird-server.sh: $(firebird_tree) lacks bin/firebird or its security database" >&2
    return 1
  fi
  unpacked=$1/firebird-server-$fb
  server=$(firebird_server) security_sql=$(firebird_security_sql)
  [ -n "$server" ] && [ -n "$security_sql" ] && return 0
  firebird_server_unpacked "$unpacked" "$fb" && return 0
  version=$(dpkg-query -W -f='${Version}' "firebird$fb-server-core") || return 1
  # Suites side by side share the unpacked server: one unpacks it, into a
  # directory of its own that becomes the shared one whole, while the
  # others wait for the lock.
  local lock status=0
  exec {lock}>"$unpacked.lock" && flock "$lock" || return 1
  firebird_server_unpacked "$unpacked" "$fb" || {
    rm -rf "$unpacked.new" && mkdir -p "$unpacked.new/deb" &&
      (cd "$unpacked.new/deb" && firebird_server_download "firebird$fb-server=$version") >&2 &&
      deb=$(ls "$unpacked".new/deb/firebird"$fb"-server_*.deb) && dpkg-deb -x "$deb" "$unpacked.new" &&
      rm -rf "$unpacked" && mv "$unpacked.new" "$unpacked" &&
      firebird_server_unpacked "$unpacked" "$fb"
  } || status=1
  exec {lock}>&-
  return "$status"
}

firebird_port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

firebird_free_port() {
  local port tries=0
  while [ $tries -lt 50 ]; do
    # Below Linux's ephemeral range (32768 on), where clients' own ends of
    # connections could take the port before the server binds it.
    port=$((10000 + RANDOM % 22000))
    firebird_port_in_use "$port" || { echo "$port"; return 0; }
    tries=$((tries + 1))
  done
  return 1
}

# 2.5 keeps its users in the root's security2.fdb and takes no plugin; a
# password there counts to its 8th character. An embedded attachment that
# names no user is the system's user, which as root may change SYSDBA, from
# any database but that one.
firebird_server_security2() { # ROOT PASSWORD
  local scratch=$1/password.fdb
  rm -f "$1/security2.fdb" && cp "$security_db" "$1/security2.fdb" && chmod u+w "$1/security2.fdb" && rm -f "$scratch" &&
    (unset ISC_USER ISC_PASSWORD &&
      echo "CREATE DATABASE '$scratch'; ALTER USER SYSDBA PASSWORD '$2'; COMMIT; DROP DATABASE;" | isql-fb -q -b)
}

firebird_server_prepare() { # WORK UDF_DIR [UDR_DIR]
  local work=$1 embedded="isql-fb -q -b"
  [ -n "${security_sql:-}${security_db:-}" ] || { echo "firebird-server.sh: call firebird_server_files first" >&2; return 1; }
  port=$(firebird_free_port) || return 1
  password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  firebird_env_setup "$work/firebird" "$2" "${3:-}" &&
    firebird_env_allow_remote "$work/firebird" &&
    firebird_env_add_conf "$work/firebird" "SecurityDatabase = $work/security.fdb" &&
    firebird_env_add_conf "$work/firebird" "RemoteServicePort = $port" &&
    firebird_env_add_conf "$work/firebird" "RemoteBindAddress = 127.0.0.1" || return 1
  # Embedded, before the server holds the file open.
  rm -f "$work/security.fdb"
  if [ "$(engine_field "$(firebird_version)" users)" = security2 ]; then
    password=${password:0:8}
    firebird_server_security2 "$work/firebird" "$password" || return 1
  elif [ -n "${security_db:-}" ]; then
    cp "$security_db" "$work/security.fdb" && chmod u+w "$work/security.fdb" &&
      echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" | $embedded "$work/security.fdb" ||
      return 1
  else
    echo "CREATE DATABASE '$work/security.fdb';" | $embedded &&
      $embedded -i "$security_sql" "$work/security.fdb" &&
      echo "CREATE USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" | $embedded "$work/security.fdb" ||
      return 1
  fi
  export ISC_USER=SYSDBA ISC_PASSWORD=$password
}

server_pid=""
# Any server command (a tree's bin/firebird, setpriv then Debian's, ...) in
# the background, its output added to LOG; sets server_pid once $port
# answers. A simple command, so that $! is the server itself.
firebird_server_launch() { # LOG COMMAND...
  "${@:2}" >>"$1" 2>&1 &
  server_pid=$!
  # A first start on a cold, busy machine can take many seconds.
  local status
  for _ in $(seq 1 600); do
    firebird_port_in_use "$port" && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$server_pid" 2>/dev/null; then
    echo "firebird-server.sh: the server runs but does not answer on port $port after 60 s" >&2
  else
    wait "$server_pid"
    status=$?
    echo "firebird-server.sh: the server exited with status $status before it answered on port $port" >&2
    server_pid=""
  fi
  return 1
}

# Where another process took the port between its choice and the start,
# on another port.
firebird_server_start() { # WORK
  local attempt
  for attempt in 1 2 3; do
    : >"$1/server.log" && firebird_server_launch "$1/server.log" "$server" && return 0
    grep -q "Address already in use" "$1/server.log" && [ "$attempt" -lt 3 ] || return 1
    port=$(firebird_free_port) &&
      sed -i "s/^RemoteServicePort = .*/RemoteServicePort = $port/" "$1/firebird/firebird.conf" || return 1
  done
}

# Also waits until the port is free again, so that another server can start
# on it.
firebird_server_stop() {
  [ -n "$server_pid" ] || return 0
  kill -TERM "$server_pid" 2>/dev/null
  for _ in $(seq 1 50); do
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$server_pid" 2>/dev/null && kill -KILL "$server_pid" 2>/dev/null
  # The server's own status (143 after TERM, 137 after KILL) is no failure
  # of the caller, who may run under set -e, as in an EXIT trap.
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  for _ in $(seq 1 100); do
    firebird_port_in_use "$port" || return 0
    sleep 0.1
  done
  echo "firebird-server.sh: the port $port is still in use after the server stopped" >&2
  ps -ef >&2
}

firebird_server_address() { echo "127.0.0.1/$port:$1"; }
