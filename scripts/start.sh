#!/usr/bin/env bash
# Sets up, builds and starts Wexo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target wexo
program=$(pwd)/build/default/editor/shell/wexo
# The program keeps its files in the current directory until a home directory is configured.
data="${XDG_DATA_HOME:-$HOME/.local/share}/wexo"
mkdir -p "$data"
cd "$data"
exec "$program" "$@"
