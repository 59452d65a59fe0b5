#!/usr/bin/env bash
# Each program given prints its usage on standard output for --help, says nothing on standard error, and exits 0.
set -uo pipefail
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
for program in "$@"; do
    name=$(basename "$program")
    out=$("$program" --help 2>"$errors")
    rc=$?
    if [ "$rc" -ne 0 ] || [ "${out#usage: $name}" = "$out" ] || [ -s "$errors" ]; then
        echo "$name --help: exit $rc, standard output: '$out', standard error: '$(cat "$errors")'" >&2
        status=1
    fi
done
exit $status
