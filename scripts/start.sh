#!/usr/bin/env bash
# Sets up, builds and starts Wexo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target wexo
exec build/default/editor/wexo "$@"
