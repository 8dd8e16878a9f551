#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go
# to the game (for example --headless, --data-dir DIR, --seed N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERBSIDE_TESTS=OFF -DKERBSIDE_BENCH=OFF >/dev/null
cmake --build build --target kerbside
exec ./build/app/kerbside "$@"
