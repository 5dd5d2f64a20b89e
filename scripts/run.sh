#!/usr/bin/env bash
# Installs what is missing, builds the application and runs it. Arguments go to
# the program: a project file to open (bash scripts/run.sh comic.vantrel), or
# --smoke-screenshots DIR. Paths are taken from the folder it was started in.
#   no display: xvfb-run -a -s "-screen 0 1920x1200x24" bash scripts/run.sh [FILE]
set -euo pipefail
CALLER_DIR=$PWD
ARGS=()
for arg in "$@"; do
  case $arg in
    -* | /*) ARGS+=("$arg") ;;
    *) ARGS+=("$CALLER_DIR/$arg") ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${VANTREL_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ ! -x "$BUILD/app/vantrel" ]; then
  echo "The application was not built in $BUILD (configured with -DVANTREL_BUILD_APP=OFF?)."
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run without one (under a virtual X server):"
  echo "  xvfb-run -a -s \"-screen 0 1920x1200x24\" bash $0 $*"
  exit 1
fi
exec "$BUILD/app/vantrel" ${ARGS[@]+"${ARGS[@]}"}
