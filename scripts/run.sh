#!/usr/bin/env bash
# Installs what is missing, builds the application and runs it. Arguments go to
# the program (a project file to open, or --smoke-screenshots DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${VANTREL_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ ! -x "$BUILD/app/vantrel" ]; then
  echo "Built the core library, tests and tools; the application window comes in a later step."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run without one:"
  echo "  xvfb-run -a -s \"-screen 0 1920x1200x24\" $BUILD/app/vantrel $*"
  exit 1
fi
exec "$BUILD/app/vantrel" "$@"
