#!/usr/bin/env bash
# Runs a command with a JACK server (dummy driver) up: starts one when none runs, and stops the one it started by its pid.
# Usage: scripts/with_jack.sh COMMAND [ARGUMENTS...]   (JACK_PERIOD sets the period in frames, default 256)
# When no server can be started the command still runs; the JACK tests then skip and say why.
set -uo pipefail

period=${JACK_PERIOD:-256}
jackd_pid=""
log=$(mktemp -t wexo-jackd.XXXXXX)

stop_jackd() {
    if [ -n "$jackd_pid" ] && kill -0 "$jackd_pid" 2>/dev/null; then
        kill -TERM "$jackd_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$jackd_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$jackd_pid" 2>/dev/null
        wait "$jackd_pid" 2>/dev/null
    fi
    rm -f "$log"
}
trap stop_jackd EXIT

server_running() {
    [ "$(jack_wait -c 2>/dev/null)" = "running" ]
}

if ! command -v jackd >/dev/null 2>&1; then
    echo "with_jack: jackd is not installed (Debian package jackd2); running without a JACK server"
elif server_running; then
    echo "with_jack: using the JACK server already running"
else
    jackd --no-realtime -d dummy -r 48000 -p "$period" >"$log" 2>&1 &
    jackd_pid=$!
    if timeout 15 jack_wait -w -t 10 >/dev/null 2>&1 && server_running; then
        echo "with_jack: started jackd (pid $jackd_pid, dummy driver, 48000 Hz, period $period)"
    else
        echo "with_jack: jackd did not start; running without a JACK server. Its output:"
        sed 's/^/    /' "$log"
        stop_jackd
        jackd_pid=""
    fi
fi

"$@"
