#!/usr/bin/env bash
# End-to-end runs with real input: each scenario scripts/e2e/NN_name.sh, in name
# order, drives the real program under its own X server (Xvfb) with xdotool and
# checks the files it saved through the core.
#   bash scripts/e2e.sh build/app/vantrel [NAME_PATTERN]
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/app/vantrel}")
PATTERN=${2:-}
TOOL=$(realpath "${VANTREL_E2E_TOOL:-$(dirname "$BIN")/../tests/vantrel_e2e_tool}")
LIMIT=${VANTREL_E2E_TIMEOUT:-120}
[ -x "$BIN" ] || { echo "e2e: no program at $BIN"; exit 1; }
[ -x "$TOOL" ] || { echo "e2e: no helper at $TOOL (build the vantrel_e2e_tool target)"; exit 1; }
for need in xvfb-run xdotool python3; do
  command -v "$need" >/dev/null || { echo "e2e: $need is missing (bash scripts/setup.sh installs it)"; exit 1; }
done

passed=0
failed=0
failures=()
for scenario in $(ls scripts/e2e/[0-9][0-9]_*.sh | sort); do
  name=$(basename "$scenario" .sh)
  if [ -n "$PATTERN" ] && [[ $name != *$PATTERN* ]]; then continue; fi
  start=$SECONDS
  E2E_BIN="$BIN" E2E_TOOL="$TOOL" timeout "$LIMIT" \
    xvfb-run -a -s "-screen 0 1920x1200x24" bash "$scenario"
  rc=$?
  if [ $rc -eq 0 ]; then
    passed=$((passed + 1))
    echo "e2e: PASS $name ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    failures+=("$name")
    [ $rc -eq 124 ] && echo "e2e: $name did not finish in ${LIMIT} s"
    echo "e2e: FAIL $name ($((SECONDS - start)) s)"
  fi
done
[ ${#failures[@]} -eq 0 ] || echo "e2e: failed: ${failures[*]}"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
