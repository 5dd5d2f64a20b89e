#!/usr/bin/env bash
# Start-up to the first frame shown, as the program times itself (launch, window, fonts, project,
# first render), three runs under Xvfb, min / median of each. Without a project file the program
# runs its screenshot tour (the sample project with its photos) so that it ends by itself; with
# one it starts on that file (settings in a scratch folder) and is stopped once its first frame
# is shown (a large one: `build/bench/make_large_project comic FILE 50`).
# Usage: bash bench/startup.sh [path to vantrel] [project file]   (default: build/app/vantrel)
set -euo pipefail
bin=${1:-build/app/vantrel}
project=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average at start: $(cut -d' ' -f1 /proc/loadavg)"
for run in 1 2 3; do
  if [ -z "$project" ]; then
    xvfb-run -a -s "-screen 0 1920x1200x24" env VANTREL_STARTUP_TIMING=1 "$bin" --smoke-screenshots "$out/tour$run" \
      | grep '^start-up to first frame shown' >>"$out/lines"
  else
    mkdir -p "$out/config$run"
    xvfb-run -a -s "-screen 0 1920x1200x24" env XDG_CONFIG_HOME="$out/config$run" VANTREL_STARTUP_TIMING=1 \
      bash -c '"$1" "$2" >"$3" & pid=$!
               for _ in $(seq 600); do grep -q "^start-up to first frame shown" "$3" && break; sleep 0.1; done
               kill "$pid"; wait "$pid" || true' _ "$bin" "$project" "$out/run$run"
    grep '^start-up to first frame shown' "$out/run$run" >>"$out/lines"
  fi
done
python3 - "$out/lines" <<'PY'
import re, statistics, sys
rows = [list(map(float, re.findall(r'([0-9.]+)', line))) for line in open(sys.argv[1])]
names = ["launch to first frame shown", "  window and OpenGL", "  fonts", "    interface atlas",
         "    render fonts", "  project (prefs, sample or file, first page's photos)", "  first render (first frame)"]
for i, name in enumerate(names):
    values = [r[i] for r in rows]
    print(f"{name:<56} {min(values):8.1f} / {statistics.median(values):8.1f} ms")
PY
