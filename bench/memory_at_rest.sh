#!/usr/bin/env bash
# Resident memory of the real program at rest on a 1-page project: the program opens the project
# under Xvfb, is left alone (it gives memory back five seconds after its last busy frame), and
# its resident set is read from /proc after 15 seconds. Three runs each, min / median, for the
# sample page and for a page of four camera-size photos (both made here, never committed).
# Usage: bash bench/memory_at_rest.sh [build dir]   (default: build)
set -euo pipefail
build=${1:-build}
bin="$build/app/vantrel"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_large_project" samples "$work/sample-page.vantrel" 1 >/dev/null
"$build/bench/make_large_project" comic "$work/photo-page.vantrel" 1 >/dev/null
echo "load average at start: $(cut -d' ' -f1 /proc/loadavg)"
echo "resident memory at rest (Rss after 15 s left alone), 3 runs, min / median"
for project in sample-page photo-page; do
  : >"$work/rss"
  for run in 1 2 3; do
    home="$work/home$run"
    mkdir -p "$home"
    # The settings folder is a fresh one, so that no preferences or recovery draft take part.
    xvfb-run -a -s "-screen 0 1920x1200x24" bash -c '
      HOME="$1" XDG_CONFIG_HOME="$1/config" "$2" "$3" >/dev/null 2>&1 &
      pid=$!
      sleep 15
      awk "/^Rss:/ {print \$2}" /proc/$pid/smaps_rollup
      kill $pid
      wait $pid 2>/dev/null || true' _ "$home" "$bin" "$work/$project.vantrel" >>"$work/rss"
  done
  sort -n "$work/rss" | awk -v name="$project" '{v[NR] = $1} END {
    printf "%-12s %8.1f / %8.1f MiB\n", name, v[1] / 1024, v[2] / 1024 }'
done
echo "goal: under 250 MiB"
