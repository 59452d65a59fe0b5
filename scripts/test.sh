#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the release build, once under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in default sanitize; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs" -LE jack
    echo "== $preset tests through a JACK MIDI connection"
    bash scripts/with_jack.sh ctest --preset "$preset" -L jack
done
