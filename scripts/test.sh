#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the release build, once under the sanitizers,
# once built by clang (without the JACK tests), then the device layer's tests and tx81z-sim
# under ThreadSanitizer.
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
    # These run at the wire's own speed on a real JACK server: a test that
    # misses its timing because the machine was busy runs again, up to three
    # times in all; one that fails three times fails the run.
    echo "== $preset tests through a JACK MIDI connection"
    bash scripts/with_jack.sh ctest --preset "$preset" -L jack --repeat until-pass:3
done

# The tree compiles warning-free with clang too: one build, and the tests
# that need no JACK server.
echo "== clang build"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
echo "== clang tests"
ctest --preset clang -j "$jobs" -LE jack

# Only what runs threads of the program's own: the device layer's tests and
# tx81z-sim stopped while it answers (the wire-speed JACK tests stay out: the
# sanitizer's slowdown breaks their timing).
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan tests"
bash scripts/with_jack.sh ctest --preset tsan -j "$jobs"
