#!/usr/bin/env bash
# Runs one wexo-script script in a scratch home with its own profile and compares what it prints with the expected output.
# Usage: run_script.sh WEXO_SCRIPT SCRIPT EXPECTED FIXTURES
# The scratch home starts with a copy of the banks in FIXTURES, for scripts that open them.
set -euo pipefail
driver=$1 script=$2 expected=$3 fixtures=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$fixtures"/*.syx "$home"/
cd "$home"
export WEXO_INI="$home/win.ini" XDG_CACHE_HOME="$home/cache"
status=0
"$driver" "$script" > actual.txt || status=$?
if ! diff -u "$expected" actual.txt; then
    echo "wexo-script output differs from $expected" >&2
    exit 1
fi
# A script that expects errors says so in its expected output; otherwise the driver must succeed.
if [ "$status" -ne 0 ] && ! grep -q '^error:' "$expected"; then
    echo "wexo-script failed with status $status" >&2
    exit 1
fi
