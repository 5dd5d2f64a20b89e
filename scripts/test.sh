#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${VANTREL_BUILD_DIR:-build}
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=$WERROR >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
# The GUI-free tests need no display; app tests that open windows run under xvfb-run.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1920x1200x24" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
else
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
fi
