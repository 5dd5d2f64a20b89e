#!/usr/bin/env bash
# Closing with unsaved changes asks first: the program starts on a file named on
# the command line, an element picked in the inspector's layer list is
# duplicated with Ctrl+D, the window is closed, and "Save & Continue" is
# clicked in the Unsaved Changes prompt. The file then holds the copy (20
# points right and down of the original) and the program has ended by itself.
source "$(dirname "$0")/lib.sh"

e2e_step "write a one-page project with one panel"
DOCS="$E2E_WORK/docs"
mkdir -p "$DOCS"
FILE="$DOCS/prompt.vantrel"
e2e_sample "$FILE" 1

e2e_step "start the program on it"
e2e_start "$FILE"
e2e_wait_title '^Vantrel — E2E Comic$'

e2e_step "select the panel in the inspector's layer list"
e2e_click inspector_layers
e2e_click inspector_layer_1

e2e_step "duplicate it with Ctrl+D"
e2e_key ctrl+d
e2e_wait_value dirty 1
e2e_wait_title ' \*$'

e2e_step "close the window: the prompt asks"
e2e_close_window
e2e_wait_value prompt_open 1
e2e_alive || e2e_fail "the program closed without asking"

e2e_step "click Save & Continue"
e2e_click prompt_save
e2e_wait_exit 15
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS"

e2e_step "check the file through the core"
e2e_dump "$FILE" >"$E2E_WORK/doc.json"
python3 - "$E2E_WORK/doc.json" <<'PY' || e2e_fail "the file does not hold the copy"
import json, sys
doc = json.load(open(sys.argv[1]))
elements = doc['pages'][0]['elements']
assert len(elements) == 2, '%d elements' % len(elements)
a, b = elements
assert a['id'] != b['id'], 'the copy kept the id'
ao, bo = a['frame']['origin'], b['frame']['origin']
ax, ay = (ao['x'], ao['y']) if isinstance(ao, dict) else ao
bx, by = (bo['x'], bo['y']) if isinstance(bo, dict) else bo
assert (bx - ax, by - ay) == (20, 20), 'the copy is at %r from %r' % ((bx, by), (ax, ay))
PY
left=$(e2e_leftovers "$DOCS" prompt.vantrel)
[ -z "$left" ] || e2e_fail "left in the folder: $left"
[ ! -e "$E2E_SETTINGS/recovery.vantrel" ] || e2e_fail "a recovery file was left"
echo "[$E2E_NAME] ok"
